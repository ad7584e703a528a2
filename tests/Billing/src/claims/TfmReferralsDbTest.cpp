// "Referrals" and "Referral Detail".

#include "ClientDataSet.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "RegistrationTestHelpers.h"
#include "TfmReferrals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TReferralsDbTest : public TRegistrationDbTest
{
protected:
    static constexpr int Patient = 40;
    int AddReferral(int patient, const QString &number, TDateTime date, const TParamValues &more = {})
    {
        TParamValues values = {{"PATIENTPK", patient}, {"REFERRALNUMBER", number}, {"REFERRALDATE", DateTimeValue(date)}};
        values.insert(values.end(), more.begin(), more.end());
        return Insert("REFERRAL", "REFERRALPK", values);
    }
    int AddProvider(const QString &code, const QString &last, const QString &first)
    {
        return Insert("PROVIDER", "PROVIDERPK",
                      {{"PROVIDERID", code}, {"LASTORGNAME", last}, {"FNAME", first}, {"INTERNAL", "F"}, {"PROVIDERTYPE", "I"}});
    }
};

} // namespace

TEST_F(TReferralsDbTest, ThePatientsReferralsNewestFirstWithOrWithoutPayerAndProvider)
{
    const int payer = AddPayer("MCR", "Medicare");
    const int provider = AddProvider("DR1", "Doe", "John");
    AddReferral(Patient, "OLD", EncodeDate(2024, 1, 5), {{"REFERRALTYPE", "9F"}, {"INSURANCEPK", payer}, {"PROVIDERPK", provider}});
    AddReferral(Patient, "NEW", EncodeDate(2024, 3, 1), {{"REFERRALTYPE", "G1 "}});
    AddReferral(Patient, "ODD", EncodeDate(2024, 2, 1), {{"REFERRALTYPE", "XX"}});
    AddReferral(Patient + 1, "OTHER", EncodeDate(2024, 4, 1));

    TfmReferrals list(nullptr, true, 2, Patient);
    QStringList rows;
    TClientDataSet &l = *list.cdsRecords;
    for (l.First(); !l.Eof(); l.Next())
        rows << l.FieldByName("REFERRALNUMBER").AsString() + "|" + l.FieldByName("INSURANCECO").AsString() + "|"
                    + l.FieldByName("RefType").AsString();
    EXPECT_EQ(rows, QStringList({"NEW||Prior Authorisation", "ODD||", "OLD|Medicare|Referral"}));
}

TEST_F(TReferralsDbTest, BelowLevelTwoNewIsRefusedAndEditOnlyShows)
{
    AddReferral(Patient, "R1", EncodeDate(2024, 1, 5), {{"REFERRALTYPE", "9F"}});
    TfmReferrals list(nullptr, true, 1, Patient);
    list.btnNew->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({PermissionDenied}));
    OnModalOf<TfmReferralDetail>([](TfmReferralDetail &d) {
        EXPECT_TRUE(d.ReadOnly());
        EXPECT_FALSE(d.btnProvider->isEnabled());
        return int(mrCancel);
    });
    list.btnEdit->click();

    TfmReferrals none(nullptr, true, 2, Patient + 1);
    testsupport::ClearShown();
    none.btnEdit->click();
    none.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(2, "You must select a Referral"));
    EXPECT_EQ(none.RecordPK(), -1);
}

TEST_F(TReferralsDbTest, DetailChecksInOrderAndStoresThePickedProvider)
{
    const int provider = AddProvider("DR1", "Doe", "John");
    WriteSetting("ReferralDetail", "ProviderType", "2");
    int filterHandedIn = -1;
    TServiceScope pick(SelectProvider, std::function<int(int, int &)>([&](int mode, int &filter) {
                           EXPECT_EQ(mode, 0);
                           filterHandedIn = filter;
                           filter = 1;
                           return provider;
                       }));

    TfmReferralDetail d(nullptr, -1, false, Patient);
    TClientDataSet &r = *d.cdsRecord;
    EXPECT_FALSE(d.lblProviderName->isVisibleTo(&d));
    r.FieldByName("REFERRALDATE").SetValue(DateTimeValue(EncodeDate(2024, 5, 2)));
    const std::vector<std::pair<const char *, QString>> steps = {{"REFERRALNUMBER", "A-1"}, {"REFERRALTYPE", "9F"}};
    for (const auto &[field, value] : steps) {
        d.btnOK->click();
        r.FieldByName(field).SetAsString(value);
    }
    r.FieldByName("REFERRALDATE").Clear();
    d.btnOK->click();
    // A date but no type gives the number's message again.
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must enter a Referral Number.", "You must enter a Referral Number.",
                                                      "You have entered an invalid Referral Date."}));
    r.FieldByName("REFERRALDATE").SetValue(DateTimeValue(EncodeDate(2024, 5, 2)));

    d.btnProvider->click();
    EXPECT_EQ(filterHandedIn, 2);
    EXPECT_EQ(d.FProviderType, 1);
    EXPECT_EQ(d.ebProvider->text(), "DR1");
    EXPECT_EQ(d.lblProviderName->text(), "Doe, John");
    testsupport::Answer(mrYes);
    d.btnOK->click();
    ASSERT_EQ(d.result(), mrOk);
    EXPECT_EQ(Value("SELECT PROVIDERPK FROM REFERRAL WHERE PATIENTPK=:P", {{"P", Patient}}).toInt(), provider);
    EXPECT_EQ(ReadSetting("ReferralDetail", "ProviderType"), "2");   // never written back

    // A referring provider that no longer exists is cleared on the next save.
    const int stale = AddReferral(Patient, "B-2", EncodeDate(2024, 6, 1), {{"REFERRALTYPE", "G1"}, {"PROVIDERPK", 9999}});
    TfmReferralDetail e(nullptr, stale, false, Patient);
    EXPECT_TRUE(e.ebProvider->text().isEmpty());
    testsupport::Answer(mrYes);
    e.btnOK->click();
    EXPECT_TRUE(Value("SELECT PROVIDERPK FROM REFERRAL WHERE REFERRALPK=:P", {{"P", stale}}).isNull());
}
