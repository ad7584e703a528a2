// "Insurance ID Detail" and the billing provider's variant: one payer reference id per owner and payer.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "RegistrationTestHelpers.h"
#include "TfmInsuranceRefDetail.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TInsuranceRefDetailDbTest : public TRegistrationDbTest
{
protected:
    void SetUp() override
    {
        TRegistrationDbTest::SetUp();
        FPayer = AddPayer("MED", "Medicare");
        FProvider = Insert("PROVIDER", "PROVIDERPK", {{"PROVIDERID", "P1"}, {"INTERNAL", "F"}});
    }
    static void Fill(TfmInsuranceRefDetail &d, int payer, int qualifier, const QString &id)
    {
        d.cdsRecord->FieldByName("INSURANCEPK").SetAsInteger(payer);
        d.cbQualifier->setCurrentIndex(qualifier);
        d.ebIDCode->setText(id);
    }
    int FPayer = 0, FProvider = 0;
};

} // namespace

TEST_F(TInsuranceRefDetailDbTest, SavesTheIdAsRefTextAndRefusesASecondForTheSamePayer)
{
    {
        TfmInsuranceProviderRefDetail d(nullptr, -1, FProvider);
        EXPECT_EQ(d.windowTitle(), "Insurance ID Detail");
        EXPECT_EQ(d.lcbInsurance->currentIndex(), -1);   // the payer starts empty
        Fill(d, FPayer, 2, "A12345");                     // "Medicare Provider No"
        testsupport::Answer(mrYes);
        d.btnOK->click();
        EXPECT_EQ(d.result(), mrOk);
    }
    EXPECT_EQ(Value("SELECT X12REF FROM INSURANCEPROVIDERREF WHERE PROVIDERPK = :P", {{"P", FProvider}}).toString(),
              "REF*1C*A12345~");

    TfmInsuranceProviderRefDetail second(nullptr, -1, FProvider);
    Fill(second, FPayer, 0, "XYZ");
    testsupport::Answer(mrYes);
    second.btnOK->click();
    EXPECT_NE(second.result(), mrOk);
    EXPECT_EQ(testsupport::ShownTexts().last(), "Only one Reference ID per Insurance Co allowed.");
    EXPECT_EQ(Count("INSURANCEPROVIDERREF"), 1);
    EXPECT_EQ(Value("SELECT X12REF FROM INSURANCEPROVIDERREF").toString(), "REF*1C*A12345~");
}

TEST_F(TInsuranceRefDetailDbTest, ChecksPayerQualifierAndIdInThatOrder)
{
    TfmInsuranceProviderRefDetail d(nullptr, -1, FProvider);
    d.ebIDCode->setText("   ");
    d.btnOK->click();
    d.cdsRecord->FieldByName("INSURANCEPK").SetAsInteger(FPayer);
    d.btnOK->click();
    d.cbQualifier->setCurrentIndex(4);
    d.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must select an Insurance Co.", "You must select a Qualifier.",
                                                      "You must select enter an IDCode."}));
    EXPECT_EQ(Count("INSURANCEPROVIDERREF"), 0);
}

TEST_F(TInsuranceRefDetailDbTest, AnUnknownQualifierOpensUnselectedAndClosingAChangedDialogAsks)
{
    const int ref = Insert("INSURANCEPROVIDERREF", "INSURANCEPROVIDERREFPK",
                           {{"PROVIDERPK", FProvider}, {"INSURANCEPK", FPayer}, {"X12REF", "REF*X4*99D~"}});
    TfmInsuranceProviderRefDetail d(nullptr, ref, FProvider);
    EXPECT_EQ(d.cbQualifier->currentIndex(), -1);
    EXPECT_EQ(d.ebIDCode->text(), "99D");
    EXPECT_EQ(d.lcbInsurance->currentText(), "MED: Medicare");

    // Typing a new id is a change: closing asks, No keeps the dialog open, Yes drops it.
    d.ebIDCode->setText("100");
    emit d.ebIDCode->textEdited("100");
    testsupport::Answer(mrNo);
    d.btnCancel->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Discard changes to record?"});
    EXPECT_EQ(d.result(), 0);
    testsupport::Answer(mrYes);
    d.btnCancel->click();
    EXPECT_EQ(d.result(), mrCancel);
    EXPECT_EQ(Value("SELECT X12REF FROM INSURANCEPROVIDERREF").toString(), "REF*X4*99D~");
}

TEST_F(TInsuranceRefDetailDbTest, TheBillingVariantSavesOnlyFromBillingLevelTwo)
{
    const int billing = Insert("BILLINGPROVIDER", "BILLINGPROVIDERPK", {{"BILLINGPROVIDERID", "B1"}});
    Rights().BillingModule = 1;
    TfmBillingInsuranceRef d(nullptr, -1, billing);
    Fill(d, FPayer, 3, "MCD-1");
    d.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{PermissionDenied});
    EXPECT_EQ(Count("INSURANCEBILLINGREF"), 0);

    Rights().BillingModule = 2;
    testsupport::Answer(mrYes);
    d.btnOK->click();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(Value("SELECT X12REF FROM INSURANCEBILLINGREF WHERE BILLINGPROVIDERPK = :B", {{"B", billing}}).toString(),
              "REF*1D*MCD-1~");
}
