#include "LedgerprintTestHelpers.h"
#include "ClientDataSet.h"
#include "ReportLayout.h"
#include "TfmAccountsReceivable.h"
#include "TemplateReports.h"
#include "TfmInvoiceReceipt.h"

#include <QComboBox>
#include <QDateEdit>
#include <gtest/gtest.h>

extern "C" int32_t ARReport(void *AppHandle);

class AccountReportsTest : public TLedgerprintDbTest
{
protected:
    void SetUp() override
    {
        TLedgerprintDbTest::SetUp();
        Provider = AddProvider("BP1", "Lakeside Surgery");
        Other = AddProvider("BP2", "Hilltop", "Ann");
        Patient = AddPatient("Doe", "Jane");
        Admission = AddAdmission(Patient, EncodeDate(2016, 3, 1));
    }
    int Settle(const QString &AInvoiceNo, int AType, TDateTime ADate, Currency AAmount, int AProvider = 0)
    {
        return Insert("TX", "TRANSACTIONPK",
                      {{"ADMISSIONPK", Admission}, {"PATIENTPK", Patient},
                       {"BILLINGPROVIDERPK", AProvider ? AProvider : Provider}, {"LINETYPE", 0},
                       {"TRANSACTIONTYPE", AType}, {"INVOICENO", AInvoiceNo}, {"TRANSACTIONDATE", DateTimeValue(ADate)},
                       {"TOTAL", AAmount}});
    }
    // A transaction of the patient without a visit (a non-claim invoice, a prepayment).
    int AddWithoutVisit(int AType, const QString &AInvoiceNo, TDateTime ADate, Currency AAmount)
    {
        return Insert("TX", "TRANSACTIONPK",
                      {{"PATIENTPK", Patient}, {"BILLINGPROVIDERPK", Provider}, {"LINETYPE", 0}, {"TRANSACTIONTYPE", AType},
                       {"INVOICENO", AInvoiceNo}, {"TRANSACTIONDATE", DateTimeValue(ADate)}, {"TOTAL", AAmount}});
    }
    template <class TForm> void Choose(TForm &AForm, TDateTime AFrom, TDateTime ATo)
    {
        AForm.cbdbBillingProvider->setCurrentIndex(AForm.cbdbBillingProvider->findData(Provider));
        AForm.dtFrom->setDate(ToQDate(AFrom));
        AForm.dtTo->setDate(ToQDate(ATo));
    }
    int Provider = 0, Other = 0, Patient = 0, Admission = 0;
};

TEST_F(AccountReportsTest, ReceivableListsOnlyInvoicesStillOwedEachOnItsOwn)
{
    const TDateTime day = EncodeDate(2016, 3, 2);
    AddInvoice(Admission, Patient, Provider, "I1", day, Currency(100));   // partly paid
    Settle("I1", 2, EncodeDate(2016, 4, 1), Currency(-40));
    AddInvoice(Admission, Patient, Provider, "I2", day, Currency(100));   // equal values: its own row
    AddInvoice(Admission, Patient, Provider, "I3", day, Currency(50));    // settled
    Settle("I3", 2, day, Currency(-50));
    AddInvoice(Admission, Patient, Provider, "I4", day, Currency(30));    // over-settled
    Settle("I4", 5, day, Currency(-35));
    AddInvoice(Admission, Patient, Provider, "I5", IncDay(day, 1), Currency(10));   // after To
    AddInvoice(Admission, Patient, Other, "I6", day, Currency(10));                // another provider
    AddWithoutVisit(0, "I7", day, Currency(20));                                   // no visit: owed all the same

    TfmAccountsReceivable form;
    EXPECT_EQ(form.cbdbBillingProvider->currentIndex(), -1);
    EXPECT_EQ(form.cbdbBillingProvider->itemText(0), "Hilltop, Ann");
    Choose(form, day, day);
    const auto texts = CapturePreview();
    form.btnPrintClick();
    ASSERT_EQ(form.cdsInvoices->RecordCount(), 3);
    form.cdsInvoices->First();
    EXPECT_EQ(form.cdsInvoices->FieldByName("RCPTTOTAL").AsCurrency(), Currency(-40));
    EXPECT_EQ(form.cdsInvoices->FieldByName("OUTSTANDING").AsCurrency(), Currency(60));
    EXPECT_EQ(form.cdsInvoices->FieldByName("PATNAME").AsString(), "Doe, Jane");
    EXPECT_TRUE(texts->contains("Lakeside Surgery"));
    EXPECT_TRUE(texts->contains(ShortDateText(day) + " Through " + ShortDateText(day)));
    EXPECT_TRUE(texts->contains("($40.00)"));
    EXPECT_TRUE(texts->contains("$220.00"));   // invoice totals
    EXPECT_TRUE(texts->contains("$180.00"));   // outstanding
}

TEST_F(AccountReportsTest, PrintWithoutProviderDoesNothing)
{
    TfmAccountsReceivable form;
    form.btnPrintClick();
    EXPECT_FALSE(form.cdsInvoices->Active());
    testsupport::OnModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Accounts Receivable");
        return int(mrCancel);
    });
    EXPECT_EQ(ARReport(nullptr), mrCancel);
}

TEST_F(AccountReportsTest, InvoicesAndReceiptsOneSectionPerTypeAndTheListWholeAgain)
{
    const TDateTime day = EncodeDate(2016, 3, 2);
    AddInvoice(Admission, Patient, Provider, "I1", day, Currency(100));
    Settle("I1", 2, day, Currency(-40));
    Settle("I1", 7, day, Currency(-5));
    Settle("I1", 2, IncDay(day, 1), Currency(-1));   // after To
    AddWithoutVisit(0, "I2", day, Currency(20));      // without a visit: listed too
    AddWithoutVisit(2, QString(), day, Currency(-15));

    TfmInvoiceReceipt form;
    Choose(form, day, day);
    const auto texts = CapturePreview();
    form.btnPrintClick();
    EXPECT_EQ(form.cdsInvoices->RecordCount(), 5);
    EXPECT_FALSE(form.cdsBillingProvider->Filtered());
    EXPECT_EQ(form.cdsBillingProvider->RecordCount(), 2);
    EXPECT_TRUE(texts->contains("Lakeside Surgery"));
    EXPECT_FALSE(texts->contains("Hilltop, Ann"));
    EXPECT_TRUE(texts->contains("Invoice"));
    EXPECT_TRUE(texts->contains("Receipt"));
    EXPECT_TRUE(texts->contains("$100.00"));
    EXPECT_TRUE(texts->contains("$120.00"));   // the invoices' section total
    EXPECT_TRUE(texts->contains("($55.00)"));  // the receipts' section total
    EXPECT_TRUE(texts->contains("($5.00)"));   // type 7: a section of its own
    EXPECT_EQ(texts->count("Total"), 4);       // the caption and three sections
    EXPECT_EQ(TransactionTypeLabel(5), "Write Off");
    EXPECT_EQ(TransactionTypeLabel(7), "");
}
