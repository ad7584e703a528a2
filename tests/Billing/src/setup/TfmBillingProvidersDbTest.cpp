// "Billing Providers", "Billing Provider Detail" and "Billing SubProvider".

#include "ClientDataSet.h"
#include "DBControls.h"
#include "SQLQuery.h"
#include "RegistrationTestHelpers.h"
#include "TDBGrid.h"
#include "TfmBillingProviders.h"
#include "TfmInsuranceRefDetail.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TBillingProvidersDbTest : public TRegistrationDbTest
{
protected:
    int AddBillingProvider(const QString &code, const TParamValues &more = {})
    {
        TParamValues values = {{"BILLINGPROVIDERID", code}, {"LASTORGNAME", code + " Clinic"}};
        values.insert(values.end(), more.begin(), more.end());
        return Insert("BILLINGPROVIDER", "BILLINGPROVIDERPK", values);
    }
    static QString Row(TClientDataSet &list, const char *field)
    {
        return list.FieldByName(field).AsString();
    }
};

} // namespace

TEST_F(TBillingProvidersDbTest, ListShowsNameTypeClaimReadinessAndSubProviders)
{
    const TParamValues complete = {{"IDCODEQUALIFIER", "24"}, {"IDCODE", "341234567"}, {"ADD1", "1 Main"},
                                   {"CITY", "Akron"},         {"STATE", "OH"},         {"POSTALCODE", "44301"},
                                   {"ENTITYTYPEQUALIFIER", "2"}, {"X12TYPE", 1}};
    TParamValues noCity = complete;
    noCity.erase(noCity.begin() + 3);
    const int a = AddBillingProvider("A", complete);
    AddBillingProvider("B", noCity);
    AddBillingProvider("C", {{"FNAME", "Ann"}, {"PARENTPROVIDER", a}, {"X12TYPE", 0}});
    AddBillingProvider("D", {{"FNAME", "   "}});

    TfmBillingProviders w(nullptr, 1);
    TClientDataSet &l = *w.cdsLookUp;
    QStringList rows;
    for (l.First(); !l.Eof(); l.Next())
        rows << QString("%1|%2|%3|%4|%5").arg(Row(l, "BILLINGPROVIDERID"), Row(l, "DISPLAYNAME"), Row(l, "X12CODE"),
                                               Row(l, "CLAIMVALID"), Row(l, "IsSubProvider"));
    EXPECT_EQ(rows, QStringList({"A|A Clinic|Institutional|-1|0", "B|B Clinic|Institutional|0|0",
                                 "C|C Clinic, Ann|Professional|0|-1", "D|D Clinic|All|0|0"}));
}

TEST_F(TBillingProvidersDbTest, BelowLevelTwoEveryChangeIsRefused)
{
    AddBillingProvider("A");
    Rights().BillingModule = 1;
    TfmBillingProviders w(nullptr, 1);
    w.btnNew->click();
    w.btnEdit->click();
    w.btnDelete->click();
    w.ppmiNewSubProvider->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(4, PermissionDenied));

    testsupport::ClearShown();
    TfmBillingProviderDetail d(nullptr, -1);
    d.cdsRecord->FieldByName("BILLINGPROVIDERID").SetAsString("N");
    d.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({PermissionDenied}));
    EXPECT_EQ(Count("BILLINGPROVIDER"), 1);
}

TEST_F(TBillingProvidersDbTest, DetailChecksInOrderAndATopLevelProviderHasNoParent)
{
    TfmBillingProviderDetail d(nullptr, -1);
    TClientDataSet &r = *d.cdsRecord;
    const std::vector<std::pair<const char *, QVariant>> steps = {
        {"BILLINGPROVIDERID", "BP"}, {"LASTORGNAME", "Clinic"}, {"X12TYPE", 2}, {"IDCODEQUALIFIER", "XX"}};
    r.FieldByName("IDCODE").SetAsString("1234567890");
    r.FieldByName("NPI").SetAsString("999");
    for (const auto &[field, value] : steps) {
        d.btnOK->click();
        r.FieldByName(field).SetValue(value);
    }
    d.btnOK->click();   // an NPI whose check digit does not match
    r.FieldByName("IDCODE").SetAsString("1234567893");
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList({"You must enter a Provider ID.", "You must enter a Last/Organisation Name.",
                           "You must select a Claim Type.",
                           "You must enter Both a Billing ID Code and a Billing ID Code Qualifier.",
                           "The National Provider ID 1234567890 is not valid: it must be ten digits with a matching "
                           "check digit."}));
    d.ebCLIA->setText(" 12D3456789 ");
    Q_EMIT d.ebCLIA->textEdited(d.ebCLIA->text());
    testsupport::Answer(mrYes);
    d.btnOK->click();
    ASSERT_EQ(d.result(), mrOk);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT * FROM BILLINGPROVIDER");
    q.Open();
    EXPECT_GT(q.FieldByName("BILLINGPROVIDERPK").AsInteger(), 0);
    EXPECT_TRUE(q.FieldByName("PARENTPROVIDER").IsNull());
    EXPECT_TRUE(q.FieldByName("NPI").IsNull());   // with XX the id code is the national provider id
    EXPECT_EQ(q.FieldByName("CLIANO").AsString(), "REF*X4*12D3456789~");
}

TEST_F(TBillingProvidersDbTest, SubProviderTakesItsParentsClaimTypeAndKeepsItsParent)
{
    const int parent = AddBillingProvider("P", {{"X12TYPE", 1}});
    const int other = AddBillingProvider("O", {{"X12TYPE", 0}});
    AddBillingProvider("S0", {{"PARENTPROVIDER", other}});   // a sub-provider is never a parent

    TfmBillingProviders w(nullptr, 1);
    OnModalOf<TfmBillingSubProvider>([&](TfmBillingSubProvider &d) {
        QList<int> parents;
        for (d.cdsParents->First(); !d.cdsParents->Eof(); d.cdsParents->Next())
            parents << d.cdsParents->FieldByName("BILLINGPROVIDERPK").AsInteger();
        EXPECT_EQ(parents, QList<int>({parent, other}));
        EXPECT_TRUE(d.lcbParent->isEnabled());
        TClientDataSet &r = *d.cdsRecord;
        r.FieldByName("BILLINGPROVIDERID").SetAsString("SUB");
        r.FieldByName("LASTORGNAME").SetAsString("Sub");
        d.btnOK->click();
        r.FieldByName("PARENTPROVIDER").SetAsInteger(parent);
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    w.ppmiNewSubProvider->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must select a Parent Peovider.", "Apply Updates?"}));
    const int sub = Value("SELECT BILLINGPROVIDERPK FROM BILLINGPROVIDER WHERE BILLINGPROVIDERID='SUB'").toInt();
    EXPECT_EQ(Value("SELECT X12TYPE FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK=:P", {{"P", sub}}).toInt(), 1);

    // Edit on a sub-provider opens the sub-provider dialog, its parent fixed and itself not offered.
    ASSERT_TRUE(w.cdsLookUp->Locate("BILLINGPROVIDERPK", TValue(sub)));
    Conn().ExecSQL("UPDATE BILLINGPROVIDER SET X12TYPE=2 WHERE BILLINGPROVIDERPK=:P", {{"P", parent}});
    OnModalOf<TfmBillingSubProvider>([&](TfmBillingSubProvider &d) {
        EXPECT_FALSE(d.lcbParent->isEnabled());
        EXPECT_FALSE(d.cdsParents->Locate("BILLINGPROVIDERPK", TValue(sub)));
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    w.btnEdit->click();
    EXPECT_EQ(Value("SELECT X12TYPE FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK=:P", {{"P", sub}}).toInt(), 2);
}

TEST_F(TBillingProvidersDbTest, PickNeedsARowAndIdsAreMaintainedUnderTheirProvider)
{
    {
        TfmBillingProviders empty(nullptr, 0);
        empty.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must select a Billing Provider."}));
        EXPECT_EQ(empty.result(), 0);
    }
    testsupport::ClearShown();
    const int bp = AddBillingProvider("A");
    const int payer = AddPayer("MCR", "Medicare");
    const int id = Insert("INSURANCEBILLINGREF", "INSURANCEBILLINGREFPK",
                          {{"INSURANCEPK", payer}, {"BILLINGPROVIDERPK", bp}, {"X12REF", "REF*1C*A12345~"}});
    TfmBillingProviders w(nullptr, 0);
    ASSERT_EQ(w.cdsRefIds->RecordCount(), 1);
    EXPECT_EQ(w.cdsRefIds->FieldByName("REFTYPE").AsString(), "Medicare Provider No");
    w.SetFocusedLevel(TfmBillingProviders::lvRefIds);
    OnModalOf<TfmBillingInsuranceRef>([](TfmBillingInsuranceRef &) { return int(mrCancel); });
    w.btnEdit->click();
    testsupport::Answer(mrOk);    // the id row's key, shown first
    testsupport::Answer(mrYes);
    w.btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({QString::number(id), "Are you sure you wish to delete this record?"}));
    EXPECT_EQ(Count("INSURANCEBILLINGREF"), 0);

    OnModalOf<TfmBillingProviders>([](TfmBillingProviders &l) {
        l.btnOK->click();
        return l.result();
    });
    EXPECT_EQ(TfmBillingProviders::SelectBillingProvider(0), bp);
}
