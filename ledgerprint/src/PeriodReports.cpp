#include "PeriodReports.h"

#include "ClientDataSet.h"
#include "LedgerSql.h"
#include "ReportLayout.h"
#include "ReportPeriods.h"

// ---------------------------------------------------------------- invoices by payer and month

TfmInvoiceByPayerMonth::TfmInvoiceByPayerMonth(QWidget *AOwner, int ABillingProviderPK, int AStatementMonth,
                                               int AStatementYear)
    : TfmTemplateReport(AOwner, "Month Inv By Payer", "Invoices By Payer By Month"),
      FBillingProviderPK(ABillingProviderPK), FStatementDate(MonthStart(AStatementYear, AStatementMonth))
{
    // The invoice's one current claim: an invoice is listed once, whatever claims it had.
    cdsInvoices = NewDataSet(
        "SELECT TX.TRANSACTIONPK, TX.TRANSACTIONDATE, TX.TAX, TX.INVOICENO, TX.DISCOUNTAMOUNT, TX.TOTAL AS SUBTOTAL,\n"
        "TX.PATIENTPK, ADMISSION.ADMITDATE AS SEVICEDATE, ADMISSION.INSURANCEHISTORYPK, PATIENT.LNAME, PATIENT.FNAME,\n"
        "PCLAIM.CLAIMDATE, PCLAIM.SUBMITDATE, PCLAIM.CLAIMAMOUNT, PCLAIM.REMITTED, PCLAIM.WRITEOFF,\n"
        "INSURANCE.INSURANCEID AS COVERAGEPAYERID, INSURANCE.DESCRIPT AS COVERAGEPAYERNAME\n"
        "FROM TX\n"
        // a self-pay invoice without a visit is listed under "Patient"
        "JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK\n"
        "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
        + ledgersql::CurrentClaimJoin("TX") + "\n" + ledgersql::CoveragePayerJoins("ADMISSION") + "\n"
        "WHERE TX.TRANSACTIONTYPE = 0 AND TX.LINETYPE = 0 AND TX.BILLINGPROVIDERPK = :PK\n"
        "AND TX.TRANSACTIONDATE >= :DATEFROM AND TX.TRANSACTIONDATE < :DATETO");
    cdsInvoices->AddCalcField("PAYERID", ftString, 10);
    cdsInvoices->AddCalcField("PAYERNAME", ftString, 50);
    cdsInvoices->AddCalcField("TOTAL", ftCurrency);
    cdsInvoices->AddCalcField("PATNAME", ftString, 100);
    cdsInvoices->AddCalcField("CLMBALANCE", ftCurrency);
    cdsInvoices->OnCalcFields = [](TClientDataSet &ds) {
        auto money = [&](const char *f) { return ds.FieldByName(f).AsCurrency(); };
        const bool patient = ds.FieldByName("INSURANCEHISTORYPK").IsNull();
        ds.FieldByName("PAYERID").SetAsString(patient ? QString("Patient") : ds.FieldByName("COVERAGEPAYERID").AsString());
        ds.FieldByName("PAYERNAME").SetAsString(patient ? QString() : ds.FieldByName("COVERAGEPAYERNAME").AsString());
        ds.FieldByName("TOTAL").SetAsCurrency(money("TAX") + money("DISCOUNTAMOUNT") + money("SUBTOTAL"));
        ds.FieldByName("PATNAME").SetAsString(PatientNameText(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString()));
        ds.FieldByName("CLMBALANCE").SetAsCurrency(money("CLAIMAMOUNT") + money("REMITTED") + money("WRITEOFF"));
    };
    OpenInvoices(FBillingProviderPK, FStatementDate, NextMonthStart(FStatementDate));
}

void TfmInvoiceByPayerMonth::OpenInvoices(int ABillingProviderPK, TDateTime AFrom, TDateTime ATo)
{
    cdsInvoices->Close();
    cdsInvoices->ParamByName("PK").SetAsInteger(ABillingProviderPK);
    cdsInvoices->ParamByName("DATEFROM").SetAsDateTime(AFrom);
    cdsInvoices->ParamByName("DATETO").SetAsDateTime(ATo);
    cdsInvoices->Open();
    cdsInvoices->SetIndexFieldNames("PAYERID;TRANSACTIONDATE");
}

// ---------------------------------------------------------------- balance progress

TfmOverdueReport::TfmOverdueReport(QWidget *AOwner, int ABillingProviderPK, int AStatementYear, int AStatementMonth,
                                   int AAge)
    : TfmTemplateReport(AOwner, "Balance Progress", "Overdue Report"), FBillingProviderPK(ABillingProviderPK),
      FStatementDate(MonthLastDay(MonthStart(AStatementYear, AStatementMonth)))
{
    // One row per visit with a balance, and one per patient whose rows without a visit leave a balance.
    const QString visitBalance = "(SELECT COALESCE(SUM(" + ledgersql::AmountRaw("B") + "), 0) FROM TX B WHERE B.ADMISSIONPK = ADMISSION.ADMISSIONPK\n"
                                 "  AND B.LINETYPE = 0 AND B.BILLINGPROVIDERPK = :BALANCEPK)";
    const QString noVisitBalance = "(SELECT COALESCE(SUM(" + ledgersql::AmountRaw("B") + "), 0) FROM TX B WHERE B.PATIENTPK = PATIENT.PATIENTPK\n"
                                   "  AND B.ADMISSIONPK IS NULL AND B.LINETYPE = 0 AND B.BILLINGPROVIDERPK = :NOVISITPK)";
    cdsPatients = NewDataSet(
        "SELECT PATIENT.LNAME, PATIENT.FNAME, PATIENT.PATIENTID,\n"
        "(SELECT MIN(I.TRANSACTIONDATE) FROM TX I WHERE I.ADMISSIONPK = ADMISSION.ADMISSIONPK AND I.TRANSACTIONTYPE = 0\n"
        "  AND I.LINETYPE = 0 AND I.BILLINGPROVIDERPK = :PK) AS MINDATE,\n"
        "PATIENT.PATIENTPK, PATIENT.ADD1, PATIENT.ADD2, PATIENT.CITY, PATIENT.STATE, PATIENT.POSTCODE, PATIENT.COUNTRY,\n"
        "ADMISSION.ADMITDATE, PATIENT.BILLINGMESSAGE\n"
        "FROM ADMISSION JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK\n"
        "WHERE " + visitBalance + " <> 0\n"
        "UNION ALL\n"
        "SELECT PATIENT.LNAME, PATIENT.FNAME, PATIENT.PATIENTID,\n"
        "(SELECT MIN(I.TRANSACTIONDATE) FROM TX I WHERE I.PATIENTPK = PATIENT.PATIENTPK AND I.ADMISSIONPK IS NULL\n"
        "  AND I.TRANSACTIONTYPE = 0 AND I.LINETYPE = 0 AND I.BILLINGPROVIDERPK = :NOVISITMINPK) AS MINDATE,\n"
        "PATIENT.PATIENTPK, PATIENT.ADD1, PATIENT.ADD2, PATIENT.CITY, PATIENT.STATE, PATIENT.POSTCODE, PATIENT.COUNTRY,\n"
        "NULL AS ADMITDATE, PATIENT.BILLINGMESSAGE\n"
        "FROM PATIENT WHERE " + noVisitBalance + " <> 0\n"
        "ORDER BY 1");
    cdsPatients->AddField("MINDATE", ftDateTime);
    cdsPatients->AddField("ADMITDATE", ftDateTime);
    cdsPatients->AddCalcField("PATNAME", ftString, 100);
    cdsPatients->AddCalcField("ADDRESSLINE1", ftString, 100);
    cdsPatients->AddCalcField("AGE", ftInteger);
    const TDateTime statement = FStatementDate;
    cdsPatients->OnCalcFields = [statement](TClientDataSet &ds) {
        ds.FieldByName("PATNAME").SetAsString(PatientNameText(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString()));
        const TField &first = ds.FieldByName("MINDATE");
        ds.FieldByName("AGE").SetAsInteger(first.IsNull() ? -1 : AgeBucketBetween(statement, first.AsDateTime()));
    };
    OpenPatients(FBillingProviderPK);
    cdsPatients->SetFilter(QString("AGE >= %1").arg(AAge));
    cdsPatients->SetFiltered(true);
}

void TfmOverdueReport::OpenPatients(int ABillingProviderPK)
{
    cdsPatients->Close();
    cdsPatients->ParamByName("PK").SetAsInteger(ABillingProviderPK);
    cdsPatients->ParamByName("BALANCEPK").SetAsInteger(ABillingProviderPK);
    cdsPatients->ParamByName("NOVISITPK").SetAsInteger(ABillingProviderPK);
    cdsPatients->ParamByName("NOVISITMINPK").SetAsInteger(ABillingProviderPK);
    cdsPatients->Open();
}
