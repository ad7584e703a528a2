// Encounters: the encounter dialog, the encounter types and the encounters report.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Format.h"
#include "PatientFormRoutines.h"
#include "PatientFormsFixture.h"
#include "TDBRichEdit.h"
#include "TfmEncounterTypeDetail.h"
#include "TfmEncountersReport.h"
#include "TfmPatientEncounterDetail.h"
#include "TfmPatientEncounterTypes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

// Tests the encounter dialog, the list of encounter types and the encounters report against a
// patient and one encounter type that are inserted afresh for each test. Dialogs are driven
// through their own buttons, and results are read from their datasets, from the database or from
// the generated report page. Replies to questions and handlers for modal windows have to be set up
// before the click that needs them. The user's rights come from the base fixture, and tests lower
// them where a refusal is expected.
class EncountersDbTest : public TPatientFormDbTest
{
protected:
    void SetUp() override
    {
        TPatientFormDbTest::SetUp();
        Patient = AddPatient("P1", "Smith", "John");
        // The only type in the table at the start, so index 0 of a type box means this one.
        Phone = fixture::Insert(Conn(), "INSERT INTO ENCOUNTERTYPE (CODE, DESCRIPT) VALUES ('PH', 'Phone call')", {}, "ENCOUNTERTYPEPK");
    }
    // The adder is fixed as "nurse", unlike the signed-in "clerk", so a test can tell the stored
    // name from the current user. The note goes in as UTF-8 bytes. Returns the new encounter's
    // key.
    int AddEncounter(TDateTime when, int method, const QString &note = "<p>Called back</p>")
    {
        return fixture::Insert(Conn(),
                               "INSERT INTO PATIENTENCOUNTER (PATIENTPK, ENCOUNTERTYPEPK, ENCOUNTERDATE, CONTACTMETHOD, "
                               "ENCOUNTERNOTE, ADDEDBY) VALUES (:P, :T, :D, :M, :N, 'nurse')",
                               {{"P", Patient}, {"T", Phone}, {"D", DateTimeValue(when)}, {"M", method}, {"N", note.toUtf8()}},
                               "PATIENTENCOUNTERPK");
    }
    // Opening and stepping move the cursor, which a const pipeline does not allow, so a copy is
    // walked. The encounter key must be the first column.
    static QList<int> Keys(const TMemoryPipeline &rows)
    {
        QList<int> keys;
        TMemoryPipeline copy = rows;
        for (copy.Open(); !copy.Eof(); copy.Next()) keys << copy.Value(0).toInt();
        return keys;
    }
    int Patient = 0, Phone = 0;
};

} // namespace

TEST_F(EncountersDbTest, ANewEncounterIsATelephoneContactOfTodayByTheSignedInUser)
{
    // The expected order is Young (2023), Zed (2020), then Able, who has no admission. Neither the
    // order of insertion (Zed, Young, Able) nor that of the last names (Able, Young, Zed) gives
    // this, so only sorting by admission passes.
    const int older = fixture::AddProvider(Conn(), "Ann", "Zed");
    const int recent = fixture::AddProvider(Conn(), "Bob", "Young");
    const int never = fixture::AddProvider(Conn(), "Cy", "Able");
    Conn().ExecSQL("UPDATE PROVIDER SET Internal = 'T'");
    fixture::AddAdmission(Conn(), Patient, older, 0, EncodeDate(2020, 1, 1));
    fixture::AddAdmission(Conn(), Patient, recent, 0, EncodeDate(2023, 1, 1));

    // The key -1 stands for a new encounter.
    TfmPatientEncounterDetail dlg(nullptr, -1, Patient);
    const TClientDataSet &e = *dlg.cdsEncounter;
    EXPECT_EQ(e.FieldByName("ENCOUNTERDATE").AsDateTime(), Date());
    EXPECT_EQ(e.FieldByName("CONTACTMETHOD").AsInteger(), 0);
    EXPECT_EQ(dlg.cbContactMethod->currentText(), "Telephone");
    EXPECT_EQ(e.FieldByName("ADDEDBY").AsString(), "clerk");
    // Physicians the patient was admitted with most recently come first.
    QList<int> physicians;
    for (int row = 0; row < dlg.cdsPhysicians->RecordCount(); ++row)
        physicians << dlg.cdsPhysicians->RowValue(row, dlg.cdsPhysicians->FieldByName("PROVIDERPK").Index()).toInt();
    EXPECT_EQ(physicians, (QList<int>{recent, older, never}));

    // This first OK stops at the missing type and leaves the dialog usable. The reply is therefore
    // set up only before the second OK, which saves.
    dlg.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"You must select an Encounter Type."});
    Choose(dlg.cbEncounterType, 0);
    dlg.reNote->setHtml("<b>Left</b> a message");
    Answer(mrYes);
    dlg.btnOK->click();
    ASSERT_EQ(dlg.result(), mrOk);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT ENCOUNTERTYPEPK, ENCOUNTERNOTE, PATIENTPK FROM PATIENTENCOUNTER");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ENCOUNTERTYPEPK").AsInteger(), Phone);
    EXPECT_EQ(q.FieldByName("PATIENTPK").AsInteger(), Patient);
    // The note was entered with bold markup; NoteText brings the stored bytes back to plain words
    // for the comparison.
    EXPECT_EQ(NoteText(q.FieldByName("ENCOUNTERNOTE").AsBytes()), "Left a message");
}

TEST_F(EncountersDbTest, AUserWithCaseManagerDataOneCanOpenAnEncounterButNotSaveIt)
{
    const int encounter = AddEncounter(Date(), 1);
    // Lowered from the fixture's 2 before the dialog is built. Opening and typing still work; the
    // refusal comes at OK.
    Rights().CaseManagerData = 1;
    TfmPatientEncounterDetail dlg(nullptr, encounter, Patient);
    EXPECT_EQ(dlg.cbContactMethod->currentText(), "Fax");
    dlg.reNote->setPlainText("changed");
    dlg.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
    // A dialog's result is 0 until it is closed, so this shows that the refused save left it open.
    EXPECT_EQ(dlg.result(), 0);
    Answer(mrYes);   // "Discard changes to record?"
    dlg.btnCancel->click();
    EXPECT_EQ(dlg.result(), mrCancel);
}

TEST_F(EncountersDbTest, ATypeAddedThroughPlusIsChosenAtOnce)
{
    TfmPatientEncounterDetail dlg(nullptr, -1, Patient);
    // Each handler must be in place before its window opens: this one before the plus button, the
    // inner one before New. A window of another class makes the dynamic_cast to a reference throw,
    // so the wrong dialog cannot pass unnoticed.
    OnModal([](QDialog &d) {
        auto &types = dynamic_cast<TfmPatientEncounterTypes &>(d);
        OnModal([](QDialog &d2) {
            auto &detail = dynamic_cast<TfmEncounterTypeDetail &>(d2);
            Type(detail.ebCode, "FX");
            Type(detail.ebDescription, "Fax sent");
            Answer(mrYes);
            detail.btnOK->click();
            return detail.result();
        });
        types.btnNew->click();
        EXPECT_EQ(types.cdsLookUp->FieldByName("CODE").AsString(), "FX");
        types.btnOK->click();
        return types.result();
    });
    dlg.btnAddTypeClick();
    const int fax = Scalar("SELECT ENCOUNTERTYPEPK FROM ENCOUNTERTYPE WHERE CODE = 'FX'").toInt();
    EXPECT_EQ(dlg.cdsEncounter->FieldByName("ENCOUNTERTYPEPK").AsInteger(), fax);
    EXPECT_EQ(dlg.cbEncounterType->currentText(), "Fax sent");
}

TEST_F(EncountersDbTest, EncounterTypesNeedACodeAndTheRightToChangeThem)
{
    {
        TfmEncounterTypeDetail detail(nullptr, -1, false);
        detail.btnOK->click();
        EXPECT_EQ(ShownTexts(), QStringList{"You must enter a Code."});
    }
    Rights().CaseManagerData = 1;
    TfmPatientEncounterTypes types(nullptr, 1);
    // The list itself is never shown, so isVisible would be false for every button; isVisibleTo
    // tells whether the button would appear along with its parent.
    EXPECT_FALSE(types.btnOK->isVisibleTo(&types));
    types.btnNew->click();
    types.btnDelete->click();
    // ShownTexts keeps the messages from earlier in the test. mid(1) skips the one about the
    // missing code, leaving one refusal for New and one for Delete.
    EXPECT_EQ(ShownTexts().mid(1), QStringList(2, "Permission Denied. Insuficient Privileges."));
    // The same window is used again, so the right must be looked up at the click and not
    // remembered from when the list was built.
    Rights().CaseManagerData = 2;
    Answer(mrYes);
    types.btnDelete->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ENCOUNTERTYPE"), 0);
}

TEST_F(EncountersDbTest, AOneDayRangeHoldsEveryEncounterOfThatDay)
{
    // A TDateTime counts days, with the time as the fraction. The encounters fall at about
    // 00:01:26 and 23:58:34 on 5 March, at 23:58:34 the day before and at midnight exactly of the
    // day after. The last one pins the upper limit: midnight of the next day is already outside.
    const TDateTime day = EncodeDate(2024, 3, 5);
    const int early = AddEncounter(day + 0.001, 0);
    const int late = AddEncounter(day + 0.999, 3);
    AddEncounter(day - 0.001, 2);
    AddEncounter(day + 1, 4);
    TfmEncountersReport f;
    f.PatientPK = Patient;
    f.cbAll->setChecked(false);
    f.deFrom->setDate(ToQDate(day));
    f.deTo->setDate(ToQDate(day));
    f.cbMostRecentFirst->setChecked(true);
    ASSERT_TRUE(f.LoadPatientEncounters());
    EXPECT_EQ(Keys(*f.Rows()), (QList<int>{late, early}));
    const TFormatSettings fs = LocaleFormatSettings();
    EXPECT_EQ(f.RangeLabel(), "From: " + FormatDateTime("ddddd", day, fs) + "  To: " + FormatDateTime("ddddd", day, fs));

    const auto doc = f.Report.Generate();
    ASSERT_EQ(doc->PageCount(), 1);
    const QStringList texts = doc->Pages[0].Texts();
    for (const char *text : {"Patient Encounters:", "Smith, John", "Contaced By:", "nurse", "Phone call", "Telephone", "Called back"})
        EXPECT_TRUE(texts.contains(text)) << text;
    // Contact method 3 is none of the four: it prints empty.
    EXPECT_EQ(texts.count("Telephone"), 1);

    // Both dates still hold 5 March, so getting four encounters shows that the "all" box overrides
    // the range.
    f.cbAll->setChecked(true);
    f.cbMostRecentFirst->setChecked(false);
    ASSERT_TRUE(f.LoadPatientEncounters());
    EXPECT_EQ(Keys(*f.Rows()).size(), 4);
    EXPECT_EQ(f.RangeLabel(), "All Patient Encounters");
}

TEST_F(EncountersDbTest, AnInvalidRangeIsRefused)
{
    TfmEncountersReport f;
    f.PatientPK = Patient;
    f.cbAll->setChecked(false);
    // The range starts a day after it ends.
    f.deFrom->setDate(QDate(2024, 3, 6));
    f.deTo->setDate(QDate(2024, 3, 5));
    EXPECT_FALSE(f.LoadPatientEncounters());
    f.deFrom->setDate(f.deFrom->minimumDate());   // empty
    EXPECT_FALSE(f.LoadPatientEncounters());
    // One message for the reversed range and one for the empty start date.
    EXPECT_EQ(ShownTexts(), QStringList(2, "You must select a valid date range."));
}

TEST_F(EncountersDbTest, OneEncounterPrintsAsAPreview)
{
    const int encounter = AddEncounter(EncodeDate(2024, 3, 5), 4);
    // Set from inside the handler; without it, a print call that opened no window would pass too.
    bool previewed = false;
    OnModal([&](QDialog &) {
        previewed = true;
        return int(mrCancel);
    });
    PrintPatientEncounter(encounter);
    EXPECT_TRUE(previewed);

    // The same report loaded with a single encounter: the heading is in the singular, contact
    // method 4 prints as "Mail", and there is no range to label.
    TfmEncountersReport f;
    f.LoadEncounter(encounter);
    const auto doc = f.Report.Generate();
    ASSERT_EQ(doc->PageCount(), 1);
    EXPECT_TRUE(doc->Pages[0].Texts().contains("Patient Encounter:"));
    EXPECT_TRUE(doc->Pages[0].Texts().contains("Mail"));
    EXPECT_TRUE(f.RangeLabel().isEmpty());
}
