#include "PeriodReports.h"

#include "ClientDataSet.h"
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
        "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
        "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK\n"
        "LEFT JOIN PCLAIM ON PCLAIM.PCLAIMPK = (SELECT MAX(C.PCLAIMPK) FROM PCLAIM C\n"
        "  WHERE C.TRANSACTIONPK = TX.TRANSACTIONPK AND COALESCE(C.VOIDED, 'F') <> 'T')\n"
        "LEFT JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK\n"
        "LEFT JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK\n"
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK\n"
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
    cdsPatients = NewDataSet(
        "SELECT PATIENT.LNAME, PATIENT.FNAME, PATIENT.PATIENTID,\n"
        "(SELECT MIN(I.TRANSACTIONDATE) FROM TX I WHERE I.ADMISSIONPK = ADMISSION.ADMISSIONPK AND I.TRANSACTIONTYPE = 0\n"
        "  AND I.LINETYPE = 0 AND I.BILLINGPROVIDERPK = :PK) AS MINDATE,\n"
        "PATIENT.PATIENTPK, PATIENT.ADD1, PATIENT.ADD2, PATIENT.CITY, PATIENT.STATE, PATIENT.POSTCODE, PATIENT.COUNTRY,\n"
        "ADMISSION.ADMITDATE, PATIENT.BILLINGMESSAGE\n"
        "FROM ADMISSION JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK\n"
        // Money sums of the embedded engine are floating: "not 0" at the stored four decimals.
        "WHERE ABS((SELECT SUM(B.TOTAL) FROM TX B WHERE B.ADMISSIONPK = ADMISSION.ADMISSIONPK AND B.LINETYPE = 0\n"
        "  AND B.TOTAL IS NOT NULL AND B.BILLINGPROVIDERPK = :BALANCEPK)) >= 0.00005\n"
        "ORDER BY PATIENT.LNAME");
    cdsPatients->AddField("MINDATE", ftDateTime);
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
    cdsPatients->Open();
}
