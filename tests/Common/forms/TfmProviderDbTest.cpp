// "Providers" and "Provider Detail": outside providers and service facilities with their payer reference ids.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "RegistrationTestHelpers.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TfmInsuranceRefDetail.h"
#include "TfmProvider.h"
#include "TfmProviderDetail.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class TProviderDbTest : public TRegistrationDbTest
{
protected:
    int AddProvider(const QString &id, const QString &type, const TParamValues &more = {})
    {
        TParamValues values = more;
        for (const auto &[name, value] : TParamValues{{"PROVIDERID", id}, {"LASTORGNAME", "Name " + id},
                                                      {"PROVIDERTYPE", type}, {"INTERNAL", "F"}})
            if (std::none_of(more.begin(), more.end(), [&](const auto &m) { return m.first == name; }))
                values.push_back({name, value});
        return Insert("PROVIDER", "PROVIDERPK", values);
    }
    static QStringList Listed(TfmProvider &f)
    {
        QStringList ids;
        for (int r = 0; r < f.gProviders->RecordCount(); ++r) ids << f.gProviders->DisplayText(r, 0);
        return ids;
    }
};

} // namespace

TEST_F(TProviderDbTest, ShowListsIndividualsOrOrganisationsAndFacilitiesOnlyInTheirOwnMode)
{
    AddProvider("I1", "I");
    AddProvider("O1", "O");
    AddProvider("S1", "S");
    Insert("PROVIDER", "PROVIDERPK", {{"PROVIDERID", "DOC"}, {"PROVIDERTYPE", "I"}, {"INTERNAL", "T"}});

    TfmProvider f(nullptr, 1);
    EXPECT_EQ(f.windowTitle(), "Providers");
    EXPECT_TRUE(f.btnOK->isHidden());
    EXPECT_EQ(f.btnClose->text(), "&Close");
    EXPECT_EQ(Listed(f), QStringList({"I1", "O1"}));
    f.cbShow->setCurrentIndex(2);
    EXPECT_EQ(Listed(f), QStringList({"O1"}));
    f.cbShow->setCurrentIndex(1);
    EXPECT_EQ(Listed(f), QStringList({"I1"}));
    f.SetServiceFacilities(true);
    EXPECT_EQ(Listed(f), QStringList({"S1"}));
    f.FilterProviders(-1, false);   // -1 counts as "All"
    EXPECT_EQ(Listed(f), QStringList({"I1", "O1"}));
}

TEST_F(TProviderDbTest, ClaimColumnTellsWhetherTheRowCarriesWhatAClaimNeeds)
{
    const TParamValues ids = {{"IDCODEQUALIFIER", "XX"}, {"IDCODE", "1234567893"}, {"ENTITYTYPEQUALIFIER", "1"}};
    AddProvider("A", "I", ids);
    AddProvider("B", "O", {{"IDCODE", "1"}});
    TParamValues facility = ids;
    facility.insert(facility.end(), {{"ADD1", "1 Main"}, {"STATE", "OH"}, {"POSTALCODE", "44101"}});
    AddProvider("C", "S", facility);                  // no city
    facility.push_back({"CITY", "Akron"});
    AddProvider("D", "S", facility);

    TfmProvider f(nullptr, 0);
    const int claim = f.gProviders->ColumnOf("CLAIMVALID");
    EXPECT_EQ(f.cdsProviders->FieldByName("CLAIMVALID").DisplayLabel, "Claim");
    EXPECT_EQ(f.gProviders->DisplayText(0, f.gProviders->ColumnOf("TYPE")), "Individual");
    EXPECT_EQ(f.gProviders->Value(0, claim).toInt(), -1);
    EXPECT_EQ(f.gProviders->Value(1, claim).toInt(), 0);
    f.SetServiceFacilities(true);
    EXPECT_EQ(f.gProviders->DisplayText(0, f.gProviders->ColumnOf("TYPE")), "Service Facility");
    EXPECT_EQ(f.gProviders->Value(0, claim).toInt(), 0);
    EXPECT_EQ(f.gProviders->Value(1, claim).toInt(), -1);
}

TEST_F(TProviderDbTest, SelectProviderGivesTheKeyOnOkAndAlwaysHandsBackTheShowIndex)
{
    int show = 2;
    OnModalOf<TfmProvider>([](TfmProvider &f) {
        EXPECT_FALSE(f.btnOK->isHidden());
        EXPECT_EQ(f.btnClose->text(), "&Cancel");
        f.btnOKClick();   // an empty list: closes with OK, nothing chosen
        return f.result();
    });
    EXPECT_EQ(SelectProvider(0, show), -1);
    EXPECT_EQ(show, 2);

    AddProvider("I1", "I");
    const int o1 = AddProvider("O1", "O", {{"FNAME", "Olga"}});
    OnModalOf<TfmProvider>([](TfmProvider &f) {
        f.cbShow->setCurrentIndex(1);
        f.btnClose->click();
        return f.result();
    });
    EXPECT_EQ(SelectProvider(0, show), -1);
    EXPECT_EQ(show, 1);

    OnModalOf<TfmProvider>([](TfmProvider &f) {
        f.cbShow->setCurrentIndex(0);
        f.ebCode->setText("o");
        f.btnOK->click();
        EXPECT_EQ(f.FFirstName, "Olga");
        EXPECT_EQ(f.FLastOrgName, "Name O1");
        return f.result();
    });
    EXPECT_EQ(SelectProvider(0, show), o1);

    const int s1 = AddProvider("S1", "S");
    OnModalOf<TfmProvider>([](TfmProvider &f) {
        EXPECT_TRUE(f.ServiceFacilities());
        EXPECT_TRUE(f.cbShow->isHidden());
        f.btnOK->click();
        return f.result();
    });
    EXPECT_EQ(SelectServiceFacility(0), s1);
}

TEST_F(TProviderDbTest, TheOrderIsRememberedAndSearchFollowsIt)
{
    AddProvider("B2", "I", {{"LASTORGNAME", "Adams"}});
    AddProvider("A1", "I", {{"LASTORGNAME", "Zeller"}});
    {
        TfmProvider f(nullptr, 1);
        EXPECT_EQ(f.rgOrderBy->Items(), QStringList({"Provider ID", "Name"}));
        EXPECT_EQ(f.gProviders->DisplayText(0, 0), "A1");
        f.rgOrderBy->Button(1)->click();
        EXPECT_FALSE(f.ebName->isHidden());
        EXPECT_TRUE(f.ebCode->isHidden());
        EXPECT_EQ(f.gProviders->DisplayText(0, 0), "B2");
        f.ebName->setText("ZE");
        EXPECT_EQ(f.cdsProviders->FieldByName("PROVIDERID").AsString(), "A1");
    }
    EXPECT_EQ(ReadSetting("Provider", "OrderBy"), "1");
    TfmProvider again(nullptr, 1);
    EXPECT_EQ(again.rgOrderBy->ItemIndex(), 1);
    EXPECT_EQ(again.gProviders->DisplayText(0, 0), "B2");
}

TEST_F(TProviderDbTest, ReferenceIdsFollowTheCurrentProviderAndAreMaintainedOnTheirLevel)
{
    const int payer = AddPayer("MED", "Medicare");
    const int other = AddPayer("BCB", "");
    const int p1 = AddProvider("P1", "I");
    const int p2 = AddProvider("P2", "I");
    Insert("INSURANCEPROVIDERREF", "INSURANCEPROVIDERREFPK", {{"PROVIDERPK", p1}, {"INSURANCEPK", payer}, {"X12REF", "REF*1C*A12345~"}});
    Insert("INSURANCEPROVIDERREF", "INSURANCEPROVIDERREFPK", {{"PROVIDERPK", p1}, {"INSURANCEPK", other}, {"X12REF", "garbage"}});

    TfmProvider f(nullptr, 1);
    EXPECT_EQ(f.cdsRefIds->RecordCount(), 2);
    EXPECT_EQ(f.gRefIds->ColumnCount(), 3);
    f.cdsRefIds->Locate("INSURANCEPK", TValue(payer));
    EXPECT_EQ(f.cdsRefIds->FieldByName("INSNAME").AsString(), "MED: Medicare");
    EXPECT_EQ(f.cdsRefIds->FieldByName("REFTYPE").AsString(), "Medicare Provider No");
    EXPECT_EQ(f.cdsRefIds->FieldByName("REFID").AsString(), "A12345");
    f.cdsRefIds->Locate("INSURANCEPK", TValue(other));
    EXPECT_EQ(f.cdsRefIds->FieldByName("INSNAME").AsString(), "BCB");
    EXPECT_EQ(f.cdsRefIds->FieldByName("REFID").AsString(), "");   // not a REF segment: shown empty
    f.cdsProviders->Locate("PROVIDERPK", TValue(p2));
    EXPECT_EQ(f.cdsRefIds->RecordCount(), 0);

    // New on the id level: the dialog for the current provider; both levels are read again after it.
    f.SetFocusedLevel(TfmProvider::lvDetail);
    OnModalOf<TfmInsuranceRefDetail>([&](TfmInsuranceRefDetail &d) {
        EXPECT_EQ(d.cdsRecord->FieldByName("PROVIDERPK").AsInteger(), p2);
        d.cdsRecord->FieldByName("INSURANCEPK").SetAsInteger(payer);
        d.cbQualifier->setCurrentIndex(0);
        d.ebIDCode->setText("SL-9");
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    f.btnNew->click();
    ASSERT_EQ(f.cdsRefIds->RecordCount(), 1);
    EXPECT_EQ(f.cdsRefIds->FieldByName("REFTYPE").AsString(), "State Licence No");

    testsupport::Answer(mrYes);
    f.btnDelete->click();
    EXPECT_EQ(f.cdsRefIds->RecordCount(), 0);
    EXPECT_EQ(Count("INSURANCEPROVIDERREF"), 2);
    EXPECT_EQ(f.cdsProviders->FieldByName("PROVIDERPK").AsInteger(), p2);
}

TEST_F(TProviderDbTest, DetailChecksInOrderAndKeepsWhatEarlierStepsSet)
{
    const int specialty = AddSpecialty("GEN", "General");
    TfmProviderDetail d(nullptr, -1, false);
    EXPECT_EQ(d.windowTitle(), "Provider Detail");
    TClientDataSet &r = *d.cdsRecord;
    EXPECT_EQ(r.FieldByName("INTERNAL").AsString(), "F");
    d.btnOK->click();
    r.FieldByName("PROVIDERID").SetAsString("R1");
    d.btnOK->click();
    r.FieldByName("PROVIDERTYPE").SetAsString("O");
    d.btnOK->click();
    EXPECT_EQ(r.FieldByName("ENTITYTYPEQUALIFIER").AsString(), "2");
    r.FieldByName("LASTORGNAME").SetAsString("Lab Co");
    d.btnOK->click();
    r.FieldByName("SPECIALTYPK").SetAsInteger(specialty);
    r.FieldByName("IDCODE").SetAsString("123");
    d.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList({"You must enter a Provider ID", "You must select a Provider Type", "You enter a Last/Organisation name.",
                           "You enter select a Specialty.",
                           "You must enter Both a Billing ID Code and a Billing ID Code Qualifier."}));
    EXPECT_EQ(Count("PROVIDER"), 0);

    testsupport::ClearShown();
    r.FieldByName("IDCODEQUALIFIER").SetAsString("XX");
    r.FieldByName("IDCODE").SetAsString("1234567893");   // an NPI, with its check digit
    r.FieldByName("NPI").SetAsString("999");
    d.ebCLIA->setText(" 12D3456789 ");
    testsupport::Answer(mrYes);
    d.btnOK->click();
    ASSERT_EQ(d.result(), mrOk);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Apply Updates?"});
    EXPECT_GT(d.NewRecordPK(), 0);
    EXPECT_EQ(Value("SELECT CLIANO FROM PROVIDER").toString(), "REF*X4*12D3456789~");
    EXPECT_TRUE(Value("SELECT NPI FROM PROVIDER").isNull());   // with XX the id code is the NPI

    TfmProviderDetail again(nullptr, d.NewRecordPK(), false);
    EXPECT_EQ(again.ebCLIA->text(), "12D3456789");
    again.ebCLIA->clear();
    testsupport::Answer(mrYes);
    again.btnOK->click();
    EXPECT_TRUE(Value("SELECT CLIANO FROM PROVIDER").isNull());
}

TEST_F(TProviderDbTest, FacilityModeSavesAFacilityAndOtherwiseAFacilityLeavesTheList)
{
    const int specialty = AddSpecialty("GEN", "General");
    const auto fill = [&](TfmProviderDetail &d, const QString &id) {
        TClientDataSet &r = *d.cdsRecord;
        r.FieldByName("PROVIDERID").SetAsString(id);
        r.FieldByName("PROVIDERTYPE").SetAsString("I");
        r.FieldByName("LASTORGNAME").SetAsString("Where");
        r.FieldByName("SPECIALTYPK").SetAsInteger(specialty);
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    };
    TfmProvider facilities(nullptr, 1);
    facilities.SetServiceFacilities(true);
    OnModalOf<TfmProviderDetail>([&](TfmProviderDetail &d) { return fill(d, "F1"); });
    facilities.btnNew->click();
    EXPECT_EQ(Value("SELECT PROVIDERTYPE FROM PROVIDER WHERE PROVIDERID = 'F1'").toString(), "S");
    EXPECT_EQ(facilities.cdsProviders->RecordCount(), 1);

    TfmProvider providers(nullptr, 1);
    OnModalOf<TfmProviderDetail>([&](TfmProviderDetail &d) {
        d.cdsRecord->FieldByName("PROVIDERTYPE").SetAsString("S");
        d.cdsRecord->FieldByName("PROVIDERID").SetAsString("F2");
        d.cdsRecord->FieldByName("LASTORGNAME").SetAsString("Where");
        d.cdsRecord->FieldByName("SPECIALTYPK").SetAsInteger(specialty);
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    providers.btnNew->click();
    EXPECT_EQ(Count("PROVIDER"), 2);
    EXPECT_EQ(providers.cdsProviders->RecordCount(), 0);
}

TEST_F(TProviderDbTest, ReimbursementIsForBillingUsersOnlyAndKeptForOthers)
{
    const int specialty = AddSpecialty("GEN", "General");
    const int p = AddProvider("R1", "I", {{"SPECIALTYPK", specialty}, {"APRINS", 125.5}});
    {
        TfmProviderDetail d(nullptr, p, false);
        EXPECT_FALSE(d.gbAdmitting->isHidden());
    }
    Rights().BillingModule = 0;
    TfmProviderDetail d(nullptr, p, false);
    EXPECT_TRUE(d.gbAdmitting->isHidden());
    EXPECT_TRUE(d.gbOperating->isHidden());
    d.cdsRecord->FieldByName("FNAME").SetAsString("Rita");
    testsupport::Answer(mrYes);
    d.btnOK->click();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_DOUBLE_EQ(Value("SELECT APRINS FROM PROVIDER").toDouble(), 125.5);
    EXPECT_EQ(Value("SELECT FNAME FROM PROVIDER").toString(), "Rita");
}
