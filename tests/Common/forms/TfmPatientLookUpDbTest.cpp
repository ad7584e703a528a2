// The patient look-up: recent patients, the searches by ID, name and SSN, the caseload rule, the detail panel
// and what the caller gets back.

#include "ClientDataSet.h"
#include "Format.h"
#include "PatientFormsFixture.h"
#include "Preferences.h"
#include "TRadioGroup.h"
#include "TDBGrid.h"
#include "TestDatabase.h"
#include "TfmPatientLookUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

// Runs the patient look-up against a test database: patients are added, the dialog is driven by
// helper calls, key presses or a modal handler, and the keys it lists or returns are compared in
// order. Search sets the field and text and forces a look-up, and Keys reads back the rows loaded
// so far. Stored settings, the user number and the patient access level also shape what a dialog
// shows, so tests set them before building one. Later tests cover paging, the query plan, the
// detail panel, painting and the report explorer's variant.
class TfmPatientLookUpDbTest : public TPatientFormDbTest
{
protected:
    // The keys the look-up lists, in its order.
    static QList<int> Keys(TfmPatientLookUp &f)
    {
        // Rows are read by number, which leaves the current record where it is; the paging test
        // relies on that when it checks the focused patient after calling this. Only rows already
        // loaded are counted, so a long result gives its first page.
        QList<int> keys;
        TClientDataSet &p = *f.cdsPatient;
        for (int row = 0; row < p.RecordCount(); ++row) keys << p.RowValue(row, p.FieldByName("PATIENTPK").Index()).toInt();
        return keys;
    }
    static QList<int> Search(TfmPatientLookUp &f, int field, const QString &text)
    {
        // The fields are 0 for ID, 1 for last name, 2 for first name and 3 for SSN. rgSearchClick
        // must follow the index change, since SearchBox() returns the box of the field in force.
        f.rgSearch->SetItemIndex(field);
        f.rgSearchClick();
        f.SearchBox()->setText(text);
        // The explicit look-up makes the result independent of whether the dialog is searching as
        // the user types.
        f.LookUp();
        return Keys(f);
    }
};

} // namespace

TEST_F(TfmPatientLookUpDbTest, NothingTypedListsEveryPatientAsTheLookUpOpens)
{
    const int blank = AddPatient("", "Nobody", "Yet");
    const int smith = AddPatient("P1", "Smith", "John");
    TfmPatientLookUp f(nullptr, 0, 7, false);
    EXPECT_EQ(f.gbPatients->title(), "Patients");
    // The order is by name, so Nobody precedes Smith although neither a search text nor an ID was
    // given.
    EXPECT_EQ(Keys(f), (QList<int>{blank, smith}));
}

TEST_F(TfmPatientLookUpDbTest, RecentPatientsAreOfferedApartAndEnterPicksThePatientTyped)
{
    const int smith = AddPatient("P1", "Smith", "John");
    const int adams = AddPatient("P2", "Adams", "Ann");
    const int tanaka = AddPatient("P3", "Tanaka", "Yuki");
    // A stored entry that is not a number reads as -1 and finds nothing.
    WriteSetting("PatientLookUp", "MostRecent", QString("%1,junk,%2").arg(smith).arg(adams));
    bool restricted = false, collections = false, lawsuit = false;
    // Runs one whole visit to the dialog: the handler is registered, Execute opens the dialog
    // modally, AUser acts on it and the chosen key comes back. AUser returns void because the
    // ASSERT macros used inside it can only return from a void function.
    const auto pick = [&](const std::function<void(TfmPatientLookUp &)> &AUser) {
        OnModal([&](QDialog &d) {
            auto &f = dynamic_cast<TfmPatientLookUp &>(d);
            // The window must be shown for the focus checks and the simulated keys to work as they
            // would for a user.
            f.show();
            AUser(f);
            return f.result();
        });
        return TfmPatientLookUp::Execute(0, 7, restricted, collections, lawsuit, false);
    };

    // Opened: the focus in the search box, the recent patients in their own list, most recent first, and
    // nothing chosen anywhere. Typing a name and Enter picks the patient typed.
    EXPECT_EQ(pick([&](TfmPatientLookUp &f) {
                  EXPECT_EQ(f.focusWidget(), f.SearchBox());
                  f.rgSearch->SetItemIndex(1);
                  f.rgSearchClick();
                  EXPECT_EQ(f.focusWidget(), f.ebLast);
                  ASSERT_EQ(f.lbRecent->count(), 2);
                  EXPECT_TRUE(f.lbRecent->item(0)->text().startsWith("Smith, John"));
                  EXPECT_TRUE(f.lbRecent->selectedItems().isEmpty());
                  EXPECT_EQ(f.gbPatients->title(), "Patients");
                  EXPECT_EQ(Keys(f), (QList<int>{adams, smith, tanaka}));   // nothing typed: every patient
                  QTest::keyClicks(f.ebLast, "Tanaka");
                  EXPECT_EQ(Keys(f), QList<int>{tanaka});
                  QTest::keyClick(f.ebLast, Qt::Key_Return);
              }),
              tanaka);
    // The patient just picked moves to the front of the stored list, and the next two visits build
    // on that order.
    EXPECT_EQ(ReadSetting("PatientLookUp", "MostRecent").section(',', 0, 0), QString::number(tanaka));

    // A recent patient chosen, then a name typed: what is typed wins. With "Click Look Up" the first Enter
    // looks the text up and the look-up stays open; the second picks the first match.
    EXPECT_EQ(pick([&](TfmPatientLookUp &f) {
                  // The last-name field chosen in the first visit is remembered, so ebLast is
                  // already the search box here.
                  f.rbClickLookUp->setChecked(true);
                  f.lbRecent->setCurrentRow(1);
                  QTest::keyClicks(f.ebLast, "Ad");
                  EXPECT_TRUE(f.lbRecent->selectedItems().isEmpty());
                  // The list still shows the earlier result while the box says "Ad". This mismatch
                  // is what makes the first Enter search instead of picking.
                  EXPECT_FALSE(f.ResultsAreCurrent());
                  QTest::keyClick(f.ebLast, Qt::Key_Return);
                  EXPECT_NE(f.result(), int(mrOk));
                  EXPECT_EQ(Keys(f), QList<int>{adams});
                  QTest::keyClick(f.ebLast, Qt::Key_Return);
              }),
              adams);

    // A recent patient is picked from its own list.
    EXPECT_EQ(pick([&](TfmPatientLookUp &f) {
                  ASSERT_GE(f.lbRecent->count(), 2);
                  EXPECT_TRUE(f.lbRecent->item(0)->text().startsWith("Adams"));
                  // The signal is emitted directly in place of a double click. The visits so far
                  // picked Tanaka and then Adams, so Adams is now first and Tanaka second.
                  emit f.lbRecent->itemActivated(f.lbRecent->item(1));
              }),
              tanaka);
}

TEST_F(TfmPatientLookUpDbTest, NamesAreFoundByTheirStartInAnyCase)
{
    const int john = AddPatient("P1", "Smith", "John");
    const int jane = AddPatient("P2", "Smithers", "Jane");
    const int brien = AddPatient("P3", "OBrien", "Joan");
    const int tom = AddPatient("P4", "Adams", "Tom");
    TfmPatientLookUp f(nullptr, 0, 7, false);
    // Each result is listed in the grid's order, last name and then first name. "Smith, j" splits
    // at the comma: the last name begins with "smith", which fits Smith and Smithers, and the
    // first name with "j", which fits John and Jane.
    const struct { int Field; const char *Text; QList<int> Found; } cases[] = {
        {1, "smi", {john, jane}},
        {1, "Smith, j", {john, jane}},
        {1, "Smith , J", {}},               // the part before the comma is taken as typed
        {1, "smithers,ja", {jane}},
        {1, ", jo", {brien, john}},          // any last name, first names beginning "jo"
        {1, "O'Br", {brien}},                // the apostrophe is dropped from the search
        {1, "%", {tom, brien, john, jane}},  // so is a percent sign: an empty search lists every patient
        {2, "to", {tom}},
        {0, "p3", {brien}},
    };
    // The search text is streamed so that a failure tells which case broke.
    for (const auto &c : cases) EXPECT_EQ(Search(f, c.Field, c.Text), c.Found) << c.Text;
}

TEST_F(TfmPatientLookUpDbTest, ThePreviousLastNameIsSearchedAndShownWhenAskedFor)
{
    const int mary = AddPatient("P1", "Smith", "Mary");
    SetColumn(mary, "PreviousLName", "Jones");
    TfmPatientLookUp f(nullptr, 0, 7, false);
    // Mary's earlier name is not searched until the box is ticked.
    EXPECT_TRUE(Search(f, 1, "jon").isEmpty());
    f.cbPreviousLastName->setChecked(true);
    EXPECT_EQ(Search(f, 1, "jon"), QList<int>{mary});
    // The two name columns replace each other in the grid, so exactly one of them is visible.
    EXPECT_TRUE(f.cdsPatient->FieldByName("PreviousName").Visible);
    EXPECT_FALSE(f.cdsPatient->FieldByName("PATIENTNAME").Visible);
    EXPECT_EQ(f.cdsPatient->FieldByName("PreviousName").AsString(), "Jones, Mary");
    EXPECT_EQ(Search(f, 1, "smi"), QList<int>{mary});   // the current last name still counts
}

TEST_F(TfmPatientLookUpDbTest, AFullSsnFindsItsPatientThroughTheStoredForm)
{
    const int p = AddPatient("P1", "Smith", "John");
    // The column holds the encrypted value, so the number is written through EncryptValue, as the
    // search expects to find it.
    SetColumn(p, "SSN", EncryptValue("123456789"));
    AddPatient("P2", "Adams", "Ann");
    TfmPatientLookUp f(nullptr, 0, 7, false);
    EXPECT_EQ(Search(f, 3, "123-45-6789"), QList<int>{p});
    // The dataset hands back the plain digits, with a separate field for the hyphenated form.
    EXPECT_EQ(f.cdsPatient->FieldByName("SSN").AsString(), "123456789");
    EXPECT_EQ(f.cdsPatient->FieldByName("SSNDISPLAY").AsString(), "123-45-6789");
    // Hyphens in the typed text make no difference; both spellings find the same patient.
    EXPECT_EQ(Search(f, 3, "123456789"), QList<int>{p});
    EXPECT_TRUE(Search(f, 3, "12345").isEmpty());       // no partial SSN search
    EXPECT_TRUE(Search(f, 3, "223456789").isEmpty());
}

TEST_F(TfmPatientLookUpDbTest, CandidatesAndInactivePatientsAreLeftOutUnlessAskedFor)
{
    const int active = AddPatient("P1", "Smith", "Al");
    const int candidate = AddPatient("P2", "Smith", "Bo");
    const int inactive = AddPatient("P3", "Smith", "Cy");
    SetColumn(candidate, "CANDIDATE", 1);
    SetColumn(inactive, "ISACTIVE", "F");
    TfmPatientLookUp f(nullptr, 0, 7, false);
    EXPECT_EQ(Search(f, 1, "smith"), QList<int>{active});
    // click() is used because it emits clicked as a user's press does, which setChecked() would
    // not. The list is refreshed at once, with no LookUp call.
    f.cbIncludeCandidates->click();
    EXPECT_EQ(Keys(f), (QList<int>{active, candidate}));
    f.cbOnlyShowActive->setChecked(false);   // takes effect at the next search
    EXPECT_EQ(Keys(f).size(), 2);
    f.LookUp();
    EXPECT_EQ(Keys(f), (QList<int>{active, candidate, inactive}));
}

TEST_F(TfmPatientLookUpDbTest, UsersWithoutPatientAccessSeeTheirCaseloadsAndPatientsWithoutOne)
{
    const int mine = AddPatient("P1", "Smith", "Al");
    const int others = AddPatient("P2", "Smith", "Bo");
    const int nobodys = AddPatient("P3", "Smith", "Cy");
    const int shared = AddPatient("P4", "Smith", "Di");
    const int provider = fixture::AddProvider(Conn(), "Ann", "Reyes");
    const int other = fixture::AddProvider(Conn(), "Bob", "Stone");
    // User 7 is linked to provider Reyes and user 8 to provider Stone, so a caseload reaches a
    // user through the provider.
    Conn().ExecSQL("INSERT INTO PROVIDERUSERLINK (UserID, PROVIDERPK) VALUES (7, :P), (8, :O)", {{"P", provider}, {"O", other}});
    // Patient Cy gets no caseload row at all, and Di is in both caseloads.
    Conn().ExecSQL("INSERT INTO CASELOAD (PATIENTPK, PROVIDERPK) VALUES (:A, :P), (:B, :O), (:S, :O), (:S, :P)",
                   {{"A", mine}, {"P", provider}, {"B", others}, {"O", other}, {"S", shared}});
    // User 7 at access 1 misses only Bo, who is in Stone's caseload alone; Di is seen because one
    // matching caseload is enough. Access 2 lifts the rule, and user 1 sees all four even at
    // access 0.
    const struct { int User; int Access; QList<int> Seen; } cases[] = {
        {7, 1, {mine, nobodys, shared}}, {7, 2, {mine, others, nobodys, shared}}, {1, 0, {mine, others, nobodys, shared}}};
    for (const auto &c : cases) {
        // The level is set before the form is built, and each case gets its own form.
        Rights().PatientAccess = c.Access;
        TfmPatientLookUp f(nullptr, 0, c.User, false);
        EXPECT_EQ(Search(f, 1, "smith"), c.Seen) << c.User << " " << c.Access;
    }
}

// Many matches: the database hands over the first page in the grid's order; scrolled to the end, the grid reads
// the next page and stays on its patient.
TEST_F(TfmPatientLookUpDbTest, ManyMatchesAreReadAPageAtATimeInTheGridsOrder)
{
    const int extra = 7;
    QList<int> byName;
    for (int i = 0; i < TfmPatientLookUp::PageRows + extra; ++i) {
        // Since 37 is prime, the products give every number below the row count exactly once,
        // provided that count is not a multiple of 37. Padding to three digits, as in Smith007,
        // makes text order equal number order.
        const int n = (i * 37) % (TfmPatientLookUp::PageRows + extra);   // added out of order
        byName << AddPatient(QString("P%1").arg(i), QString("Smith%1").arg(n, 3, 10, QChar('0')), "Al");
    }
    std::vector<int> order(byName.size());
    // The same formula is used in reverse: the patient added at step i goes to the slot of its
    // name's number, which gives the keys in name order.
    for (int i = 0; i < byName.size(); ++i) order[size_t((i * 37) % byName.size())] = byName[i];
    const QList<int> expected(order.begin(), order.end());
    // This patient does not match "smi", so she must not turn up in either page.
    AddPatient("PX", "Adams", "Zoe");

    TfmPatientLookUp f(nullptr, 0, 7, false);
    f.show();
    EXPECT_EQ(Search(f, 1, "smi"), expected.mid(0, TfmPatientLookUp::PageRows));
    // The fourth row is made current so that the check after paging can tell whether the grid kept
    // its place.
    f.cdsPatient->Locate("PATIENTPK", expected[3]);
    QScrollBar *bar = f.tvPatient->verticalScrollBar();
    // Without a scroll range the next line would change nothing and the second page would not be
    // read.
    ASSERT_GT(bar->maximum(), 0);
    // The next page is loaded while the bar is being moved, so the result can be checked without
    // waiting.
    bar->setValue(bar->maximum());
    EXPECT_EQ(Keys(f), expected);
    EXPECT_EQ(f.cdsPatient->FieldByName("PATIENTPK").AsInteger(), expected[3]);
    // "smith00" fits Smith000 to Smith009, which are the first ten keys.
    EXPECT_EQ(Search(f, 1, "smith00"), expected.mid(0, 10));   // a new search starts from its first page again
}

// The look-up's statement finds its rows through the search key's index, for any user.
TEST_F(TfmPatientLookUpDbTest, TheSearchReadsThroughTheSearchKeysIndexInTheGridsOrder)
{
    // Each search kind's index gives its rows in the grid's order: the first page is read without sorting the matches.
    const std::pair<int, const char *> kinds[] = {{0, "IX_PATIENT_PATIENTIDSEARCH_PATIENTPK"},
                                                  {1, "IX_PATIENT_LNAMESEARCH_FNAMESEARCH"},
                                                  {2, "IX_PATIENT_FNAMESEARCH_LNAMESEARCH"}};
    // Access 2 reads without the caseload rule and access 1 with it; the condition added for
    // access 1 must not cost the index or its order.
    for (const int access : {2, 1}) {
        Rights().PatientAccess = access;
        for (const auto &[kind, index] : kinds) {
            TfmPatientLookUp f(nullptr, 0, 7, false);
            f.rgSearch->SetItemIndex(kind);
            f.rgSearchClick();
            f.SearchBox()->setText("smi");
            TParamValues params;
            // SearchQuery hands back the statement and fills the parameters, so the plan is taken
            // from the text the dialog itself uses, limited to one page.
            const QString sql = f.SearchQuery(params, TfmPatientLookUp::PageRows);
            const QString plan = testsupport::QueryPlan(Conn(), sql, params);
            const auto says = [&](const char *what) { return plan.contains(what, Qt::CaseInsensitive); };
            EXPECT_TRUE(says(index)) << access << " " << kind << "\n" << plan.toStdString();
            // SQLite reports a sort as a temporary B-tree, and other databases name a Sort step.
            // Either would mean that the matches are collected and ordered before the first page
            // appears.
            EXPECT_FALSE(says("TEMP B-TREE") || says("Sort")) << access << " " << kind << "\n" << plan.toStdString();
        }
    }
}

TEST_F(TfmPatientLookUpDbTest, TheDetailPanelShowsTheFocusedPatient)
{
    const TDateTime today = Date();
    // Born 480 months ago plus one day, the patient turns 40 tomorrow and is 39 today.
    const int p = AddPatient("P1", "Smith", "John", IncMonth(today, -12 * 40) + 1);   // 40 tomorrow
    SetColumn(p, "GENDER", "M");
    SetColumn(p, "ADD1", " 1 Main St ");
    SetColumn(p, "ADD2", "Apt 2");
    SetColumn(p, "COLLECTIONS", "T");
    SetColumn(p, "LAWSUIT", 1);
    const int payer = fixture::AddPayer(Conn(), "Acme Health");
    const int plan = fixture::AddPlan(Conn(), payer, "Gold");
    Conn().ExecSQL("INSERT INTO INSURANCEHISTORY (PatientPK, InsurancePlanPK, StartDate, EndDate, GroupNo, PatientNo, "
                   "InsurancePreference, Deductable, Copay) VALUES (:P, :PL, :S, :E, 'G1', 'M1', 'P', 500, 25)",
                   {{"P", p}, {"PL", plan}, {"S", DateTimeValue(today - 30)}, {"E", DateTimeValue(today + 30)}});
    const int provider = fixture::AddProvider(Conn(), "Ann", "Reyes");
    // The later appointment is inserted first, so the panel has to choose the next one by time and
    // not by the order of the rows.
    for (int days : {9, 2}) {
        // A date-time counts in days, so 0.375 adds nine hours and gives the 09:00 am expected
        // below.
        const int appt = fixture::Insert(Conn(), "INSERT INTO APPOINTMENT (APPOINTMENTTIME, PROVIDERPK) VALUES (:T, :P)",
                                         {{"T", DateTimeValue(today + days + 0.375)}, {"P", provider}}, "APPOINTMENTPK");
        Conn().ExecSQL("INSERT INTO APPOINTMENTGROUP (APPOINTMENTPK, PATIENTPK) VALUES (:A, :P)", {{"A", appt}, {"P", p}});
    }
    Conn().ExecSQL("INSERT INTO Caregiver (PatientPK, LName, FName, PhoneHm, EmergencyContact) VALUES (:P, 'Smith', 'Jane', '555-1', -1)",
                   {{"P", p}});
    TfmPatientLookUp f(nullptr, 0, 7, false);
    Search(f, 1, "smith");
    // The first check ties the panel to GetAgeInYears, and the literal after it keeps both from
    // being wrong together.
    EXPECT_EQ(f.DetailValue("Age"), QString::number(GetAgeInYears(IncMonth(today, -12 * 40) + 1, today)));
    EXPECT_EQ(f.DetailValue("Age"), "39");
    EXPECT_EQ(f.DetailValue("Gender"), "Male");
    EXPECT_EQ(f.DetailValue("Lawsuit"), "T");
    EXPECT_EQ(f.DetailValue("Collections"), "T");
    // The blanks stored around the first address line are trimmed before the two lines are joined.
    EXPECT_EQ(f.DetailValue("PatientAddress"), "1 Main St, Apt 2");
    EXPECT_EQ(f.DetailValue("PriPayer"), "Acme Health");   // the coverage's last day still counts
    EXPECT_EQ(f.DetailValue("PriGroupNo"), "G1");
    EXPECT_EQ(f.DetailValue("PriCopay"), "$25.00");
    EXPECT_EQ(f.DetailValue("SecPayer"), "");
    EXPECT_EQ(f.DetailValue("NextApptProvider"), "Reyes, Ann");
    EXPECT_TRUE(f.DetailValue("NextAppointment").endsWith("09:00 am")) << f.DetailValue("NextAppointment").toStdString();
    EXPECT_TRUE(f.DetailValue("NextAppointment").startsWith(FormatDateTime("ddddd", today + 2, LocaleFormatSettings())));
    EXPECT_EQ(f.DetailValue("ECName"), "Smith, Jane");
    EXPECT_EQ(f.DetailValue("ECHomePhone"), "555-1");
}

TEST_F(TfmPatientLookUpDbTest, OkReturnsThePatientWithItsFlagsAndRemembersIt)
{
    const int older = AddPatient("P0", "Adams", "Ann");
    const int p = AddPatient("P1", "Smith", "John");
    // The trailing blank is deliberate: a padded "T " must still count as true.
    SetColumn(p, "COLLECTIONS", "T ");
    SetColumn(p, "LAWSUIT", 1);
    SetColumn(p, "RESTRICTED", "F");
    WriteSetting("PatientLookUp", "MostRecent", QString::number(older));
    // restricted starts as true and the other two as false, the opposite of the patient's values,
    // so each flag must really be written by Execute.
    bool restricted = true, collections = false, lawsuit = false;

    OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TfmPatientLookUp &>(d);
        Search(f, 1, "smith");
        f.btnOK->click();
        return f.result();
    });
    EXPECT_EQ(TfmPatientLookUp::Execute(0, 7, restricted, collections, lawsuit, false), p);
    EXPECT_FALSE(restricted);
    EXPECT_TRUE(collections);
    EXPECT_TRUE(lawsuit);
    // The new pick goes in front and the earlier entry is kept behind it.
    EXPECT_EQ(ReadSetting("PatientLookUp", "MostRecent"), QString("%1,%2").arg(p).arg(older));

    OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmPatientLookUp &>(d);
        f.btnClose->click();
        return f.result();
    });
    // The flags still hold the previous patient's values here, so a cancelled look-up has to clear
    // them as well as return -1.
    EXPECT_EQ(TfmPatientLookUp::Execute(0, 7, restricted, collections, lawsuit, false), -1);
    EXPECT_FALSE(restricted || collections || lawsuit);

    OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmPatientLookUp &>(d);
        EXPECT_TRUE(f.btnNew->isVisibleTo(&f));
        f.btnNew->click();
        EXPECT_TRUE(f.NewPatient());
        return f.result();
    });
    // The last argument offers the New button. A caller tells the outcomes apart by the key: 0
    // asks for a new patient, -1 means nothing was chosen.
    EXPECT_EQ(TfmPatientLookUp::Execute(0, 7, restricted, collections, lawsuit, true), 0);
}

TEST_F(TfmPatientLookUpDbTest, OkWithoutAPatientStaysOpen)
{
    TfmPatientLookUp f(nullptr, 0, 7, false);
    Search(f, 1, "nobody");
    f.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a patient."});
    // The result stays 0, so the dialog was neither accepted nor closed by the refused OK.
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(f.PatientPK(), -1);
}

TEST_F(TfmPatientLookUpDbTest, TheSearchChoicesAreKeptForTheNextTime)
{
    {
        // With 1 as the second argument the form has no OK button and its other button reads
        // Close. The inner block ends the form's life before the next one is built, and its
        // choices must be stored by then.
        TfmPatientLookUp f(nullptr, 1, 7, false);
        EXPECT_FALSE(f.btnOK->isVisibleTo(&f));
        EXPECT_EQ(f.btnClose->text(), "&Close");
        f.rgSearch->SetItemIndex(2);
        f.rbClickLookUp->setChecked(true);
        f.cbIncludeCandidates->setChecked(true);
        f.cbPreviousLastName->setChecked(true);
    }
    TfmPatientLookUp f(nullptr, 0, 7, false);
    EXPECT_EQ(f.rgSearch->ItemIndex(), 2);
    // Restoring the index alone would not be enough: the box that belongs to the field has to be
    // swapped in too.
    EXPECT_TRUE(f.ebFirst->isVisibleTo(&f));
    EXPECT_FALSE(f.ebLast->isVisibleTo(&f));
    EXPECT_TRUE(f.rbClickLookUp->isChecked());
    EXPECT_TRUE(f.cbIncludeCandidates->isChecked());
    EXPECT_TRUE(f.cdsPatient->FieldByName("PreviousName").Visible);
}

TEST_F(TfmPatientLookUpDbTest, TypingSearchesOnlyInSearchAsYouTypeAndShiftEnterAlways)
{
    const int p = AddPatient("P1", "Smith", "John");
    TfmPatientLookUp f(nullptr, 0, 7, false);
    f.rgSearch->SetItemIndex(1);
    f.rgSearchClick();
    f.show();
    QTest::keyClicks(f.ebLast, "smi");
    EXPECT_EQ(Keys(f), QList<int>{p});
    f.rbClickLookUp->setChecked(true);
    // The box now reads "smix", which matches nobody, yet Smith stays listed until a look-up is
    // asked for.
    QTest::keyClicks(f.ebLast, "x");
    EXPECT_EQ(Keys(f), QList<int>{p});        // no search while typing
    QTest::keyClick(f.ebLast, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(Keys(f).isEmpty());
    EXPECT_EQ(f.result(), 0);                 // Shift+Enter did not press OK
    f.ebLast->setText("smi");
    // The list is brought up to date first, since a plain Enter on outdated results would search
    // instead of accepting.
    QTest::keyClick(f.ebLast, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(f.ebLast, Qt::Key_Return);   // Enter alone presses OK
    EXPECT_EQ(f.result(), int(mrOk));
    EXPECT_EQ(f.PatientPK(), p);
}

// The search box puts back what the window and its group box paint under its rounded corners, and its frame: on
// the screen it looks as a plain line edit painted over them, as letters are typed, with the focus elsewhere, in a
// larger window, in other colours and as the other search field's box.
TEST_F(TfmPatientLookUpDbTest, TheSearchBoxLooksAsIfPaintedOverWhatIsBeneathIt)
{
    AddPatient("P1", "Smith", "John");
    TfmPatientLookUp f(nullptr, 0, 1, false);
    f.rgSearch->SetItemIndex(1);
    f.rgSearchClick();
    f.show();
    // The comparison reads real screen pixels, so the window must be on the screen before the
    // first grab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Takes the box's area twice, once from the screen and once rendered afresh with a plain box,
    // and compares the pixels.
    const auto looksPainted = [&f] {
        // Pending paint events are handled first; otherwise the screen could still show the state
        // before the last change.
        QApplication::processEvents();
        QLineEdit *box = f.SearchBox();
        const QRect place(box->mapTo(&f, QPoint(0, 0)), box->size());
        const QImage shown = f.screen()->grabWindow(f.winId(), place.x(), place.y(), place.width(), place.height()).toImage();
        // A plain line edit of the application's style, the window and group box painting beneath it.
        QStyle *own = box->style();
        // With this attribute set, Qt takes the widget to fill its own area and does not paint the
        // parent beneath it. Clearing it brings that background into the reference picture.
        box->setAttribute(Qt::WA_OpaquePaintEvent, false);
        // A null style makes the widget fall back to the application's style.
        box->setStyle(nullptr);
        const QImage painted = f.grab(place).toImage();
        // The box's own style and attribute are put back, because the same box is compared again
        // after the next change.
        box->setStyle(own);
        box->setAttribute(Qt::WA_OpaquePaintEvent, true);
        // Image equality also depends on the pixel format, so both are converted to the same one
        // first.
        return shown.convertToFormat(QImage::Format_RGB32) == painted.convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(looksPainted());
    QTest::keyClicks(f.ebLast, "Sm");
    EXPECT_TRUE(looksPainted());
    f.tvPatient->setFocus();
    EXPECT_TRUE(looksPainted());
    f.resize(f.width() + 80, f.height() + 40);
    EXPECT_TRUE(looksPainted());
    QPalette colours = f.palette();
    colours.setColor(QPalette::Window, QColor(200, 230, 255));
    f.setPalette(colours);
    EXPECT_TRUE(looksPainted());
    f.rgSearch->SetItemIndex(0);
    f.rgSearchClick();
    QTest::keyClicks(f.ebCode, "P");
    EXPECT_TRUE(looksPainted());
}

TEST_F(TfmPatientLookUpDbTest, WhileTypingTheDetailPanelWaitsForAPauseThenShowsTheSelectedPatient)
{
    const int smith = AddPatient("P1", "Smith", "John");
    const int adams = AddPatient("P2", "Adams", "Ann");
    SetColumn(smith, "GENDER", "M");
    SetColumn(adams, "ADD1", "9 Elm Rd");
    const int atwood = AddPatient("P3", "Atwood", "Zed");
    SetColumn(atwood, "ADD1", "1 Oak Ave");
    Conn().ExecSQL("INSERT INTO Caregiver (PatientPK, LName, FName, EmergencyContact) VALUES (:P, 'Adams', 'Bob', -1)",
                   {{"P", adams}});
    TfmPatientLookUp f(nullptr, 0, 7, false);
    f.rgSearch->SetItemIndex(1);
    f.rgSearchClick();
    f.show();
    QTest::keyClicks(f.ebLast, "smi");
    ASSERT_EQ(Keys(f), QList<int>{smith});
    // The details arrive only after a pause in typing, so the test polls for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.DetailValue("Gender") == "Male"; }, 5000));
    // The next keystrokes list Adams at once; Smith's details are gone with his row.
    f.ebLast->clear();
    QTest::keyClicks(f.ebLast, "ad");
    EXPECT_EQ(Keys(f), QList<int>{adams});
    EXPECT_EQ(f.DetailValue("Gender"), "");
    // The visible tree item is checked as well as the stored value, since either could be left
    // showing Smith.
    EXPECT_EQ(f.vgPatientDetail->findItems("Gender", Qt::MatchExactly | Qt::MatchRecursive).constFirst()->text(1), "");
    // The caregiver is awaited because only Adams has one; once it is there, the other values
    // belong to her too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.DetailValue("ECName").isEmpty(); }, 5000));
    EXPECT_EQ(f.DetailValue("ECName"), "Adams, Bob");
    EXPECT_EQ(f.DetailValue("PatientAddress"), "9 Elm Rd");
    EXPECT_EQ(f.DetailValue("Gender"), "Female");
    // Moving in the list reads the details of the row moved to at once.
    f.ebLast->clear();
    QTest::keyClicks(f.ebLast, "a");
    // A direct look-up fills the panel without the typing pause, so the address can be checked
    // straight away.
    f.LookUp();
    ASSERT_EQ(Keys(f), (QList<int>{adams, atwood}));
    EXPECT_EQ(f.DetailValue("PatientAddress"), "9 Elm Rd");
    f.cdsPatient->Next();
    EXPECT_EQ(f.DetailValue("PatientAddress"), "1 Oak Ave");
    // Atwood has no caregiver, so Adams's emergency contact must be blanked and not carried over.
    EXPECT_EQ(f.DetailValue("ECName"), "");
}

TEST_F(TfmPatientLookUpDbTest, TheReportExplorersFormSearchesTheLastNameAsTypedAndLogsItsQueries)
{
    const int obrien = AddPatient("P1", "O'Brien", "Kate");
    const int smith = AddPatient("P2", "Smith", "John");
    SetColumn(obrien, "RESTRICTED", "T");
    SetColumn(obrien, "LAWSUIT", 1);
    WriteSetting("PatientLookUp", "MostRecent", QString::number(smith));
    QStringList log;
    // The explorer brings its own connection and a callback that receives the text of the
    // statements run. The log is captured by reference and must outlive the forms that use it.
    const TReportExplorerLookUp explorer{&Conn(), [&](const QString &sql) { log << sql; }};
    {
        TfmPatientLookUp f(nullptr, 0, 1, explorer);
        EXPECT_EQ(f.gbPatients->title(), "Patients");   // no recent patients
        EXPECT_EQ(Keys(f), (QList<int>{obrien, smith}));
        EXPECT_FALSE(f.cbPreviousLastName->isVisibleTo(&f));
        EXPECT_TRUE(f.vgPatientDetail->findItems("Lawsuit", Qt::MatchExactly | Qt::MatchRecursive).constFirst()->isHidden());
        EXPECT_EQ(Search(f, 1, "o'b"), QList<int>{obrien});   // the apostrophe is searched too
        // The whole text is taken as a last name here, and nobody is called "smith, j", although
        // the ordinary look-up would split it and find John.
        EXPECT_TRUE(Search(f, 1, "smith, j").isEmpty());      // no "Last, First"
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.constLast().startsWith("SELECT PATIENTPK, PATIENTID"));
        EXPECT_FALSE(log.constLast().contains("SMITH"));     // the values are bound, not part of the text
    }
    OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmPatientLookUp &>(d);
        // The apostrophe is part of the search, so O'Brien is the only match and OK picks her.
        Search(f, 1, "o'");
        f.btnOK->click();
        return f.result();
    });
    bool restricted = false;
    EXPECT_EQ(TfmPatientLookUp::ExecuteForReportExplorer(explorer, 1, restricted), obrien);
    EXPECT_TRUE(restricted);
    // Smith was stored as the recent patient beforehand, and picking O'Brien has not changed that.
    EXPECT_EQ(ReadSetting("PatientLookUp", "MostRecent"), QString::number(smith));   // the recent list is left alone
}
