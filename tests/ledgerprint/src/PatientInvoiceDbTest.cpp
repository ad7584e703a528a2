#include "LedgerprintTestHelpers.h"
#include "ClientDataSet.h"
#include "TfmPatientInvoice.h"

#include <gtest/gtest.h>

extern "C" int32_t PrintInvoice(const char16_t *InvoiceNo);

class PatientInvoiceTest : public TLedgerprintDbTest
{
protected:
    // A charge line of the invoice with a code of that revenue code (0: none).
    void AddLine(int AAdmission, const QString &AInvoiceNo, const QString &AItem, int AUnits, Currency AUnitCost,
                 int ARevenueCodePK)
    {
        TParamValues code = {{"CODETYPEPK", CodeType}, {"CODEID", AItem}, {"SHORTDESC", AItem}};
        if (ARevenueCodePK) code.push_back({"REVENUECODEPK", ARevenueCodePK});
        const int codeset = Insert("CODESET", "CODESETPK", code);
        const int event = Insert("SERVICEEVENT", "SERVICEEVENTPK",
                                 {{"ADMISSIONPK", AAdmission}, {"CODESETPK", codeset},
                                  {"SERVICEDATE", DateTimeValue(EncodeDate(2016, 3, 1))}});
        Insert("TX", "TRANSACTIONPK",
               {{"ADMISSIONPK", AAdmission}, {"LINETYPE", 1}, {"TRANSACTIONTYPE", 0}, {"INVOICENO", AInvoiceNo},
                {"UNITS", AUnits}, {"UNITCOST", AUnitCost}, {"SERVICEEVENTPK", event}, {"ITEMDESC", AItem}});
    }
    int CodeType = 0;
};

TEST_F(PatientInvoiceTest, BillGroupsLinesByRevenueCodeAndShowsWhatRemains)
{
    CodeType = Insert("CODETYPE", "CODETYPEPK", {{"CODETYPEID", "CPT"}, {"DESCRIPT", "CPT"}});
    const int room = Insert("REVENUECODE", "REVENUECODEPK", {{"CODE", "0110"}, {"DESCRIPT", "Room"}});
    const int lab = Insert("REVENUECODE", "REVENUECODEPK", {{"CODE", "0300"}, {"DESCRIPT", "Lab"}});
    const int provider = AddProvider("BP1", "Lakeside Surgery");
    const int patient = AddPatient("Doe", "Jane");
    const int admission = AddAdmission(patient, EncodeDate(2016, 3, 1));
    AddInvoice(admission, patient, provider, "INV1", EncodeDate(2016, 3, 2), Currency(100));
    Insert("TX", "TRANSACTIONPK",
           {{"ADMISSIONPK", admission}, {"LINETYPE", 0}, {"TRANSACTIONTYPE", 2}, {"INVOICENO", "INV1"},
            {"TOTAL", Currency(-40)}});
    AddLine(admission, "INV1", "Room day", 2, Currency(30), room);
    AddLine(admission, "INV1", "Blood test", 1, Currency(25), lab);
    AddLine(admission, "INV1", "Gauze", 3, Currency(5), 0);

    const auto texts = CapturePreview();
    EXPECT_EQ(PrintInvoice(u"INV1"), 1);
    EXPECT_TRUE(texts->contains("Itemized Bill"));
    EXPECT_TRUE(texts->contains("Lakeside Surgery"));   // an organisation: its name alone
    EXPECT_TRUE(texts->contains("Doe, Jane "));
    EXPECT_TRUE(texts->contains("($40.00)"));            // paid
    EXPECT_TRUE(texts->contains("$60.00"));              // remaining balance
    EXPECT_TRUE(texts->contains("60.00"));               // the room group
    EXPECT_TRUE(texts->contains("15.00"));               // the group without a revenue code
    EXPECT_TRUE(texts->contains("$100.00"));             // the lines' total and the subtotal
    EXPECT_TRUE(texts->contains("Your Prompt Payment Is Appreciated"));
}

TEST_F(PatientInvoiceTest, UnknownInvoiceAndCoverageWithoutSecondAddressLine)
{
    const auto texts = CapturePreview();
    EXPECT_EQ(PrintInvoice(u"NONE"), 1);
    EXPECT_TRUE(texts->contains("Itemized Bill"));

    const int provider = AddProvider("BP1", "Smith", "John");
    const int patient = AddPatient("Doe", "Jane");
    const int plan = AddPlan("Acme Health", "Acme Gold");
    Conn().ExecSQL("UPDATE INSURANCEPLAN SET ADD1 = 'PO Box 1', CITY = 'Springfield', STATE = 'IL', POSTCODE = '62701'");
    const int coverage = Insert("INSURANCEHISTORY", "INSURANCEHISTORYPK",
                                {{"PATIENTPK", patient}, {"INSURANCEPLANPK", plan}, {"PATIENTNO", "M123"}});
    const int admission = AddAdmission(patient, EncodeDate(2016, 3, 1));
    Conn().ExecSQL("UPDATE ADMISSION SET INSURANCEHISTORYPK = :C", {{"C", coverage}});
    AddInvoice(admission, patient, provider, "INV2", EncodeDate(2016, 3, 2), Currency(10));
    TfmPatientInvoice form;
    form.OpenInvoice("INV2");
    EXPECT_EQ(form.cdsTransHeader->FieldByName("InsuranceAddress").AsString(),
              "Acme Health\r\nPO Box 1\r\nSpringfield IL 62701");
    EXPECT_EQ(form.cdsTransHeader->FieldByName("PatientNo").AsString(), "M123");
    EXPECT_EQ(form.cdsTransHeader->FieldByName("BILLNAME").AsString(), "Smith, John ");
}
