#include "TfmQueryWorkbooks.h"

#include "DbError.h"
#include "Dialect.h"
#include "Format.h"
#include "KestaviewRoutines.h"
#include "LedgerSql.h"
#include "ReadOnlySql.h"
#include "ReportLimits.h"
#include "SQLConnection.h"
#include "TdmKestaview.h"
#include "WorkbookRoutines.h"

using namespace workbooks;

namespace {

TDialect MainDialect() { return TDialect(*kestaview::dmMain->dbADO()); }

QString PatientName(const TDialect &d) { return d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " AS PatientName"; }

} // namespace

// ---- reimbursements and write-offs

TfmInvoicesReceiptsWriteoffs::TfmInvoicesReceiptsWriteoffs(QWidget *AOwner, int ABillingProviderPK, TDateTime ADateFrom,
                                                           TDateTime ADateTo)
    : TfmBaseWorkbook(AOwner), FBillingProviderPK(ABillingProviderPK), FDateFrom(ADateFrom), FDateTo(ADateTo)
{
    setWindowTitle("Reimbursements And Write Offs");
    const TDialect d = MainDialect();
    const QString sql =
        "SELECT CASE ADMISSION.ADMITTYPE WHEN 0 THEN 'Office' WHEN 1 THEN 'Hospital' ELSE '' END AS ClaimType, " +
        PatientName(d) + ", CASE WHEN CODESET.CODESETPK IS NULL THEN '' ELSE " +
        d.Concat({"CODESET.CODEID", "': '", "COALESCE(CODESET.SHORTDESC, '')"}) + " END AS PrimaryProcedure, " +
        d.DateText101("ADMISSION.ADMITDATE") + " AS SurgeryDate, TX.INVOICENO AS InvoiceNo, INSURANCE.DESCRIPT AS Payer, "
        "PCLAIM.SUBMITDATE AS DateSubmitted, " + Amount("TX") + " AS InvoiceTotal, RCPT.TRANSACTIONDATE AS AdjustmentDate, "
        "RCPT.TOTAL AS AdjustmentTotal, CASE RCPT.TRANSACTIONTYPE WHEN 2 THEN 'Receipt' WHEN 5 THEN 'WriteOff' END AS AdjustmentType, "
        "CASE RCPT.RECEIPTTYPE WHEN 'I' THEN 'Insurance' WHEN 'P' THEN 'Patient' ELSE '' END AS PayementSource "
        // a claimed invoice without a visit is listed all the same; pending visits are not
        "FROM TX LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
        "JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK "
        "JOIN PCLAIM ON PCLAIM.TRANSACTIONPK = TX.TRANSACTIONPK "
        "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = PCLAIM.INSURANCEPLANPK "
        "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
        "LEFT JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK "
        "LEFT JOIN TX RCPT ON RCPT.INVOICENO = TX.INVOICENO AND RCPT.TRANSACTIONTYPE IN (2, 5) "
        "WHERE TX.LINETYPE = 0 AND TX.BILLINGPROVIDERPK = :BILLINGPROVIDERPK AND COALESCE(ADMISSION.ADMITTYPE, 0) <> 2 "
        "AND COALESCE(PCLAIM.VOIDED, 'F') <> 'T' "
        "AND PCLAIM.SUBMITDATE IS NOT NULL AND PCLAIM.SUBMITDATE >= :FROMDATE AND PCLAIM.SUBMITDATE < :TODATE "
        "ORDER BY COALESCE(ADMISSION.ADMITTYPE, -1), PATIENT.LNAME, ADMISSION.ADMITDATE, TX.INVOICENO, RCPT.TRANSACTIONDATE";
    OpenQuery(cdsInsuranceActivity, sql,
              {{"BILLINGPROVIDERPK", FBillingProviderPK}, {"FROMDATE", DateTimeValue(DateOf(FDateFrom))},
               {"TODATE", DateTimeValue(NextDay(FDateTo))}},
              false);
    FillRows(*this, 0, 0, cdsInsuranceActivity);
    SetStatusText("Retrieved " + QString::number(cdsInsuranceActivity.RecordCount()) + " records");
}

void TfmInvoicesReceiptsWriteoffs::btnSaveClick() { GuardedWorkbookSave(*this, false, "Reimbursements And Write Offs workbook"); }

// ---- open patient balances

TfmOpenPatientBalances::TfmOpenPatientBalances(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodStart)
    : TfmBaseWorkbook(AOwner), FBillingProviderPK(ABillingProviderPK), FPeriodStart(APeriodStart)
{
    setWindowTitle("Open Patient Balances");
    const TDialect d = MainDialect();
    const QString total = "(COALESCE(PATIENTBALANCE.BAL120, 0.00) + COALESCE(PATIENTBALANCE.BAL90, 0.00) + "
                          "COALESCE(PATIENTBALANCE.BAL60, 0.00) + COALESCE(PATIENTBALANCE.BAL30, 0.00) + "
                          "COALESCE(PATIENTBALANCE.BALCURRENT, 0.00))";
    const QString sql = "SELECT " + PatientName(d) +
                        ", COALESCE(PATIENTBALANCE.BAL120, 0.00) AS Balance120, COALESCE(PATIENTBALANCE.BAL90, 0.00) AS Balance90, "
                        "COALESCE(PATIENTBALANCE.BAL60, 0.00) AS Balance60, COALESCE(PATIENTBALANCE.BAL30, 0.00) AS Balance30, "
                        "COALESCE(PATIENTBALANCE.BALCURRENT, 0.00) AS BalanceCurrent, " + total + " AS BalanceTotal "
                        "FROM PATIENT JOIN PATIENTBALANCE ON PATIENTBALANCE.PATIENTPK = PATIENT.PATIENTPK "
                        "WHERE PATIENTBALANCE.BILLINGPROVIDERPK = :BILLINGPROVIDERPK "
                        "AND PATIENTBALANCE.PERIODSTARTDATE = :PERIODSTART AND (" + ledgersql::Raw("PATIENTBALANCE.BAL120") + " + " +
                        ledgersql::Raw("PATIENTBALANCE.BAL90") + " + " + ledgersql::Raw("PATIENTBALANCE.BAL60") + " + " +
                        ledgersql::Raw("PATIENTBALANCE.BAL30") + " + " + ledgersql::Raw("PATIENTBALANCE.BALCURRENT") + ") <> 0 "
                        "ORDER BY PATIENT.LNAME";
    OpenQuery(cdsOpenBalances, sql, {{"BILLINGPROVIDERPK", FBillingProviderPK}, {"PERIODSTART", DateTimeValue(FPeriodStart)}}, false);
    FillRows(*this, 0, 0, cdsOpenBalances);
}

void TfmOpenPatientBalances::btnSaveClick() { GuardedWorkbookSave(*this, false, "Open Patient Balances workbook"); }

// ---- admissions

TfmAdmissionsWorkbook::TfmAdmissionsWorkbook(QWidget *AOwner, TDateTime AFromDate, TDateTime AToDate, int ACodeSetPK)
    : TfmBaseWorkbook(AOwner), FFromDate(AFromDate), FToDate(AToDate), FCodeSetPK(ACodeSetPK)
{
    setWindowTitle("Admissions Workbook");
    const TDialect d = MainDialect();
    QString sql = "SELECT ADMISSION.ADMITDATE AS AdmitDate, ADMISSION.DISCHARGEDATE AS DischargeDate, "
                  "CODESET.CODEID AS ProcedureCode, CODESET.SHORTDESC AS PrrocedureDesc, " + PatientName(d) +
                  ", PATIENT.DOB AS PatientDOB, PATIENT.CITY AS PatientCity, PATIENT.STATE AS PatientState, "
                  "PATIENT.POSTCODE AS PatientPostCode, PATIENT.COUNTRY AS PatientCountry, PATIENT.GENDER AS PatientGender, "
                  "PROVIDER.LASTORGNAME AS PoviderLastName, PROVIDER.FNAME AS ProviderFirstName, INSURANCE.DESCRIPT AS Payer "
                  "FROM ADMISSION JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
                  "JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK "
                  "JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.RENDERINGPROVIDERPK "
                  "LEFT JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK "
                  "LEFT JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK "
                  "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
                  "WHERE ADMISSION.ADMITTYPE = 1 AND ADMISSION.ADMITDATE >= :FROMDATE AND ADMISSION.ADMITDATE < :TODATE";
    TParamValues params{{"FROMDATE", DateTimeValue(DateOf(FFromDate))}, {"TODATE", DateTimeValue(NextDay(FToDate))}};
    if (FCodeSetPK > 0) {
        sql += " AND (ADMISSION.PRINCIPALPROCEDUREPK = :CODESETPK OR EXISTS (SELECT 1 FROM ADDLPROC WHERE "
               "ADDLPROC.ADMISSIONPK = ADMISSION.ADMISSIONPK AND ADDLPROC.CODESETPK = :CODESETPK))";
        params.push_back({"CODESETPK", FCodeSetPK});
    }
    sql += " ORDER BY PROVIDER.LASTORGNAME, ADMISSION.ADMITDATE";
    OpenQuery(cdsAdmissions, sql, params, false);
    FillRows(*this, 0, 0, cdsAdmissions);
}

void TfmAdmissionsWorkbook::btnSaveClick() { GuardedWorkbookSave(*this, true, "Admissions workbook"); }

// ---- surgery log

TfmSurgeryLogSpreadsheet::TfmSurgeryLogSpreadsheet(QWidget *AOwner, TDateTime AFromDate, TDateTime AToDate)
    : TfmBaseWorkbook(AOwner), FDateFrom(AFromDate), FDateTo(AToDate)
{
    setWindowTitle("Surgery Log Spreadsheet");
    const TDialect d = MainDialect();
    QStringList columns{PatientName(d), d.DateOf("ADMISSION.ADMITDATE") + " AS DateofService",
                        "L.ANESTHESIASTART AS AnesthesiaStart", "L.ANESTHESIAEND AS AnesthesiaEnd",
                        "L.SURGERYSTART AS SurgeryStart", "L.SURGERYEND AS SurgeryEnd",
                        d.Concat({"COALESCE(PROVIDER.FNAME, '')", "'  '", "COALESCE(PROVIDER.LASTORGNAME, '')"}) + " AS Physician",
                        "L.ASSISTANT AS Assistant", "L.ANESTHESIA AS Anesthesia", "L.SCRUBNURSE AS ScrubNurse",
                        "L.CIRCULATORNURSE AS CirculationNurse", "L.PRIMARYPROCEDURE AS PrimaryProcedure"};
    for (int i = 2; i <= 10; ++i) columns << QString("L.PROC%1 AS Procedure%1").arg(i);
    for (int i = 1; i <= 10; ++i) columns << QString("L.COMP%1 AS COMP%1, L.COMP%1DESC AS COMP%1DESC").arg(i);
    columns << "L.UNEXPECTEDRETURN AS UnexpectedReturn" << "L.UNDER48HRS AS Under48Hrs" << "L.ANESTHESIATYPE AS AnesthesiaType"
            << "L.SPONGECOUNT AS SpongeCOunt" << "L.NEEDLECOUNT AS NeedleCount" << "L.INSTRUMENTCOUNT AS InstrumentCount";
    for (const char *c : {"Drains", "Packing", "Specimens", "Cultures", "Implants"})
        columns << QString("L.%1 AS %2, L.%1NOTE AS %2Note").arg(QString(c).toUpper(), c);
    columns << "L.POSTOPDIAGNOSIS AS PostOpDiagnosis" << "L.OUTPATIENT AS Outpatient" << "L.WOUNDCLASS AS WoundClass";
    const QString sql = "SELECT " + columns.join(", ") +
                        " FROM tblSURGERYLOG L JOIN ADMISSION ON ADMISSION.ADMISSIONPK = L.ADMISSIONPK "
                        "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
                        "JOIN PROVIDER ON PROVIDER.PROVIDERPK = L.SURGEON "
                        "WHERE ADMISSION.ADMITDATE >= :DATEFROM AND ADMISSION.ADMITDATE < :DATETO "
                        "ORDER BY ADMISSION.ADMITDATE, PROVIDER.LASTORGNAME, PROVIDER.FNAME";
    OpenQuery(cdsSurgeryLog, sql, {{"DATEFROM", DateTimeValue(DateOf(FDateFrom))}, {"DATETO", DateTimeValue(NextDay(FDateTo))}}, false);
    const TFormatSettings fs = LocaleFormatSettings();
    WriteRowText(0, 0, "Surgery Log");
    WriteRowText(0, 1, FormatDateTime("ddddd", FDateFrom, fs) + " - " + FormatDateTime("ddddd", FDateTo, fs));
    FillRows(*this, 0, 4, cdsSurgeryLog);
}

void TfmSurgeryLogSpreadsheet::btnSaveClick() { GuardedWorkbookSave(*this, true, "Surgery Log workbook"); }

// ---- SQL to spreadsheet

TfmSqlToSpreadsheet::TfmSqlToSpreadsheet(QWidget *AOwner, const QString &ASql, const QString &ATitle, const QString &ADateRange)
    : TfmBaseWorkbook(AOwner), FSQL(ASql), FTitle(ATitle), FDateRange(ADateRange)
{
    setWindowTitle("Sql To Spreadsheet");
    if (!kestaview::dmMain) throw EDatabaseError("No connection");
    // A script's statement reads; it runs where it cannot write.
    TConnectionProfile profile = ReadOnlyProfileOf(kestaview::dmMain->dbADO()->Database());
    profile.StatementTimeoutMs = ReportTimeBudgetMs();   // as every report query
    FReadOnly = std::make_unique<TSQLConnection>(profile);
    FReadOnly->Open();
    // Refused by name rather than by the driver's words for a read-only connection.
    if (DescribeStatement(*FReadOnly, FSQL).Writes)
        throw EDatabaseError("ExportToExcell: the statement was refused: it would change data, and a report may only read data.");
    {
        TBusyCursor wait;
        cdsDataSet.SetConnection(FReadOnly.get());
        cdsDataSet.SetCommandText(FSQL);
        cdsDataSet.Open();
    }
    WriteRowText(0, 0, FTitle);
    WriteRowText(0, 1, FDateRange);
    FillRows(*this, 0, 4, cdsDataSet);
}

TfmSqlToSpreadsheet::~TfmSqlToSpreadsheet() { cdsDataSet.Close(); }
