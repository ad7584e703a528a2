// Account transactions: the save rules, the loaders and their day ranges, and the invoice balance.

#include "DataModelFixture.h"
#include "TTransaction.h"
#include "TestDatabase.h"

#include <algorithm>

using testsupport::TDbTest;

namespace {

class TTransactionDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        Patient = fixture::AddPatient(Conn(), "P1", "Whitfield", "Margaret");
        const int provider = fixture::AddProvider(Conn(), "Lena", "Ames");
        const int diagnosis = fixture::AddCode(Conn(), "J449", "COPD");
        Visit = fixture::AddAdmission(Conn(), Patient, provider, diagnosis, EncodeDateTime(2025, 3, 1, 10, 0, 0, 0));
        LateVisit = fixture::AddAdmission(Conn(), Patient, provider, diagnosis, EncodeDateTime(2025, 3, 4, 0, 0, 0, 0));
    }

    // A header row of a kind, dated, for an admission (0: none), with a total.
    int Row(int type, TDateTime date, int admission, Currency total, const QString &invoiceNo, int lineType = 0,
            int billingProvider = 1)
    {
        TTransaction t;
        t.SetPatientPK(Patient);
        t.SetAdmissionPK(admission);
        t.SetTransactionType(type);
        t.SetLineType(lineType);
        t.SetTransactionDate(date);
        t.SetTotal(total);
        t.SetInvoiceNo(invoiceNo);
        t.SetTransactionNo(invoiceNo);
        t.SetBillingProviderPK(billingProvider);
        t.Save();
        return t.TransactionPK();
    }
    static QList<int> Keys(const std::unique_ptr<TTransactionList> &list)
    {
        QList<int> keys;
        if (list)
            for (const auto &t : *list) keys << t->TransactionPK();
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    QVariant Column(const QString &column, int transaction)
    {
        return Conn().ExecScalar("SELECT " + column + " FROM TX WHERE TransactionPK = :PK", {{"PK", transaction}});
    }

    int Patient = 0, Visit = 0, LateVisit = 0;
};

} // namespace

TEST_F(TTransactionDbTest, ANewRowSendsUnsetValuesAsNullAndSignedAmountsWhole)
{
    TTransaction blank;
    blank.Save();
    const int pk = blank.TransactionPK();
    ASSERT_GT(pk, 0);
    for (const char *column : {"TransactionDate", "Added", "AdmissionPK", "Units", "UnitCost", "DiscountAmount", "Tax",
                               "Total", "PaymentMethod", "TransactionNo", "AllowedAmount", "EstDOS", "ReceiptFromSecondary"})
        EXPECT_FALSE(Column(column, pk).isValid()) << column;
    EXPECT_EQ(Column("Age", pk).toInt(), 0);                   // 0 is sent
    EXPECT_TRUE(Column("Age", pk).isValid());
    EXPECT_EQ(Column("AddedBy", pk).toString(), "");           // always sent
    EXPECT_TRUE(Column("BillingProviderPK", pk).isValid());

    TTransaction receipt;
    receipt.SetPatientPK(Patient);
    receipt.SetTransactionType(ttReceipt);
    receipt.SetTransactionDate(EncodeDate(2025, 3, 2));
    receipt.SetReceiptNo(FormatDocumentNo(123));
    receipt.SetTotal(Currency(-25));
    receipt.SetDiscountAmount(Currency(-5));
    receipt.SetTax(Currency::FromRaw(90));                     // 0.009: not a cent
    receipt.SetAllowedAmount(80.123456);
    receipt.SetPaymentMethod(0);                               // "Cash" is stored as NULL
    receipt.SetReceiptFromSecondary(-1);
    receipt.SetPaymentPlan(-1);
    receipt.SetAge(-3);
    receipt.Save();
    auto loaded = TTransactionList::GetSingleTransaction(receipt.TransactionPK());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Total(), Currency(-25));
    EXPECT_EQ(loaded->DiscountAmount(), Currency(-5));
    EXPECT_EQ(loaded->Tax(), Currency(0));
    EXPECT_DOUBLE_EQ(loaded->AllowedAmount(), 80.1235);
    EXPECT_EQ(loaded->ReceiptNo(), "00000000000000000123");
    EXPECT_EQ(loaded->PaymentMethod(), 0);
    EXPECT_EQ(loaded->ReceiptFromSecondary(), -1);
    EXPECT_FALSE(Column("Age", receipt.TransactionPK()).isValid());
    loaded->Save();                                            // a set flag survives a second save
    EXPECT_EQ(TTransactionList::GetSingleTransaction(receipt.TransactionPK())->PaymentPlan(), -1);
    EXPECT_EQ(loaded->TransactionPK(), receipt.TransactionPK());
}

TEST_F(TTransactionDbTest, LoadersReadHeaderRowsByPatientAdmissionAndWholeDays)
{
    const QString inv = FormatDocumentNo(1);
    const int invoice = Row(0, EncodeDateTime(2025, 3, 1, 0, 0, 0, 0), Visit, Currency(100), inv);
    const int line = Row(0, EncodeDate(2025, 3, 1), Visit, Currency(100), inv, 1);
    const int receipt = Row(2, EncodeDateTime(2025, 3, 3, 23, 59, 59, 0), Visit, Currency(-40), inv, 0, 2);
    const int prepayment = Row(2, EncodeDateTime(2025, 3, 2, 9, 0, 0, 0), 0, Currency(-50), "");
    const int nextDay = Row(5, EncodeDateTime(2025, 3, 4, 0, 0, 0, 0), LateVisit, Currency(-10), inv);

    EXPECT_EQ(Keys(TTransactionList::GetAllForPatient(Patient, 0)), (QList<int>{invoice, receipt, prepayment, nextDay}));
    EXPECT_EQ(Keys(TTransactionList::GetAllForPatient(Patient, -1)).size(), 4);
    EXPECT_EQ(Keys(TTransactionList::GetAllForPatient(Patient, 2)), (QList<int>{receipt}));
    EXPECT_EQ(TTransactionList::GetAllForPatient(Patient + 1, 0), nullptr);
    EXPECT_EQ(Keys(TTransactionList::GetAllForAdmission(Visit)), (QList<int>{invoice, receipt}));

    // 1 March 10:30 to 3 March 08:00: the whole of the three days, not 4 March 00:00.
    const TDateTime from = EncodeDateTime(2025, 3, 1, 10, 30, 0, 0), to = EncodeDateTime(2025, 3, 3, 8, 0, 0, 0);
    EXPECT_EQ(Keys(TTransactionList::GetAllForDateRange(from, to, 0)), (QList<int>{invoice, receipt, prepayment}));
    EXPECT_EQ(Keys(TTransactionList::GetAllForDateRange(from, to, 2)), (QList<int>{receipt}));
    // By the visit's admit date: never a prepayment.
    EXPECT_EQ(Keys(TTransactionList::GetAllForDateOfServiceRange(from, to, 0)), (QList<int>{invoice, receipt}));
    EXPECT_EQ(Keys(TTransactionList::GetAllForDateOfServiceRange(EncodeDate(2025, 3, 4), EncodeDate(2025, 3, 4), 0)),
              (QList<int>{nextDay}));

    EXPECT_EQ(Keys(TTransactionList::GetInvoiceLines(inv)), (QList<int>{line}));
    EXPECT_EQ(TTransactionList::GetInvoiceLines(FormatDocumentNo(2)), nullptr);
    auto single = TTransactionList::GetSingleTransaction(line);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->LineType(), 1);
    EXPECT_EQ(TTransactionList::GetSingleTransaction(nextDay + 1), nullptr);
}

TEST_F(TTransactionDbTest, AnInvoiceBalanceSumsItsHeaderRowsWithMoneyReceivedNegative)
{
    const QString inv = FormatDocumentNo(7);
    Row(0, EncodeDate(2025, 3, 1), Visit, Currency(100), inv);
    Row(0, EncodeDate(2025, 3, 1), Visit, Currency(100), inv, 1);           // a line: not counted
    Row(2, EncodeDate(2025, 3, 2), Visit, Currency(-40), inv);
    Row(5, EncodeDate(2025, 3, 3), Visit, Currency::FromRaw(-99999), inv);  // -9.9999
    Row(2, EncodeDate(2025, 3, 2), Visit, Currency(-1000), FormatDocumentNo(8));
    Conn().ExecSQL("UPDATE TX SET Tax = 5.25, DiscountAmount = -2 WHERE TransactionType = 0 AND LineType = 0");
    EXPECT_EQ(TTransactionList::GetInvoiceBalance(inv), Currency::FromRaw(1000000 + 52500 - 20000 - 400000 - 99999));
    EXPECT_EQ(TTransactionList::GetInvoiceBalance(FormatDocumentNo(9)), Currency(0));
}
