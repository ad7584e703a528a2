// "Physician", "Physician Detail" and the physician groups.

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "RegistrationServices.h"
#include "RegistrationTestHelpers.h"
#include "TDBGrid.h"
#include "TfmPhysician.h"
#include "TfmPhysicianDetail.h"
#include "TfmPhysicianGroups.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

class TPhysicianDbTest : public TRegistrationDbTest
{
protected:
    int AddPhysician(const QString &id, const QString &last, const QString &first, const QString &active = "T")
    {
        return Insert("PROVIDER", "PROVIDERPK",
                      {{"PROVIDERID", id}, {"LASTORGNAME", last}, {"FNAME", first}, {"INTERNAL", "T"}, {"ISACTIVE", active},
                       {"PROVIDERTYPE", "I"}});
    }
    static QStringList Names(TfmPhysician &f)
    {
        QStringList names;
        for (int r = 0; r < f.gProviders->RecordCount(); ++r)
            names << f.gProviders->DisplayText(r, f.gProviders->ColumnOf("FULLNAME"));
        return names;
    }
    TDateTime Stored(const QString &column, int pk)
    {
        TClientDataSet ds(&Conn());
        ds.SetCommandText("SELECT " + column + " FROM PROVIDER WHERE PROVIDERPK = :PK");
        ds.ParamByName("PK").SetAsInteger(pk);
        ds.Open();
        return ds.Fields(0).IsNull() ? -1 : ds.Fields(0).AsDateTime();
    }
};

} // namespace

TEST_F(TPhysicianDbTest, ActiveOnlyHidesInactivePhysiciansAndNamesJoinLastAndFirst)
{
    AddPhysician("D1", " Brown ", " Amy ");
    AddPhysician("D2", "Cole", "", "F");
    Insert("PROVIDER", "PROVIDERPK", {{"PROVIDERID", "X"}, {"LASTORGNAME", "Outside"}, {"INTERNAL", "F"}, {"ISACTIVE", "T"}});

    TfmPhysician f(nullptr, 1, false);
    EXPECT_EQ(f.windowTitle(), "Physician");
    EXPECT_TRUE(f.cbActiveOnly->isChecked());
    EXPECT_EQ(Names(f), QStringList({"Brown, Amy"}));
    f.cbActiveOnly->click();
    EXPECT_EQ(Names(f), QStringList({"Brown, Amy", "Cole, "}));
    EXPECT_EQ(f.gProviders->Value(1, f.gProviders->ColumnOf("ISACTIVE")).toString(), "F");
    EXPECT_EQ(f.gProviders->ColumnOf("PHONEHM"), 2);
}

TEST_F(TPhysicianDbTest, SelectPhysicianGivesTheKeyOnlyAfterOk)
{
    OnModalOf<TfmPhysician>([](TfmPhysician &f) {
        EXPECT_TRUE(f.btnNew->isHidden());   // read-only
        f.btnOK->click();
        return f.result();
    });
    EXPECT_EQ(SelectPhysician(0, true), -1);
    const int pk = AddPhysician("D1", "Brown", "Amy");
    OnModalOf<TfmPhysician>([](TfmPhysician &f) {
        f.btnClose->click();
        return f.result();
    });
    EXPECT_EQ(SelectPhysician(0, false), -1);
    OnModalOf<TfmPhysician>([](TfmPhysician &f) {
        EXPECT_FALSE(f.btnNew->isHidden());
        f.btnOK->click();
        return f.result();
    });
    EXPECT_EQ(SelectPhysician(0, false), pk);
}

TEST_F(TPhysicianDbTest, AvailabilityIsStoredAsTimesOfDayAndAnUnavailableDayAsNulls)
{
    Insert("PRACTICE_SYSTEM", "PRACTICESYSTEMPK",
           {{"STARTHOUR", DateTimeValue(EncodeTime(7, 30, 0, 0))}, {"ENDHOUR", DateTimeValue(EncodeTime(16, 0, 0, 0))}});
    const int specialty = AddSpecialty("GEN", "General");
    const int pk = Insert("PROVIDER", "PROVIDERPK",
                          {{"PROVIDERID", "D1"}, {"LASTORGNAME", "Brown"}, {"FNAME", "Amy"}, {"INTERNAL", "T"},
                           {"SPECIALTYPK", specialty}, {"TUESTART", DateTimeValue(EncodeTime(9, 0, 0, 0))},
                           {"WEDSTART", DateTimeValue(EncodeTime(9, 0, 0, 0))}, {"WEDEND", DateTimeValue(EncodeTime(12, 0, 30, 0))}});

    TfmPhysicianDetail d(nullptr, pk);
    EXPECT_FALSE(d.Days[1].Available->isChecked());   // Tuesday has a start but no end
    EXPECT_FALSE(d.Days[1].Start->isEnabled());
    EXPECT_TRUE(d.Days[2].Available->isChecked());
    EXPECT_EQ(d.Days[2].End->time(), QTime(12, 0));

    // Checking a day presets the practice's hours, whatever it held before.
    d.Days[2].Start->setTime(QTime(6, 0));
    d.SetDayAvailable(2, false);
    EXPECT_FALSE(d.Days[2].End->isEnabled());
    EXPECT_EQ(d.Days[2].Start->time(), QTime(6, 0));
    d.SetDayAvailable(2, true);
    EXPECT_EQ(d.Days[2].Start->time(), QTime(7, 30));
    EXPECT_EQ(d.Days[2].End->time(), QTime(16, 0));
    d.SetDayAvailable(0, true);
    d.Days[0].Start->setTime(QTime(17, 0));
    d.Days[0].End->setTime(QTime(8, 0));              // kept as entered
    testsupport::Answer(mrYes);
    d.btnOK->click();
    ASSERT_EQ(d.result(), mrOk);
    EXPECT_DOUBLE_EQ(Stored("MONSTART", pk), EncodeTime(17, 0, 0, 0));
    EXPECT_DOUBLE_EQ(Stored("MONEND", pk), EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(Stored("TUESTART", pk), -1);
    EXPECT_DOUBLE_EQ(Stored("WEDSTART", pk), EncodeTime(7, 30, 0, 0));
    EXPECT_EQ(Stored("SUNSTART", pk), -1);
}

TEST_F(TPhysicianDbTest, ANewPhysicianIsCheckedInOrderAndSavedWithItsDefaults)
{
    const int specialty = AddSpecialty("GEN", "General");
    TfmPhysicianDetail d(nullptr, -1);
    EXPECT_EQ(d.windowTitle(), "Physician Detail");
    EXPECT_FALSE(d.btnReimburseNew->isEnabled());
    EXPECT_EQ(d.pcDetail->currentIndex(), 0);
    TClientDataSet &r = *d.cdsRecord;
    for (const char *field : {"PROVIDERID", "LASTORGNAME", "FNAME", "SPECIALTYPK"}) {
        d.btnOK->click();
        if (QString(field) == "SPECIALTYPK") r.FieldByName(field).SetAsInteger(specialty);
        else r.FieldByName(field).SetAsString("x");
    }
    r.FieldByName("IDCODEQUALIFIER").SetAsString("24");
    d.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList({"You must enter a Code.", "You must enter a Last Name.", "You must enter a First Name.",
                           "You enter select a Specialty.",
                           "You must enter Both a Billing ID Code and a Billing ID Code Qualifier."}));
    r.FieldByName("IDCODE").SetAsString("34-1234567");
    testsupport::Answer(mrYes);
    d.btnOK->click();
    ASSERT_EQ(d.result(), mrOk);
    EXPECT_EQ(Value("SELECT INTERNAL || ENTITYTYPEQUALIFIER || PROVIDERTYPE || ISACTIVE || PA FROM PROVIDER").toString(),
              "T1ITF");
}

TEST_F(TPhysicianDbTest, SignatureAndReimbursementTab)
{
    const int specialty = AddSpecialty("GEN", "General");
    const int pk = Insert("PROVIDER", "PROVIDERPK",
                          {{"PROVIDERID", "D1"}, {"LASTORGNAME", "Brown"}, {"FNAME", "Amy"}, {"INTERNAL", "T"},
                           {"SPECIALTYPK", specialty}, {"PERCENTAGE", 12.5}});
    const QString picture = testsupport::TempDir() + "/sig.bmp";
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(picture, "BMP"));
    {
        TfmPhysicianDetail d(nullptr, pk);
        EXPECT_TRUE(d.pcDetail->isTabVisible(2));
        EXPECT_FALSE(d.LoadSignature(testsupport::TempDir() + "/missing.bmp"));
        EXPECT_TRUE(d.LoadSignature(picture));
        testsupport::Answer(mrYes);
        d.btnOK->click();
    }
    EXPECT_FALSE(QImage::fromData(Value("SELECT SIGNATURE FROM PROVIDER").toByteArray()).isNull());

    Rights().BillingModule = 0;
    TfmPhysicianDetail d(nullptr, pk);
    EXPECT_FALSE(d.pcDetail->isTabVisible(2));
    d.cdsRecord->FieldByName("MNAME").SetAsString("Q");
    testsupport::Answer(mrYes);
    d.btnOK->click();
    EXPECT_DOUBLE_EQ(Value("SELECT PERCENTAGE FROM PROVIDER").toDouble(), 12.5);
}

TEST_F(TPhysicianDbTest, GroupsMoveBetweenTheTwoListsAndOnlyFreeGroupsAreMaintained)
{
    const int pk = AddPhysician("D1", "Brown", "Amy");
    const int cardio = Insert("PHYSICIANGROUP", "PHYSICIANGROUPPK", {{"CODE", "CAR"}, {"DESCRIPT", "Cardiology"}});
    Insert("PHYSICIANGROUP", "PHYSICIANGROUPPK", {{"CODE", "ORT"}, {"DESCRIPT", "Orthopaedics"}});

    TfmPhysicianGroups g(nullptr, pk);
    EXPECT_EQ(g.windowTitle(), "Provider Groups - Brown, Amy");
    EXPECT_EQ(g.cdsGroups->RecordCount(), 2);
    g.cdsGroups->Locate("PHYSICIANGROUPPK", TValue(cardio));
    g.btnAdd->click();
    EXPECT_EQ(g.cdsGroups->RecordCount(), 1);
    ASSERT_EQ(g.cdsMember->RecordCount(), 1);
    EXPECT_EQ(g.cdsMember->FieldByName("CODE").AsString(), "CAR");
    EXPECT_EQ(Value("SELECT PHYSICIANGROUPPK FROM PHYSICIANGROUP_PROVIDER_LINK WHERE PROVIDERPK = :P", {{"P", pk}}).toInt(),
              cardio);
    EXPECT_EQ(g.cdsGroups->FieldByName("CODE").AsString(), "ORT");   // the member group is out of reach of Edit

    OnModalOf<TfmPhysicianGroupDetail>([](TfmPhysicianGroupDetail &d) {
        d.btnOK->click();
        d.cdsGroup->FieldByName("CODE").SetAsString("NEU");
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    g.tbNew->trigger();
    EXPECT_EQ(testsupport::ShownTexts().first(), "You must enter a Code.");
    EXPECT_EQ(g.cdsGroups->RecordCount(), 2);
    EXPECT_GT(Value("SELECT PHYSICIANGROUPPK FROM PHYSICIANGROUP WHERE CODE = 'NEU'").toInt(), 0);

    g.btnRemove->click();
    EXPECT_EQ(g.cdsMember->RecordCount(), 0);
    EXPECT_EQ(g.cdsGroups->RecordCount(), 3);
    EXPECT_EQ(Count("PHYSICIANGROUP_PROVIDER_LINK"), 0);
}
