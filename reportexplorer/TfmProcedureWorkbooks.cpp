#include "TfmProcedureWorkbooks.h"

#include "DbError.h"
#include "Format.h"
#include "KestaviewRoutines.h"
#include "ReportProcedures.h"
#include "TdmKestaview.h"
#include "WorkbookRoutines.h"

using namespace workbooks;

namespace {

// Runs the report procedure into the dataset; the call and its values go to the report log when ALog.
void OpenProcedure(TClientDataSet &ADataSet, const QString &AName, const std::vector<TValue> &AArgs, bool ALog = false)
{
    const TReportStatement st = ReportProcedureStatement(*kestaview::dmMain->dbADO(), AName, AArgs);
    if (ALog) {
        QStringList shown;
        for (const TValue &v : AArgs)
            shown << (v.IsNull() ? "NULL" : v.Type == ftDateTime ? "'" + FormatDateTime("dd-mmm-yyyy hh:nn:ss.zzz", v.Data.toDouble()) + "'" : v.Data.toString());
        kestaview::WriteReportLog("EXEC " + AName + " " + shown.join(", "));
    }
    OpenQuery(ADataSet, st.SQL, st.Params, false);
}

// The columns the workbook shows, in order; a result without one of them is refused.
void RequireColumns(const TClientDataSet &ADataSet, const QStringList &AColumns)
{
    for (const QString &c : AColumns)
        if (!ADataSet.FindField(c)) throw EDatabaseError(QString("Field '%1' not found").arg(c));
}

} // namespace

// ---- outstanding claims

TfmOutstandingClaims::TfmOutstandingClaims(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName, int APayerPK,
                                           const QString &APayerName)
    : TfmBaseWorkbook(AOwner)
{
    setWindowTitle("Outstanding Claims");
    OpenProcedure(cdsClaims, "OutstandingClaims", {0, ABillingProviderPK, APayerPK, 0, 0, TValue()});
    RequireColumns(cdsClaims, {"Payer", "ClaimID", "Claimed", "Remitted", "WriteOff", "Outstanding", "Submitted", "ProcedureDate", "Age",
                               "PatientNo", "Patient", "PatientDOB", "PatientSSN", "PatientADD1", "PatientADD2", "PatientCity",
                               "PatientState", "PatientZip", "ProcedureCode", "ProcedureDesc", "Physician", "PhysicianBSNo",
                               "PhysicianNPI", "LastNote", "LastNoteBy", "InvoiceType"});
    SetSheetCaption(0, "OutStanding Claims");
    WriteRowText(0, 0, "Outstanding Claims Report");
    WriteRowText(0, 1, ABillingProviderName);
    WriteRowText(0, 2, "Payer: " + APayerName);
    FillRows(*this, 0, 4, cdsClaims);
}

void TfmOutstandingClaims::btnSaveClick() { GuardedWorkbookSave(*this, false, "Outstanding Claims workbook"); }

// ---- physician AR

TfmPhysicianAR::TfmPhysicianAR(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName, int APhysicianPK,
                               const QString &APhysicianName, TDateTime ADateFrom, TDateTime ADateTo)
    : TfmBaseWorkbook(AOwner)
{
    setWindowTitle("Physician AR");
    OpenProcedure(cdsAR, "PhysicianAR",
                  {ABillingProviderPK, APhysicianPK, DateTimeValue(DateOf(ADateFrom)), DateTimeValue(NextDay(ADateTo))});
    WriteRowText(0, 0, "Physician AR - " + ABillingProviderName);
    if (APhysicianPK >= 0) {
        WriteRowText(0, 1, "Physician: " + APhysicianName);
        FillRows(*this, 0, 3, cdsAR);
    } else {
        RequireColumns(cdsAR, {"Physician"});
        FillRows(*this, 0, 2, cdsAR);
    }
}

void TfmPhysicianAR::btnSaveClick() { GuardedWorkbookSave(*this, false, "Physician AR workbook"); }

// ---- reimbursement

TfmReimbursementWorkBook::TfmReimbursementWorkBook(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName,
                                                   TDateTime ADateFrom, TDateTime ADateTo, int AOrderBy)
    : TfmBaseWorkbook(AOwner)
{
    setWindowTitle("Reimbursement WorkBook");
    OpenProcedure(cdsReimbursement, "ReimbursementTime",
                  {ABillingProviderPK, DateTimeValue(DateOf(ADateFrom)), DateTimeValue(NextDay(ADateTo)), AOrderBy});
    RequireColumns(cdsReimbursement, {"Physician", "PayerPaymentDays", "PayerPaymentRate", "TotalPaymentRate"});
    WriteRowText(0, 0, "Reimbursement Workbook - " + ABillingProviderName);
    FillRows(*this, 0, 2, cdsReimbursement);
}

void TfmReimbursementWorkBook::btnSaveClick() { GuardedWorkbookSave(*this, false, "Reimbursement workbook"); }

// ---- total cases by procedure

TfmTotalCasesByProcedure::TfmTotalCasesByProcedure(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo) : TfmBaseWorkbook(AOwner)
{
    setWindowTitle("Total Cases By Procedure");
    OpenProcedure(cdsCases, "TotalCasesByProcedure", {DateTimeValue(DateOf(ADateFrom)), DateTimeValue(NextDay(ADateTo))});
    RequireColumns(cdsCases, {"Physician", "CPTCode", "ProcedureDescription", "TotalCases"});
    WriteRowText(0, 0, "Total Cases By Procedure");
    FillRows(*this, 0, 2, cdsCases);
}

void TfmTotalCasesByProcedure::btnSaveClick() { GuardedWorkbookSave(*this, false, "Total Cases By Procedure workbook"); }

// ---- physician group AR

TfmPhysGroupARWorkBook::TfmPhysGroupARWorkBook(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo, int ABillingProviderPK,
                                               int APhysicianGroupPK)
    : TfmBaseWorkbook(AOwner)
{
    setWindowTitle("Physician Group AR");
    int y, m, d;
    DecodeDate(ADateTo, y, m, d);
    const TDateTime nextMonth = IncMonth(EncodeDate(y, m, 1), 1);
    OpenProcedure(cdsAR, "ARByGroup",
                  {DateTimeValue(DateOf(ADateFrom)), DateTimeValue(NextDay(ADateTo)), DateTimeValue(nextMonth), ABillingProviderPK,
                   APhysicianGroupPK},
                  true);
    const QString name = kestaview::dmMain->dbADO()
                             ->ExecScalar("SELECT LASTORGNAME FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK = :BP", {{"BP", ABillingProviderPK}})
                             .toString();
    const TFormatSettings fs = LocaleFormatSettings();
    WriteRowText(0, 0, "AR By Group - " + name);
    WriteRowText(0, 1, FormatDateTime("ddddd", ADateFrom, fs) + " - " + FormatDateTime("ddddd", ADateTo, fs));
    FillRows(*this, 0, 4, cdsAR);
}

void TfmPhysGroupARWorkBook::btnSaveClick() { GuardedWorkbookSave(*this, false, "Physician Group AR workbook"); }

// ---- payer statistics

TfmPayerStats::TfmPayerStats(QWidget *AOwner, int ABillingProviderPK, int APayerPK, int AYear, const QString &ABillingProviderName,
                             const QString &APayerName)
    : TfmBaseWorkbook(AOwner)
{
    setWindowTitle("Payer Stats");
    const TValue from = DateTimeValue(EncodeDate(AYear, 1, 1)), to = DateTimeValue(EncodeDate(AYear + 1, 1, 1));
    OpenProcedure(cdsDetail, "PayerStats", {ABillingProviderPK, from, to, APayerPK, 0});
    OpenProcedure(cdsSummary, "PayerStats", {ABillingProviderPK, from, to, APayerPK, 1});
    RequireColumns(cdsSummary, {"SummaryValueDescription", "SummaryValue"});
    RequireColumns(cdsDetail, {"Physician", "Months"});
    WriteRowText(0, 0, "Payer Stats Workbook - " + ABillingProviderName);
    WriteRowText(0, 1, "Payer: " + APayerName);
    WriteRowText(0, 2, "Year: " + QString::number(AYear));
    int row = 5;
    for (cdsSummary.First(); !cdsSummary.Eof(); cdsSummary.Next()) WriteFieldValues(0, row++, cdsSummary);
    FillRows(*this, 0, row + 2, cdsDetail);
}

void TfmPayerStats::btnSaveClick() { GuardedWorkbookSave(*this, false, "Payer Stats workbook"); }
