#include "TTransaction.h"

namespace {

QStringList SelectText(const QString &AFrom = "FROM TX ")
{
    return SelectList("TX", TTransaction::Columns()) << AFrom;
}

// The billing provider condition, only for a provider above 0.
void AddProvider(QStringList &ASql, TParamValues &AParams, int ABillingProviderPK)
{
    if (ABillingProviderPK <= 0) return;
    ASql << "AND TX.BillingProviderPK = :PROVIDER";
    AParams.push_back({"PROVIDER", ABillingProviderPK});
}

} // namespace

QString FormatDocumentNo(qint64 ANumber) { return QString::number(ANumber).rightJustified(20, '0'); }

const TDataColumns<TTransaction> &TTransaction::Columns()
{
    using T = TTransaction;
    // The allowed amount and percentage are doubles held to four decimals, as money. ReceiptFromSecondary and
    // PaymentPlan are flags the account windows store as -1: any value but 0 is kept, so a set flag survives
    // another save.
    static const TDataColumns<T> columns = {
        {"TransactionPK", ftInteger, &T::FTransactionPK},
        {"RowVersion", ftInteger, &T::FRowVersion, TSendRule::KeyOrNull},
        {"AdmissionPK", ftInteger, &T::FAdmissionPK, TSendRule::KeyOrNull},
        {"PatientPK", ftInteger, &T::FPatientPK},
        {"TransactionNo", ftString, &T::FTransactionNo, TSendRule::TextOrNull, 20},
        {"LineType", ftInteger, &T::FLineType},
        {"TransactionType", ftInteger, &T::FTransactionType},
        {"TransactionDate", ftDateTime, &T::FTransactionDate, TSendRule::DateOrNull},
        {"InvoiceNo", ftString, &T::FInvoiceNo, TSendRule::TextOrNull, 20},
        {"CreditNo", ftString, &T::FCreditNo, TSendRule::TextOrNull, 20},
        {"ReceiptNo", ftString, &T::FReceiptNo, TSendRule::TextOrNull, 20},
        {"PaymentNo", ftString, &T::FPaymentNo, TSendRule::TextOrNull, 20},
        {"Units", ftInteger, &T::FUnits, TSendRule::KeyOrNull},
        {"UnitCost", ftCurrency, &T::FUnitCost, TSendRule::AmountOrNull},
        {"DiscountAmount", ftCurrency, &T::FDiscountAmount, TSendRule::SignedCentsOrNull},
        {"Tax", ftCurrency, &T::FTax, TSendRule::SignedCentsOrNull},
        {"Total", ftCurrency, &T::FTotal, TSendRule::SignedCentsOrNull},
        {"ServiceEventPK", ftInteger, &T::FServiceevEntPK, TSendRule::KeyOrNull},
        {"BillingProviderPK", ftInteger, &T::FBillingProviderPK},
        {"PayToProviderPK", ftInteger, &T::FPayToProviderPK, TSendRule::KeyOrNull},
        {"PaymentMethod", ftInteger, &T::FPaymentMethod, TSendRule::KeyOrNull},
        {"ChequeNo", ftString, &T::FChequeNo, TSendRule::TextOrNull, 10},
        {"WriteOffNo", ftString, &T::FWriteOffNo, TSendRule::TextOrNull, 20},
        {"AdjustmentNo", ftString, &T::FAdjustmentNo, TSendRule::TextOrNull, 20},
        {"ReceiptType", ftString, &T::FReceiptType, TSendRule::TextOrNull, 1},
        {"Age", ftInteger, &T::FAge, TSendRule::CountOrNull},
        {"Prepaid", ftString, &T::FPrepaid, TSendRule::TextOrNull, 20},
        {"Takeback", ftString, &T::FTakeback, TSendRule::TextOrNull, 1},
        {"ProviderPK", ftInteger, &T::FProviderPK, TSendRule::KeyOrNull},
        {"InsurancePK", ftInteger, &T::FInsurancePK},
        {"TransNote", ftString, &T::FTransNote, TSendRule::TextOrNull, 25},
        {"TransNotePK", ftInteger, &T::FTransNotePK, TSendRule::KeyOrNull},
        {"InvoiceTypePK", ftInteger, &T::FInvoiceTypePK, TSendRule::KeyOrNull},
        {"EstDOS", ftDateTime, &T::FEstDOS, TSendRule::DateOrNull},
        {"Prepay", ftString, &T::FPrepay, TSendRule::TextOrNull, 1},
        {"Invoiced", ftDateTime, &T::FInvoiced, TSendRule::DateOrNull},
        {"CodesetPK", ftInteger, &T::FCodesetPK, TSendRule::KeyOrNull},
        {"ItemCode", ftString, &T::FItemCode, TSendRule::TextOrNull, 25},
        {"ItemDesc", ftString, &T::FItemDesc, TSendRule::TextOrNull, 60},
        {"PhysicianGroupPK", ftInteger, &T::FPhysicianGroupPK, TSendRule::KeyOrNull},
        {"InsuranceAdjusmentNo", ftString, &T::FInsuranceAdjusmentNo, TSendRule::TextOrNull, 20},
        {"IAInvoiceNo", ftString, &T::FIAInvoiceNo, TSendRule::TextOrNull, 20},
        {"AllowedAmount", ftCurrency, &T::FAllowedAmount, TSendRule::AmountOrNull},
        {"PctAllowed", ftCurrency, &T::FPctAllowed, TSendRule::AmountOrNull},
        {"Added", ftDateTime, &T::FAdded, TSendRule::DateOrNull},
        {"AddedBy", ftString, &T::FAddedBy, TSendRule::Value, 50},
        {"LastUpdated", ftDateTime, &T::FLastUpdated, TSendRule::DateOrNull},
        {"LastUpdatedBy", ftString, &T::FLastUpdatedBy, TSendRule::TextOrNull, 50},
        {"PayerReceivedFrom", ftInteger, &T::FPayerReceivedFrom, TSendRule::KeyOrNull},
        {"DepositToPK", ftInteger, &T::FDepositToPK, TSendRule::KeyOrNull},
        {"ReceiptFromSecondary", ftInteger, &T::FReceiptFromSecondary, TSendRule::NonZeroOrNull},
        {"PaymentPlan", ftInteger, &T::FPaymentPlan, TSendRule::NonZeroOrNull},
        {"VoidedReceiptNo", ftString, &T::FVoidedReceiptNo, TSendRule::TextOrNull, 20},
    };
    return columns;
}

void TTransaction::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateTX");
    AddColumnParams(call, *this, Columns());
    FTransactionPK = call.Execute("@NextTransactionPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

std::unique_ptr<TTransaction> TTransactionList::GetSingleTransaction(int ATransactionPK)
{
    return LoadSingle(SelectText() << "WHERE TX.TransactionPK = :PK", {{"PK", ATransactionPK}}, &ReadObject<TTransaction>);
}

std::unique_ptr<TTransactionList> TTransactionList::GetAllForPatient(int APatientPK, int ABillingProviderPK)
{
    QStringList sql = SelectText() << "WHERE TX.PatientPK = :PK AND TX.LineType = 0";
    TParamValues params = {{"PK", APatientPK}};
    AddProvider(sql, params, ABillingProviderPK);
    return LoadList<TTransactionList>(sql, params, &ReadObject<TTransaction>);
}

std::unique_ptr<TTransactionList> TTransactionList::GetAllForAdmission(int AAdmissionPK)
{
    return LoadList<TTransactionList>(SelectText() << "WHERE TX.AdmissionPK = :PK AND TX.LineType = 0",
                                      {{"PK", AAdmissionPK}}, &ReadObject<TTransaction>);
}

std::unique_ptr<TTransactionList> TTransactionList::GetAllForDateRange(TDateTime ADateFrom, TDateTime ADateTo,
                                                                     int ABillingProviderPK)
{
    TParamValues params;
    QStringList sql = SelectText() << DayRangeCondition("TX.TransactionDate", ADateFrom, ADateTo, params)
                                   << "AND TX.LineType = 0";
    AddProvider(sql, params, ABillingProviderPK);
    return LoadList<TTransactionList>(sql, params, &ReadObject<TTransaction>);
}

std::unique_ptr<TTransactionList> TTransactionList::GetAllForDateOfServiceRange(TDateTime ADateFrom, TDateTime ADateTo,
                                                                              int ABillingProviderPK)
{
    TParamValues params;
    QStringList sql = SelectText("FROM TX INNER JOIN ADMISSION ON TX.AdmissionPK = ADMISSION.AdmissionPK ")
                      << DayRangeCondition("ADMISSION.AdmitDate", ADateFrom, ADateTo, params) << "AND TX.LineType = 0";
    AddProvider(sql, params, ABillingProviderPK);
    return LoadList<TTransactionList>(sql, params, &ReadObject<TTransaction>);
}

std::unique_ptr<TTransactionList> TTransactionList::GetInvoiceLines(const QString &AInvoiceNo)
{
    return LoadList<TTransactionList>(SelectText() << "WHERE TX.InvoiceNo = :INVOICENO AND TX.LineType = 1",
                                      {{"INVOICENO", AInvoiceNo}}, &ReadObject<TTransaction>);
}

Currency TTransactionList::GetInvoiceBalance(const QString &AInvoiceNo)
{
    auto conn = DataConnection();
    TSQLQuery q(*conn);
    OpenLoader(q, {"SELECT DiscountAmount, Tax, Total FROM TX WHERE InvoiceNo = :INVOICENO AND LineType = 0"},
               {{"INVOICENO", AInvoiceNo}});
    Currency balance;
    for (; !q.Eof(); q.Next()) balance += q.Fields(0).AsCurrency() + q.Fields(1).AsCurrency() + q.Fields(2).AsCurrency();
    return balance;
}

