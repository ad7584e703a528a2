#include "TfmPatientStatements.h"

#include "ClientDataSet.h"
#include "ReportPeriods.h"

#include <QTextDocumentFragment>

namespace {

// "City, ST 12345": the line under the street of an address block.
QString CityLine(const QString &ACity, const QString &AState, const QString &APostCode)
{
    QString line = ACity.trimmed();
    const QString stateZip = (AState.trimmed() + " " + APostCode.trimmed()).trimmed();
    if (!line.isEmpty() && !stateZip.isEmpty()) line += ", ";
    return line + stateZip;
}

} // namespace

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
                  "STATEMENTMESSAGE,\n"
                  // the number the patient knows the account by
                  "(SELECT PATIENT.PATIENTID FROM PATIENT WHERE PATIENT.PATIENTPK = PATIENTSTATEMENT.PATIENTPK) AS PATIENTID\n"
                  "FROM PATIENTSTATEMENT\n";
    // A statement not marked either way prints.
    sql += FStatementPK > 0 ? "WHERE PATIENTSTATEMENTPK = :PK"
                            : "WHERE BILLINGPROVIDERPK = :PK AND PERIODENDING = :PERIODENDING\n"
                              "AND COALESCE(NOPRINT, 'F') <> 'T'\n"
                              "ORDER BY PATNAME, PATIENTPK, DATEOFSERVICE";
    if (!cdsStatements) {
        cdsStatements = NewDataSet(sql);
        cdsStatements->AddField("STATEMENTMESSAGE", ftMemo);
        // What the statement's layout prints besides the stored columns: the message as the patient reads it
        // (it is stored as the rich-text editor wrote it), the address lines, the balance due and the account
        // number (the patient's id; the key when the patient has none).
        cdsStatements->AddCalcField("MessageText", ftMemo);
        cdsStatements->AddCalcField("PatientCityLine", ftString, 80);
        cdsStatements->AddCalcField("ProviderCityLine", ftString, 80);
        cdsStatements->AddCalcField("BalanceDue", ftCurrency);
        cdsStatements->AddCalcField("AccountNo", ftString, 30);
        cdsStatements->OnCalcFields = [](TClientDataSet &ds) {
            auto text = [&](const char *f) { return ds.FieldByName(f).AsString(); };
            const QString message = text("STATEMENTMESSAGE");
            ds.FieldByName("MessageText").SetAsString(
                Qt::mightBeRichText(message) ? QTextDocumentFragment::fromHtml(message).toPlainText().trimmed() : message);
            ds.FieldByName("PatientCityLine").SetAsString(CityLine(text("PATCITY"), text("PATSTATE"), text("PATPOSTCODE")));
            ds.FieldByName("ProviderCityLine").SetAsString(CityLine(text("BPCITY"), text("BPSTATE"), text("BPZIP")));
            Currency due;
            for (const char *f : {"BALANCECURRENT", "BALANCE30DAY", "BALANCE60DAY", "BALANCE90DAY", "BALANCE120DAY"})
                due += ds.FieldByName(f).AsCurrency();
            ds.FieldByName("BalanceDue").SetAsCurrency(due);
            const QString id = text("PATIENTID").trimmed();
            ds.FieldByName("AccountNo").SetAsString(id.isEmpty() ? text("PATIENTPK") : id);
        };
    }
    cdsStatements->Close();
    cdsStatements->SetCommandText(sql);
    if (FStatementPK > 0) {
        cdsStatements->ParamByName("PK").SetAsInteger(FStatementPK);
    } else {
        cdsStatements->ParamByName("PK").SetAsInteger(ABillingProviderPK);
        cdsStatements->ParamByName("PERIODENDING").SetAsDateTime(MonthLastDay(DateOf(APeriodStartDate)));
    }
    cdsStatements->Open();
}
