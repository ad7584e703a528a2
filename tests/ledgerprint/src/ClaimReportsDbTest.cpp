#include "LedgerprintTestHelpers.h"
#include "ClientDataSet.h"
#include "ReportLayout.h"
#include "TfmClaimReport.h"
#include "TfmUnsentClaims.h"

#include <QGroupBox>
#include <gtest/gtest.h>

extern "C" int32_t RunTransmissionReport(int32_t TransmisisonPK);
extern "C" int32_t GetUnsentClaims(void *AppHandle, int32_t ClaimType);

class ClaimReportsTest : public TLedgerprintDbTest
{
protected:
    // Two payers: Acme with two plans, Zenith with one; one claim per patient.
    int MakeTransmission(const QString &AVersion)
    {
        const int provider = AddProvider("BP1", "Lakeside Surgery");
        const int acmeGold = AddPlan("Acme Health", "Acme Gold");
        const int acmeSilver = Insert("INSURANCEPLAN", "INSURANCEPLANPK",
                                      {{"INSURANCEPK", Conn().ExecScalar("SELECT INSURANCEPK FROM INSURANCEPLAN WHERE "
                                                                         "INSURANCEPLANPK = :P",
                                                                         {{"P", acmeGold}})
                                                           .toInt()},
                                       {"DESCRIPT", "Acme Silver"}});
        const int zenith = AddPlan("Zenith Mutual", "Zenith Basic");
        const int transmission =
            Insert("TRANSMISSION", "TRANSMISSIONPK",
                   {{"VERSIONCODE", AVersion}, {"INT_GROUP_TIME", DateTimeValue(EncodeDateTime(2016, 3, 1, 14, 30, 0, 0))}});
        int n = 0;
        for (const auto &[plan, amount] : std::vector<std::pair<int, double>>{
                 {acmeGold, 100}, {acmeGold, 50}, {acmeSilver, 25.5}, {zenith, 1000}}) {
            const int patient = AddPatient(QString("Pat%1").arg(++n), "Ann");
            const int admission = AddAdmission(patient, EncodeDate(2016, 2, n));
            const int invoice = AddInvoice(admission, patient, provider, QString("INV%1").arg(n), EncodeDate(2016, 2, n),
                                           Currency::FromDouble(amount));
            const int claim = AddClaim(invoice, plan, 0, Currency::FromDouble(amount), true);
            Insert("PCLAIMTRANSMISSION", "PCLAIMTRANSMISSIONPK", {{"PCLAIMPK", claim}, {"TRANSMISSIONPK", transmission}});
        }
        return transmission;
    }
};

TEST_F(ClaimReportsTest, TransmissionReportGroupsByPayerAndPlanWithTotals)
{
    const int transmission = MakeTransmission("004010X098A1");
    const auto texts = CapturePreview();
    EXPECT_EQ(RunTransmissionReport(transmission), 1);
    const QString all = texts->join("|");
    EXPECT_TRUE(texts->contains("Transmission Report"));
    EXPECT_TRUE(texts->contains("Transmission Type: Professional"));
    EXPECT_TRUE(texts->contains("Trasmission Date " + DateTimeText(EncodeDateTime(2016, 3, 1, 14, 30, 0, 0))));
    // Plan totals, payer totals and the grand total.
    EXPECT_TRUE(all.contains("Acme Gold|Service/AdmitDate")) << all.toStdString();
    EXPECT_TRUE(texts->contains("$150.00"));    // Acme Gold
    EXPECT_TRUE(texts->contains("$25.50"));     // Acme Silver
    EXPECT_TRUE(texts->contains("$175.50"));    // Acme Health
    EXPECT_TRUE(texts->contains("$1,000.00"));  // Zenith
    EXPECT_TRUE(texts->contains("$1,175.50"));  // the transmission
    EXPECT_EQ(texts->count("Totoal For"), 2);
    EXPECT_TRUE(texts->contains("Pat1, Ann"));
}

TEST_F(ClaimReportsTest, TransmissionTypeFollowsTheVersionCode)
{
    EXPECT_EQ(TransmissionTypeText("004010X096A1"), "Transmission Type: Institutional");
    EXPECT_EQ(TransmissionTypeText(" 004010X098A1 "), "Transmission Type: Professional");
    EXPECT_EQ(TransmissionTypeText("005010X223A2"), "Transmission Type: Institutional");
    EXPECT_EQ(TransmissionTypeText("005010X222A1"), "Transmission Type: Professional");
    EXPECT_EQ(TransmissionTypeText("XYZ"), "");
}

TEST_F(ClaimReportsTest, TransmissionWithoutClaimsPrintsNoValues)
{
    const auto texts = CapturePreview();
    EXPECT_EQ(RunTransmissionReport(999), 1);
    EXPECT_TRUE(texts->contains("Transmission Report"));
    EXPECT_FALSE(texts->join("|").contains("Transmission Type:"));
    EXPECT_TRUE(texts->contains("$0.00"));
}

TEST_F(ClaimReportsTest, UnsentListsOnlyUnsubmittedClaimsOfTheKind)
{
    const int provider = AddProvider("BP1", "Smith", "John");
    const int plan = AddPlan("Acme Health", "Acme Gold");
    const int patient = AddPatient("Doe ", "Jane");
    const int admission = AddAdmission(patient, EncodeDate(2016, 2, 3));
    const int invoice = AddInvoice(admission, patient, provider, "INV1", EncodeDate(2016, 2, 3), Currency(80));
    const int professional = AddClaim(invoice, plan, 0, Currency(80));
    AddClaim(invoice, plan, 0, Currency(70), true);   // sent
    const int voided = AddClaim(invoice, plan, 0, Currency(65));
    Conn().ExecSQL("UPDATE PCLAIM SET VOIDED = 'T' WHERE PCLAIMPK = :K", {{"K", voided}});   // never to be sent
    const int institutional = AddClaim(invoice, plan, 1, Currency(60));

    TfmUnsentClaims form;
    form.SetClaimType(0);
    EXPECT_EQ(form.gbUnsentClaims->title(), "Professional Claims");
    form.LoadClaims();
    ASSERT_EQ(form.cdsClaim->RecordCount(), 1);
    EXPECT_EQ(form.cdsClaim->FieldByName("PCLAIMPK").AsInteger(), professional);
    EXPECT_EQ(form.cdsClaim->FieldByName("PATIENTNAME").AsString(), "Doe, Jane");
    EXPECT_EQ(form.cdsClaim->FieldByName("BillingProvider").AsString(),
              FormatPersonName("Smith", "John", QString()));

    form.SetClaimType(1);
    EXPECT_EQ(form.gbUnsentClaims->title(), "Institutional Claims");
    form.LoadClaims();
    ASSERT_EQ(form.cdsClaim->RecordCount(), 1);
    EXPECT_EQ(form.cdsClaim->FieldByName("PCLAIMPK").AsInteger(), institutional);

    const auto texts = CapturePreview();
    form.btnPrintClick();
    EXPECT_TRUE(texts->contains("Unsent Institutional Claims"));
    EXPECT_TRUE(texts->contains("Doe, Jane"));
    EXPECT_TRUE(texts->contains("$60.00"));
}

TEST_F(ClaimReportsTest, EmptyUnsentListPrintsItsTitleAndTheExportAnswersTheModalResult)
{
    testsupport::OnModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmUnsentClaims &>(d);
        form.LoadClaims();
        EXPECT_EQ(form.cdsClaim->RecordCount(), 0);
        const auto texts = CapturePreview();
        form.btnPrintClick();
        EXPECT_TRUE(texts->contains("Unsent Professional Claims"));
        return int(mrCancel);
    });
    EXPECT_EQ(GetUnsentClaims(nullptr, 0), mrCancel);
}
