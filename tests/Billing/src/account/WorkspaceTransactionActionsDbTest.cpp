// The workspace's transaction commands: new entries under the rights, Edit by view and kind, Delete with the
// period rule and its refusals, Find Transaction and the invoice pop-up menu.

#include "AccountTestData.h"
#include "ClientDataSet.h"
#include "TDBGrid.h"
#include "TfmFilteredTransactions.h"
#include "TfmNotesViewer.h"
#include "TfmTransactionSearch.h"
#include "TfmTransactionSearchOptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using TView = TfmFilteredTransactions::TTransactionView;

// What a dialog function was called with.
struct TCall
{
    QString Dialog;
    QVariantList Args;
};

class TActionsDbTest : public TAccountDbTest
{
protected:
    void SetUp() override
    {
        TAccountDbTest::SetUp();
        Patient = AddPatient("Smith", "Anna", "A100");
        Visit = AddAdmission(Patient, EncodeDate(2024, 1, 5));
        Invoice = AddInvoice(Patient, Visit, Number(123), EncodeDate(2024, 1, 5), Currency(100));
        Record();
    }
    std::unique_ptr<TfmFilteredTransactions> Open()
    {
        std::unique_ptr<TfmFilteredTransactions> form(TfmFilteredTransactions::Create(nullptr, Patient));
        EXPECT_NE(form, nullptr);
        return form;
    }
    // Every dialog records its call and answers Result.
    void Record()
    {
        using namespace TransactionDialogs;
        const auto log = [this](const char *name, QVariantList args) {
            Calls.push_back({name, std::move(args)});
            return Result;
        };
        EditInvoiceHeaderDetail = [=](int t, int a, int p, int k, int i) { return log("Header", {t, a, p, k, i}); };
        EditInvoiceDetail = [=](int t, int p) { return log("Detail", {t, p}); };
        EditInvoiceProperties = [=](int t) { return log("Properties", {t}); };
        EditLineItem = [=](int t) { return log("Line", {t}); };
        EditRoundingCorrection = [=](int t) { return log("Rounding", {t}); };
        EditReceipt = [=](int t, int p, const QString &n, bool e) { return log("Receipt", {t, p, n, e}); };
        EditReceiptDetail = [=](int k, int t, int pk, const QString &pn, int b, int a, int p, int i, bool e) {
            return log("ReceiptDetail", {k, t, pk, pn, b, a, p, i, e});
        };
        EditAdjustmentDetail = [=](int r, bool ro, const QString &n, bool e) { return log("Adjustment", {r, ro, n, e}); };
        EditPaymentDetail = [=](int r, bool ro, const QString &n, bool e) { return log("Payment", {r, ro, n, e}); };
        EditCreditDetail = [=](int r, bool ro, const QString &n, bool e) { return log("Credit", {r, ro, n, e}); };
        EditPrepayment = [=](int r, int p, bool ro, bool e) { return log("Prepayment", {r, p, ro, e}); };
    }
    void Enforce() { Insert("BillingConfig", "BillingConfigPK", {{"EnforceTransactionPrivileges", -1}}); }

    int Patient = 0, Visit = 0, Invoice = 0;
    std::vector<TCall> Calls;
    bool Result = true;
};

TEST_F(TActionsDbTest, NewEntriesOpenTheirDialogForTheInvoiceRow)
{
    const int receipt = AddTx(2, Patient, Number(123), EncodeDate(2024, 1, 9), Currency(-10));
    auto form = Open();
    form->cdsInvoices->First();
    struct TCase
    {
        void (TfmFilteredTransactions::*Command)();
        QString Dialog;
        QVariantList Args;
    };
    const QString no = Number(123);
    const TCase cases[] = {
        {&TfmFilteredTransactions::miReceiptClick, "Receipt", {-1, Patient, no, false}},
        {&TfmFilteredTransactions::miCreditClick, "Credit", {-1, false, no, false}},
        {&TfmFilteredTransactions::miPaymentClick, "Payment", {-1, false, no, false}},
        {&TfmFilteredTransactions::miDebitAdjustmentClick, "Adjustment", {-1, false, no, false}},
        {&TfmFilteredTransactions::miWriteOffClick, "ReceiptDetail", {5, -1, 0, no, Provider, Visit, Patient, SelfPay, false}},
        {&TfmFilteredTransactions::miInsuranceAdjustmentClick, "ReceiptDetail",
         {6, -1, 0, no, Provider, Visit, Patient, SelfPay, false}},
        {&TfmFilteredTransactions::miInsurancePaymentClick, "ReceiptDetail",
         {7, -1, 0, no, Provider, Visit, Patient, SelfPay, false}},
        {&TfmFilteredTransactions::miPrepaymentClick, "Prepayment", {-1, Patient, false, false}},
        {&TfmFilteredTransactions::miNonClaimInvoiceClick, "Detail", {-1, Patient}},
    };
    for (const TCase &c : cases) {
        Calls.clear();
        (form.get()->*c.Command)();
        ASSERT_EQ(Calls.size(), 1u) << c.Dialog.toStdString();
        EXPECT_EQ(Calls[0].Dialog, c.Dialog);
        EXPECT_EQ(Calls[0].Args, c.Args) << c.Dialog.toStdString();
    }
    EXPECT_TRUE(testsupport::Shown().empty());

    // A saved receipt shows under the invoice after the refresh.
    Conn().ExecSQL("DELETE FROM TX WHERE TRANSACTIONPK=:K", {{"K", receipt}});
    EXPECT_EQ(form->cdsReceipts->RecordCount(), 1);
    AddTx(2, Patient, Number(123), EncodeDate(2024, 1, 10), Currency(-20));
    form->miReceiptClick();
    EXPECT_EQ(form->cdsReceipts->RecordCount(), 1);   // the deleted one went, the new one came
    EXPECT_EQ(form->cdsReceipts->FieldByName("TOTAL").AsCurrency(), Currency(-20));
    EXPECT_EQ(form->FocusedRecordIndex(), 0);
    EXPECT_FALSE(form->Expanding());
}

TEST_F(TActionsDbTest, NewEntriesNeedTheRightsAndAnInvoice)
{
    // BillingModule 2 without the Receipt right: allowed while rights are not enforced.
    {
        auto form = Open();
        form->miReceiptClick();
        EXPECT_EQ(Calls.size(), 1u);
        Rights().BillingModule = 1;
        form->miReceiptClick();
        form->miPrepaymentClick();
        EXPECT_EQ(Calls.size(), 1u);
        EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied}));
        // The invoices need no BillingModule level of 2.
        form->miNonClaimInvoiceClick();
        EXPECT_EQ(Calls.size(), 2u);
    }
    testsupport::ClearShown();
    Calls.clear();
    Rights().BillingModule = 2;
    Enforce();
    auto form = Open();
    EXPECT_TRUE(form->EnforceTransactionPrivileges());
    struct TCase
    {
        void (TfmFilteredTransactions::*Command)();
        const char *Right;
    };
    const TCase cases[] = {
        {&TfmFilteredTransactions::miReceiptClick, "Receipt"},     {&TfmFilteredTransactions::miPrepaymentClick, "Receipt"},
        {&TfmFilteredTransactions::miCreditClick, "Credits"},      {&TfmFilteredTransactions::miPaymentClick, "Payments"},
        {&TfmFilteredTransactions::miDebitAdjustmentClick, "Adjustment"},
        {&TfmFilteredTransactions::miWriteOffClick, "Writeoff"},
        {&TfmFilteredTransactions::miInsuranceAdjustmentClick, "Adjustment"},
        {&TfmFilteredTransactions::miInsurancePaymentClick, "Adjustment"},
        {&TfmFilteredTransactions::miNonClaimInvoiceClick, "Invoice"},
        {&TfmFilteredTransactions::miClaimInvoiceClick, "Invoice"},
    };
    for (const TCase &c : cases) {
        for (int level : {1, 3, 2}) {
            for (const TSecurityLevel &l : SecurityLevels)
                if (QString(l.Name) == c.Right) SetSecurityLevel(Rights(), l, level);
            testsupport::ClearShown();
            Calls.clear();
            (form.get()->*c.Command)();
            EXPECT_EQ(Calls.size(), level == 2 ? 1u : 0u) << c.Right << " " << level;
            EXPECT_EQ(testsupport::ShownTexts(), level == 2 ? QStringList() : QStringList{Denied}) << c.Right;
        }
    }

    // Not an invoice: the prepayment row.
    Rights().Receipt = Rights().Payments = 2;
    AddTx(2, Patient, "", EncodeDate(2024, 2, 1), Currency(-5));
    form->ShowAdmission(form->CurrentAdmissionPK());
    form->cdsInvoices->Last();
    testsupport::ClearShown();
    Calls.clear();
    form->miReceiptClick();
    form->miPaymentClick();
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must select an Invoice", "You must select an Invoice."}));
    // An account without an invoice: nothing opens, and the clerk is told why.
    Conn().ExecSQL("DELETE FROM TX");
    form->ShowAdmission(form->CurrentAdmissionPK());
    testsupport::ClearShown();
    form->miReceiptClick();
    form->miWriteOffClick();
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must select an Invoice", "You must select an Invoice"}));
}

TEST_F(TActionsDbTest, AClaimInvoiceIsForTheFocusedVisitAndItsPayer)
{
    auto form = Open();
    form->miClaimInvoiceClick();
    ASSERT_EQ(Calls.size(), 1u);
    // No insurance history: payer 1.
    EXPECT_EQ(Calls[0].Args, (QVariantList{-1, Visit, Patient, 0, 1}));

    int payer = 0;
    const int history = AddCoverage(Patient, "Acme Health", &payer);
    const int hospital = AddAdmission(Patient, EncodeDate(2024, 6, 1), 1, {{"INSURANCEHISTORYPK", history}});
    form->LoadAdmissions();
    ASSERT_EQ(form->CurrentAdmissionPK(), hospital);
    Calls.clear();
    form->miClaimInvoiceClick();
    EXPECT_EQ(Calls.at(0).Args, (QVariantList{-1, hospital, Patient, 1, payer}));

    Conn().ExecSQL("DELETE FROM TX");
    Conn().ExecSQL("DELETE FROM ADMISSION");
    form->LoadAdmissions();
    Calls.clear();
    form->miClaimInvoiceClick();
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Please Select An Admisison"});
}

TEST_F(TActionsDbTest, EditOpensTheDialogOfTheFocusedViewAndKind)
{
    const QString no = Number(123);
    const int credit = AddTx(1, Patient, no, EncodeDate(2024, 1, 6), Currency(-1), {{"TRANSACTIONNO", "C1"}});
    const int writeOff = AddTx(5, Patient, no, EncodeDate(2024, 1, 7), Currency(-2), {{"ADMISSIONPK", Visit}});
    const int insAdj = AddTx(6, Patient, no, EncodeDate(2024, 1, 8), Currency(-3), {{"TRANSACTIONNO", "IA1"}});
    const int payment = AddTx(3, Patient, no, EncodeDate(2024, 1, 9), Currency(4));
    const int insPay = AddTx(7, Patient, no, EncodeDate(2024, 1, 10), Currency(-5), {{"TRANSACTIONNO", "IP1"}});
    const int line = Insert("TX", "TRANSACTIONPK",
                            {{"LINETYPE", 1}, {"TRANSACTIONTYPE", 0}, {"PATIENTPK", Patient}, {"INVOICENO", no},
                             {"CODESETPK", Insert("CODESET", "CODESETPK", {{"CODEID", "A1"}})}});
    const int prepayment = AddTx(2, Patient, "", EncodeDate(2024, 2, 1), Currency(-9));
    Enforce();
    Rights().Invoice = Rights().Credits = Rights().Writeoff = Rights().Adjustment = Rights().Payments = Rights().Receipt = 2;
    auto form = Open();
    form->cdsInvoices->First();
    const auto edit = [&](TView view, TClientDataSet *list, int key) {
        if (list) list->Locate("TRANSACTIONPK", TValue(key));
        form->SetFocusedView(view);
        Calls.clear();
        form->btnEditClick();
        return Calls.empty() ? TCall{} : Calls[0];
    };
    using T = TfmFilteredTransactions;
    EXPECT_EQ(edit(T::tvwInvoices, nullptr, 0).Args, (QVariantList{Invoice, Visit, Patient, 0, SelfPay}));
    EXPECT_EQ(edit(T::tvwTransDetail, form->cdsTransDetail, line).Args, QVariantList{line});
    EXPECT_EQ(edit(T::tvwReceipts, form->cdsReceipts, credit).Args, (QVariantList{credit, false, no, true}));
    EXPECT_EQ(edit(T::tvwReceipts, form->cdsReceipts, writeOff).Args,
              (QVariantList{5, writeOff, 0, no, Provider, Visit, Patient, SelfPay, true}));
    EXPECT_EQ(edit(T::tvwReceipts, form->cdsReceipts, insAdj).Args,
              (QVariantList{6, insAdj, 6, "IA1", -1, -1, Patient, SelfPay, true}));
    EXPECT_EQ(edit(T::tvwAdjustments, form->cdsAdjustments, payment).Args, (QVariantList{payment, false, no, true}));
    EXPECT_EQ(edit(T::tvwAdjustments, form->cdsAdjustments, insPay).Args,
              (QVariantList{7, insPay, 7, "IP1", -1, -1, Patient, SelfPay, true}));
    EXPECT_EQ(form->FocusedRecordIndex(), 0);
    EXPECT_TRUE(edit(T::tvwTakebacks, nullptr, 0).Dialog.isEmpty());
    EXPECT_TRUE(edit(T::tvwClaims, nullptr, 0).Dialog.isEmpty());

    form->cdsInvoices->Locate("TRANSACTIONPK", TValue(prepayment));
    EXPECT_EQ(edit(T::tvwInvoices, nullptr, 0).Args, (QVariantList{prepayment, Patient, false, true}));
    // The invoice without a visit.
    const int plain = AddInvoice(Patient, 0, Number(5), EncodeDate(2024, 3, 1), Currency(1));
    form->ShowAdmission(0);
    form->cdsInvoices->Locate("TRANSACTIONPK", TValue(plain));
    const TCall call = edit(T::tvwInvoices, nullptr, 0);
    EXPECT_EQ(call.Dialog, "Detail");
    EXPECT_EQ(call.Args, (QVariantList{plain, Patient}));

    // Editing needs BillingModule 2, and the kind's right while rights are enforced.
    form->cdsInvoices->First();
    Rights().Credits = 1;
    EXPECT_TRUE(edit(T::tvwReceipts, form->cdsReceipts, credit).Dialog.isEmpty());
    Rights().Credits = 2;
    Rights().BillingModule = 1;
    EXPECT_TRUE(edit(T::tvwReceipts, form->cdsReceipts, credit).Dialog.isEmpty());
    EXPECT_TRUE(edit(T::tvwInvoices, nullptr, 0).Dialog.isEmpty());
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied, Denied}));
}

TEST_F(TActionsDbTest, DeleteAsksFirstAndKeepsThePeriodClosed)
{
    const QString no = Number(123);
    const int receipt = AddTx(2, Patient, no, EncodeDate(2024, 1, 9), Currency::FromRaw(-125000));
    const int charge = AddTx(4, Patient, no, EncodeDate(2024, 2, 9), Currency(7));
    SetPeriodStart(EncodeDate(2024, 2, 1));
    auto form = Open();
    form->cdsInvoices->First();
    form->cdsReceipts->Locate("TRANSACTIONPK", TValue(receipt));
    form->SetFocusedView(TfmFilteredTransactions::tvwReceipts);

    // Dated before the period start: refused for everyone but user 1.
    form->btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Transaction date must be after the period start date of 2/1/2024"});
    Rights().UserID = 1;
    testsupport::ClearShown();
    testsupport::Answer(mrNo);
    form->btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Delete Receipt on Date 1/9/2024 in the amount of -$12.50?"});
    EXPECT_EQ(Count("TX", "TRANSACTIONPK=:K", {{"K", receipt}}), 1);
    testsupport::Answer(mrYes);
    form->btnDeleteClick();
    EXPECT_EQ(Count("TX", "TRANSACTIONPK=:K", {{"K", receipt}}), 0);
    EXPECT_EQ(form->cdsReceipts->RecordCount(), 0);
    EXPECT_EQ(form->cdsInvoices->FieldByName("Outstanding").AsCurrency(), Currency(107));

    Rights().UserID = 5;
    testsupport::ClearShown();
    form->cdsAdjustments->Locate("TRANSACTIONPK", TValue(charge));
    form->SetFocusedView(TfmFilteredTransactions::tvwAdjustments);
    testsupport::Answer(mrYes);
    form->btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Delete Misc Charge on Date 2/9/2024 in the amount of $7.00?"});
    EXPECT_EQ(Count("TX", "TRANSACTIONPK=:K", {{"K", charge}}), 0);

    // Views whose rows are not deleted here: nothing, not even a question.
    testsupport::ClearShown();
    form->SetFocusedView(TfmFilteredTransactions::tvwTransDetail);
    form->btnDeleteClick();
    form->SetFocusedView(TfmFilteredTransactions::tvwTakebacks);
    form->btnDeleteClick();
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(TActionsDbTest, AnInvoiceIsDeletedWithItsLinesUnlessClaimsOrReceiptsReferToIt)
{
    const QString no = Number(123);
    Insert("TX", "TRANSACTIONPK",
           {{"LINETYPE", 1}, {"TRANSACTIONTYPE", 0}, {"PATIENTPK", Patient}, {"INVOICENO", no}, {"UNITS", 1}});
    const int claim = Insert("PCLAIM", "PCLAIMPK", {{"TRANSACTIONPK", Invoice}, {"VOIDED", "T"}});
    auto form = Open();
    form->cdsInvoices->First();
    form->SetFocusedView(TfmFilteredTransactions::tvwInvoices);
    testsupport::Answer(mrYes);
    form->btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"Delete Invoice for Date Of Service 1/5/2024 in the amount of $100.00?",
                                                      "Transaction has Claims and cannot be deleted."}));
    const int receipt = AddTx(2, Patient, no, EncodeDate(2024, 1, 9), Currency(-1));
    for (const QString &refusal :
         {QString("Transaction has Claims and Receipts/WriteOffs and cannot be deleted."),
          QString("Transaction has Receipts/WriteOffs and cannot be deleted.")}) {
        testsupport::ClearShown();
        testsupport::Answer(mrYes);
        form->btnDeleteClick();
        EXPECT_EQ(testsupport::ShownTexts().last(), refusal);
        Conn().ExecSQL("DELETE FROM PCLAIM WHERE PCLAIMPK=:K", {{"K", claim}});
    }
    EXPECT_EQ(Count("TX", "INVOICENO=:N", {{"N", no}}), 3);

    Conn().ExecSQL("DELETE FROM TX WHERE TRANSACTIONPK=:K", {{"K", receipt}});
    testsupport::Answer(mrYes);
    form->btnDeleteClick();
    EXPECT_EQ(Count("TX", "INVOICENO=:N", {{"N", no}}), 0);
    EXPECT_EQ(form->cdsInvoices->RecordCount(), 0);
}

TEST_F(TActionsDbTest, FindTransactionMovesToAnotherPatientsPayment)
{
    const int other = AddPatient("Jones", "Bob", "B200");
    const int visit = AddAdmission(other, EncodeDate(2024, 4, 1));
    AddInvoice(other, visit, Number(7), EncodeDate(2024, 4, 1), Currency(50));
    AddInvoice(other, visit, Number(8), EncodeDate(2024, 4, 2), Currency(60));
    const int payment = AddTx(3, other, Number(8), EncodeDate(2024, 4, 3), Currency(-20), {{"TRANSACTIONNO", "P9"}});
    auto form = Open();

    // The criteria dialog cancelled: nothing changes, nothing is shown.
    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    form->btnFindTransactionClick();
    EXPECT_EQ(form->PatientPK(), Patient);

    // Every transaction of the other patient, chosen with the patient look-up.
    LookUpPatient = [other](int, int, bool &, bool &, bool &, bool) { return other; };
    testsupport::OnModal([](QDialog &d) {
        auto &options = dynamic_cast<TfmTransactionSearchOptions &>(d);
        options.pcSearch->setCurrentIndex(0);
        options.btnFindPatientClick();
        for (QCheckBox *c : {options.cbTransDate, options.cbDOS, options.cbBillingProvider}) c->setChecked(false);
        options.btnOK->click();
        return options.result();
    });
    testsupport::OnModal([payment](QDialog &d) {
        auto &search = dynamic_cast<TfmTransactionSearch &>(d);
        search.cdsTransactions->Locate("TRANSACTIONPK", TValue(payment));
        search.btnOK->click();
        return search.result();
    });
    form->btnFindTransactionClick();
    EXPECT_EQ(form->PatientPK(), other);
    EXPECT_EQ(form->SearchList().GetListItem(0), other);
    EXPECT_EQ(form->cdsInvoices->FieldByName("INVOICENO").AsString(), Number(8));
    EXPECT_TRUE(form->InvoiceExpanded());
    EXPECT_EQ(form->ActiveDetailTab(), TfmFilteredTransactions::dtAdjustments);
    EXPECT_EQ(form->FocusedView(), TfmFilteredTransactions::tvwAdjustments);
    EXPECT_EQ(form->cdsAdjustments->FieldByName("TRANSACTIONPK").AsInteger(), payment);
}

TEST_F(TActionsDbTest, InvoicePopUpCommands)
{
    const int receipt = AddTx(2, Patient, Number(123), EncodeDate(2024, 1, 9), Currency(-1));
    const int prepayment = AddTx(2, Patient, "", EncodeDate(2024, 2, 1), Currency(-9));
    auto form = Open();
    form->cdsInvoices->First();
    form->miInvoicePropertiesClick();
    EXPECT_EQ(Calls.at(0).Args, QVariantList{Invoice});
    testsupport::OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<TfmNotesViewer *>(&d), nullptr);
        return int(mrCancel);
    });
    form->miViewAllNotesClick();

    // Correct Rounding works on the row of the focused view and reads that list again.
    Calls.clear();
    form->SetFocusedView(TfmFilteredTransactions::tvwReceipts);
    form->miCorrectRoundingClick();
    form->SetFocusedView(TfmFilteredTransactions::tvwInvoices);
    form->miCorrectRoundingClick();
    form->SetFocusedView(TfmFilteredTransactions::tvwTakebacks);
    form->miCorrectRoundingClick();
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Args, QVariantList{receipt});
    EXPECT_EQ(Calls[1].Args, QVariantList{Invoice});

    form->cdsInvoices->Locate("TRANSACTIONPK", TValue(prepayment));
    testsupport::ClearShown();
    form->miInvoicePropertiesClick();
    form->miViewAllNotesClick();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must select an Invoice.", "You must select an Invoice."}));
}

} // namespace
