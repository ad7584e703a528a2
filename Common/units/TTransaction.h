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
    DATA_PROPERTY(int, TransactionPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, AdmissionPK);
    DATA_PROPERTY(int, PatientPK);
    DATA_PROPERTY(QString, TransactionNo);
    DATA_PROPERTY(int, LineType);
    DATA_PROPERTY(int, TransactionType);
    DATA_PROPERTY(TDateTime, TransactionDate, UnsetDate);
    DATA_PROPERTY(QString, InvoiceNo);
    DATA_PROPERTY(QString, CreditNo);
    DATA_PROPERTY(QString, ReceiptNo);
    DATA_PROPERTY(QString, PaymentNo);
    DATA_PROPERTY(int, Units);
    DATA_PROPERTY(Currency, UnitCost);
    DATA_PROPERTY(Currency, DiscountAmount);
    DATA_PROPERTY(Currency, Tax);
    DATA_PROPERTY(Currency, Total);
    DATA_PROPERTY(int, ServiceevEntPK);   // the column ServiceEventPK
    DATA_PROPERTY(int, BillingProviderPK);
    DATA_PROPERTY(int, PayToProviderPK);
    DATA_PROPERTY(int, PaymentMethod);
    DATA_PROPERTY(QString, ChequeNo);
    DATA_PROPERTY(QString, WriteOffNo);
    DATA_PROPERTY(QString, AdjustmentNo);
    DATA_PROPERTY(QString, ReceiptType);
    DATA_PROPERTY(int, Age);
    DATA_PROPERTY(QString, Prepaid);
    DATA_PROPERTY(QString, Takeback);
    DATA_PROPERTY(int, ProviderPK);
    DATA_PROPERTY(int, InsurancePK);
    DATA_PROPERTY(QString, TransNote);
    DATA_PROPERTY(int, TransNotePK);
    DATA_PROPERTY(int, InvoiceTypePK);
    DATA_PROPERTY(TDateTime, EstDOS, UnsetDate);
    DATA_PROPERTY(QString, Prepay);
    DATA_PROPERTY(TDateTime, Invoiced, UnsetDate);
    DATA_PROPERTY(int, CodesetPK);
    DATA_PROPERTY(QString, ItemCode);
    DATA_PROPERTY(QString, ItemDesc);
    DATA_PROPERTY(int, PhysicianGroupPK);
    DATA_PROPERTY(QString, InsuranceAdjusmentNo);
    DATA_PROPERTY(QString, IAInvoiceNo);
    DATA_PROPERTY(double, AllowedAmount, -1.0);
    DATA_PROPERTY(double, PctAllowed, -1.0);
    DATA_PROPERTY(TDateTime, Added, UnsetDate);
    DATA_PROPERTY(QString, AddedBy);
    DATA_PROPERTY(TDateTime, LastUpdated, UnsetDate);
    DATA_PROPERTY(QString, LastUpdatedBy);
    DATA_PROPERTY(int, PayerReceivedFrom);
    DATA_PROPERTY(int, DepositToPK);
    DATA_PROPERTY(int, ReceiptFromSecondary);
    DATA_PROPERTY(int, PaymentPlan);
    DATA_PROPERTY(QString, VoidedReceiptNo);

public:
    // The value of a header row: DiscountAmount + Tax + Total.
    Currency HeaderValue() const { return FDiscountAmount + FTax + FTotal; }
    // The value of an invoice line: UnitCost x Units + DiscountAmount + Tax.
    Currency LineValue() const { return FUnitCost * FUnits + FDiscountAmount + FTax; }

    // Writes the row and takes the key that comes back.
    void Save();
    // The 52 columns of TX: select list, row reader and save parameters, in one order.
    static const TDataColumns<TTransaction> &Columns();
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

