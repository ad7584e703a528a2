#include "FamilyReports.h"

#include "ClientDataSet.h"
#include "LedgerSql.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "ReportLayout.h"
#include "ReportPeriods.h"
#include "TdmMain.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>

// ---------------------------------------------------------------- receipts

namespace {

// A receipt joins the one current (not voided) claim of its invoice, so no receipt is listed twice. Every receipt
// of an invoice counts, whatever its visit, physician or procedure: those are joined as optional.
QString ReceiptsSql()
{
    return "SELECT INV.TOTAL AS INVOICETOTAL, INV.TAX AS INVOICETAX, INV.DISCOUNTAMOUNT AS INVOICEDISCOUNT,\n"
    "RCPT.TOTAL AS RECEIPTTOTAL, RCPT.TRANSACTIONDATE AS RECEIPTDATE, ADMISSION.ADMITDATE, ADMISSION.DISCHARGEDATE,\n"
    "CODESET.CODEID, CODESET.SHORTDESC, PATIENT.LNAME, PATIENT.FNAME, PROVIDER.LASTORGNAME AS PROVLNAME,\n"
    "PROVIDER.FNAME AS PROVFNAME, PCLAIM.CLAIMAMOUNT, PCLAIM.REMITTED, PCLAIM.WRITEOFF, INSURANCEPLAN.INSURANCEPK,\n"
    "INSURANCE.DESCRIPT AS INSURANCECO, BILLINGPROVIDER.LASTORGNAME AS BPLNAME, BILLINGPROVIDER.FNAME AS BPFNAME\n"
    "FROM TX RCPT\n"
    // a receipt not applied to an invoice counts for its own provider and visit
    "LEFT JOIN TX INV ON INV.INVOICENO = RCPT.INVOICENO AND INV.TRANSACTIONTYPE = 0 AND INV.LINETYPE = 0\n"
    "JOIN PATIENT ON PATIENT.PATIENTPK = RCPT.PATIENTPK\n"
    "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = COALESCE(INV.ADMISSIONPK, RCPT.ADMISSIONPK)\n"
    "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK\n"
    "LEFT JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK\n"
    "JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK = COALESCE(INV.BILLINGPROVIDERPK, RCPT.BILLINGPROVIDERPK)\n"
    + ledgersql::CurrentClaimJoin("INV") + "\n"
    "LEFT JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = PCLAIM.INSURANCEPLANPK\n"
    "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK\n"
    "WHERE RCPT.TRANSACTIONTYPE = 2 AND RCPT.LINETYPE = 0 AND COALESCE(INV.BILLINGPROVIDERPK, RCPT.BILLINGPROVIDERPK) = :BILLINGPROVIDERPK\n"
           "AND RCPT.TRANSACTIONDATE >= :FROMDATE AND RCPT.TRANSACTIONDATE < :TODATE\n";
}

} // namespace

TfmReceiptsByPhysician::TfmReceiptsByPhysician(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo,
                                               int ABillingProviderPK)
    : TfmReceiptsByPhysician(AOwner, ADateFrom, ADateTo, ABillingProviderPK, -1, "Receipts By Physician",
                             "fmReceiptsByPhysician")
{
}

TfmReceiptsByPhysician::TfmReceiptsByPhysician(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo,
                                               int ABillingProviderPK, int ACodesetPK, const QString &AReportName,
                                               const QString &ACaption)
    : TfmTemplateReport(AOwner, AReportName, ACaption), FDateFrom(ADateFrom), FDateTo(ADateTo),
      FBillingProviderPK(ABillingProviderPK)
{
    const bool byProcedure = !AReportName.contains("Physician");
    cdsReceipts = NewDataSet(ReceiptsSql() + (byProcedure ? ProcedureCondition : "") + "ORDER BY PROVIDER.LASTORGNAME");
    for (const char *f : {"ProviderName", "PatientName", "BillingProvider"}) cdsReceipts->AddCalcField(f, ftString, 100);
    cdsReceipts->AddCalcField("TotalBilled", ftCurrency);
    for (const char *f : {"ProcedureDate", "DateFrom", "DateTo"}) cdsReceipts->AddCalcField(f, ftString, 15);
    const QString from = ShortDateText(ADateFrom), to = ShortDateText(ADateTo);
    cdsReceipts->OnCalcFields = [from, to](TClientDataSet &ds) {
        auto text = [&](const char *f) { return ds.FieldByName(f).AsString(); };
        const bool physician = !ds.FieldByName("PROVLNAME").IsNull() || !ds.FieldByName("PROVFNAME").IsNull();
        ds.FieldByName("ProviderName").SetAsString(physician ? PersonName(text("PROVLNAME"), text("PROVFNAME")) : QString("No Physician"));
        ds.FieldByName("PatientName").SetAsString(PersonName(text("LNAME"), text("FNAME")));
        ds.FieldByName("BillingProvider").SetAsString(PersonName(text("BPLNAME"), text("BPFNAME")));
        ds.FieldByName("TotalBilled").SetAsCurrency(ds.FieldByName("INVOICETOTAL").AsCurrency() + ds.FieldByName("INVOICETAX").AsCurrency()
                                                    + ds.FieldByName("INVOICEDISCOUNT").AsCurrency());
        const TField &admit = ds.FieldByName("ADMITDATE");
        ds.FieldByName("ProcedureDate").SetAsString(admit.IsNull() ? QString() : ShortDateText(admit.AsDateTime()));
        ds.FieldByName("DateFrom").SetAsString(from);
        ds.FieldByName("DateTo").SetAsString(to);
    };
    cdsReceipts->ParamByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
    cdsReceipts->ParamByName("FROMDATE").SetAsDateTime(DateOf(ADateFrom));
    cdsReceipts->ParamByName("TODATE").SetAsDateTime(RangeEnd(ADateTo));
    if (byProcedure) BindProcedure(*cdsReceipts, ACodesetPK);
    cdsReceipts->Open();
    LoadReportFromTemplate(FReportName);
}

TfmReceiptsByProcedure::TfmReceiptsByProcedure(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo,
                                               int ABillingProviderPK, int ACodesetPK)
    : TfmReceiptsByPhysician(AOwner, ADateFrom, ADateTo, ABillingProviderPK, ACodesetPK, "Receipts By Procedure",
                             "ReceiptsByProcedure")
{
}

// ---------------------------------------------------------------- price list

TfmPriceList::TfmPriceList(QWidget *, bool AShowDeleted) : TfmTemplateReport(nullptr, "Base Price List", "Price List")
{
    cdsPrices = NewDataSet(
        QString("SELECT CODESET.CODEID, CODESET.SHORTDESC, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, CODESET.MOD4,\n"
                "CODESET.AWP, CODETYPE.MODSEPARATOR, CODETYPE.CODETYPEPK, CODETYPE.DESCRIPT, ITEM.BASEFEE,\n"
                "ITEM.MINUTECHARGE, ITEM.INCREMENT\n"
                "FROM CODESET JOIN CODETYPE ON CODETYPE.CODETYPEPK = CODESET.CODETYPEPK\n"
                "LEFT JOIN ITEM ON ITEM.CODESETPK = CODESET.CODESETPK\n"
                "WHERE CODETYPE.CODETYPEPK IN (%1)\n"
                "ORDER BY CODETYPE.CODETYPEPK, CODESET.CODEID")
            .arg(AShowDeleted ? "1, 3, 5, 6, 7" : "1, 3, 5"));
    cdsPrices->AddCalcField("ItemCode", ftString, 30);
    cdsPrices->OnCalcFields = [](TClientDataSet &ds) {
        QStringList mods;
        for (const char *m : {"MOD1", "MOD2", "MOD3", "MOD4"}) mods << ds.FieldByName(m).AsString();
        ds.FieldByName("ItemCode").SetAsString(CodeDisplayText(ds.FieldByName("CODETYPEPK").AsInteger(),
                                                               ds.FieldByName("CODEID").AsString(), mods,
                                                               ds.FieldByName("MODSEPARATOR").AsString()));
    };
    cdsPrices->Open();
}

// ---------------------------------------------------------------- stolen checks

TfmStolenCheckReport::TfmStolenCheckReport(QWidget *, int ABillingProviderPK, const QString &ABillingProviderName)
    : TfmTemplateReport(nullptr, "StolenCheckReport", "fmStolenCheckReport")
{
    cdsClaims = NewDataSet(
        "SELECT PCLAIM.CLAIMDATE AS CLaimDate, PCLAIM.CLAIMID AS ClaimID, PCLAIM.CLAIMAMOUNT AS ClaimAmount,\n"
        "PCLAIM.SUBMITDATE AS SubmitDate, PCLAIM.REMITTED AS Remitted, PCLAIM.WRITEOFF AS WrittenOff,\n"
        "TX.TRANSACTIONDATE AS TransactionDate, PCLAIM.INSURANCEPLANPK, INSURANCEPLAN.DESCRIPT AS PlanDescription,\n"
        "INSURANCE.DESCRIPT AS InsuranceCo, ADMISSION.ADMITDATE AS DateOfProcedure, PATIENT.LNAME AS PatientLastName,\n"
        "PATIENT.FNAME AS PatientFirstName\n"
        "FROM PCLAIM\n"
        "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = PCLAIM.INSURANCEPLANPK\n"
        "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK\n"
        "JOIN TX ON TX.TRANSACTIONPK = PCLAIM.TRANSACTIONPK\n"
        "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
        "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK\n"
        "WHERE PCLAIM.THEFT = 'T' AND COALESCE(PCLAIM.VOIDED, 'F') <> 'T' AND TX.BILLINGPROVIDERPK = :PK\n"
        "ORDER BY PCLAIM.SUBMITDATE");
    cdsClaims->AddCalcField("PatientFullName", ftString, 100);
    cdsClaims->AddCalcField("BillingProviderName", ftString, 100);
    cdsClaims->AddCalcField("PrintedBy", ftString, 100);
    const QString printedBy = dmMain ? dmMain->UserName() : CurrentUserName;
    cdsClaims->OnCalcFields = [ABillingProviderName, printedBy](TClientDataSet &ds) {
        ds.FieldByName("PatientFullName")
            .SetAsString(ds.FieldByName("PatientLastName").AsString().trimmed() + ", "
                         + ds.FieldByName("PatientFirstName").AsString().trimmed());
        ds.FieldByName("BillingProviderName").SetAsString(ABillingProviderName);
        ds.FieldByName("PrintedBy").SetAsString(printedBy);
    };
    cdsClaims->ParamByName("PK").SetAsInteger(ABillingProviderPK);
    cdsClaims->Open();
}

// ---------------------------------------------------------------- claim transmission history

TfmClaimTransmissionReport::TfmClaimTransmissionReport(QWidget *AOwner, int APClaimPK)
    : TfmTemplateReport(AOwner, "ClaimTransmissionHistory", "fmClaimTransmissionReport")
{
    cdsTransmissions = NewDataSet(
        "SELECT PATIENT.LNAME, PATIENT.FNAME, INSURANCE.DESCRIPT AS InsuranceCo,\n"
        "PCLAIMTRANSMISSION.TRANSMISSIONPK AS TRNASMISSIONPK, PCLAIMTRANSMISSION.STSECTLNO,\n"
        "PCLAIMTRANSMISSION.PURPOSE AS Purpose, PCLAIMTRANSMISSION.TRANSTYPE AS TransType, PCLAIM.PCLAIMPK AS ClaimNo,\n"
        "TRANSMISSION.INT_GROUP_TIME AS Int_Group_Time, TRANSMISSION.TRANSCONTROLNO AS TransControlNo,\n"
        "ADMISSION.ADMITDATE\n"
        "FROM PCLAIMTRANSMISSION\n"
        "JOIN TRANSMISSION ON TRANSMISSION.TRANSMISSIONPK = PCLAIMTRANSMISSION.TRANSMISSIONPK\n"
        "JOIN PCLAIM ON PCLAIM.PCLAIMPK = PCLAIMTRANSMISSION.PCLAIMPK\n"
        "JOIN TX ON TX.TRANSACTIONPK = PCLAIM.TRANSACTIONPK\n"
        "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
        "JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK\n"
        "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK\n"
        "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK\n"
        "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK\n"
        "WHERE PCLAIMTRANSMISSION.PCLAIMPK = :PCLAIMPK\n"
        "ORDER BY TRANSMISSION.INT_GROUP_TIME DESC");
    cdsTransmissions->AddCalcField("PatientName", ftString, 103);
    cdsTransmissions->AddCalcField("DateOfSurgery", ftDateTime);
    cdsTransmissions->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PatientName").SetAsString(ds.FieldByName("LNAME").AsString() + ",  " + ds.FieldByName("FNAME").AsString());
        const TField &admit = ds.FieldByName("ADMITDATE");
        if (admit.IsNull()) ds.FieldByName("DateOfSurgery").Clear();
        else ds.FieldByName("DateOfSurgery").SetAsDateTime(DateOf(admit.AsDateTime()));
    };
    cdsTransmissions->ParamByName("PCLAIMPK").SetAsInteger(APClaimPK);
    cdsTransmissions->Open();
}

// ---------------------------------------------------------------- date range and billing provider

TfmDateRangeBillingProviderSelect::TfmDateRangeBillingProviderSelect(QWidget *AOwner, TDateTime AInitialDateFrom,
                                                                     TDateTime AInitialDateTo)
    : TfmDateRangeSelect(AOwner, AInitialDateFrom, AInitialDateTo)
{
    setWindowTitle("Select Date Range And Billing Provider");
    cbdbBillingProvider = new QComboBox(gbDateRange);
    cbdbBillingProvider->setObjectName("cbdbBillingProvider");
    cbdbBillingProvider->setMinimumWidth(260);
    FillBillingProviders(cbdbBillingProvider);
    if (auto *form = qobject_cast<QFormLayout *>(gbDateRange->layout())) form->addRow("Billing Provider", cbdbBillingProvider);
}

void TfmDateRangeBillingProviderSelect::btnOKClick()
{
    if (cbdbBillingProvider->currentIndex() < 0) {
        MessageDlg("You must select a Billing Provider", mtError, mbOK, this);
        return;
    }
    FBillingProviderPK = cbdbBillingProvider->currentData().toInt();
    TfmDateRangeSelect::btnOKClick();
}
