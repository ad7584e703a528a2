// "Payers", "Insurance Detail" and "Insurance Contact Detail".

#include "BillingWindowsScope.h"
#include "ClientDataSet.h"
#include "RegistrationServices.h"
#include "RegistrationTestHelpers.h"
#include "RegistrationWindows.h"
#include "TDBGrid.h"
#include "TfmInsuranceContactDetail.h"
#include "TfmInsuranceDetail.h"
#include "TfmInsuranceReceiver.h"
#include "TfmPayers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TPayersDbTest : public TRegistrationDbTest
{
protected:
    int AddContact(int payer, const QString &person, int type)
    {
        return Insert("INSURANCECONTACT", "INSURANCECONTACTPK",
                      {{"INSURANCEPK", payer}, {"CONTACTPERSON", person}, {"PHONE", "555"}, {"CONTACTTYPEPK", type}});
    }
    static void FillPayer(TClientDataSet &r)
    {
        r.FieldByName("INSURANCEID").SetAsString("AET");
        r.FieldByName("DESCRIPT").SetAsString("Aetna");
        r.FieldByName("PROVIDERIDTYPE").SetAsString("ZZ");
        r.FieldByName("FILINGCODE").SetAsString("CI");
    }
};

} // namespace

TEST_F(TPayersDbTest, ANewPayerStartsWithItsDefaultsAndIsCheckedInOrder)
{
    TfmInsuranceDetail d(nullptr, -1);
    TClientDataSet &r = *d.cdsRecord;
    EXPECT_EQ(r.FieldByName("ENTITYIDCODE").AsString() + r.FieldByName("ENTITYTYPEQUALIFIER").AsString()
                  + r.FieldByName("MEDICAID").AsString() + r.FieldByName("MEDICARE").AsString()
                  + r.FieldByName("BUNDLEITEMS").AsString() + r.FieldByName("BUNDLECPT").AsString()
                  + r.FieldByName("BUNDLEDRUGS").AsString() + r.FieldByName("PAPERONLY").AsString()
                  + r.FieldByName("INVOICEPAYER").AsString() + r.FieldByName("SELFPAY").AsString(),
              "PR2FFTFFFFF");
    r.FieldByName("ENTITYIDCODE").Clear();
    r.FieldByName("ENTITYTYPEQUALIFIER").Clear();
    const std::vector<std::pair<const char *, QString>> steps = {
        {"INSURANCEID", "AET"}, {"DESCRIPT", "Aetna"}, {"IDCODE", "60054"}, {"IDCODEQUALIFIER", "PI"},
        {"ENTITYIDCODE", "PR"}, {"ENTITYTYPEQUALIFIER", "2"}, {"PROVIDERIDTYPE", "ZZ"}};
    for (const auto &[field, value] : steps) {
        d.btnOK->click();
        r.FieldByName(field).SetAsString(value);
    }
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList({"You must enter a Code.", "You must enter a Description.", "You must enter an EDI ID Code.",
                           "You must enter an ID Code Qualifier.", "You must enter an Entity ID Code.",
                           "You must enter a Entity Type Qualifier.", "You must select a Provider ID Type."}));
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    d.btnOK->click();
    ASSERT_EQ(d.result(), mrOk);
    EXPECT_GT(d.FInsurancePK, 0);
    EXPECT_EQ(Value("SELECT INSURANCEPK FROM INSURANCE WHERE INSURANCEID = 'AET'").toInt(), d.FInsurancePK);
}

TEST_F(TPayersDbTest, NoPayerIdFillsTheEdiFieldsAndAWarningCanStopTheSave)
{
    TfmInsuranceDetail d(nullptr, -1);
    TClientDataSet &r = *d.cdsRecord;
    FillPayer(r);
    r.FieldByName("MEDICARE").SetAsString("T");
    d.cbNoPayerID->click();
    EXPECT_NE(d.lblIDCode->palette().color(QPalette::WindowText), QColor(Qt::blue));
    testsupport::Answer(mrNo);   // "... Continue?"
    d.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList{"Medicare or Medicaid Must identify providers by Medicare Number, Medicaid Number or UPIN.\nContinue?"});
    EXPECT_NE(d.result(), mrOk);
    EXPECT_EQ(Count("INSURANCE"), 0);

    testsupport::Answer(mrYes);   // continue
    testsupport::Answer(mrNo);    // "Apply Updates?": the dialog stays open, nothing written
    d.btnOK->click();
    EXPECT_NE(d.result(), mrOk);
    EXPECT_EQ(Count("INSURANCE"), 0);

    testsupport::Answer(mrYes);
    testsupport::Answer(mrYes);
    d.btnOK->click();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(Value("SELECT IDCODE || IDCODEQUALIFIER || ENTITYIDCODE || ENTITYTYPEQUALIFIER FROM INSURANCE").toString(),
              "NO_IDPIPR2");
}

TEST_F(TPayersDbTest, PayerOneAndItsContactsAreNeitherEditedNorDeleted)
{
    const int type = Insert("CONTACTTYPE", "CONTACTTYPEPK", {{"DESCRIPT", "Claims"}});
    const int one = Insert("INSURANCE", "INSURANCEPK", {{"INSURANCEPK", 1}, {"INSURANCEID", "SELF"}, {"DESCRIPT", "Self Pay"}});
    AddContact(one, "Sam", type);
    TfmPayers f(nullptr, 1, true);
    f.btnEdit->click();
    f.btnDelete->click();
    f.SetFocusedLevel(TfmPayers::lvDetail);
    f.btnEdit->click();
    f.btnDelete->click();
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty());
    EXPECT_EQ(Count("INSURANCE"), 1);
    EXPECT_EQ(Count("INSURANCECONTACT"), 1);

    // A new contact of payer 1 is allowed; the contact is checked first.
    OnModalOf<TfmInsuranceContactDetail>([&](TfmInsuranceContactDetail &d) {
        EXPECT_EQ(d.cdsRecord->FieldByName("INSURANCEPK").AsInteger(), one);
        d.btnOK->click();
        d.cdsRecord->FieldByName("PHONE").SetAsString("555-0100");
        d.btnOK->click();
        d.cdsRecord->FieldByName("CONTACTTYPEPK").SetAsInteger(type);
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    f.btnNew->click();
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList({"You must enter a Phone Number.", "You must select a Contact Type.", "Apply Updates?"}));
    EXPECT_EQ(f.cdsContacts->RecordCount(), 2);
}

TEST_F(TPayersDbTest, ContactsFollowThePayerAndUpAndDownMoveTheFocusedLevel)
{
    const int type = Insert("CONTACTTYPE", "CONTACTTYPEPK", {{"DESCRIPT", "Claims"}});
    const int aetna = AddPayer("AET", "Aetna");
    const int blue = AddPayer("BCB", "Blue Cross");
    AddContact(blue, "Bea", type);
    AddContact(blue, "Bob", type);

    TfmPayers f(nullptr, 0, false);
    EXPECT_TRUE(f.btnNew->isHidden());
    EXPECT_EQ(f.CurrentPayerPK(), aetna);
    EXPECT_EQ(f.cdsContacts->RecordCount(), 0);
    QTest::keyClick(f.ebCode, Qt::Key_Down);
    EXPECT_EQ(f.CurrentPayerPK(), blue);
    EXPECT_EQ(f.cdsContacts->RecordCount(), 2);
    f.SetFocusedLevel(TfmPayers::lvDetail);
    const int first = f.cdsContacts->RecNo();
    QTest::keyClick(f.ebCode, Qt::Key_Down);
    EXPECT_EQ(f.CurrentPayerPK(), blue);
    EXPECT_EQ(f.cdsContacts->RecNo(), first + 1);

    // Receivers of the current payer, with the user's level.
    OnModalOf<TfmInsuranceReceiver>([&](TfmInsuranceReceiver &r) {
        EXPECT_EQ(r.iInsuranceCo(), blue);
        return int(mrCancel);
    });
    f.btnReceivers->click();
    f.btnOK->click();
    EXPECT_EQ(f.iInsurancePK, blue);
}

TEST_F(TPayersDbTest, SelectPayerGivesTheKeyOnlyAfterOkAndMovesToANewPayer)
{
    TBillingWindowsScope windows;
    InstallBillingRegistrationWindows();
    AddPayer("AET", "Aetna");
    OnModalOf<TfmPayers>([](TfmPayers &f) {
        f.btnClose->click();
        return f.result();
    });
    EXPECT_EQ(SelectPayer(0, false), -1);

    OnModalOf<TfmPayers>([this](TfmPayers &f) {
        OnModalOf<TfmInsuranceDetail>([](TfmInsuranceDetail &d) {
            FillPayer(*d.cdsRecord);
            d.cdsRecord->FieldByName("INSURANCEID").SetAsString("ZZZ");
            d.cbNoPayerID->click();
            testsupport::Answer(mrYes);
            d.btnOK->click();
            return d.result();
        });
        f.btnNew->click();
        EXPECT_EQ(f.cdsPayers->FieldByName("INSURANCEID").AsString(), "ZZZ");
        f.btnOK->click();
        return f.result();
    });
    const int key = SelectPayer(0, true);
    EXPECT_EQ(key, Value("SELECT INSURANCEPK FROM INSURANCE WHERE INSURANCEID = 'ZZZ'").toInt());
}
