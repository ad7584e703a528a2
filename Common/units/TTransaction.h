#pragma once
// One movement of money on a patient account (table TX): an invoice header and its item lines, a credit, a
// receipt or prepayment, a payment, an adjustment, a write-off or take-back, an insurance adjustment or
// payment. Money received is stored negative, so an invoice's balance is the sum of DiscountAmount + Tax +
// Total over the header rows that carry its number.
//
//   t.SetTransactionNo(FormatDocumentNo(TNextPK::GetNextReceiptNo()));   // "00000000000000000123"
//   const Currency open = TTransactionList::GetInvoiceBalance(invoiceNo);

#include "DataObjects.h"

#include <QString>
#include <memory>

enum TTransactionType {
    ttInvoice = 0, ttCredit = 1, ttReceipt = 2, ttPayment = 3, ttAdjustment = 4, ttWriteOff = 5,
    ttInsuranceAdjustment = 6, ttInsurancePayment = 7
};
enum TLineType { ltHeader = 0, ltInvoiceLine = 1 };

// A document number: the key service's number as decimal digits left-padded with "0" to 20 characters.
QString FormatDocumentNo(qint64 ANumber);

class TTransaction
{
public:
    int TransactionPK() const { return FTransactionPK; }
    void SetTransactionPK(int Value) { FTransactionPK = Value; }
    int AdmissionPK() const { return FAdmissionPK; }
    void SetAdmissionPK(int Value) { FAdmissionPK = Value; }
    int PatientPK() const { return FPatientPK; }
    void SetPatientPK(int Value) { FPatientPK = Value; }
    QString TransactionNo() const { return FTransactionNo; }
    void SetTransactionNo(const QString &Value) { FTransactionNo = Value; }
    int LineType() const { return FLineType; }
    void SetLineType(int Value) { FLineType = Value; }
    int TransactionType() const { return FTransactionType; }
    void SetTransactionType(int Value) { FTransactionType = Value; }
    TDateTime TransactionDate() const { return FTransactionDate; }
    void SetTransactionDate(TDateTime Value) { FTransactionDate = Value; }
    QString InvoiceNo() const { return FInvoiceNo; }
    void SetInvoiceNo(const QString &Value) { FInvoiceNo = Value; }
    QString CreditNo() const { return FCreditNo; }
    void SetCreditNo(const QString &Value) { FCreditNo = Value; }
    QString ReceiptNo() const { return FReceiptNo; }
    void SetReceiptNo(const QString &Value) { FReceiptNo = Value; }
    QString PaymentNo() const { return FPaymentNo; }
    void SetPaymentNo(const QString &Value) { FPaymentNo = Value; }
    int Units() const { return FUnits; }
    void SetUnits(int Value) { FUnits = Value; }
    Currency UnitCost() const { return FUnitCost; }
    void SetUnitCost(const Currency &Value) { FUnitCost = Value; }
    Currency DiscountAmount() const { return FDiscountAmount; }
    void SetDiscountAmount(const Currency &Value) { FDiscountAmount = Value; }
    Currency Tax() const { return FTax; }
    void SetTax(const Currency &Value) { FTax = Value; }
    Currency Total() const { return FTotal; }
    void SetTotal(const Currency &Value) { FTotal = Value; }
    int ServiceevEntPK() const { return FServiceEventPK; }
    void SetServiceevEntPK(int Value) { FServiceEventPK = Value; }
    int BillingProviderPK() const { return FBillingProviderPK; }
    void SetBillingProviderPK(int Value) { FBillingProviderPK = Value; }
    int PayToProviderPK() const { return FPayToProviderPK; }
    void SetPayToProviderPK(int Value) { FPayToProviderPK = Value; }
    int PaymentMethod() const { return FPaymentMethod; }
    void SetPaymentMethod(int Value) { FPaymentMethod = Value; }
    QString ChequeNo() const { return FChequeNo; }
    void SetChequeNo(const QString &Value) { FChequeNo = Value; }
    QString WriteOffNo() const { return FWriteOffNo; }
    void SetWriteOffNo(const QString &Value) { FWriteOffNo = Value; }
    QString AdjustmentNo() const { return FAdjustmentNo; }
    void SetAdjustmentNo(const QString &Value) { FAdjustmentNo = Value; }
    QString ReceiptType() const { return FReceiptType; }
    void SetReceiptType(const QString &Value) { FReceiptType = Value; }
    int Age() const { return FAge; }
    void SetAge(int Value) { FAge = Value; }
    QString Prepaid() const { return FPrepaid; }
    void SetPrepaid(const QString &Value) { FPrepaid = Value; }
    QString Takeback() const { return FTakeback; }
    void SetTakeback(const QString &Value) { FTakeback = Value; }
    int ProviderPK() const { return FProviderPK; }
    void SetProviderPK(int Value) { FProviderPK = Value; }
    int InsurancePK() const { return FInsurancePK; }
    void SetInsurancePK(int Value) { FInsurancePK = Value; }
    QString TransNote() const { return FTransNote; }
    void SetTransNote(const QString &Value) { FTransNote = Value; }
    int TransNotePK() const { return FTransNotePK; }
    void SetTransNotePK(int Value) { FTransNotePK = Value; }
    int InvoiceTypePK() const { return FInvoiceTypePK; }
    void SetInvoiceTypePK(int Value) { FInvoiceTypePK = Value; }
    TDateTime EstDOS() const { return FEstDOS; }
    void SetEstDOS(TDateTime Value) { FEstDOS = Value; }
    QString Prepay() const { return FPrepay; }
    void SetPrepay(const QString &Value) { FPrepay = Value; }
    TDateTime Invoiced() const { return FInvoiced; }
    void SetInvoiced(TDateTime Value) { FInvoiced = Value; }
    int CodesetPK() const { return FCodesetPK; }
    void SetCodesetPK(int Value) { FCodesetPK = Value; }
    QString ItemCode() const { return FItemCode; }
    void SetItemCode(const QString &Value) { FItemCode = Value; }
    QString ItemDesc() const { return FItemDesc; }
    void SetItemDesc(const QString &Value) { FItemDesc = Value; }
    int PhysicianGroupPK() const { return FPhysicianGroupPK; }
    void SetPhysicianGroupPK(int Value) { FPhysicianGroupPK = Value; }
    QString InsuranceAdjusmentNo() const { return FInsuranceAdjusmentNo; }
    void SetInsuranceAdjusmentNo(const QString &Value) { FInsuranceAdjusmentNo = Value; }
    QString IAInvoiceNo() const { return FIAInvoiceNo; }
    void SetIAInvoiceNo(const QString &Value) { FIAInvoiceNo = Value; }
    double AllowedAmount() const { return FAllowedAmount; }
    void SetAllowedAmount(double Value) { FAllowedAmount = Value; }
    double PctAllowed() const { return FPctAllowed; }
    void SetPctAllowed(double Value) { FPctAllowed = Value; }
    TDateTime Added() const { return FAdded; }
    void SetAdded(TDateTime Value) { FAdded = Value; }
    QString AddedBy() const { return FAddedBy; }
    void SetAddedBy(const QString &Value) { FAddedBy = Value; }
    TDateTime LastUpdated() const { return FLastUpdated; }
    void SetLastUpdated(TDateTime Value) { FLastUpdated = Value; }
    QString LastUpdatedBy() const { return FLastUpdatedBy; }
    void SetLastUpdatedBy(const QString &Value) { FLastUpdatedBy = Value; }
    int PayerReceivedFrom() const { return FPayerReceivedFrom; }
    void SetPayerReceivedFrom(int Value) { FPayerReceivedFrom = Value; }
    int DepositToPK() const { return FDepositToPK; }
    void SetDepositToPK(int Value) { FDepositToPK = Value; }
    int ReceiptFromSecondary() const { return FReceiptFromSecondary; }
    void SetReceiptFromSecondary(int Value) { FReceiptFromSecondary = Value; }
    int PaymentPlan() const { return FPaymentPlan; }
    void SetPaymentPlan(int Value) { FPaymentPlan = Value; }
    QString VoidedReceiptNo() const { return FVoidedReceiptNo; }
    void SetVoidedReceiptNo(const QString &Value) { FVoidedReceiptNo = Value; }

    // The value of a header row: DiscountAmount + Tax + Total.
    Currency HeaderValue() const { return FDiscountAmount + FTax + FTotal; }
    // The value of an invoice line: UnitCost x Units + DiscountAmount + Tax.
    Currency LineValue() const { return FUnitCost * FUnits + FDiscountAmount + FTax; }

    // Writes the row and takes the key that comes back.
    void Save();

private:
    friend class TTransactionList;
    static std::unique_ptr<TTransaction> Read(TSQLQuery &q);

    int FTransactionPK = 0;
    int FAdmissionPK = 0;
    int FPatientPK = 0;
    QString FTransactionNo;
    int FLineType = 0;
    int FTransactionType = 0;
    TDateTime FTransactionDate = UnsetDate;
    QString FInvoiceNo;
    QString FCreditNo;
    QString FReceiptNo;
    QString FPaymentNo;
    int FUnits = 0;
    Currency FUnitCost;
    Currency FDiscountAmount;
    Currency FTax;
    Currency FTotal;
    int FServiceEventPK = 0;
    int FBillingProviderPK = 0;
    int FPayToProviderPK = 0;
    int FPaymentMethod = 0;
    QString FChequeNo;
    QString FWriteOffNo;
    QString FAdjustmentNo;
    QString FReceiptType;
    int FAge = 0;
    QString FPrepaid;
    QString FTakeback;
    int FProviderPK = 0;
    int FInsurancePK = 0;
    QString FTransNote;
    int FTransNotePK = 0;
    int FInvoiceTypePK = 0;
    TDateTime FEstDOS = UnsetDate;
    QString FPrepay;
    TDateTime FInvoiced = UnsetDate;
    int FCodesetPK = 0;
    QString FItemCode;
    QString FItemDesc;
    int FPhysicianGroupPK = 0;
    QString FInsuranceAdjusmentNo;
    QString FIAInvoiceNo;
    double FAllowedAmount = -1.0;
    double FPctAllowed = -1.0;
    TDateTime FAdded = UnsetDate;
    QString FAddedBy;
    TDateTime FLastUpdated = UnsetDate;
    QString FLastUpdatedBy;
    int FPayerReceivedFrom = 0;
    int FDepositToPK = 0;
    int FReceiptFromSecondary = 0;
    int FPaymentPlan = 0;
    QString FVoidedReceiptNo;
};

class TTransactionList : public TObjectList<TTransaction>
{
public:
    TTransaction *GetTransaction(int AIndex) const { return Get(AIndex); }

    // Loaders: null when no row qualifies. The list loaders read header rows only; a billing provider of 0 or
    // less sets no provider condition. Ranges are whole days, the last day included.
    static std::unique_ptr<TTransaction> GetSingleTransaction(int ATransactionPK);   // header or line
    static std::unique_ptr<TTransactionList> GetAllForPatient(int APatientPK, int ABillingProviderPK);
    static std::unique_ptr<TTransactionList> GetAllForAdmission(int AAdmissionPK);
    // By transaction date.
    static std::unique_ptr<TTransactionList> GetAllForDateRange(TDateTime ADateFrom, TDateTime ADateTo,
                                                                int ABillingProviderPK);
    // By the admit date of the row's admission (so never a prepayment).
    static std::unique_ptr<TTransactionList> GetAllForDateOfServiceRange(TDateTime ADateFrom, TDateTime ADateTo,
                                                                         int ABillingProviderPK);
    static std::unique_ptr<TTransactionList> GetInvoiceLines(const QString &AInvoiceNo);   // its line rows

    // What is still owed on an invoice: DiscountAmount + Tax + Total (NULL as 0) over every header row whose
    // InvoiceNo is the invoice's number.
    static Currency GetInvoiceBalance(const QString &AInvoiceNo);
};

