#include "TfmPatientBalances.h"

#include "ClientDataSet.h"
#include "Currency.h"
#include "LedgerSql.h"
#include "ReportLayout.h"
#include "ReportPeriods.h"
#include "TDataServices.h"

#include <QApplication>
#include <QCursor>

namespace {

QList<TPipelineField> BalanceFields(bool AExplorer)
{
    using T = TReportFieldType;
    QList<TPipelineField> f = {{"PatientPK", T::Integer}, {"PatientName", T::String}};
    for (const char *b : {"BalCurrent", "Bal30", "Bal60", "Bal90", "Bal120", "NewBalCurrent", "NewBal30", "NewBal60",
                          "NewBal90", "NewBal120"})
        f.append({b, T::Currency});
    f += QList<TPipelineField>{{"TransactionType", T::Integer}, {"TransactionDate", T::DateTime},
                               {"DateOfSurgery", T::DateTime},  {"SubTotal", T::Currency},
                               {"Discount", T::Currency},       {"Tax", T::Currency},
                               {"ReceiptType", T::String},      {"Total", T::Currency},
                               {"TransType", T::String},        {"PeriodEnding", T::String},
                               {"BillingProvider", T::String}};
    for (const char *a : {"RcptAmt", "CashAmt", "ChequeAmt", "ChargeAmt", "LockBoxAmt", "WriteOffAmt", "InvoiceAmt",
                          "CreditAmt", "PaymentAmt", "AdjustmentAmt", "IncCurrent", "Inc30", "Inc60", "Inc90", "Inc120"})
        if (!(AExplorer && QString(a) == "LockBoxAmt")) f.append({a, T::Currency});
    return f;
}

const char *const BucketNames[5] = {"Current", "30", "60", "90", "120"};

} // namespace

TdmPatientBalances::TdmPatientBalances(QObject *AOwner, int ABillingProviderPK, quint16 AMonth, quint16 AYear, bool,
                                       bool AExplorer)
    : QObject(AOwner), cdsBalances(BalanceFields(AExplorer)), FBillingProviderPK(ABillingProviderPK),
      FPeriodStartDate(MonthStart(AYear, AMonth)), FExplorer(AExplorer)
{
    TClientDataSet provider(MainConnection);
    provider.SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK = :PK");
    provider.ParamByName("PK").SetAsInteger(ABillingProviderPK);
    provider.Open();
    if (!provider.IsEmpty())
        FBillingProviderName = PersonName(provider.FieldByName("LASTORGNAME").AsString(), provider.FieldByName("FNAME").AsString());
}

TdmPatientBalances::~TdmPatientBalances() = default;

QList<int> TdmPatientBalances::SelectPatients(QString &ASql)
{
    using ledgersql::Raw;
    ASql = "SELECT DISTINCT PATIENTBALANCE.PATIENTPK FROM PATIENTBALANCE\n"
           "WHERE PATIENTBALANCE.PERIODSTARTDATE = :PERIODSTART AND PATIENTBALANCE.BILLINGPROVIDERPK = :BILLINGPROVIDERPK\n"
           "AND ((" + Raw("PATIENTBALANCE.BAL120") + " + " + Raw("PATIENTBALANCE.BAL90") + " + " + Raw("PATIENTBALANCE.BAL60") + "\n"
           "  + " + Raw("PATIENTBALANCE.BAL30") + " + " + Raw("PATIENTBALANCE.BALCURRENT") + ") <> 0\n"
           "  OR EXISTS (SELECT 1 FROM TX WHERE TX.PATIENTPK = PATIENTBALANCE.PATIENTPK AND TX.LINETYPE = 0\n"
           "    AND TX.BILLINGPROVIDERPK = :TXPROVIDERPK AND TX.TRANSACTIONDATE >= :FROMDATE AND TX.TRANSACTIONDATE < :TODATE))";
    TClientDataSet q(MainConnection);
    q.SetCommandText(ASql);
    q.ParamByName("PERIODSTART").SetAsDateTime(FPeriodStartDate);
    q.ParamByName("BILLINGPROVIDERPK").SetAsInteger(FBillingProviderPK);
    q.ParamByName("TXPROVIDERPK").SetAsInteger(FBillingProviderPK);
    q.ParamByName("FROMDATE").SetAsDateTime(FPeriodStartDate);
    q.ParamByName("TODATE").SetAsDateTime(NextMonthStart(FPeriodStartDate));
    q.Open();
    QList<int> patients;
    for (q.First(); !q.Eof(); q.Next()) patients << q.FieldByName("PATIENTPK").AsInteger();
    return patients;
}

TdmPatientBalances::TBuckets TdmPatientBalances::GetBalances(int APatientPK, TDateTime APeriodStart)
{
    TClientDataSet q(MainConnection);
    q.SetCommandText("SELECT BALCURRENT, BAL30, BAL60, BAL90, BAL120 FROM PATIENTBALANCE\n"
                     "WHERE PATIENTPK = :PATIENTPK AND BILLINGPROVIDERPK = :BILLINGPROVIDERPK AND PERIODSTARTDATE = :PERIODSTART");
    q.ParamByName("PATIENTPK").SetAsInteger(APatientPK);
    q.ParamByName("BILLINGPROVIDERPK").SetAsInteger(FBillingProviderPK);
    q.ParamByName("PERIODSTART").SetAsDateTime(APeriodStart);
    q.Open();
    if (q.RecordCount() != 1) return {};   // none, or an ambiguous pair of rows
    return {q.FieldByName("BALCURRENT").AsCurrency(), q.FieldByName("BAL30").AsCurrency(), q.FieldByName("BAL60").AsCurrency(),
            q.FieldByName("BAL90").AsCurrency(), q.FieldByName("BAL120").AsCurrency()};
}

QString TdmPatientBalances::GetPatientName(int APatientPK)
{
    TClientDataSet q(MainConnection);
    q.SetCommandText("SELECT LNAME, FNAME FROM PATIENT WHERE PATIENTPK = :PK");
    q.ParamByName("PK").SetAsInteger(APatientPK);
    q.Open();
    return q.IsEmpty() ? QString() : PersonName(q.FieldByName("LNAME").AsString(), q.FieldByName("FNAME").AsString());
}

void TdmPatientBalances::AddPatientRows(int APatientPK)
{
    const TBuckets before = GetBalances(APatientPK, PreviousMonthStart(FPeriodStartDate));
    const TBuckets now = GetBalances(APatientPK, FPeriodStartDate);
    const Currency oldB[5] = {before.Cur, before.B30, before.B60, before.B90, before.B120};
    const Currency newB[5] = {now.Cur, now.B30, now.B60, now.B90, now.B120};
    QVariantHash common = {{"PatientPK", APatientPK},
                           {"PeriodEnding", ShortDateText(MonthLastDay(FPeriodStartDate))},
                           {"BillingProvider", FBillingProviderName}};
    for (int i = 0; i < 5; ++i) {
        common.insert(QString("Bal") + BucketNames[i], MoneyValue(oldB[i]));
        common.insert(QString("NewBal") + BucketNames[i], MoneyValue(newB[i]));
    }
    auto withIncrease = [&](QVariantHash row, bool AFirst) {
        for (int i = 0; i < 5; ++i) row.insert(QString("Inc") + BucketNames[i], MoneyValue(AFirst ? newB[i] : Currency()));
        return row;
    };

    TClientDataSet tx(MainConnection);
    tx.SetCommandText(
        "SELECT TX.TRANSACTIONPK, TX.BILLINGPROVIDERPK, TX.TRANSACTIONNO, TX.TRANSACTIONDATE, TX.ADJUSTMENTNO, TX.INVOICENO,\n"
        "TX.DISCOUNTAMOUNT, TX.TAX, TX.TOTAL, TX.AGE, TX.TRANSACTIONTYPE, TX.PAYMENTMETHOD, PATIENT.LNAME, PATIENT.FNAME,\n"
        "BILLINGPROVIDER.LASTORGNAME, BILLINGPROVIDER.FNAME AS BPFNAME, ADMISSION.ADMITDATE\n"
        "FROM TX\n"
        "JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK\n"
        "JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK = TX.BILLINGPROVIDERPK\n"
        "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
        "WHERE TX.LINETYPE = 0 AND TX.PATIENTPK = :PATIENTPK AND TX.BILLINGPROVIDERPK = :BILLINGPROVIDERPK\n"
        "AND TX.TRANSACTIONDATE >= :FROMDATE AND TX.TRANSACTIONDATE < :TODATE");
    tx.ParamByName("PATIENTPK").SetAsInteger(APatientPK);
    tx.ParamByName("BILLINGPROVIDERPK").SetAsInteger(FBillingProviderPK);
    tx.ParamByName("FROMDATE").SetAsDateTime(FPeriodStartDate);
    tx.ParamByName("TODATE").SetAsDateTime(NextMonthStart(FPeriodStartDate));
    tx.Open();
    if (tx.IsEmpty()) {
        QVariantHash row = withIncrease(common, true);
        row.insert("PatientName", GetPatientName(APatientPK));
        cdsBalances.Append(row);
        return;
    }
    static const char *const typeAmount[6] = {"InvoiceAmt", "CreditAmt", "RcptAmt", "PaymentAmt", "AdjustmentAmt", "WriteOffAmt"};
    static const char *const methodText[4] = {"(Cash)", "(Cheque)", "(Credit Card)", "(Lock Box)"};
    static const char *const methodAmount[4] = {"CashAmt", "ChequeAmt", "ChargeAmt", "LockBoxAmt"};
    bool first = true;
    for (tx.First(); !tx.Eof(); tx.Next()) {
        QVariantHash row = withIncrease(common, first);
        first = false;
        const int type = tx.FieldByName("TRANSACTIONTYPE").AsInteger();
        const Currency subTotal = tx.FieldByName("TOTAL").AsCurrency(), discount = tx.FieldByName("DISCOUNTAMOUNT").AsCurrency(),
                       tax = tx.FieldByName("TAX").AsCurrency();
        const Currency total = subTotal + discount + tax;
        row.insert("PatientName", PersonName(tx.FieldByName("LNAME").AsString(), tx.FieldByName("FNAME").AsString()));
        row.insert("TransactionType", type);
        if (type >= 0 && type <= 5) {
            row.insert("TransType", TransactionTypeLabel(type, "WriteOff"));
            row.insert(typeAmount[type], MoneyValue(total));
        }
        row.insert("TransactionDate", DateValue(tx.FieldByName("TRANSACTIONDATE").AsDateTime()));
        if (!tx.FieldByName("ADMITDATE").IsNull()) row.insert("DateOfSurgery", DateValue(tx.FieldByName("ADMITDATE").AsDateTime()));
        row.insert("SubTotal", MoneyValue(subTotal));
        row.insert("Discount", MoneyValue(discount));
        row.insert("Tax", MoneyValue(tax));
        row.insert("Total", MoneyValue(total));
        const TField &method = tx.FieldByName("PAYMENTMETHOD");
        if ((type == 2 || FExplorer) && !method.IsNull()) {
            const int m = method.AsInteger();
            if (m >= 0 && m <= (FExplorer ? 2 : 3)) {
                row.insert("ReceiptType", methodText[m]);
                row.insert(methodAmount[m], MoneyValue(total));
            }
        }
        cdsBalances.Append(row);
    }
}

void TdmPatientBalances::Execute()
{
    QString sql;
    const QList<int> patients = SelectPatients(sql);
    if (FExplorer && Log) {
        Log("Patient SQL Set");
        Log(sql);
    }
    for (int patient : patients) AddPatientRows(patient);
    cdsBalances.SortBy({"PatientName", "TransactionType"});
}

TfmPatientBalancesReport::TfmPatientBalancesReport(QWidget *AOwner, int ABillingProviderPK, int AMonth, int AYear,
                                                   bool AExplorer, const std::function<void(const QString &)> &ALog)
    : TfmTemplateReport(AOwner, "Patient Balances Report", "Patient Balances Report"),
      dmPatientBalances(new TdmPatientBalances(this, ABillingProviderPK, quint16(AMonth), quint16(AYear), false, AExplorer))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore
    {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    dmPatientBalances->Log = ALog;
    dmPatientBalances->Execute();
    SetReportPipeline(dmPatientBalances->cdsBalances.Pipeline());
}

TfmPatientBalancesReport::~TfmPatientBalancesReport() = default;
