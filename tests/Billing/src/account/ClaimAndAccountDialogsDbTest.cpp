// The workspace's side windows: a claim's transmission history and remittance, the balances editor and the
// itemized bills.

#include "AccountTestData.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "FakeLedgerprint.h"
#include "Preferences.h"
#include "TfmClaimRemittence.h"
#include "TfmEditPatientBalances.h"
#include "TfmItemizedBill.h"
#include "TfmPClaimTransmissionHistory.h"
#include "TfmProviderTransactions.h"
#include "TButtonEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class TClaimAndAccountDialogsDbTest : public TAccountDbTest
{
protected:
    int AddClaim(Currency amount, const TParamValues &extra = {})
    {
        return Insert("PCLAIM", "PCLAIMPK", Merged({{"CLAIMAMOUNT", amount}, {"X12TYPE", 0}}, extra));
    }
    int AddClaimLine(int claim, int lineNo, Currency claimed, const TParamValues &extra = {})
    {
        return Insert("SERVICEPCLAIM", "SERVICEPCLAIMPK",
                      Merged({{"PCLAIMPK", claim}, {"CLAIMLINENO", lineNo}, {"AMTCLAIMED", claimed}}, extra));
    }
    static Currency Paid(TClientDataSet &ds, const char *field) { return ds.FieldByName(field).AsCurrency(); }
    void SetLinePaid(TfmClaimRemittence &dlg, int row, Currency paid)
    {
        dlg.cdsLines->SetRecNo(row);
        dlg.cdsLines->Edit();
        dlg.cdsLines->FieldByName("AMTPAID").SetAsCurrency(paid);
        dlg.cdsLines->Post();
    }
};

} // namespace

TEST_F(TClaimAndAccountDialogsDbTest, TransmissionHistoryNewestFirstAndItsReport)
{
    const int claim = AddClaim(Currency(100));
    const int first = Insert("TRANSMISSION", "TRANSMISSIONPK",
                             {{"INT_GROUP_TIME", DateTimeValue(EncodeDate(2024, 1, 2))}, {"TRANSCONTROLNO", "000000001"}});
    const int second = Insert("TRANSMISSION", "TRANSMISSIONPK",
                              {{"INT_GROUP_TIME", DateTimeValue(EncodeDate(2024, 2, 2))}, {"TRANSCONTROLNO", "000000002"}});
    Insert("PCLAIMTRANSMISSION", "PCLAIMTRANSMISSIONPK",
           {{"PCLAIMPK", claim}, {"TRANSMISSIONPK", first}, {"STSECTLNO", 1}, {"PURPOSE", "00"}, {"TRANSTYPE", "CH"}});
    Insert("PCLAIMTRANSMISSION", "PCLAIMTRANSMISSIONPK",
           {{"PCLAIMPK", claim}, {"TRANSMISSIONPK", second}, {"STSECTLNO", 4}, {"PURPOSE", "18"}, {"TRANSTYPE", "CH"}});

    TfmPClaimTransmissionHistory history(nullptr, claim);
    TClientDataSet &h = *history.cdsHistory;
    ASSERT_EQ(h.RecordCount(), 2);
    h.First();
    EXPECT_EQ(h.FieldByName("TRANSCONTROLNO").AsString(), "000000002");
    EXPECT_EQ(h.FieldByName("TXPURPOSE").AsString(), "Reissue");
    h.Next();
    EXPECT_EQ(h.FieldByName("TXPURPOSE").AsString(), "Original");

    history.FReportsFolder = testsupport::TempDir() + "/program";
    TFakeLedgerprint fake(history.FReportsFolder);
    // Ctrl with level 1 prints; with level 2 it designs.
    Rights().BillingReports = 1;
    history.btnReportClick(true);
    EXPECT_TRUE(fake.Log().contains(QString("ShowClaimTransmissionHistory(0,%1,false)").arg(claim)));
    fake.Reset(1);
    Rights().BillingReports = 2;
    history.btnReportClick(true);
    EXPECT_TRUE(fake.Log().contains(QString("ShowClaimTransmissionHistory(0,%1,true)").arg(claim)));

    // A claim never sent: an empty list, and the report still asked for.
    TfmPClaimTransmissionHistory none(nullptr, AddClaim(Currency(5)));
    EXPECT_TRUE(none.cdsHistory->IsEmpty());
}

TEST_F(TClaimAndAccountDialogsDbTest, RemittanceSignsAndChecks)
{
    const int codeType = Insert("CODETYPE", "CODETYPEPK", {{"CODETYPEID", "CPT"}, {"MODSEPARATOR", "-"}});
    const int code = Insert("CODESET", "CODESETPK", {{"CODEID", "99213"}, {"SHORTDESC", "Office visit"}, {"CODETYPEPK", codeType}});
    const int event = Insert("SERVICEEVENT", "SERVICEEVENTPK", {{"CODESETPK", code}});
    const int claim = AddClaim(Currency(100));
    AddClaimLine(claim, 1, Currency(60), {{"SERVICEEVENTPK", event}, {"PROCEDUREID", "HC:99213:25"}});
    AddClaimLine(claim, 2, Currency(40), {{"BUNDLEDITEM", "T"}, {"REVENUECODE", " 0450 "}, {"BUNDLEDESC", "Emergency"}});

    {
        TfmClaimRemittence dlg(nullptr, claim);
        TClientDataSet &lines = *dlg.cdsLines;
        lines.First();
        EXPECT_EQ(lines.FieldByName("DISPLAYCODE").AsString(), "99213-25");
        EXPECT_EQ(lines.FieldByName("DESCR").AsString(), "Office visit");
        lines.Next();
        EXPECT_EQ(lines.FieldByName("DISPLAYCODE").AsString(), "0450");
        EXPECT_EQ(lines.FieldByName("DESCR").AsString(), "Emergency");
        EXPECT_TRUE(dlg.FSetAmountPaid);

        // What is typed becomes negative when the edit is left.
        dlg.ebAmountPaid->textEdited("100");
        dlg.AmountPaidExit();
        EXPECT_EQ(Paid(*dlg.cdsClaim, "REMITTED"), -Currency(100));
        EXPECT_FALSE(dlg.FSetAmountPaid);
        dlg.ebWriteOff->textEdited("-5");
        dlg.WriteOffExit();
        EXPECT_EQ(Paid(*dlg.cdsClaim, "WRITEOFF"), -Currency(5));

        // Lines are posted negative and must add up to the claim's paid amount.
        SetLinePaid(dlg, 1, Currency(60));
        SetLinePaid(dlg, 2, Currency(30));
        EXPECT_EQ(Paid(lines, "AMTPAID"), -Currency(30));
        EXPECT_FALSE(dlg.CheckRemittance());
        EXPECT_EQ(testsupport::ShownTexts().last(), "The Line Remittance Total must equal the Claim Remittence Total.");
        SetLinePaid(dlg, 2, Currency(40));
        EXPECT_TRUE(dlg.CheckRemittance());
        dlg.btnOKClick();
        EXPECT_EQ(dlg.result(), mrOk);
    }
    EXPECT_EQ(Scalar("SELECT SUM(AMTPAID) FROM SERVICEPCLAIM WHERE PCLAIMPK=:C", {{"C", claim}}).toDouble(), -100.0);
    EXPECT_EQ(Scalar("SELECT SUM(REMITTED) FROM PCLAIM WHERE PCLAIMPK=:C", {{"C", claim}}).toDouble(), -100.0);

    // More than the claim: refused, whatever the sign.
    TfmClaimRemittence over(nullptr, claim);
    SetLinePaid(over, 1, Currency(90));
    EXPECT_FALSE(over.CheckRemittance());
    EXPECT_EQ(testsupport::ShownTexts().last(), "The Total remitted for this claim will exceed the claim amount.");
}

TEST_F(TClaimAndAccountDialogsDbTest, RemittanceFillsAnEmptyClaimFromItsLines)
{
    const int claim = AddClaim(Currency(100));
    AddClaimLine(claim, 1, Currency(100));
    {
        // Unchanged: passes, and empty amounts are stored as 0.
        TfmClaimRemittence dlg(nullptr, claim);
        dlg.btnOKClick();
        EXPECT_EQ(dlg.result(), mrOk);
    }
    EXPECT_EQ(Scalar("SELECT SUM(WRITEOFF) FROM PCLAIM WHERE PCLAIMPK=:C", {{"C", claim}}).toDouble(), 0.0);
    Conn().ExecSQL("UPDATE PCLAIM SET REMITTED=NULL, WRITEOFF=NULL WHERE PCLAIMPK=:C", {{"C", claim}});
    TfmClaimRemittence dlg(nullptr, claim);
    SetLinePaid(dlg, 1, Currency(70));
    EXPECT_EQ(Paid(*dlg.cdsClaim, "REMITTED"), -Currency(70));
    EXPECT_EQ(Paid(*dlg.cdsClaim, "WRITEOFF"), -Currency(30));
    EXPECT_TRUE(dlg.CheckRemittance());
}

TEST_F(TClaimAndAccountDialogsDbTest, PatientBalancesEditsExistingRowsOnly)
{
    const int patient = AddPatient("Adams", "Ann", "ADA");
    const TDateTime june = EncodeDate(2024, 6, 1), may = EncodeDate(2024, 5, 1);
    for (const auto &[month, current] : {std::pair{june, 10}, std::pair{may, 20}})
        Insert("PATIENTBALANCE", "PATIENTBALANCEPK",
               {{"PATIENTPK", patient}, {"BILLINGPROVIDERPK", Provider}, {"PERIODSTARTDATE", DateTimeValue(month)},
                {"BALCURRENT", Currency(current)}});

    EXPECT_THROW(TfmEditPatientBalances(nullptr, 0, Provider, june, false), std::exception);

    TfmEditPatientBalances dlg(nullptr, patient, Provider, june, false);
    EXPECT_EQ(dlg.cbMonth->currentText(), "June");
    EXPECT_EQ(dlg.spYear->value(), 2024);
    EXPECT_EQ(dlg.cdsRecord->FieldByName("BALCURRENT").AsCurrency(), Currency(10));
    dlg.BucketEdits.back()->textEdited("15");
    // "Get" on May drops the June edit.
    dlg.cbMonth->setCurrentIndex(4);
    dlg.btnGetClick();
    EXPECT_EQ(dlg.cdsRecord->FieldByName("BALCURRENT").AsCurrency(), Currency(20));
    dlg.BucketEdits.back()->textEdited("25");
    dlg.btnOKClick();
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(Scalar("SELECT SUM(BALCURRENT) FROM PATIENTBALANCE").toDouble(), 35.0);

    // A month without a row: nothing to type into, and OK writes nothing.
    TfmEditPatientBalances empty(nullptr, patient, Provider, EncodeDate(2020, 1, 1), false);
    EXPECT_TRUE(empty.BucketEdits.front()->isReadOnly());
    empty.btnOKClick();
    EXPECT_EQ(empty.result(), mrOk);
    EXPECT_EQ(Count("PATIENTBALANCE", "1=1"), 2);
}

TEST_F(TClaimAndAccountDialogsDbTest, ItemizedBillTypeRemembersTheChoice)
{
    {
        TfmItemizedBilllType type(nullptr);
        EXPECT_TRUE(type.rbShowInsurancePaid->isChecked());
        EXPECT_FALSE(type.cbUseSecondary->isChecked());
        type.rbDoNotShowInsurancePaid->setChecked(true);
        type.cbUseSecondary->setChecked(true);
        type.btnOKClick();
        EXPECT_FALSE(type.FShowInsurancePaid);
        EXPECT_TRUE(type.FUseSecondary);
    }
    EXPECT_EQ(ReadSetting("ItemizedBillTypeSelect", "ItemizedBillTypeItemizedBillType"), "1");
    TfmItemizedBilllType again(nullptr);
    EXPECT_TRUE(again.rbDoNotShowInsurancePaid->isChecked());
    EXPECT_TRUE(again.cbUseSecondary->isChecked());
}

TEST_F(TClaimAndAccountDialogsDbTest, ItemizedBillRowsAndTemplate)
{
    const int patient = AddPatient("Adams", "Ann", "ADA", {{"MNAME", "Beth"}});
    const int coverage = AddCoverage(patient, "Acme Health");
    const int doctors = AddBillingProvider("DOC", "Smith", "John");
    Conn().ExecSQL("UPDATE BILLINGPROVIDER SET MNAME='Q' WHERE BILLINGPROVIDERPK=:P", {{"P", doctors}});
    const int visit = AddAdmission(patient, EncodeDate(2024, 3, 1), 1, {{"INSURANCEHISTORYPK", coverage}});
    const QString invoice = Number(77);
    AddInvoice(patient, visit, invoice, EncodeDate(2024, 3, 2), Currency(90), {{"BILLINGPROVIDERPK", doctors}, {"TAX", Currency(10)}});
    AddTx(2, patient, invoice, EncodeDate(2024, 3, 3), -Currency(40));
    const int codeType = Insert("CODETYPE", "CODETYPEPK", {{"MODSEPARATOR", "-"}});
    for (const auto &[rev, mod] : {std::pair{"0450", "25"}, std::pair{"0250", ""}}) {
        const int revenue = Insert("REVENUECODE", "REVENUECODEPK", {{"CODE", rev}});
        const int code = Insert("CODESET", "CODESETPK",
                                {{"CODEID", "C" + QString(rev)}, {"MOD1", mod}, {"CODETYPEPK", codeType}, {"REVENUECODEPK", revenue}});
        const int event = Insert("SERVICEEVENT", "SERVICEEVENTPK", {{"CODESETPK", code}, {"ADMISSIONPK", visit}});
        Insert("TX", "TRANSACTIONPK",
               {{"TRANSACTIONTYPE", 0}, {"LINETYPE", 1}, {"INVOICENO", invoice}, {"SERVICEEVENTPK", event},
                {"UNITS", 2}, {"UNITCOST", Currency(20)}, {"PATIENTPK", patient}});
    }

    const auto bill = CreateItemizedBill(true, false, invoice, 1);
    ASSERT_NE(dynamic_cast<TfmItemizedBillRcpt *>(bill.get()), nullptr);
    auto &form = static_cast<TfmBaseItemizedBill &>(*bill);
    TClientDataSet &h = *form.cdsHeader;
    EXPECT_EQ(h.FieldByName("BILLNAME").AsString(), "Smith, John Q");
    EXPECT_EQ(h.FieldByName("PATNAME").AsString(), "Adams, Ann Beth");
    EXPECT_EQ(h.FieldByName("InvoiceTotal").AsCurrency(), Currency(100));
    EXPECT_EQ(h.FieldByName("ReceiptTotal").AsCurrency(), -Currency(40));
    EXPECT_TRUE(h.FieldByName("InsuranceAddress").AsString().startsWith("Acme Health\r\n"));
    TClientDataSet &d = *form.cdsDetail;
    d.First();
    EXPECT_EQ(d.FieldByName("CODEDISPALY").AsString(), "C0250");
    EXPECT_EQ(d.FieldByName("LINETOTAL").AsCurrency(), Currency(40));
    d.Next();
    EXPECT_EQ(d.FieldByName("CODEDISPALY").AsString(), "C0450-25");
    EXPECT_EQ(form.pldbTransDetail, form.rptReport.DataPipeline("pldbTransDetail"));

    // First use: the one-off folder and the template row exist, without a template to print from.
    EXPECT_EQ(Count("RPT_FOLDER", "FOLDERTYPE='ONEOFF'"), 1);
    EXPECT_EQ(Count("RPT_ITEM", "DESCRIPT='ItemizedBillRcpt' AND TEMPLATE IS NULL"), 1);
    EXPECT_FALSE(bill->LoadReportFromTemplate(bill->ReportName()));

    // The secondary coverage chosen, and none on the admission: no insurance.
    TfmItemizedBill secondary(nullptr, true, invoice);
    EXPECT_TRUE(secondary.cdsHeader->FieldByName("InsuranceAddress").IsNull());
    EXPECT_EQ(Count("RPT_FOLDER", "FOLDERTYPE='ONEOFF'"), 1);
}

TEST_F(TClaimAndAccountDialogsDbTest, PhysicianTransactionsOfTheRange)
{
    struct TRestore
    {
        decltype(SelectPhysician) Saved = SelectPhysician;
        ~TRestore() { SelectPhysician = Saved; }
    } restore;
    int picked = -1;
    SelectPhysician = [&](int, bool) { return picked; };
    // No stored physician and none picked: no view.
    EXPECT_EQ(TfmProviderTransactions::Create(nullptr, -1), nullptr);

    SetPeriodStart(EncodeDate(2024, 6, 1));
    const int other = Insert("PROVIDER", "PROVIDERPK", {{"LASTORGNAME", "Other"}});
    const int patient = AddPatient("Adams", "Ann", "ADA");
    // rendered by our physician, admitted by another; two receipts
    const int rendered = AddAdmission(patient, EncodeDate(2024, 4, 1), 0, {{"PROVIDERPK", other}, {"RENDERINGPROVIDERPK", Physician}});
    AddInvoice(patient, rendered, Number(1), EncodeDate(2024, 4, 2), Currency(50));
    AddTx(2, patient, Number(1), EncodeDate(2024, 4, 3), -Currency(10));
    AddTx(2, patient, Number(1), EncodeDate(2024, 4, 4), -Currency(20));
    // the last day of May is outside the range; another physician's visit too
    AddInvoice(patient, AddAdmission(patient, EncodeDate(2024, 5, 31)), Number(2), EncodeDate(2024, 5, 31), Currency(5));
    AddInvoice(patient, AddAdmission(patient, EncodeDate(2024, 4, 5), 0, {{"PROVIDERPK", other}}), Number(3),
               EncodeDate(2024, 4, 5), Currency(7));

    picked = Physician;
    {
        std::unique_ptr<TfmProviderTransactions> view(TfmProviderTransactions::Create(nullptr, -1));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->beProvider->Text(), "House, Greg");
        EXPECT_EQ(view->deFrom->date(), QDate(2024, 3, 1));
        EXPECT_EQ(view->deTo->date(), QDate(2024, 5, 31));
        TClientDataSet &rows = *view->cdsInvoices;
        ASSERT_EQ(rows.RecordCount(), 2);
        EXPECT_EQ(rows.FieldByName("InvoiceTotal").AsCurrency(), Currency(50));
        EXPECT_EQ(view->cdsReceipts->RecordCount(), 2);
        EXPECT_EQ(view->cdsReceipts->FieldByName("PatientName").AsString(), "Adams, Ann");
        view->deTo->setDate(QDate(2024, 6, 1));
        view->LoadInvoices();
        EXPECT_EQ(rows.RecordCount(), 3);
    }
    EXPECT_EQ(ReadSetting("ProviderTransactions", "ProviderPK"), QString::number(Physician));
    EXPECT_EQ(ReadSetting("ProviderTransactions", "ToMonth"), "6");
    EXPECT_EQ(ReadSetting("MainForm", "OpenForm"), "PR");
    // The stored physician opens the view without a pick.
    picked = -1;
    std::unique_ptr<TfmProviderTransactions> again(TfmProviderTransactions::Create(nullptr, -1));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->deTo->date(), QDate(2024, 6, 1));
}
