#include "TfmPatientStatements.h"

#include "ClientDataSet.h"
#include "ReportPeriods.h"

TfmPatientStatements::TfmPatientStatements(QWidget *AOwner, int ABillingProviderPK, int AStatementPK,
                                           TDateTime APeriodStartDate)
    : TfmTemplateReport(AOwner, "Patient Statement", "Patient Statements"), cdsStatements(nullptr),
      FBillingProviderPK(ABillingProviderPK), FStatementPK(AStatementPK), FPeriodStartDate(APeriodStartDate)
{
    OpenStatements(FBillingProviderPK, FPeriodStartDate);
    LoadReportFromTemplate(FReportName);
}

void TfmPatientStatements::OpenStatements(int ABillingProviderPK, TDateTime APeriodStartDate)
{
    QString sql = "SELECT PATIENTSTATEMENTPK, BILLINGPROVIDERPK, PATIENTPK, PERIODENDING, DATEOFSERVICE, AMOUNTBILLED,\n"
                  "AMOUNTOWED, SERVICES, BALANCECURRENT, BALANCE30DAY, BALANCE60DAY, BALANCE90DAY, BALANCE120DAY, PATNAME,\n"
                  "PATADDRESS, PATCITY, PATSTATE, PATPOSTCODE, PATCOUNTRY, BPNAME, BPADDRESS, BPCITY, BPSTATE, BPZIP,\n"
                  "STATEMENTMESSAGE\n"
                  "FROM PATIENTSTATEMENT\n";
    // A statement not marked either way prints.
    sql += FStatementPK > 0 ? "WHERE PATIENTSTATEMENTPK = :PK"
                            : "WHERE BILLINGPROVIDERPK = :PK AND PERIODENDING = :PERIODENDING\n"
                              "AND COALESCE(NOPRINT, 'F') <> 'T'\n"
                              "ORDER BY PATNAME, DATEOFSERVICE";
    if (!cdsStatements) cdsStatements = NewDataSet(sql);
    cdsStatements->Close();
    cdsStatements->SetCommandText(sql);
    if (!cdsStatements->FindField("STATEMENTMESSAGE")) cdsStatements->AddField("STATEMENTMESSAGE", ftMemo);
    if (FStatementPK > 0) {
        cdsStatements->ParamByName("PK").SetAsInteger(FStatementPK);
    } else {
        cdsStatements->ParamByName("PK").SetAsInteger(ABillingProviderPK);
        cdsStatements->ParamByName("PERIODENDING").SetAsDateTime(MonthLastDay(DateOf(APeriodStartDate)));
    }
    cdsStatements->Open();
}
