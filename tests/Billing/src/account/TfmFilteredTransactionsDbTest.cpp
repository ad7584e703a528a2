// The patient account workspace, headless: opening, the lists and their filters, balances, warnings, the
// invoice properties, recent patients, row colours, hints and the invoice rows' details.

#include "AccountTestData.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TVerticalGrid.h"
#include "TfmBillingMain.h"
#include "TfmFilteredTransactions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

class TWorkspaceDbTest : public TAccountDbTest
{
protected:
    std::unique_ptr<TfmFilteredTransactions> Open(int patient)
    {
        std::unique_ptr<TfmFilteredTransactions> form(TfmFilteredTransactions::Create(nullptr, patient));
        EXPECT_NE(form, nullptr);
        return form;
    }
    static QStringList Column(TClientDataSet &ds, const char *field)
    {
        QStringList values;
        for (int r = 0; r < ds.RecordCount(); ++r) values << ds.RowDisplayText(r, ds.FieldByName(field).Index());
        return values;
    }
    static TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }
};

TEST_F(TWorkspaceDbTest, OpensTheSavedPatientOrTheLookedUpOneAndNothingWithoutAPatient)
{
    const int smith = AddPatient("Smith", "Anna", "A100");
    int asked = 0;
    LookUpPatient = [&](int mode, int user, bool &, bool &, bool &, bool returnNew) {
        ++asked;
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(user, 5);
        EXPECT_FALSE(returnNew);
        return -1;
    };
    // Nothing saved and the look-up cancelled: no window, no message.
    EXPECT_EQ(TfmFilteredTransactions::Create(nullptr, -1), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(testsupport::Shown().empty());

    LookUpPatient = [&](int, int, bool &, bool &, bool &, bool) { return smith; };
    {
        auto form = Open(-1);
        EXPECT_EQ(form->PatientPK(), smith);
        EXPECT_EQ(form->btnebPatient->text(), "A100 - Smith, Anna");
        EXPECT_EQ(form->SearchList().GetListItem(0), smith);
        form->pcNotes->setCurrentIndex(2);
    }
    // Closing kept the patient, the notes tab and the view for the next start.
    EXPECT_EQ(ReadSetting("PatientTransactions", "PatientPK"), QString::number(smith));
    EXPECT_EQ(ReadSetting("PatientTransactions", "NotesTab"), "2");
    EXPECT_EQ(ReadSetting("PatientTransactions", "MostRecent"), QString::number(smith));
    EXPECT_EQ(ReadSetting("MainForm", "OpenForm"), "F");

    LookUpPatient = [&](int, int, bool &, bool &, bool &, bool) { return ++asked, -1; };
    const int before = asked;
    auto form = Open(-1);
    EXPECT_EQ(asked, before);   // the saved patient, without asking
    EXPECT_EQ(form->PatientPK(), smith);
    EXPECT_EQ(form->pcNotes->currentIndex(), 2);

    // A saved patient that no longer exists: empty lists, and not added to the recent list.
    Conn().ExecSQL("DELETE FROM PATIENT");
    auto gone = Open(smith);
    EXPECT_EQ(gone->PatientPK(), -1);
    EXPECT_EQ(gone->cdsInvoices->RecordCount(), 0);
}

TEST_F(TWorkspaceDbTest, RightsShapeTheWindow)
{
    const int patient = AddPatient("Smith", "Anna", "A100");
    {
        auto form = Open(patient);
        EXPECT_FALSE(form->cbCollections->isEnabled());
        EXPECT_FALSE(form->cbPaymentPlan->isEnabled());
        EXPECT_TRUE(form->btnDeleteAdmission->isHidden());
        EXPECT_FALSE(form->miCostAnalysis->isVisible());
        EXPECT_FALSE(form->miCorrectRounding->isVisible());
        EXPECT_FALSE(form->miShowAllocation->isVisible());
        EXPECT_FALSE(form->miNew5010Claim->isVisible());
    }
    Rights().SetCollections = 2;
    Rights().SetPaymentPlan = 2;
    Rights().DeleteAdmission = 2;
    Rights().ShowCosts = 2;
    Rights().CorrectRounding = 2;
    auto form = Open(patient);
    EXPECT_TRUE(form->cbCollections->isEnabled());
    EXPECT_TRUE(form->cbPaymentPlan->isEnabled());
    EXPECT_FALSE(form->btnDeleteAdmission->isHidden());
    EXPECT_TRUE(form->miCostAnalysis->isVisible());
    EXPECT_TRUE(form->miCorrectRounding->isVisible());
    // The flags stay displays.
    EXPECT_TRUE(form->cbCollections->ReadOnly());
    Rights().SetCollections = 3;
    EXPECT_FALSE(Open(patient)->cbCollections->isEnabled());
}

TEST_F(TWorkspaceDbTest, ListsShowTheInvoicesWithTheirDetailsAndTheVisits)
{
    const int patient = AddPatient("Smith", "Anna", "A100");
    const int other = AddPatient("Jones", "Bob", "B200");
    const int office = AddAdmission(patient, Day(2024, 1, 5), 0, {{"CODETYPE", 11}});
    const int hospital = AddAdmission(patient, Day(2024, 2, 9), 1, {{"CODETYPE", 11}, {"PROCEDURECODETYPE", 9}});
    Insert("SERVICEEVENT", "SERVICEEVENTPK", {{"ADMISSIONPK", office}, {"COSTPERUNIT", Currency(60)}, {"UNITS", 2}});
    AddAdmission(patient, Day(2024, 3, 1), 2);                                // pending: not listed
    AddAdmission(patient, Day(2024, 3, 2), 0, {{"CANCELLED", 1}});             // cancelled: not listed
    const QString number = Number(123);
    AddInvoice(patient, office, number, Day(2024, 1, 5), Currency(120), {{"ADDEDBY", "CLERK"}, {"ADDED", DateTimeValue(Day(2024, 1, 6))}});
    AddTx(2, patient, number, Day(2024, 1, 20), Currency(-50), {{"TRANSACTIONNO", "R1"}, {"ADMISSIONPK", office}});
    AddTx(2, patient, "", Day(2024, 1, 21), Currency(-30), {{"PREPAY", "T"}});   // a prepayment not yet applied
    AddTx(4, patient, number, Day(2024, 1, 22), Currency(10));
    // Another patient's insurance adjustment taken from this invoice.
    const int otherVisit = AddAdmission(other, Day(2024, 1, 7));
    AddTx(6, other, Number(900), Day(2024, 1, 25), Currency(-15), {{"IAINVOICENO", number}, {"ADMISSIONPK", otherVisit}});
    Insert("TX", "TRANSACTIONPK",
           {{"LINETYPE", 1}, {"TRANSACTIONTYPE", 0}, {"PATIENTPK", patient}, {"INVOICENO", number},
            {"CODESETPK", Insert("CODESET", "CODESETPK", {{"CODEID", "A1"}, {"SHORTDESC", "Supply"}})},
            {"UNITS", 3}, {"UNITCOST", Currency(40)}, {"ITEMDESC", "Supply"}});

    auto form = Open(patient);
    // Visits: date and charges, " (I)" for a hospital stay, ICD-10 only when every code type is 11.
    EXPECT_EQ(Column(*form->cdsAdmissions, "DATESTRING"), (QStringList{"2/9/2024($0.00) (I)", "1/5/2024($120.00)"}));
    EXPECT_EQ(Column(*form->cdsAdmissions, "IsICD10"), (QStringList{"F", "T"}));
    EXPECT_EQ(Column(*form->cdsAdmissions, "AccNo").last(), QString("%1-ANN-%2").arg(patient).arg(office));

    // Invoices and the unapplied prepayment, by date.
    TClientDataSet &invoices = *form->cdsInvoices;
    EXPECT_EQ(Column(invoices, "TypeDisplay"), (QStringList{"Invoice*", "Prepayment"}));
    EXPECT_EQ(Column(invoices, "LineTotal"), (QStringList{"120.00", "-30.00"}));
    EXPECT_EQ(Column(invoices, "Outstanding"), (QStringList{"80.00", ""}));
    EXPECT_EQ(Column(invoices, "UserDetail").first(), "Added By CLERK, 1/6/2024");
    EXPECT_EQ(Column(invoices, "BillProvCode").first(), "MAIN");

    // The invoice's details.
    invoices.First();
    EXPECT_EQ(Column(*form->cdsTransDetail, "LineTotal"), QStringList{"120.00"});
    EXPECT_EQ(Column(*form->cdsReceipts, "TypeDispaly"), QStringList{"Receipt"});
    EXPECT_EQ(Column(*form->cdsAdjustments, "TypeDisplay"), QStringList{"Misc. Charge"});
    EXPECT_EQ(Column(*form->cdsTakeBacks, "TakenFrom"), QStringList{"Jones, Bob (1/7/2024, Greg House)"});
    EXPECT_TRUE(form->InvoiceExpanded());
    // The prepayment has no details: it shows no tabs.
    invoices.Next();
    EXPECT_FALSE(form->InvoiceExpanded());
    EXPECT_TRUE(form->tcInvoiceDetail->isHidden());

    // Once applied to the invoice, the prepayment is one of its receipts.
    Conn().ExecSQL("UPDATE TX SET INVOICENO=:N, ADMISSIONPK=:A WHERE PREPAY='T'", {{"N", number}, {"A", office}});
    form->ShowAdmission(form->CurrentAdmissionPK());
    EXPECT_EQ(Column(invoices, "TypeDisplay"), QStringList{"Invoice*"});
    EXPECT_EQ(form->cdsReceipts->RecordCount(), 2);
}

TEST_F(TWorkspaceDbTest, APatientWithoutVisitsStillShowsWhatHasNoVisit)
{
    const int patient = AddPatient("Smith", "Anna", "A100");
    AddTx(2, patient, "", Day(2024, 1, 21), Currency(-30), {{"PREPAY", "T"}});
    auto form = Open(patient);
    EXPECT_EQ(form->cdsAdmissions->RecordCount(), 0);
    EXPECT_EQ(form->CurrentAdmissionPK(), 0);
    EXPECT_EQ(Column(*form->cdsInvoices, "TypeDisplay"), QStringList{"Prepayment"});
    EXPECT_EQ(form->tvInvoices->EmptyText(), "");
}

// Ledger rows the clerk must see although a payer or a visit is missing from them: the list holds every invoice
// of the patient, and what is outstanding sums to the ledger.
TEST_F(TWorkspaceDbTest, InvoicesWithoutAPayerOrAVisitAreListed)
{
    const int patient = AddPatient("Smith", "Anna", "A100");
    const int admission = AddAdmission(patient, Day(2024, 1, 20));
    AddInvoice(patient, admission, "00000000000000000001", Day(2024, 1, 20), Currency(100));
    AddInvoice(patient, admission, "I2", Day(2024, 1, 21), Currency(2424), {{"INSURANCEPK", NullValue(ftInteger)}});
    AddInvoice(patient, 0, "00000000000000000003", Day(2024, 1, 22), Currency(25), {{"INSURANCEPK", NullValue(ftInteger)}});
    auto form = Open(patient);
    QStringList invoices;
    Currency outstanding;
    TClientDataSet &ds = *form->cdsInvoices;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        invoices << ds.FieldByName("INVOICENO").AsString();
        outstanding += ds.FieldByName("Outstanding").AsCurrency();
    }
    EXPECT_EQ(invoices, (QStringList{"00000000000000000001", "I2", "00000000000000000003"}));
    EXPECT_EQ(outstanding, Currency(2549));
}

TEST_F(TWorkspaceDbTest, FiltersByTheSelectedVisitAndTheBillingProvider)
{
    const int second = AddBillingProvider("SEC", "Second", "Sam");
    const int patient = AddPatient("Smith", "Anna", "A100");
    const int first = AddAdmission(patient, Day(2024, 1, 5));
    const int later = AddAdmission(patient, Day(2024, 2, 5));
    AddInvoice(patient, first, Number(1), Day(2024, 1, 5), Currency(10));
    AddInvoice(patient, later, Number(2), Day(2024, 2, 5), Currency(20));
    AddInvoice(patient, later, Number(3), Day(2024, 2, 6), Currency(30), {{"BILLINGPROVIDERPK", second}});

    auto form = Open(patient);
    EXPECT_EQ(form->cbdbBillingProvider->itemText(0), "All");
    EXPECT_EQ(form->cbdbBillingProvider->itemText(2), "Second, Sam");
    EXPECT_EQ(form->cdsInvoices->RecordCount(), 3);
    EXPECT_EQ(form->CurrentAdmissionPK(), later);   // newest visit first

    form->cbSelectedAdmission->click();
    EXPECT_EQ(form->cdsInvoices->Filter(), QString("(ADMISSIONPK=%1) ").arg(later));
    EXPECT_EQ(form->cdsInvoices->RecordCount(), 2);
    form->cbdbBillingProvider->setCurrentIndex(form->cbdbBillingProvider->findData(second));
    emit form->cbdbBillingProvider->activated(form->cbdbBillingProvider->currentIndex());
    EXPECT_EQ(form->cdsInvoices->Filter(), QString("(ADMISSIONPK=%1) AND (BILLINGPROVIDERPK=%2) ").arg(later).arg(second));
    EXPECT_EQ(Column(*form->cdsInvoices, "LineTotal"), QStringList{"30.00"});

    // Moving to the other visit follows it while the box is ticked.
    form->cdsAdmissions->Locate("ADMISSIONPK", TValue(first));
    EXPECT_EQ(form->cdsInvoices->Filter(), QString("(ADMISSIONPK=%1) AND (BILLINGPROVIDERPK=%2) ").arg(first).arg(second));
    form->cbSelectedAdmission->click();
    EXPECT_EQ(form->cdsInvoices->Filter(), QString("(BILLINGPROVIDERPK=%1) ").arg(second));
}

TEST_F(TWorkspaceDbTest, WarningsPropertiesAndNotificationsOfThePatient)
{
    const int patient = AddPatient("Smith", "Anna", "A100",
                                   {{"BANKRUPT", "T "}, {"DOD", DateTimeValue(Day(2023, 5, 1))}, {"COLLECTIONS", "F"}});
    const int visit = AddAdmission(patient, Day(2024, 1, 5));
    AddInvoice(patient, visit, Number(123), Day(2024, 1, 5), Currency(100),
               {{"PAYMENTPLAN", -1}, {"ADDEDBY", "CLERK"}, {"ADDED", DateTimeValue(Day(2024, 1, 6))}});
    Insert("PCLAIM", "PCLAIMPK", {{"TRANSACTIONPK", Scalar("SELECT TRANSACTIONPK FROM TX").toInt()}});
    AddTx(6, patient, Number(77), Day(2024, 1, 9), Currency::FromRaw(-123450), {{"IAINVOICENO", Number(123)}});
    UncompletedNotificationCount = [](int) { return 1; };

    auto form = Open(patient);
    EXPECT_EQ(form->lblPatientWarning->text(), "Patient Has Filed For Bankruptcy. Patient Is Deceased. ");
    EXPECT_FALSE(form->pnPatientWarning->isHidden());
    EXPECT_TRUE(form->cbBankrupt->isChecked());
    EXPECT_EQ(form->NotifyImageIndex(), 2);

    const TVerticalGrid &p = *form->vgInvoiceProperties;
    EXPECT_EQ(p.Text(p.RowOf("Invoice #")), "123");
    EXPECT_EQ(p.Text(p.RowOf("Takebacks")), "$12.35");
    EXPECT_TRUE(p.Checked(p.RowOf("Payment Plan")));
    EXPECT_EQ(p.Text(p.RowOf("Payer")), "Self Pay");
    EXPECT_EQ(p.Text(p.RowOf("Claims")), "1");
    EXPECT_EQ(p.Text(p.RowOf("Added")), "1/6/2024");
    EXPECT_EQ(p.Text(p.RowOf("AddedBy")), "CLERK");

    form->ShowPatientWarnings(false, false, false, false);
    EXPECT_TRUE(form->pnPatientWarning->isHidden());
    form->ShowPatientWarnings(false, true, false, true);
    EXPECT_EQ(form->lblPatientWarning->text(), "Patient Is In Collections. Patient Has Payment Plan. ");
}

TEST_F(TWorkspaceDbTest, RecentPatientsAreWalkedWithoutReordering)
{
    const int a = AddPatient("Able", "Ann", "1");
    const int b = AddPatient("Baker", "Bea", "2");
    const int c = AddPatient("Cole", "Cy", "3");
    auto form = Open(a);
    // The only entry: neither way is open.
    EXPECT_FALSE(form->btnPrevious->isEnabled());
    EXPECT_FALSE(form->btnNext->isEnabled());

    for (int patient : {b, c}) {
        LookUpPatient = [patient](int, int, bool &, bool &, bool &, bool) { return patient; };
        form->btnFindPatientClick();
    }
    EXPECT_EQ(ReadSetting("PatientTransactions", "MostRecent"), QString("%1,%2,%3").arg(c).arg(b).arg(a));
    EXPECT_EQ(form->PatientPK(), c);
    EXPECT_TRUE(form->btnPrevious->isEnabled());
    EXPECT_FALSE(form->btnNext->isEnabled());
    form->btnPrevious->click();
    form->btnPrevious->click();
    EXPECT_EQ(form->PatientPK(), a);
    EXPECT_EQ(form->btnebPatient->text(), "1 - Able, Ann");
    EXPECT_FALSE(form->btnPrevious->isEnabled());
    form->btnNext->click();
    EXPECT_EQ(form->PatientPK(), b);
    EXPECT_EQ(form->SearchList().GetListItem(0), c);   // the order stays

    // A cancelled look-up changes nothing.
    LookUpPatient = [](int, int, bool &, bool &, bool &, bool) { return -1; };
    form->btnFindPatientClick();
    EXPECT_EQ(form->PatientPK(), b);
}

TEST_F(TWorkspaceDbTest, BalancesOfTheMonthBeforeThePeriodForTheProviderAndItsSubProviders)
{
    const int sub = AddBillingProvider("SUB", "Zeta Annex", "", Provider);
    const int patient = AddPatient("Smith", "Anna", "A100");
    SetPeriodStart(Day(2024, 3, 1));
    const auto balance = [&](int provider, TDateTime month, Currency b180, Currency b330) {
        Insert("PATIENTBALANCE", "PATIENTBALANCEPK",
               {{"PATIENTPK", patient}, {"BILLINGPROVIDERPK", provider}, {"PERIODSTARTDATE", DateTimeValue(month)},
                {"BAL180", b180}, {"BAL330", b330}, {"BAL360", Currency(7)}, {"BALCURRENT", Currency(1)}});
    };
    balance(Provider, Day(2024, 2, 1), Currency(5), Currency(6));
    balance(sub, Day(2024, 2, 1), Currency(1), Currency(1));
    balance(Provider, Day(2024, 3, 1), Currency(99), Currency(99));   // the current month is not shown
    WriteSetting("PatientTransactions", "BillProvPK", QString::number(Provider));

    auto form = Open(patient);
    EXPECT_EQ(form->cdsPatientBalances->RecordCount(), 2);
    const TVerticalGrid &vg = *form->vgBalances;
    EXPECT_EQ(vg.Text(vg.RowOf("12 Months")), "7.00");
    EXPECT_EQ(vg.Text(vg.RowOf("6 Months")), "11.00");   // the first by name
    EXPECT_EQ(vg.Text(vg.RowOf("Current")), "1.00");

    // The sub-provider alone.
    form->cbdbBalBillProv->setCurrentIndex(form->cbdbBalBillProv->findData(sub));
    emit form->cbdbBalBillProv->activated(form->cbdbBalBillProv->currentIndex());
    EXPECT_EQ(form->cdsPatientBalances->RecordCount(), 1);
    EXPECT_EQ(vg.Text(vg.RowOf("6 Months")), "2.00");
}

TEST_F(TWorkspaceDbTest, RowColoursFollowTheStatusAndTheInvoiceState)
{
    WriteSetting("PatientTransactions", "PaidInFullFont", QString::number(0x0000FF));    // red, as the colour dialog writes it
    WriteSetting("PatientTransactions", "PadiInFullBkg", QString::number(0xFF0000));     // blue
    WriteSetting("PatientTransactions", "VoidedBkg", "not a number");
    WriteSetting("PatientTransactions", "CheckBkg", QString::number(0x00FF00));
    WriteSetting("PatientTransactions", "PaymentPlanBkg", QString::number(0x00FFFF));
    WriteSetting("PatientTransactions", "TakebackBkg", QString::number(0x808080));
    WriteSetting("PatientTransactions", "AttorneyFont", QString::number(qint32(0xFF000008)));   // window text
    const int patient = AddPatient("Smith", "Anna", "A100");
    const int paid = AddAdmission(patient, Day(2024, 1, 5), 0, {{"BILLINGSTATUS", 1}});
    const int voided = AddAdmission(patient, Day(2024, 1, 6), 0, {{"BILLINGSTATUS", 6}});
    const int plain = AddAdmission(patient, Day(2024, 1, 7));
    const int inv1 = AddInvoice(patient, paid, Number(1), Day(2024, 1, 5), Currency(100));
    AddInvoice(patient, voided, Number(2), Day(2024, 1, 6), Currency(100));
    AddInvoice(patient, plain, Number(3), Day(2024, 1, 7), Currency(100), {{"PAYMENTPLAN", -1}});
    const int settled = AddInvoice(patient, plain, Number(4), Day(2024, 1, 8), Currency(100));
    AddInvoice(patient, paid, Number(5), Day(2024, 1, 9), Currency(100));
    AddTx(6, patient, Number(9), Day(2024, 1, 10), Currency(-5), {{"IAINVOICENO", Number(5)}});
    // A claim settled by the payer without an insurance receipt entered.
    Insert("PCLAIM", "PCLAIMPK", {{"TRANSACTIONPK", settled}, {"CLAIMAMOUNT", Currency(100)}, {"REMITTED", Currency(-80)},
                                  {"WRITEOFF", Currency(-20)}});
    Insert("PCLAIM", "PCLAIMPK",
           {{"TRANSACTIONPK", inv1}, {"VOIDED", "T"},
            {"INSURANCEPLANPK", Insert("INSURANCEPLAN", "INSURANCEPLANPK", {{"INSURANCEPK", SelfPay}})}});

    auto form = Open(patient);
    const TAccountRowStyles &styles = form->RowStyles();
    EXPECT_EQ(styles[arPaidInFull].Text, QColor(255, 0, 0));
    EXPECT_EQ(styles[arPaidInFull].Background, QColor(0, 0, 255));
    EXPECT_FALSE(styles[arVoided].Background.isValid());
    EXPECT_FALSE(styles[arAttorney].Text.isValid());

    TClientDataSet &invoices = *form->cdsInvoices;
    const auto styleOf = [&](const QString &number) {
        for (int r = 0; r < invoices.RecordCount(); ++r)
            if (invoices.RowValue(r, invoices.FieldByName("INVOICENO").Index()).toString() == number)
                return form->InvoiceRowStyle(r).Background;
        return QColor();
    };
    EXPECT_EQ(styleOf(Number(1)), QColor(0, 0, 255));        // its visit is paid in full
    EXPECT_FALSE(styleOf(Number(2)).isValid());              // voided: the stored colour was no number
    EXPECT_EQ(styleOf(Number(3)), QColor(255, 255, 0));      // payment plan
    EXPECT_EQ(styleOf(Number(4)), QColor(0, 255, 0));        // settled claim, no insurance receipt
    EXPECT_EQ(styleOf(Number(5)), QColor(128, 128, 128));    // insurance adjustments taken from it

    TClientDataSet &admissions = *form->cdsAdmissions;
    for (int r = 0; r < admissions.RecordCount(); ++r) {
        const int key = admissions.RowValue(r, admissions.FieldByName("ADMISSIONPK").Index()).toInt();
        EXPECT_EQ(form->AdmissionRowStyle(r).Background.isValid(), key == paid) << key;
    }
    // Voided claims are struck through.
    invoices.Locate("TRANSACTIONPK", TValue(inv1));
    ASSERT_EQ(form->cdsPClaim->RecordCount(), 1);
    EXPECT_TRUE(form->tvClaims->model()->index(0, 0).data(Qt::FontRole).value<QFont>().strikeOut());
}

TEST_F(TWorkspaceDbTest, ClaimLinesShowTheirProcedureOrRevenueCode)
{
    const int patient = AddPatient("Smith", "Anna", "A100");
    const int visit = AddAdmission(patient, Day(2024, 1, 5));
    const int invoice = AddInvoice(patient, visit, Number(1), Day(2024, 1, 5), Currency(100));
    const int claim = Insert("PCLAIM", "PCLAIMPK",
                             {{"TRANSACTIONPK", invoice},
                              {"INSURANCEPLANPK", Insert("INSURANCEPLAN", "INSURANCEPLANPK", {{"INSURANCEPK", SelfPay}})}});
    const int type = Insert("CODETYPE", "CODETYPEPK", {{"MODSEPARATOR", "-"}});
    const int code = Insert("CODESET", "CODESETPK", {{"CODEID", "99213"}, {"CODETYPEPK", type}});
    const int event = Insert("SERVICEEVENT", "SERVICEEVENTPK", {{"ADMISSIONPK", visit}, {"CODESETPK", code}});
    Insert("SERVICEPCLAIM", "SERVICEPCLAIMPK",
           {{"PCLAIMPK", claim}, {"CLAIMLINENO", 1}, {"SERVICEEVENTPK", event}, {"PROCEDUREID", "HC:99213:25::59"},
            {"BUNDLEDESC", " Visit "}});
    Insert("SERVICEPCLAIM", "SERVICEPCLAIMPK",
           {{"PCLAIMPK", claim}, {"CLAIMLINENO", 2}, {"BUNDLEDITEM", "T"}, {"REVENUECODE", " 0250 "},
            {"PROCEDUREID", "HC:X"}, {"BUNDLEDESC", "Pharmacy"}});
    auto form = Open(patient);
    EXPECT_EQ(Column(*form->cdsServicePClaim, "DISPLAYCODE"), (QStringList{"99213-25-59", "0250"}));
    EXPECT_EQ(Column(*form->cdsServicePClaim, "DESCR"), (QStringList{"Visit", "Pharmacy"}));
}

TEST_F(TWorkspaceDbTest, HintsOverTheVisitsAndInvoices)
{
    const int patient = AddPatient("Smith", "Anna", "A100");
    const int visit = AddAdmission(patient, Day(2024, 1, 5));
    AddInvoice(patient, visit, Number(42), Day(2024, 1, 5), Currency(100),
               {{"ADDEDBY", "CLERK"}, {"ADDED", DateTimeValue(Day(2024, 1, 6))}});
    AddTx(2, patient, "", Day(2024, 1, 7), Currency(-1));
    auto form = Open(patient);
    EXPECT_EQ(form->GridHint(form->gAdmissions, 0, "DATESTRING"), QString("Acc No: %1-ANN-%2").arg(patient).arg(visit));
    EXPECT_EQ(form->GridHint(form->tvInvoices, 0, "AdmDisplay"), "Invoice# 42");   // without the stored zeros
    EXPECT_EQ(form->GridHint(form->tvInvoices, 0, "Outstanding"), "Added By CLERK, 1/6/2024");
    EXPECT_EQ(form->GridHint(form->tvInvoices, 1, "ProviderName"), "");   // nothing for a null value
    EXPECT_EQ(form->GridHint(form->tvInvoices, 1, "TRANSACTIONDATE"), "");
}

TEST_F(TWorkspaceDbTest, OnlyTheRowAnActionBeganOnExpandsWhileTheListsReload)
{
    const int patient = AddPatient("Smith", "Anna", "A100");
    const int visit = AddAdmission(patient, Day(2024, 1, 5));
    AddInvoice(patient, visit, Number(1), Day(2024, 1, 5), Currency(10));
    AddInvoice(patient, 0, Number(2), Day(2024, 1, 6), Currency(20));
    AddTx(2, patient, Number(1), Day(2024, 1, 7), Currency(-1));
    AddTx(2, patient, Number(2), Day(2024, 1, 8), Currency(-1));
    auto form = Open(patient);
    form->cdsInvoices->First();
    EXPECT_TRUE(form->InvoiceExpanded());

    // Esc collapses every invoice row.
    QTest::keyClick(form->tvInvoices, Qt::Key_Escape);
    EXPECT_FALSE(form->InvoiceExpanded());
    EXPECT_TRUE(form->tcInvoiceDetail->isHidden());
    // F4 on an invoice without a visit does nothing.
    form->cdsInvoices->Last();
    form->ShowInvoiceDetailTab(TfmFilteredTransactions::dtClaims);
    EXPECT_FALSE(form->InvoiceExpanded());
    EXPECT_EQ(form->FocusedRecordIndex(), -1);
    // F5 on the invoice with a visit opens its receipts.
    form->cdsInvoices->First();
    QTest::keyClick(form->tvInvoices, Qt::Key_F5);
    EXPECT_TRUE(form->InvoiceExpanded());
    EXPECT_EQ(form->ActiveDetailTab(), TfmFilteredTransactions::dtReceipts);
    EXPECT_EQ(form->FocusedRecordIndex(), 0);
    EXPECT_FALSE(form->Expanding());

    EXPECT_TRUE(form->CanExpand(1));
    // While the lists reload for the action begun on row 0, row 1 stays closed.
    TransactionDialogs::EditPrepayment = [&](int, int, bool, bool) {
        form->cdsInvoices->Last();
        return true;
    };
    form->miPrepaymentClick();
    EXPECT_FALSE(form->Expanding());
    EXPECT_EQ(form->FocusedInvoiceRecord(), 1);
    EXPECT_FALSE(form->InvoiceExpanded());
}

TEST_F(TWorkspaceDbTest, PatientNotesAreWrittenWhenTheMemoIsLeft)
{
    const int patient = AddPatient("Smith", "Anna", "A100");
    auto form = Open(patient);
    form->mmPatientNotes->setPlainText("Calls back on Mondays");
    form->SavePatientNotes();
    EXPECT_EQ(Scalar("SELECT COMMENTS FROM PATIENT").toString(), "Calls back on Mondays");
}

} // namespace

TEST_F(TWorkspaceDbTest, TheMainWindowOpensItMaximisedForTheSavedPatient)
{
    const int smith = AddPatient("Smith", "Anna", "A100");
    WriteSetting("PatientTransactions", "PatientPK", QString::number(smith));
    TfmBillingMain main;
    main.ShowFilteredTransactions();
    const QList<QMdiSubWindow *> children = main.MDIArea->subWindowList();
    ASSERT_EQ(children.size(), 1);
    auto *form = dynamic_cast<TfmFilteredTransactions *>(children.front()->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PatientPK(), smith);
    EXPECT_TRUE(children.front()->isMaximized());
    EXPECT_TRUE(main.miFilteredTransactions->isChecked());
}
