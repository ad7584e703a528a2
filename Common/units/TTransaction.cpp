#include "TTransaction.h"

namespace {

// The 52 columns of TX in the order the row reader takes them.
QStringList SelectText(const QString &AFrom = "FROM TX ")
{
    return SelectColumnLines("TX", {
        "TransactionPK", "AdmissionPK", "PatientPK", "TransactionNo", "LineType", "TransactionType",
        "TransactionDate", "InvoiceNo", "CreditNo", "ReceiptNo", "PaymentNo", "Units", "UnitCost",
        "DiscountAmount", "Tax", "Total", "ServiceEventPK", "BillingProviderPK", "PayToProviderPK",
        "PaymentMethod", "ChequeNo", "WriteOffNo", "AdjustmentNo", "ReceiptType", "Age", "Prepaid", "Takeback",
        "ProviderPK", "InsurancePK", "TransNote", "TransNotePK", "InvoiceTypePK", "EstDOS", "Prepay",
        "Invoiced", "CodesetPK", "ItemCode", "ItemDesc", "PhysicianGroupPK", "InsuranceAdjusmentNo",
        "IAInvoiceNo", "AllowedAmount", "PctAllowed", "Added", "AddedBy", "LastUpdated", "LastUpdatedBy",
        "PayerReceivedFrom", "DepositToPK", "ReceiptFromSecondary", "PaymentPlan", "VoidedReceiptNo",
    }, false) << AFrom;
}

// Whole days: from midnight starting the first day to midnight starting the day after the last.
TParamValues DayRange(TDateTime ADateFrom, TDateTime ADateTo)
{
    return {{"FROMDAY", DateTimeValue(DateOf(ADateFrom))}, {"TODAY", DateTimeValue(IncDay(DateOf(ADateTo)))}};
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

std::unique_ptr<TTransaction> TTransaction::Read(TSQLQuery &q)
{
    auto t = std::make_unique<TTransaction>();
    TColumnCursor c(q);
    t->FTransactionPK = c.Next().AsInteger();
    t->FAdmissionPK = c.Next().AsInteger();
    t->FPatientPK = c.Next().AsInteger();
    t->FTransactionNo = c.Next().AsString();
    t->FLineType = c.Next().AsInteger();
    t->FTransactionType = c.Next().AsInteger();
    t->FTransactionDate = c.Next().AsDateTime();
    t->FInvoiceNo = c.Next().AsString();
    t->FCreditNo = c.Next().AsString();
    t->FReceiptNo = c.Next().AsString();
    t->FPaymentNo = c.Next().AsString();
    t->FUnits = c.Next().AsInteger();
    t->FUnitCost = c.Next().AsCurrency();
    t->FDiscountAmount = c.Next().AsCurrency();
    t->FTax = c.Next().AsCurrency();
    t->FTotal = c.Next().AsCurrency();
    t->FServiceEventPK = c.Next().AsInteger();
    t->FBillingProviderPK = c.Next().AsInteger();
    t->FPayToProviderPK = c.Next().AsInteger();
    t->FPaymentMethod = c.Next().AsInteger();
    t->FChequeNo = c.Next().AsString();
    t->FWriteOffNo = c.Next().AsString();
    t->FAdjustmentNo = c.Next().AsString();
    t->FReceiptType = c.Next().AsString();
    t->FAge = c.Next().AsInteger();
    t->FPrepaid = c.Next().AsString();
    t->FTakeback = c.Next().AsString();
    t->FProviderPK = c.Next().AsInteger();
    t->FInsurancePK = c.Next().AsInteger();
    t->FTransNote = c.Next().AsString();
    t->FTransNotePK = c.Next().AsInteger();
    t->FInvoiceTypePK = c.Next().AsInteger();
    t->FEstDOS = c.Next().AsDateTime();
    t->FPrepay = c.Next().AsString();
    t->FInvoiced = c.Next().AsDateTime();
    t->FCodesetPK = c.Next().AsInteger();
    t->FItemCode = c.Next().AsString();
    t->FItemDesc = c.Next().AsString();
    t->FPhysicianGroupPK = c.Next().AsInteger();
    t->FInsuranceAdjusmentNo = c.Next().AsString();
    t->FIAInvoiceNo = c.Next().AsString();
    t->FAllowedAmount = c.Next().AsFloat();
    t->FPctAllowed = c.Next().AsFloat();
    t->FAdded = c.Next().AsDateTime();
    t->FAddedBy = c.Next().AsString();
    t->FLastUpdated = c.Next().AsDateTime();
    t->FLastUpdatedBy = c.Next().AsString();
    t->FPayerReceivedFrom = c.Next().AsInteger();
    t->FDepositToPK = c.Next().AsInteger();
    t->FReceiptFromSecondary = c.Next().AsInteger();
    t->FPaymentPlan = c.Next().AsInteger();
    t->FVoidedReceiptNo = c.Next().AsString();
    return t;
}

void TTransaction::Save()
{
    // The allowed amount and percentage are doubles held to four decimals, as money.
    auto asMoney = [](double v) { return v > 0.0 ? TValue(Currency::FromDouble(v)) : NullValue(ftCurrency); };
    // Flags the account windows store as -1: any value but 0 is kept, so a set flag survives another save.
    auto flag = [](int v) { return v != 0 ? TValue(v) : NullValue(ftInteger); };
    TProcedureCall call("dbo.Demographics_UpdateTX");
    call.Add("@TransactionPK", FTransactionPK)
        .Add("@AdmissionPK", KeyOrNull(FAdmissionPK))
        .Add("@PatientPK", FPatientPK)
        .Add("@TransactionNo", TextOrNull(FTransactionNo), 20)
        .Add("@LineType", FLineType)
        .Add("@TransactionType", FTransactionType)
        .Add("@TransactionDate", DateOrNull(FTransactionDate))
        .Add("@InvoiceNo", TextOrNull(FInvoiceNo), 20)
        .Add("@CreditNo", TextOrNull(FCreditNo), 20)
        .Add("@ReceiptNo", TextOrNull(FReceiptNo), 20)
        .Add("@PaymentNo", TextOrNull(FPaymentNo), 20)
        .Add("@Units", KeyOrNull(FUnits))
        .Add("@UnitCost", AmountOrNull(FUnitCost))
        .Add("@DiscountAmount", SignedCentsOrNull(FDiscountAmount))
        .Add("@Tax", SignedCentsOrNull(FTax))
        .Add("@Total", SignedCentsOrNull(FTotal))
        .Add("@ServiceEventPK", KeyOrNull(FServiceEventPK))
        .Add("@BillingProviderPK", FBillingProviderPK)
        .Add("@PaytoProviderPK", KeyOrNull(FPayToProviderPK))
        .Add("@PaymentMethod", KeyOrNull(FPaymentMethod))
        .Add("@ChequeNo", TextOrNull(FChequeNo), 10)
        .Add("@WriteOffNo", TextOrNull(FWriteOffNo), 20)
        .Add("@AdjustmentNo", TextOrNull(FAdjustmentNo), 20)
        .Add("@ReceiptType", TextOrNull(FReceiptType), 1)
        .Add("@Age", FAge < 0 ? NullValue(ftInteger) : TValue(FAge))
        .Add("@Prepaid", TextOrNull(FPrepaid), 20)
        .Add("@Takeback", TextOrNull(FTakeback), 1)
        .Add("@ProviderPK", KeyOrNull(FProviderPK))
        .Add("@InsurancePK", FInsurancePK)
        .Add("@TransNote", TextOrNull(FTransNote), 25)
        .Add("@TransNotePK", KeyOrNull(FTransNotePK))
        .Add("@InvoiceTypePK", KeyOrNull(FInvoiceTypePK))
        .Add("@EstDOS", DateOrNull(FEstDOS))
        .Add("@Prepay", TextOrNull(FPrepay), 1)
        .Add("@Invoiced", DateOrNull(FInvoiced))
        .Add("@CodesetPK", KeyOrNull(FCodesetPK))
        .Add("@ItemCode", TextOrNull(FItemCode), 25)
        .Add("@ItemDesc", TextOrNull(FItemDesc), 60)
        .Add("@PhysicianGroupPK", KeyOrNull(FPhysicianGroupPK))
        .Add("@InsuranceAdjusmentNo", TextOrNull(FInsuranceAdjusmentNo), 20)
        .Add("@IAInvoiceNo", TextOrNull(FIAInvoiceNo), 20)
        .Add("@AllowedAmount", asMoney(FAllowedAmount))
        .Add("@PctAllowed", asMoney(FPctAllowed))
        .Add("@Added", DateOrNull(FAdded))
        .Add("@AddedBy", FAddedBy, 50)
        .Add("@LastUpdated", DateOrNull(FLastUpdated))
        .Add("@LastUpdatedBy", TextOrNull(FLastUpdatedBy), 50)
        .Add("@PayerReceivedFrom", KeyOrNull(FPayerReceivedFrom))
        .Add("@DepositToPK", KeyOrNull(FDepositToPK))
        .Add("@ReceiptFromSecondary", flag(FReceiptFromSecondary))
        .Add("@PaymentPlan", flag(FPaymentPlan))
        .Add("@VoidedReceiptNo", TextOrNull(FVoidedReceiptNo), 20);
    FTransactionPK = call.Execute("@NextTransactionPK");
}

std::unique_ptr<TTransaction> TTransactionList::GetSingleTransaction(int ATransactionPK)
{
    return LoadSingle(SelectText() << "WHERE TX.TransactionPK = :PK", {{"PK", ATransactionPK}}, &TTransaction::Read);
}

std::unique_ptr<TTransactionList> TTransactionList::GetAllForPatient(int APatientPK, int ABillingProviderPK)
{
    QStringList sql = SelectText() << "WHERE TX.PatientPK = :PK AND TX.LineType = 0";
    TParamValues params = {{"PK", APatientPK}};
    AddProvider(sql, params, ABillingProviderPK);
    return LoadList<TTransactionList>(sql, params, &TTransaction::Read);
}

std::unique_ptr<TTransactionList> TTransactionList::GetAllForAdmission(int AAdmissionPK)
{
    return LoadList<TTransactionList>(SelectText() << "WHERE TX.AdmissionPK = :PK AND TX.LineType = 0",
                                      {{"PK", AAdmissionPK}}, &TTransaction::Read);
}

std::unique_ptr<TTransactionList> TTransactionList::GetAllForDateRange(TDateTime ADateFrom, TDateTime ADateTo,
                                                                     int ABillingProviderPK)
{
    QStringList sql = SelectText() << "WHERE TX.TransactionDate >= :FROMDAY AND TX.TransactionDate < :TODAY"
                                   << "AND TX.LineType = 0";
    TParamValues params = DayRange(ADateFrom, ADateTo);
    AddProvider(sql, params, ABillingProviderPK);
    return LoadList<TTransactionList>(sql, params, &TTransaction::Read);
}

std::unique_ptr<TTransactionList> TTransactionList::GetAllForDateOfServiceRange(TDateTime ADateFrom, TDateTime ADateTo,
                                                                              int ABillingProviderPK)
{
    QStringList sql = SelectText("FROM TX INNER JOIN ADMISSION ON TX.AdmissionPK = ADMISSION.AdmissionPK ")
                      << "WHERE ADMISSION.AdmitDate >= :FROMDAY AND ADMISSION.AdmitDate < :TODAY"
                      << "AND TX.LineType = 0";
    TParamValues params = DayRange(ADateFrom, ADateTo);
    AddProvider(sql, params, ABillingProviderPK);
    return LoadList<TTransactionList>(sql, params, &TTransaction::Read);
}

std::unique_ptr<TTransactionList> TTransactionList::GetInvoiceLines(const QString &AInvoiceNo)
{
    return LoadList<TTransactionList>(SelectText() << "WHERE TX.InvoiceNo = :INVOICENO AND TX.LineType = 1",
                                      {{"INVOICENO", AInvoiceNo}}, &TTransaction::Read);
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

