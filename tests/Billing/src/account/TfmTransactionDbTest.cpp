// The entries on the transaction base dialog, headless: debit adjustment, payment, credit and prepayment.

#include "AccountEntryRoutines.h"
#include "AccountEntryTestHelpers.h"
#include "DBControls.h"
#include "TDBRadioGroup.h"
#include "TfmAdjustmentDetail.h"
#include "TfmCreditDetail.h"
#include "TfmPaymentDetail.h"
#include "TfmPrepayment.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

class TfmTransactionDbTest : public TAccountEntryDbTest
{
protected:
    void SetUp() override
    {
        TAccountEntryDbTest::SetUp();
        FInvoicePK = AddInvoice(Currency(300));
        FAccount = AddDepositTo("BANK");
    }
    static bool PressOK(TfmTransaction &d)
    {
        d.btnOK->click();
        return d.result() == mrOk;
    }
    static void SetTotal(TfmTransaction &d, Currency total) { d.cdsRecord->FieldByName("TOTAL").SetAsCurrency(total); }
    // A valid new prepayment of the patient: cash into the account.
    std::unique_ptr<TfmPrepayment> NewPrepayment()
    {
        auto d = std::make_unique<TfmPrepayment>(nullptr, -1, Patient, false);
        TClientDataSet &r = *d->cdsRecord;
        r.FieldByName("TOTAL").SetAsCurrency(Currency(-100));
        r.FieldByName("BILLINGPROVIDERPK").SetAsInteger(BillingProvider);
        r.FieldByName("PAYMENTMETHOD").SetAsInteger(0);
        r.FieldByName("DEPOSITTOPK").SetAsInteger(FAccount);
        return d;
    }

    int FInvoicePK = 0;
    int FAccount = 0;
};

TEST_F(TfmTransactionDbTest, ANewCreditOffersWhatTheInvoiceStillOwesAndIsStamped)
{
    AddRow(2, Invoice, Currency(-100), Date() - 5, {{"RECEIPTNO", Padded(1)}});
    SetNextNumber("CREDITNO", 12);
    TfmCreditDetail d(nullptr, -1, false, Invoice);
    EXPECT_EQ(d.windowTitle(), "Credit");
    EXPECT_EQ(d.gbDetail->title(), "Credit Detail");
    EXPECT_EQ(d.lbInvoiceAmount->text(), "$300.00");
    EXPECT_EQ(d.lbOutstanding->text(), "$200.00");
    EXPECT_EQ(d.cdsRecord->FieldByName("TOTAL").AsCurrency(), Currency(-200));
    testsupport::Answer(mrYes);
    ASSERT_TRUE(PressOK(d));

    const int pk = d.NewRecordPK();
    EXPECT_EQ(Column(pk, "TRANSACTIONTYPE").toInt(), 1);
    EXPECT_EQ(Column(pk, "CREDITNO").toString(), Padded(12));
    EXPECT_EQ(Column(pk, "TRANSACTIONNO").toString(), Padded(12));
    EXPECT_EQ(Column(pk, "INVOICENO").toString(), Invoice);
    ExpectInvoiceKeys(pk);
    EXPECT_EQ(Column(pk, "PREPAY").toString(), "F");
    EXPECT_EQ(Column(pk, "ADDEDBY").toString(), "CLERK");

    // Edited again: same number, and the update is stamped.
    TfmCreditDetail again(nullptr, pk, false, Invoice);
    SetTotal(again, Currency(-150));
    testsupport::Answer(mrYes);
    ASSERT_TRUE(PressOK(again));
    EXPECT_EQ(Column(pk, "CREDITNO").toString(), Padded(12));
    EXPECT_EQ(Column(pk, "LASTUPDATEDBY").toString(), "CLERK");
}

TEST_F(TfmTransactionDbTest, EachEntrysOwnSignRuleWhenTheAmountIsLeft)
{
    struct TCase
    {
        std::function<std::unique_ptr<TfmTransaction>()> Open;
        const char *Typed;
        Currency Stored;
    };
    const auto credit = [this] { return std::make_unique<TfmCreditDetail>(nullptr, -1, false, Invoice); };
    const auto payment = [this] { return std::make_unique<TfmPaymentDetail>(nullptr, -1, false, Invoice); };
    const auto adjustment = [this] { return std::make_unique<TfmAdjustmentDetail>(nullptr, -1, false, Invoice); };
    const auto prepayment = [] { return std::make_unique<TfmPrepayment>(nullptr, -1, Patient, false); };
    const TCase cases[] = {
        {credit, "50", Currency(-50)},       {credit, "-50", Currency(-50)},        {payment, "50", Currency(50)},
        {adjustment, "-50", Currency(-50)},  {prepayment, "70", Currency(-70)},     {prepayment, "-70", Currency(-70)},
    };
    for (const TCase &c : cases) {
        auto d = c.Open();
        d->ebdbTotoal->clear();
        QTest::keyClicks(d->ebdbTotoal, c.Typed);
        d->ebdbTotoalExit();
        EXPECT_EQ(d->cdsRecord->FieldByName("TOTAL").AsCurrency(), c.Stored) << d->windowTitle().toStdString() << " " << c.Typed;
    }
}

TEST_F(TfmTransactionDbTest, APaymentNeedsAnAccountAndAnAdjustmentDoesNot)
{
    SetNextNumber("PAYMENTNO", 3);
    TfmPaymentDetail payment(nullptr, -1, false, Invoice);
    EXPECT_EQ(payment.windowTitle(), "Payment");
    SetTotal(payment, Currency(25));
    EXPECT_FALSE(PressOK(payment));
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Youy must select an Account."});
    payment.cdsRecord->FieldByName("DEPOSITTOPK").SetAsInteger(FAccount);
    testsupport::Answer(mrYes);
    ASSERT_TRUE(PressOK(payment));
    EXPECT_EQ(Column(payment.NewRecordPK(), "PAYMENTNO").toString(), Padded(3));
    EXPECT_EQ(Amount(payment.NewRecordPK(), "TOTAL"), Currency(25));
    EXPECT_TRUE(Column(payment.NewRecordPK(), "ADDEDBY").isNull());

    SetNextNumber("ADJUSTMENTNO", 9);
    TfmAdjustmentDetail adjustment(nullptr, -1, false, Invoice);
    EXPECT_EQ(adjustment.cbdbDepositTo, nullptr);
    SetTotal(adjustment, Currency(-5));
    testsupport::Answer(mrYes);
    ASSERT_TRUE(PressOK(adjustment));
    EXPECT_EQ(Column(adjustment.NewRecordPK(), "TRANSACTIONTYPE").toInt(), 4);
    EXPECT_EQ(Column(adjustment.NewRecordPK(), "ADJUSTMENTNO").toString(), Padded(9));
}

TEST_F(TfmTransactionDbTest, TheChecksOfTheInvoiceEntries)
{
    TfmAdjustmentDetail d(nullptr, -1, false, Invoice);
    d.cdsRecord->FieldByName("TRANSACTIONDATE").Clear();
    EXPECT_FALSE(PressOK(d));
    d.cdsRecord->FieldByName("TRANSACTIONDATE").SetAsDateTime(Date());
    EXPECT_FALSE(PressOK(d));
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"Youy must enter a Transaction Date.", "Youy must enter a Total."}));

    SetTotal(d, Currency(5));
    d.cdsRecord->FieldByName("TRANSACTIONDATE").SetAsDateTime(Date() + 3);
    testsupport::Answer(mrNo);
    EXPECT_FALSE(PressOK(d));
    EXPECT_TRUE(testsupport::ShownTexts().last().startsWith("You have selected a transaction date of "));
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 4"), 0);
    testsupport::Answer(mrYes);   // the future date is meant
    testsupport::Answer(mrYes);   // "Apply Updates?"
    EXPECT_TRUE(PressOK(d));
}

TEST_F(TfmTransactionDbTest, AnOldAdjustmentIsLockedEvenWhenOnlyItsNoteChanges)
{
    const int note = AddTransNote(4, "Correction");
    const int pk = AddRow(4, Invoice, Currency(12), Date() - 8, {{"ADJUSTMENTNO", Padded(2)}, {"TRANSACTIONNO", Padded(2)}});
    SetPeriodStart(Date() - 5);
    TfmAdjustmentDetail d(nullptr, pk, false, Invoice);
    d.cdsRecord->FieldByName("TRANSNOTEPK").SetAsInteger(note);
    EXPECT_FALSE(PressOK(d));
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList{"Transaction date must be after the period start date of " + ShortDateText(Date() - 5)});
    SignIn(1);
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(d));
    EXPECT_EQ(Column(pk, "TRANSNOTE").toString(), "Correction");
    EXPECT_EQ(Column(pk, "ADJUSTMENTNO").toString(), Padded(2));
}

TEST_F(TfmTransactionDbTest, APrepaymentNamesNoInvoiceAndTheCatchAllPayer)
{
    SetNextNumber("RECEIPTNO", 40);
    auto d = NewPrepayment();
    EXPECT_EQ(d->windowTitle(), "Prepayment");
    EXPECT_TRUE(d->pnInvoice->isHidden());
    EXPECT_EQ(d->cbdbReceiptType->count(), 4);
    testsupport::Answer(mrYes);
    ASSERT_TRUE(PressOK(*d));

    const int pk = d->NewRecordPK();
    EXPECT_EQ(Column(pk, "TRANSACTIONTYPE").toInt(), 2);
    EXPECT_TRUE(Column(pk, "INVOICENO").isNull());
    EXPECT_EQ(Column(pk, "INSURANCEPK").toInt(), 1);
    EXPECT_EQ(Column(pk, "PREPAY").toString(), "T");
    EXPECT_EQ(Column(pk, "TAKEBACK").toString(), "F");
    EXPECT_EQ(Column(pk, "PATIENTPK").toInt(), Patient);
    EXPECT_EQ(Column(pk, "RECEIPTNO").toString(), Padded(40));
    EXPECT_EQ(Column(pk, "TRANSACTIONNO").toString(), Padded(40));
}

TEST_F(TfmTransactionDbTest, TheChecksOfThePrepayment)
{
    const TCheckCase cases[] = {
        {[](TClientDataSet &r) { r.FieldByName("TOTAL").Clear(); }, "Youy must enter a Total."},
        {[](TClientDataSet &r) { r.FieldByName("BILLINGPROVIDERPK").Clear(); }, "Youy must select a Billing Provider."},
        {[](TClientDataSet &r) { r.FieldByName("PAYMENTMETHOD").Clear(); }, "Youy must select a Payment Method."},
        {[](TClientDataSet &r) { r.FieldByName("DEPOSITTOPK").Clear(); }, "You must select a Deposit To Account."},
        {[](TClientDataSet &r) { r.FieldByName("PAYMENTMETHOD").SetAsInteger(1); }, "You must enter a Check Number."},
    };
    for (const TCheckCase &c : cases) {
        testsupport::ClearShown();
        auto d = NewPrepayment();
        c.Change(*d->cdsRecord);
        EXPECT_FALSE(PressOK(*d)) << c.Message.toStdString();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{c.Message});
    }
    EXPECT_EQ(RowCount(), 1);   // the invoice alone
}

TEST_F(TfmTransactionDbTest, WithRightsEnforcedEachEntryNeedsItsOwnRightAtTwo)
{
    // The packed record's levels cannot be reached through member pointers: each case sets its own.
    const std::pair<std::function<std::unique_ptr<TfmTransaction>()>, std::function<void(TSecurityControl &, int)>> cases[] = {
        {[this] { return std::make_unique<TfmAdjustmentDetail>(nullptr, -1, false, Invoice); },
         [](TSecurityControl &s, int v) { s.Adjustment = v; }},
        {[this] { return std::make_unique<TfmPaymentDetail>(nullptr, -1, false, Invoice); },
         [](TSecurityControl &s, int v) { s.Payments = v; }},
        {[this] { return std::make_unique<TfmCreditDetail>(nullptr, -1, false, Invoice); },
         [](TSecurityControl &s, int v) { s.Credits = v; }},
        {[] { return std::make_unique<TfmPrepayment>(nullptr, -1, Patient, false); },
         [](TSecurityControl &s, int v) { s.Receipt = v; }},
    };
    for (const auto &[open, setLevel] : cases) {
        for (const int level : {1, 3}) {
            testsupport::ClearShown();
            Rights() = TSecurityControl{};
            setLevel(Rights(), level);
            auto d = open();
            d->SetEnforceTransactionPrivileges(true);
            EXPECT_FALSE(PressOK(*d)) << d->windowTitle().toStdString();
            EXPECT_EQ(testsupport::ShownTexts(), QStringList{PermissionDeniedText});
        }
    }
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(TfmTransactionDbTest, ReadOnlyTheRowIsNeitherEditedNorAppended)
{
    const int pk = AddRow(3, Invoice, Currency(8), Date() - 2, {{"PAYMENTNO", Padded(1)}});
    TfmPaymentDetail existing(nullptr, pk, true, Invoice);
    EXPECT_EQ(existing.cdsRecord->State(), dsBrowse);
    EXPECT_FALSE(existing.btnOK->isEnabled());
    TfmCreditDetail none(nullptr, -1, true, Invoice);
    EXPECT_TRUE(none.cdsRecord->IsEmpty());
}

TEST_F(TfmTransactionDbTest, TheNoteAndAccountButtonsOpenTheirWindowsForTheEntrysNoteType)
{
    std::vector<int> types;
    int accounts = 0;
    ShowTransNotes = [&](bool, int, int type) { types.push_back(type); };
    ShowDepositTo = [&](int) {
        ++accounts;
        AddDepositTo("PETTY");
    };
    TfmAdjustmentDetail adjustment(nullptr, -1, false, Invoice);
    TfmCreditDetail credit(nullptr, -1, false, Invoice);
    auto prepayment = NewPrepayment();
    adjustment.btnNewTransNote->click();
    credit.btnNewTransNote->click();
    prepayment->btnNewTransNote->click();
    EXPECT_EQ(types, (std::vector<int>{4, 1, 2}));
    prepayment->btnNewDepositTo->click();
    EXPECT_EQ(accounts, 1);
    EXPECT_EQ(prepayment->cbdbDepositTo->count(), 2);
}

} // namespace
