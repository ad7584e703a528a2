#include "TfmPayerInvoiceSummary.h"

#include "ClientDataSet.h"
#include "Currency.h"
#include "ReportLayout.h"
#include "TDataServices.h"

namespace {

QList<TPipelineField> SummaryFields()
{
    using T = TReportFieldType;
    QList<TPipelineField> f;
    for (const char *s : {"BillingProviderName", "BillingProviderAddress", "BillingProviderCity", "BillingProviderState",
                          "BillingProviderZip", "BillingProviderPhone", "BillingProviderFax", "BillingProviderEmail",
                          "PayerName", "PayerAddress", "PayerCity", "PayerState", "PayerZip", "PatientName"})
        f.append({s, T::String});
    f += QList<TPipelineField>{{"AdmitDate", T::DateTime}, {"TransactionDate", T::DateTime}, {"TransactionNo", T::String},
                               {"LineUnits", T::Integer},  {"LineUnitCost", T::Currency},   {"LineTax", T::Currency},
                               {"TotalLineCost", T::Currency}, {"Discount", T::Currency},   {"Tax", T::Currency},
                               {"Total", T::Currency},     {"Type", T::String},             {"ServiceCode", T::String},
                               {"ServiceType", T::String}, {"PeriodStart", T::DateTime},    {"PeriodEnd", T::DateTime}};
    return f;
}

// The first part trimmed, then ", " and the second when it is not blank.
QString Joined(const QString &AFirst, const QString &ASecond)
{
    return ASecond.trimmed().isEmpty() ? AFirst.trimmed() : AFirst.trimmed() + ", " + ASecond.trimmed();
}

} // namespace

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp &AValue)
{
    return EncodeDateTime(AValue.Year, AValue.Month, AValue.Day, AValue.Hour, AValue.Minute, AValue.Second,
                          int(AValue.Fractions));
}

TfmPayerInvoiceSummary::TfmPayerInvoiceSummary(QWidget *AOwner, const TSQLTimeStamp &AStartDate,
                                               const TSQLTimeStamp &AEndDate, int AInsurancePK, int ABillingProviderPK)
    : TfmTemplateReport(AOwner, "SummaryPayerInvoice", "Payer Invoice Sumary"), cdsReport(SummaryFields()),
      FStartDate(SQLTimeStampToDateTime(AStartDate)), FEndDate(SQLTimeStampToDateTime(AEndDate)),
      FInsurancePK(AInsurancePK), FBillingProviderPK(ABillingProviderPK)
{
    SetReportPipeline(cdsReport.Pipeline());
    BuildReport();
}

void TfmPayerInvoiceSummary::BuildReport()
{
    TClientDataSet tx(MainConnection);
    tx.SetCommandText(
        "SELECT PATIENT.LNAME, PATIENT.FNAME, ADMISSION.ADMITDATE, TX.TRANSACTIONDATE, TX.TRANSACTIONNO, TX.INVOICENO,\n"
        "TX.TRANSACTIONTYPE, TX.TOTAL, TX.DISCOUNTAMOUNT, TX.TAX, TX.BILLINGPROVIDERPK, INSURANCE.BILLINGADD1,\n"
        "INSURANCE.BILLINGADD2, INSURANCE.BILLINGCITY, INSURANCE.BILLINGSTATE, INSURANCE.BILLINGZIP,\n"
        "INSURANCE.DESCRIPT AS INSDESCRIPT, BILLINGPROVIDER.LASTORGNAME AS BPLNAME, BILLINGPROVIDER.FNAME AS BPFNAME,\n"
        "BILLINGPROVIDER.ADD1 AS BPADD1, BILLINGPROVIDER.ADD2 AS BPADD2, BILLINGPROVIDER.CITY AS CITY,\n"
        "BILLINGPROVIDER.STATE AS BPSTATE, BILLINGPROVIDER.POSTALCODE AS BPPOSTALCODE\n"
        "FROM TX\n"
        // a row without a visit of its own (a receipt, a credit) belongs to its invoice's visit
        "LEFT JOIN TX INV ON INV.INVOICENO = TX.INVOICENO AND INV.TRANSACTIONTYPE = 0 AND INV.LINETYPE = 0\n"
        "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = COALESCE(TX.ADMISSIONPK, INV.ADMISSIONPK)\n"
        "JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK\n"
        "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK\n"
        "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK\n"
        "JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK = TX.BILLINGPROVIDERPK\n"
        "JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK\n"
        "WHERE TX.LINETYPE = 0 AND TX.BILLINGPROVIDERPK = :BILLPROVPK AND TX.TRANSACTIONDATE >= :DATEFROM\n"
        "AND TX.TRANSACTIONDATE < :DATETO AND INSURANCE.INSURANCEPK = :PK\n"
        "ORDER BY TX.TRANSACTIONDATE, TX.TRANSACTIONTYPE, TX.TRANSACTIONNO");
    tx.ParamByName("BILLPROVPK").SetAsInteger(FBillingProviderPK);
    tx.ParamByName("DATEFROM").SetAsDateTime(FStartDate);
    tx.ParamByName("DATETO").SetAsDateTime(FEndDate);
    tx.ParamByName("PK").SetAsInteger(FInsurancePK);
    tx.Open();

    TClientDataSet lines(MainConnection);
    lines.SetCommandText("SELECT TX.UNITS, TX.UNITCOST, TX.TAX, CODESET.CODEID, CODESET.SHORTDESC, CODESET.MOD1, CODESET.MOD2,\n"
                         "CODESET.MOD3, CODESET.MOD4, CODETYPE.CODETYPEPK, CODETYPE.MODSEPARATOR\n"
                         "FROM TX\n"
                         "JOIN SERVICEEVENT ON SERVICEEVENT.SERVICEEVENTPK = TX.SERVICEEVENTPK\n"
                         "JOIN CODESET ON CODESET.CODESETPK = SERVICEEVENT.CODESETPK\n"
                         "JOIN CODETYPE ON CODETYPE.CODETYPEPK = CODESET.CODETYPEPK\n"
                         "WHERE TX.LINETYPE = 1 AND TX.INVOICENO = :INVOICENO");

    auto text = [](TClientDataSet &ds, const char *f) { return ds.FieldByName(f).AsString(); };
    for (tx.First(); !tx.Eof(); tx.Next()) {
        const QVariantHash head = {
            {"BillingProviderName", Joined(text(tx, "BPLNAME"), text(tx, "BPFNAME"))},
            {"BillingProviderAddress", Joined(text(tx, "BPADD1"), text(tx, "BPADD2"))},
            {"BillingProviderCity", text(tx, "CITY").trimmed()},
            {"BillingProviderState", text(tx, "BPSTATE").trimmed()},
            {"BillingProviderZip", text(tx, "BPPOSTALCODE").trimmed()},
            {"BillingProviderPhone", QString()}, {"BillingProviderFax", QString()}, {"BillingProviderEmail", QString()},
            {"PayerName", text(tx, "INSDESCRIPT").trimmed()},
            {"PayerAddress", Joined(text(tx, "BILLINGADD1"), text(tx, "BILLINGADD2"))},
            {"PayerCity", text(tx, "BILLINGCITY").trimmed()},
            {"PayerState", text(tx, "BILLINGSTATE").trimmed()},
            {"PayerZip", text(tx, "BILLINGZIP").trimmed()},
            {"PatientName", PatientNameText(text(tx, "LNAME"), text(tx, "FNAME"))},
            {"AdmitDate", tx.FieldByName("ADMITDATE").IsNull() ? QVariant() : DateValue(tx.FieldByName("ADMITDATE").AsDateTime())},
            {"TransactionDate", DateValue(tx.FieldByName("TRANSACTIONDATE").AsDateTime())},
            {"PeriodStart", DateValue(FStartDate)}};
        const int type = tx.FieldByName("TRANSACTIONTYPE").AsInteger();
        if (type == 0) {
            lines.Close();
            lines.ParamByName("INVOICENO").SetAsString(text(tx, "INVOICENO"));
            lines.Open();
            for (lines.First(); !lines.Eof(); lines.Next()) {
                QVariantHash row = head;
                const int units = lines.FieldByName("UNITS").AsInteger();
                const Currency cost = lines.FieldByName("UNITCOST").AsCurrency(), tax = lines.FieldByName("TAX").AsCurrency();
                const int codeType = lines.FieldByName("CODETYPEPK").AsInteger();
                QStringList mods;
                for (const char *m : {"MOD1", "MOD2", "MOD3", "MOD4"}) mods << text(lines, m);
                static const QHash<int, QString> kinds = {{1, "CPT"}, {3, "Drug"}, {7, "Drug"}, {5, "Item"}};
                row.insert("LineUnits", units);
                row.insert("LineUnitCost", MoneyValue(cost));
                row.insert("LineTax", MoneyValue(tax));
                row.insert("TotalLineCost", MoneyValue(cost * units + tax));
                row.insert("ServiceType", kinds.value(codeType));
                row.insert("ServiceCode", !kinds.contains(codeType) ? QString()
                                          : codeType == 5 ? text(lines, "CODEID")
                                                          : CodeDisplayText(codeType, text(lines, "CODEID"), mods,
                                                                            text(lines, "MODSEPARATOR")));
                row.insert("PeriodEnd", DateValue(FEndDate));
                cdsReport.Append(row);
            }
        }
        QVariantHash row = head;
        const Currency discount = tx.FieldByName("DISCOUNTAMOUNT").AsCurrency(), tax = tx.FieldByName("TAX").AsCurrency();
        row.insert("TransactionNo", text(tx, "TRANSACTIONNO"));
        row.insert("Discount", MoneyValue(discount));
        row.insert("Tax", MoneyValue(tax));
        row.insert("Total", MoneyValue(discount + tax + tx.FieldByName("TOTAL").AsCurrency()));
        row.insert("Type", TransactionTypeLabel(type));
        row.insert("PeriodEnd", DateValue(IncDay(FEndDate, -1)));
        cdsReport.Append(row);
    }
}
