#include "LedgerprintTestHelpers.h"
#include "ClientDataSet.h"
#include "ReportLayout.h"
#include "TfmPatientStatement.h"

#include <gtest/gtest.h>

extern "C" int32_t PrintPatientStatement(int32_t BillingProviderPK, int32_t PatientPK, double BalanceDate,
                                         int32_t Destination);

class PatientStatementTest : public TLedgerprintDbTest
{
};

TEST_F(PatientStatementTest, NoTransactionsGiveZeroBucketsAndOneNoActivityLine)
{
    const int provider = AddProvider("BP1", "Lakeside Surgery");
    const int patient = AddPatient("Doe", "Jane");
    const TDateTime d = EncodeDateTime(2016, 3, 31, 12, 0, 0, 0);
    const auto texts = CapturePreview();
    EXPECT_EQ(PrintPatientStatement(provider, patient, d, 5), 1);
    EXPECT_EQ(texts->count("$.00"), 5);
    EXPECT_TRUE(texts->contains("$0.00"));
    EXPECT_EQ(texts->count("No Activity"), 1);
    EXPECT_TRUE(texts->join("|").contains("Lakeside Surgery"));
}

TEST_F(PatientStatementTest, ReceiptsCountInTheBucketOfTheirInvoice)
{
    const int provider = AddProvider("BP1", "Smith", "John");
    const int patient = AddPatient("Doe", "Jane");
    const int admission = AddAdmission(patient, EncodeDate(2016, 1, 1));
    const TDateTime d = EncodeDate(2016, 3, 31);
    AddInvoice(admission, patient, provider, "I1", d - 45, Currency(100));
    Insert("TX", "TRANSACTIONPK",
           {{"ADMISSIONPK", admission}, {"PATIENTPK", patient}, {"BILLINGPROVIDERPK", provider}, {"LINETYPE", 0},
            {"TRANSACTIONTYPE", 2}, {"INVOICENO", "I1"}, {"TRANSACTIONDATE", DateTimeValue(d + 2)}, {"TOTAL", Currency(-30)}});
    AddInvoice(admission, patient, provider, "I2", d - 200, Currency::FromDouble(1234.5));
    AddInvoice(admission, patient, provider, "I3", d - 10, Currency(-12));

    TfmPatientStatement form;
    form.PrepareStatement(provider, patient, d, 0);
    EXPECT_EQ(form.Text("lb30Day"), "$70.00");
    EXPECT_EQ(form.Text("lb120Day"), "$1234.50");
    EXPECT_EQ(form.Text("lbCurrent"), "$-12.00");
    EXPECT_EQ(form.Text("lbBalanceDue"), "$1292.50");
    EXPECT_TRUE(form.Text("memBillingProvider").startsWith("Smith, John\n"));
    EXPECT_EQ(form.cdsTransactions->RecordCount(), 1);   // the invoice of the last 30 days

    // An invoice with its lines is one activity, not one per line.
    Insert("TX", "TRANSACTIONPK",
           {{"ADMISSIONPK", admission}, {"PATIENTPK", patient}, {"BILLINGPROVIDERPK", provider}, {"LINETYPE", 1},
            {"TRANSACTIONTYPE", 0}, {"INVOICENO", "I3"}, {"TRANSACTIONDATE", DateTimeValue(d - 10)}, {"UNITS", 2},
            {"UNITCOST", Currency(-6)}});
    form.PrepareStatement(provider, patient, d, 0);
    EXPECT_EQ(form.cdsTransactions->RecordCount(), 1);

    // A second statement in the same form keeps no "No Activity" row of the first.
    const int other = AddPatient("Roe", "John");
    form.PrepareStatement(provider, other, d, 0);
    EXPECT_EQ(form.cdsTransactions->RecordCount(), 1);
    form.PrepareStatement(provider, patient, d, 0);
    EXPECT_EQ(form.cdsTransactions->RecordCount(), 1);
    EXPECT_EQ(form.cdsTransactions->FieldByName("TXTYPE").AsString(), "Invoice");
}
