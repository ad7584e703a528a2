// The workspace's claim commands and its admission, note, patient, balance and itemized-bill commands.

#include "AccountServices.h"
#include "AccountTestData.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "StoredProc.h"
#include "TfmBaseReportForm.h"
#include "TfmFilteredTransactions.h"
#include "TfmGetDate.h"
#include "THealthcareClaim.h"
#include "TfmHealthcareClaim.h"
#include "TfmPatientDetail.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Restores a replaceable function at the end of the test.
template <class T>
class TRestore
{
public:
    explicit TRestore(T &AFunction) : FFunction(AFunction), FSaved(AFunction) {}
    ~TRestore() { FFunction = FSaved; }

private:
    T &FFunction;
    T FSaved;
};

// A print form that records whether it printed or opened the designer; APrints says whether its preview printed.
class TFakePrintForm : public TfmBaseReportForm
{
public:
    TFakePrintForm(const QString &AName, QStringList &ALog, bool APrints = true)
        : TfmBaseReportForm(nullptr, 2), FLog(ALog), FPrints(APrints)
    {
        FReportName = AName;
        OpenTemplateItem(GetOneOffFolder(), FReportName);
    }
    bool PrintReport() override
    {
        FLog << (FPrints ? "print" : "preview closed");
        return FPrints;
    }
    void EditReport() override { FLog << "design"; }

private:
    QStringList &FLog;
    bool FPrints;
};

class TClaimAdmissionDbTest : public TAccountDbTest
{
protected:
    void SetUp() override
    {
        TAccountDbTest::SetUp();
        Patient = AddPatient("Smith", "Anna", "A100");
        Coverage = AddCoverage(Patient, "Acme Health", &Payer);
        Plan = Scalar("SELECT INSURANCEPLANPK FROM INSURANCEHISTORY WHERE INSURANCEHISTORYPK=:K", {{"K", Coverage}}).toInt();
        Visit = AddAdmission(Patient, EncodeDate(2024, 1, 5), 0, {{"INSURANCEHISTORYPK", Coverage}});
        Invoice = AddInvoice(Patient, Visit, Number(123), EncodeDate(2024, 1, 5), Currency(100));
    }
    std::unique_ptr<TfmFilteredTransactions> Open()
    {
        std::unique_ptr<TfmFilteredTransactions> form(TfmFilteredTransactions::Create(nullptr, Patient));
        EXPECT_NE(form, nullptr);
        return form;
    }
    int AddClaim(int transaction, const TParamValues &extra = {})
    {
        return Insert("PCLAIM", "PCLAIMPK",
                      Merged({{"TRANSACTIONPK", transaction}, {"INSURANCEPLANPK", Plan}, {"X12TYPE", 0},
                              {"CLAIMDATE", DateTimeValue(EncodeDate(2024, 1, 6))}, {"VOIDED", "F"}},
                             extra));
    }
    QVariant ClaimValue(int claim, const QString &column)
    {
        return Scalar("SELECT " + column + " FROM PCLAIM WHERE PCLAIMPK=:K", {{"K", claim}});
    }

    int Patient = 0, Coverage = 0, Payer = 0, Plan = 0, Visit = 0, Invoice = 0;
};

TEST_F(TClaimAdmissionDbTest, NewClaimNeedsInsuranceAndNoOtherStandingClaim)
{
    TRestore professionalSaved(AccountServices::EditProfessionalClaim);
    TRestore institutionalSaved(AccountServices::EditInstitutionalClaim);
    QStringList calls;
    AccountServices::EditProfessionalClaim = [&](int claim, const QString &invoice, bool icd10) {
        calls << QString("P %1 %2 %3").arg(claim).arg(invoice).arg(icd10);
        return true;
    };
    AccountServices::EditInstitutionalClaim = [&](int claim, const QString &invoice, bool icd10) {
        calls << QString("I %1 %2 %3").arg(claim).arg(invoice).arg(icd10);
        return true;
    };
    const int voided = AddClaim(Invoice, {{"VOIDED", "T"}});
    auto form = Open();
    // A voided claim does not count.
    form->miNewClaimClick();
    EXPECT_EQ(calls, QStringList{"P -1 " + Number(123) + " 0"});
    EXPECT_FALSE(form->Expanding());

    AddClaim(Invoice);
    form->miNewClaimClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Only one unvoided claim is allowed"});
    EXPECT_EQ(calls.size(), 1);
    // Nor may the voided one come back beside it.
    form->cdsPClaim->Refresh();
    ASSERT_TRUE(form->cdsPClaim->Locate("PCLAIMPK", TValue(voided)));
    form->miVoidClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Only one unvoided claim is allowed");
    EXPECT_EQ(ClaimValue(voided, "VOIDED").toString(), "T");

    // Without BillingModule 2, refused; a hospital admission without insurance: told so.
    Rights().BillingModule = 1;
    form->miNewClaimClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), Denied);
    Rights().BillingModule = 2;
    const int hospital = AddAdmission(Patient, EncodeDate(2024, 2, 1), 1, {{"CodeType", 11}});
    AddInvoice(Patient, hospital, Number(124), EncodeDate(2024, 2, 1), Currency(50));
    form->LoadInvoices(Patient, 0);
    ASSERT_TRUE(form->cdsInvoices->Locate("INVOICENO", TValue(Number(124))));
    form->miNewClaimClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "No insurance indicated. Cannot create claim.");
    Conn().ExecSQL("UPDATE ADMISSION SET INSURANCEHISTORYPK=:H WHERE ADMISSIONPK=:A", {{"H", Coverage}, {"A", hospital}});
    form->LoadInvoices(Patient, 0);
    ASSERT_TRUE(form->cdsInvoices->Locate("INVOICENO", TValue(Number(124))));
    form->miNewClaimClick();
    EXPECT_EQ(calls.last(), "I -1 " + Number(124) + " 1");
}

TEST_F(TClaimAdmissionDbTest, The5010CommandBuildsTheInvoicesClaimInTheEditorOfItsKind)
{
    const int diagnosis = Insert("CODESET", "CODESETPK", {{"CODETYPEPK", 11}, {"CODEID", "K3580"}});
    Conn().ExecSQL("UPDATE ADMISSION SET CODESETPK=:D, DIAGTYPE='ABK' WHERE ADMISSIONPK=:A", {{"D", diagnosis}, {"A", Visit}});
    auto form = Open();
    QString diagnosed;
    testsupport::OnModal([&](QDialog &d) {
        auto &editor = dynamic_cast<TfmHealthcareClaimProfessional &>(d);   // an office visit's claim
        diagnosed = editor.Claim().PrincipalDiagnosis();
        editor.btnOKClick();
        return editor.result();
    });
    form->miNew5010ClaimClick();
    EXPECT_EQ(diagnosed, "K3580");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM HealthcareClaim WHERE TransactionPK=:T", {{"T", Invoice}}).toInt(), 1);
}

TEST_F(TClaimAdmissionDbTest, ClaimMarksAreWrittenAndOnlyUnsentClaimsAreDeleted)
{
    const int claim = AddClaim(Invoice, {{"SUBMITDATE", DateTimeValue(EncodeDate(2024, 1, 7))}});
    Insert("SERVICEPCLAIM", "SERVICEPCLAIMPK", {{"PCLAIMPK", claim}, {"CLAIMLINENO", 1}});
    auto form = Open();
    ASSERT_FALSE(form->cdsPClaim->IsEmpty());

    form->miVoidClick();
    EXPECT_EQ(ClaimValue(claim, "VOIDED").toString(), "T");
    form->miVoidClick();   // twice: standing again
    EXPECT_EQ(ClaimValue(claim, "VOIDED").toString(), "F");
    form->miCheckStolenClick();
    EXPECT_EQ(ClaimValue(claim, "THEFT").toString(), "T");

    form->miDeleteClaimClick();   // submitted
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Claim has been submitted and cannot be deleted"});
    form->miReSubmitClick();
    EXPECT_TRUE(ClaimValue(claim, "SUBMITDATE").isNull());
    // Sent electronically: still kept after its submit date was cleared.
    const int sent = Insert("PCLAIMTRANSMISSION", "PCLAIMTRANSMISSIONPK", {{"PCLAIMPK", claim}, {"PURPOSE", "00"}});
    form->miDeleteClaimClick();
    EXPECT_EQ(testsupport::ShownTexts().size(), 2);
    EXPECT_EQ(Count("PCLAIM", "1=1"), 1);

    // Rights: BillingModule 2 for every mark and for Delete.
    Rights().BillingModule = 1;
    testsupport::ClearShown();
    for (auto command : {&TfmFilteredTransactions::miVoidClick, &TfmFilteredTransactions::miCheckStolenClick,
                         &TfmFilteredTransactions::miReSubmitClick, &TfmFilteredTransactions::miDeleteClaimClick,
                         &TfmFilteredTransactions::miRemitClick})
        (form.get()->*command)();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(5, Denied));
    EXPECT_EQ(ClaimValue(claim, "VOIDED").toString(), "F");
    Rights().BillingModule = 2;

    Conn().ExecSQL("DELETE FROM PCLAIMTRANSMISSION WHERE PCLAIMTRANSMISSIONPK=:K", {{"K", sent}});
    testsupport::Answer(mrNo);
    form->miDeleteClaimClick();
    EXPECT_EQ(Count("PCLAIM", "1=1"), 1);
    testsupport::Answer(mrYes);
    form->miDeleteClaimClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Delete Claim?");
    EXPECT_EQ(Count("PCLAIM", "1=1"), 0);
    EXPECT_EQ(Count("SERVICEPCLAIM", "1=1"), 0);
    EXPECT_TRUE(form->cdsPClaim->IsEmpty());
}

TEST_F(TClaimAdmissionDbTest, PrintAsksTheSubmitDateAndStampsItOnceTheClaimPrinted)
{
    TRestore chooserSaved(AccountServices::SelectClaimTemplate);
    TRestore hcfaSaved(AccountServices::CreateHCFA1500);
    const int claim = AddClaim(Invoice);
    QStringList log;
    AccountServices::TClaimTemplateChoice choice;
    choice.SelectedTemplate = 7;
    choice.ReportName = "CMS 1500";
    AccountServices::SelectClaimTemplate = [&](int type, AccountServices::TClaimTemplateChoice &c) {
        EXPECT_EQ(type, 0);
        c = choice;
        return true;
    };
    QVariantList formArgs;
    bool prints = true;
    AccountServices::CreateHCFA1500 = [&](int report, const QString &name, int pclaim, bool createNew, int copyFrom,
                                          int level) -> std::unique_ptr<TfmBaseReportForm> {
        formArgs = {report, name, pclaim, createNew, copyFrom, level};
        return std::make_unique<TFakePrintForm>(name, log, prints);
    };
    Rights().BillingReports = 1;
    const auto dateShown = [](QDialog &dlg) {
        auto *prompt = dynamic_cast<TfmGetDate *>(&dlg);
        EXPECT_NE(prompt, nullptr);
        if (!prompt) return int(mrCancel);
        EXPECT_EQ(prompt->windowTitle(), "Submit Claim?");
        EXPECT_TRUE(prompt->btnCancel->isHidden());
        EXPECT_TRUE(prompt->dtDate->isReadOnly());
        prompt->reject();   // the close box counts as OK
        return prompt->result();
    };
    auto form = Open();

    // No template stored yet: the designer opens and the claim stays unsubmitted.
    testsupport::OnModal(dateShown);
    form->miPrintClaimClick();
    EXPECT_EQ(log, QStringList{"design"});
    EXPECT_EQ(formArgs, (QVariantList{7, "CMS 1500", claim, false, -1, 1}));
    EXPECT_TRUE(ClaimValue(claim, "SUBMITDATE").isNull());

    // With a template, a preview closed without printing stamps nothing: the claim is still unsent.
    Conn().ExecSQL("UPDATE RPT_ITEM SET TEMPLATE=:T WHERE DESCRIPT='CMS 1500'", {{"T", TReportTemplate().ToJson()}});
    prints = false;
    testsupport::OnModal(dateShown);
    form->miPrintClaimClick();
    EXPECT_EQ(log.last(), "preview closed");
    EXPECT_TRUE(ClaimValue(claim, "SUBMITDATE").isNull());

    // Printed: today is stamped.
    prints = true;
    testsupport::OnModal(dateShown);
    form->miPrintClaimClick();
    EXPECT_EQ(log.last(), "print");
    EXPECT_EQ(DateOf(ClaimValue(claim, "SUBMITDATE").toDouble()), FromQDate(QDate::currentDate()));

    // Submitted: no question; asked for the designer: no print.
    choice.OpenForEditing = true;
    form->miPrintClaimClick();
    EXPECT_EQ(log.last(), "design");

    // A failing chooser is logged and nothing prints.
    AccountServices::SelectClaimTemplate = [](int, AccountServices::TClaimTemplateChoice &) -> bool {
        throw std::runtime_error("no folder");
    };
    form->miPrintClaimClick();
    EXPECT_EQ(log.size(), 4);
    QFile startup(StartupLogFileName());
    ASSERT_TRUE(startup.open(QIODevice::ReadOnly));
    EXPECT_TRUE(startup.readAll().contains("Exption in Print Claim: no folder"));

    Rights().BillingReports = 0;
    form->miPrintClaimClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}

TEST_F(TClaimAdmissionDbTest, AdmissionCommandsRefreshTheListsAndDeleteKeepsNotes)
{
    TRestore hospitalSaved(EditHospitalAdmission);
    TRestore officeSaved(EditOfficeVisit);
    TRestore mergeSaved(AccountServices::SelectMergeTarget);
    QStringList calls;
    EditHospitalAdmission = [&](int admission, int patient) {
        calls << QString("H %1 %2").arg(admission).arg(patient);
        return AddAdmission(Patient, EncodeDate(2024, 3, 1), 1);
    };
    EditOfficeVisit = [&](int admission, int patient) {
        calls << QString("O %1 %2").arg(admission).arg(patient);
        return admission;
    };
    auto form = Open();
    EXPECT_EQ(form->cdsAdmissions->RecordCount(), 1);
    form->miHospitalAdmissionClick();
    EXPECT_EQ(form->cdsAdmissions->RecordCount(), 2);   // read again whatever the dialog answered
    ASSERT_TRUE(form->cdsAdmissions->Locate("ADMISSIONPK", TValue(Visit)));
    form->EditAdmissionClick();
    EXPECT_EQ(calls, (QStringList{QString("H -1 %1").arg(Patient), QString("O %1 %2").arg(Visit).arg(Patient)}));
    Rights().BillingModule = 1;
    form->miOfficeVisitClick();
    form->EditAdmissionClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(2, Denied));
    Rights().BillingModule = 2;

    // An admission with an invoice stays.
    form->DeleteAdmissionClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Admissions with invoices cannot be deleted.");

    // With notes: the target is asked for; without one nothing is deleted.
    const int empty = AddAdmission(Patient, EncodeDate(2024, 4, 1));
    Insert("BILLINGNOTE", "BILLINGNOTEPK", {{"ADMISSIONPK", empty}, {"ADDEDBY", "CLERK"}});
    Insert("BILLINGNOTE", "BILLINGNOTEPK", {{"ADMISSIONPK", empty}, {"ADDEDBY", "CLERK"}});
    form->cdsAdmissions->Refresh();
    ASSERT_TRUE(form->cdsAdmissions->Locate("ADMISSIONPK", TValue(empty)));
    AccountServices::SelectMergeTarget = [&](int patient, int admission, int &target) {
        EXPECT_EQ(patient, Patient);
        EXPECT_EQ(admission, empty);
        target = Visit;
        return false;
    };
    testsupport::ClearShown();
    form->DeleteAdmissionClick();
    EXPECT_TRUE(testsupport::Shown().empty());
    EXPECT_EQ(Count("ADMISSION", "ADMISSIONPK=:K", {{"K", empty}}), 1);
    AccountServices::SelectMergeTarget = [&](int, int, int &target) {
        target = Visit;
        return true;
    };
    testsupport::Answer(mrYes);
    form->DeleteAdmissionClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Are You sure you wish to delete this Admission?"});
    EXPECT_EQ(Count("ADMISSION", "ADMISSIONPK=:K", {{"K", empty}}), 0);
    EXPECT_EQ(Count("BILLINGNOTE", "ADMISSIONPK=:K", {{"K", Visit}}), 2);
    EXPECT_FALSE(form->cdsAdmissions->Locate("ADMISSIONPK", TValue(empty)));

    // Without notes or documents the target is 0 and no choice is offered.
    const int bare = AddAdmission(Patient, EncodeDate(2024, 5, 1));
    form->cdsAdmissions->Refresh();
    ASSERT_TRUE(form->cdsAdmissions->Locate("ADMISSIONPK", TValue(bare)));
    AccountServices::SelectMergeTarget = [](int, int, int &) {
        ADD_FAILURE() << "no target needed";
        return false;
    };
    testsupport::Answer(mrYes);
    form->DeleteAdmissionClick();
    EXPECT_EQ(Count("ADMISSION", "ADMISSIONPK=:K", {{"K", bare}}), 0);
}

TEST_F(TClaimAdmissionDbTest, RepriceTakesThePayersPricesAndBillingStatusIsStored)
{
    const int code = Insert("CODESET", "CODESETPK", {{"CODEID", "99213"}});
    const int item = Insert("ITEM", "ITEMPK", {{"CODESETPK", code}});
    Insert("INSURANCEITEM", "INSURANCEITEMPK", {{"ITEMPK", item}, {"INSURANCEPLANPK", Plan}, {"CUSTOMARY", Currency(75)}});
    const int other = Insert("CODESET", "CODESETPK", {{"CODEID", "99999"}});
    const int priced = Insert("SERVICEEVENT", "SERVICEEVENTPK",
                              {{"ADMISSIONPK", Visit}, {"CODESETPK", code}, {"COSTPERUNIT", Currency(10)}, {"UNITS", 2}});
    const int unpriced = Insert("SERVICEEVENT", "SERVICEEVENTPK",
                                {{"ADMISSIONPK", Visit}, {"CODESETPK", other}, {"COSTPERUNIT", Currency(5)}, {"UNITS", 1}});
    const int uncovered = AddAdmission(Patient, EncodeDate(2024, 6, 1));
    auto form = Open();

    ASSERT_TRUE(form->cdsAdmissions->Locate("ADMISSIONPK", TValue(uncovered)));
    form->miRepriceClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Admission must have a payer."});
    ASSERT_TRUE(form->cdsAdmissions->Locate("ADMISSIONPK", TValue(Visit)));
    form->miRepriceClick();
    const auto cost = [&](int event) {
        return Currency::FromRaw(Scalar("SELECT COSTPERUNIT FROM SERVICEEVENT WHERE SERVICEEVENTPK=:K", {{"K", event}}).toLongLong());
    };
    EXPECT_EQ(cost(priced), Currency(75));
    EXPECT_EQ(cost(unpriced), Currency(5));
    EXPECT_EQ(form->cdsAdmissions->FieldByName("TOTAL").AsCurrency(), Currency(155));

    // "Void" stores 6 and the invoice takes the voided style.
    ASSERT_TRUE(form->cdsInvoices->Locate("TRANSACTIONPK", TValue(Invoice)));
    form->SetBillingStatus(6);
    EXPECT_EQ(Scalar("SELECT BILLINGSTATUS FROM ADMISSION WHERE ADMISSIONPK=:K", {{"K", Visit}}).toInt(), 6);
    EXPECT_EQ(form->cdsInvoices->FieldByName("BILLINGSTATUS").AsInteger(), 6);
    // A prepayment has no admission.
    AddTx(2, Patient, "", EncodeDate(2024, 1, 8), Currency(-5));
    form->LoadInvoices(Patient, 0);
    ASSERT_TRUE(form->cdsInvoices->Locate("TRANSACTIONTYPE", TValue(2)));
    form->SetBillingStatus(1);
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select an Invoice");
}

TEST_F(TClaimAdmissionDbTest, NotesFollowTheirRights)
{
    TRestore noteSaved(EditBillingNote);
    QStringList calls;
    EditBillingNote = [&](int admission, int transaction, int note, bool readOnly) {
        calls << QString("%1 %2 %3 %4").arg(admission).arg(transaction).arg(note).arg(readOnly);
        if (note < 0)
            Insert("BILLINGNOTE", "BILLINGNOTEPK",
                   {{"ADMISSIONPK", admission}, {"TRANSACTIONPK", transaction > 0 ? TValue(transaction) : NullValue(ftInteger)},
                    {"ADDEDBY", "CLERK"}});
        return true;
    };
    auto form = Open();
    form->NewAdmissionNote();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    Rights().AddBillingNotes = 2;
    form->NewAdmissionNote();
    form->NewTransactionNote();
    EXPECT_EQ(calls, (QStringList{QString("%1 -1 -1 0").arg(Visit), QString("%1 %2 -1 0").arg(Visit).arg(Invoice)}));
    EXPECT_EQ(form->cdsAdmissionNote->RecordCount(), 1);
    EXPECT_EQ(form->cdsTransNote->RecordCount(), 1);

    // EditBillingNotes 1 opens read-only.
    Rights().EditBillingNotes = 1;
    form->EditNote(form->cdsAdmissionNote);
    EXPECT_TRUE(calls.last().endsWith(" 1"));
    EXPECT_TRUE(calls.last().startsWith(QString("%1 -1 ").arg(Visit)));
    Rights().EditBillingNotes = 2;
    form->EditNote(form->cdsTransNote);
    EXPECT_TRUE(calls.last().endsWith(" 0"));

    testsupport::ClearShown();
    form->DeleteNote(form->cdsTransNote);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    Rights().DeleteBillingNotes = 2;
    testsupport::Answer(mrYes);
    form->DeleteNote(form->cdsTransNote);
    EXPECT_EQ(Count("BILLINGNOTE", "TRANSACTIONPK IS NOT NULL"), 0);
    form->DeleteNote(form->cdsTransNote);
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a note.");
}

TEST_F(TClaimAdmissionDbTest, PatientToolsBalancesAndItemizedBill)
{
    TRestore balancesSaved(AccountServices::EditPatientBalances);
    TRestore typeSaved(AccountServices::SelectItemizedBillType);
    TRestore billSaved(AccountServices::CreateItemizedBill);
    TRestore notifySaved(ShowPatientNotifications);
    auto form = Open();
    EXPECT_FALSE(form->pnPatientWarning->isVisibleTo(form.get()));

    // The flags dialog: the warnings follow what it saved.
    testsupport::OnModal([](QDialog &dlg) {
        auto *detail = dynamic_cast<TfmPatientDetail *>(&dlg);
        EXPECT_NE(detail, nullptr);
        if (!detail) return int(mrCancel);
        detail->cbBankrupt->click();
        detail->btnOK->click();
        return detail->result();
    });
    form->btnPatientDetailClick();
    EXPECT_EQ(Scalar("SELECT BANKRUPT FROM PATIENT WHERE PATIENTPK=:K", {{"K", Patient}}).toString(), "T");
    EXPECT_EQ(form->lblPatientWarning->text(), "Patient Has Filed For Bankruptcy. ");

    // Notifications: shown with the user's level, then the button tells whether any is open.
    Rights().PatientNotifications = 1;
    int level = -1, open = 1;
    ShowPatientNotifications = [&](bool, int security, int) { level = security; };
    UncompletedNotificationCount = [&](int) { return open; };
    form->btnPatientNotifyClick();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(form->NotifyImageIndex(), 2);
    open = 0;
    form->btnPatientNotifyClick();
    EXPECT_EQ(form->NotifyImageIndex(), 0);

    // Balances: user 1 alone.
    int edited = 0;
    AccountServices::EditPatientBalances = [&](int patient, int, TDateTime, bool readOnly) {
        EXPECT_EQ(patient, Patient);
        EXPECT_FALSE(readOnly);
        ++edited;
        return true;
    };
    EXPECT_FALSE(form->BalancesMenuAllowed());
    form->miEditBalancesClick();
    Rights().UserID = 1;
    EXPECT_TRUE(form->BalancesMenuAllowed());
    form->miEditBalancesClick();
    EXPECT_EQ(edited, 1);

    // The itemized bill: Ctrl opens the designer.
    QStringList log;
    AccountServices::SelectItemizedBillType = [](bool &paid, bool &secondary) {
        paid = true;
        secondary = false;
        return true;
    };
    QString invoice;
    AccountServices::CreateItemizedBill = [&](bool paid, bool, const QString &no, int) -> std::unique_ptr<TfmBaseReportForm> {
        EXPECT_TRUE(paid);
        invoice = no;
        return std::make_unique<TFakePrintForm>("ItemizedBillRcpt", log);
    };
    {
        TFakePrintForm first("ItemizedBillRcpt", log);
    }
    Conn().ExecSQL("UPDATE RPT_ITEM SET TEMPLATE=:T WHERE DESCRIPT='ItemizedBillRcpt'", {{"T", TReportTemplate().ToJson()}});
    form->PrintItemizedBill(false);
    form->PrintItemizedBill(true);
    EXPECT_EQ(log, (QStringList{"print", "design"}));
    EXPECT_EQ(invoice, Number(123));
}

TEST_F(TClaimAdmissionDbTest, DeleteAdmissionProcedureNeverDropsNotesOrTransactions)
{
    const int empty = AddAdmission(Patient, EncodeDate(2024, 4, 1));
    Insert("PATIENTDOCUMENT", "PATIENTDOCUMENTPK", {{"ADMISSIONPK", empty}});
    const auto run = [&](int admission, int target) {
        TSQLStoredProc proc(Conn(), "DeleteAdmission");
        proc.Params().Add("@AdmissionPK", ftInteger).SetAsInteger(admission);
        proc.Params().Add("@AdmissionTo", ftInteger).SetAsInteger(target);
        proc.ExecProc();
    };
    EXPECT_THROW(run(Visit, 0), std::exception);   // it has an invoice
    EXPECT_THROW(run(empty, 0), std::exception);   // a document and nowhere to put it
    EXPECT_EQ(Count("ADMISSION", "1=1"), 2);
    run(empty, Visit);
    EXPECT_EQ(Count("ADMISSION", "1=1"), 1);
    EXPECT_EQ(Count("PATIENTDOCUMENT", "ADMISSIONPK=:K", {{"K", Visit}}), 1);
}

} // namespace
