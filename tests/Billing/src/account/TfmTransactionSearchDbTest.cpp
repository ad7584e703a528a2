// The transaction search: its criteria (by patient or by invoice number), the settings they leave, and the
// rows found.

#include "AccountTestData.h"
#include "ClientDataSet.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TfmTransactionSearch.h"
#include "TfmTransactionSearchOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class TSearchDbTest : public TAccountDbTest
{
protected:
    void SetUp() override
    {
        TAccountDbTest::SetUp();
        Patient = AddPatient("Smith", "Anna", "A100");
        Visit = AddAdmission(Patient, EncodeDateTime(2024, 1, 5, 9, 30, 0, 0));
    }
    static QString Setting(const char *key) { return ReadSetting("TransactionSearch", key); }
    static QStringList Column(TClientDataSet &ds, const char *field)
    {
        QStringList values;
        for (int r = 0; r < ds.RecordCount(); ++r) values << ds.RowDisplayText(r, ds.FieldByName(field).Index());
        return values;
    }
    int Patient = 0, Visit = 0;
};

TEST_F(TSearchDbTest, AnInvoiceNumberStandsForItsPatientDateVisitAndProvider)
{
    AddInvoice(Patient, Visit, Number(123), EncodeDate(2024, 1, 6), Currency(10));
    AddInvoice(Patient, 0, Number(124), EncodeDate(2024, 1, 7), Currency(10));
    const int other = AddPatient("Jones", "Bob", "B1");

    TfmTransactionSearchOptions options(nullptr, other, -1);
    EXPECT_EQ(options.ebPatient->text(), "Jones, Bob");
    options.pcSearch->setCurrentIndex(1);
    options.ebInvoiceNo->setText(" 99 ");
    options.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Invoice No 99 was not found. Please tey another number."});
    EXPECT_NE(options.result(), mrOk);

    options.ebInvoiceNo->setText("123");   // 17 zeros and 123
    options.btnOK->click();
    EXPECT_EQ(options.result(), mrOk);
    EXPECT_EQ(options.PatientPK(), Patient);
    EXPECT_TRUE(options.SearchTransactionDate());
    EXPECT_EQ(options.TransactionDate(), EncodeDate(2024, 1, 6));
    EXPECT_TRUE(options.SearchDateOfService());
    EXPECT_EQ(options.DateOfService(), EncodeDate(2024, 1, 5));
    EXPECT_TRUE(options.SearchBillingProvider());
    EXPECT_EQ(options.BillingProviderPK(), Provider);
    EXPECT_EQ(Setting("PageIndex"), "1");
    EXPECT_EQ(Setting("DOS"), "");   // only the page is kept from this page

    TfmTransactionSearchOptions noVisit(nullptr, Patient, -1);
    EXPECT_EQ(noVisit.pcSearch->currentIndex(), 1);
    noVisit.ebInvoiceNo->setText("124");
    noVisit.btnOK->click();
    EXPECT_FALSE(noVisit.SearchDateOfService());
}

TEST_F(TSearchDbTest, FindingAnInvoiceByNumberListsThatInvoiceAndItsEntriesOnly)
{
    // Two invoices of one visit, billed and paid on the same day.
    AddInvoice(Patient, Visit, Number(1001), EncodeDate(2024, 1, 6), Currency(10));
    AddInvoice(Patient, Visit, Number(1003), EncodeDate(2024, 1, 6), Currency(30));
    AddTx(2, Patient, Number(1001), EncodeDate(2024, 1, 6), Currency(-10), {{"ADMISSIONPK", Visit}});
    AddTx(2, Patient, Number(1003), EncodeDate(2024, 1, 6), Currency(-30), {{"ADMISSIONPK", Visit}});

    testsupport::OnModal([](QDialog &d) {
        auto &options = static_cast<TfmTransactionSearchOptions &>(d);
        options.pcSearch->setCurrentIndex(1);
        options.ebInvoiceNo->setText("1003");
        options.btnOK->click();
        return d.result();
    });
    auto search = TfmTransactionSearch::Create(nullptr, Patient, -1);
    ASSERT_NE(search, nullptr);
    TClientDataSet &rows = *search->cdsTransactions;
    QStringList found;
    for (int r = 0; r < rows.RecordCount(); ++r) found << Column(rows, "TransType")[r] + "|" + Column(rows, "TransTotal")[r];
    found.sort();
    EXPECT_EQ(found, (QStringList{"Invoice|30.00", "Receipt|-30.00"}));
}

TEST_F(TSearchDbTest, PatientCriteriaAreKeptForTheNextSearch)
{
    const int second = AddBillingProvider("SEC", "Second");
    WriteSetting("TransactionSearch", "DOSYear", "2020");
    WriteSetting("TransactionSearch", "DOSMonth", "2");
    WriteSetting("TransactionSearch", "DOSDay", "3");
    {
        TfmTransactionSearchOptions options(nullptr, Patient, -1);
        EXPECT_EQ(options.pcSearch->currentIndex(), 0);
        EXPECT_FALSE(options.dtTransDate->isEnabled());
        options.cbTransDate->setChecked(true);
        EXPECT_TRUE(options.dtTransDate->isEnabled());
        options.dtTransDate->setDate(QDate(2024, 3, 4));
        options.cbBillingProvider->setChecked(true);
        options.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Billing Provider."});
        options.cbdbBillingProvider->setCurrentIndex(options.cbdbBillingProvider->findData(second));
        options.btnOK->click();
        EXPECT_EQ(options.result(), mrOk);
        const TTransactionSearchCriteria c = options.Criteria();
        EXPECT_TRUE(c.SearchTransactionDate);
        EXPECT_EQ(c.TransactionDate, EncodeDate(2024, 3, 4));
        EXPECT_FALSE(c.SearchDateOfService);
        EXPECT_EQ(c.BillingProviderPK, second);
    }
    EXPECT_EQ(Setting("PageIndex"), "0");
    EXPECT_EQ(Setting("TransDate"), "T");
    EXPECT_EQ(Setting("TransDateYear") + "-" + Setting("TransDateMonth") + "-" + Setting("TransDateDay"), "2024-3-4");
    EXPECT_EQ(Setting("DOS"), "F");
    EXPECT_EQ(Setting("DOSYear"), "2020");   // an unticked date is not overwritten
    EXPECT_EQ(Setting("BillingProviderPK"), QString::number(second));

    TfmTransactionSearchOptions again(nullptr, Patient, -1);
    EXPECT_TRUE(again.cbTransDate->isChecked());
    EXPECT_EQ(again.dtTransDate->date(), QDate(2024, 3, 4));
    EXPECT_FALSE(again.cbDOS->isChecked());
    EXPECT_EQ(again.dtDOS->date(), QDate::currentDate());
    EXPECT_EQ(again.cbdbBillingProvider->currentData().toInt(), second);

    // A preset billing provider hides its choice and always filters by it.
    TfmTransactionSearchOptions preset(nullptr, Patient, second);
    EXPECT_TRUE(preset.cbBillingProvider->isHidden());
    EXPECT_TRUE(preset.cbdbBillingProvider->isHidden());
    preset.cbBillingProvider->setChecked(false);
    preset.btnOK->click();
    EXPECT_TRUE(preset.SearchBillingProvider());
    EXPECT_EQ(preset.BillingProviderPK(), second);
}

TEST_F(TSearchDbTest, FindsTheHeaderRowsThatMatch)
{
    const int second = AddBillingProvider("SEC", "Second");
    AddInvoice(Patient, Visit, Number(1), EncodeDate(2024, 1, 6), Currency(10), {{"TAX", Currency(1)}});
    AddTx(2, Patient, "", EncodeDate(2024, 1, 6), Currency(-5));
    AddTx(2, Patient, Number(1), EncodeDate(2024, 1, 6), Currency(-4), {{"ADMISSIONPK", Visit}});
    AddTx(6, Patient, Number(1), EncodeDate(2024, 1, 6), Currency(-3), {{"ADMISSIONPK", Visit}});
    AddTx(4, Patient, Number(1), EncodeDate(2024, 1, 7), Currency(2), {{"BILLINGPROVIDERPK", second}});
    const int nextDay = AddAdmission(Patient, EncodeDate(2024, 1, 6));
    AddInvoice(Patient, nextDay, Number(2), EncodeDate(2024, 1, 6), Currency(20));

    TfmTransactionSearch search(nullptr);
    TTransactionSearchCriteria c;
    c.PatientPK = Patient;
    search.Search(c);
    EXPECT_EQ(search.cdsTransactions->RecordCount(), 6);

    c.SearchTransactionDate = true;
    c.TransactionDate = EncodeDate(2024, 1, 6);
    c.SearchDateOfService = true;
    c.DateOfService = EncodeDate(2024, 1, 5);   // the visit at 9:30 lies in that day
    search.Search(c);
    TClientDataSet &rows = *search.cdsTransactions;
    // Type, amount, date of service, original invoice and physician of each row (rows of one date in any order).
    QStringList found;
    for (int r = 0; r < rows.RecordCount(); ++r)
        found << QStringList{Column(rows, "TransType")[r], Column(rows, "TransTotal")[r], Column(rows, "DateOfService")[r],
                             Column(rows, "OriginalInvoice")[r], Column(rows, "ProviderName")[r]}
                     .join('|');
    found.sort();
    const QString invoiceNo = "1";   // shown without the zeros it is stored with
    EXPECT_EQ(found, (QStringList{"Invoice|11.00|1/5/2024||House, Greg", "Receipt|-4.00|1/5/2024|" + invoiceNo + "|House, Greg",
                                  "|-3.00|1/5/2024|" + invoiceNo + "|House, Greg"}));

    c = {};
    c.PatientPK = Patient;
    c.SearchBillingProvider = true;
    c.BillingProviderPK = second;
    search.Search(c);
    EXPECT_EQ(Column(rows, "TransType"), QStringList{"Adjustment"});
    c.BillingProviderPK = Provider;
    c.SearchTransactionDate = true;
    c.TransactionDate = EncodeDate(2024, 1, 6);
    search.Search(c);
    EXPECT_TRUE(Column(rows, "TransType").contains("Pre-Payment"));
}

// Record copies billed without a visit and paid at once: the payment is a receipt, not a prepayment; numbers show
// as the workspace shows an invoice's.
TEST_F(TSearchDbTest, AReceiptOnAnInvoiceWithoutAVisitIsAReceiptAndNumbersShowWithoutZeros)
{
    AddInvoice(Patient, 0, Number(1002), EncodeDate(2024, 1, 6), Currency(25));
    AddTx(2, Patient, Number(1002), EncodeDate(2024, 1, 6), Currency(-25), {{"TRANSACTIONNO", Number(1003)}});
    AddTx(2, Patient, "", EncodeDate(2024, 1, 7), Currency(-50), {{"TRANSACTIONNO", Number(1004)}, {"PREPAY", "T"}});
    TfmTransactionSearch search(nullptr);
    TTransactionSearchCriteria c;
    c.PatientPK = Patient;
    search.Search(c);
    TClientDataSet &rows = *search.cdsTransactions;
    QStringList found;
    for (int r = 0; r < rows.RecordCount(); ++r)
        found << QStringList{Column(rows, "TRANSACTIONNO")[r], Column(rows, "TransType")[r], Column(rows, "OriginalInvoice")[r]}
                     .join('|');
    found.sort();
    EXPECT_EQ(found, (QStringList{"1002|Invoice|", "1003|Receipt|1002", "1004|Pre-Payment|"}));
    // The picked row hands back the number as stored.
    ASSERT_TRUE(rows.Locate("TRANSACTIONNO", TValue(Number(1003))));
}

TEST_F(TSearchDbTest, TheUserPicksARowOrSearchesAgain)
{
    const int invoice = AddInvoice(Patient, Visit, Number(1), EncodeDate(2024, 1, 6), Currency(10));
    // Cancelling the criteria gives no window.
    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    EXPECT_EQ(TfmTransactionSearch::Create(nullptr, Patient, -1), nullptr);

    WriteSetting("TransactionSearch", "PageIndex", "0");
    testsupport::OnModal([](QDialog &d) {
        static_cast<TfmTransactionSearchOptions &>(d).btnOK->click();
        return d.result();
    });
    auto search = TfmTransactionSearch::Create(nullptr, Patient, -1);
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->cdsTransactions->RecordCount(), 1);
    search->btnOK->click();
    EXPECT_EQ(search->result(), mrOk);
    EXPECT_EQ(search->TransactionPK(), invoice);
    EXPECT_EQ(search->PatientPK(), Patient);
    EXPECT_EQ(search->TransactionType(), 0);
    EXPECT_EQ(search->InvoiceNo(), Number(1));
    EXPECT_EQ(search->TransactionNo(), Number(1));

    // A new search for a day without transactions: nothing to pick.
    testsupport::OnModal([](QDialog &d) {
        auto &options = static_cast<TfmTransactionSearchOptions &>(d);
        options.cbTransDate->setChecked(true);
        options.dtTransDate->setDate(QDate(2001, 1, 1));
        options.btnOK->click();
        return d.result();
    });
    search->btnNewSearch->click();
    EXPECT_EQ(search->TransactionPK(), -1);
    EXPECT_EQ(search->cdsTransactions->RecordCount(), 0);
    search->setResult(0);
    search->btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a transaction."});
    EXPECT_NE(search->result(), mrOk);
}

} // namespace
