// The surgery log, its pickers and the complication list on the demo installation: a surgery shown read-only, a
// new one from the admission's defaults, the save's checks and times, the slots through the window, the rights,
// and the question before unsaved edits are left.

#include "QualityTestHelpers.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DateEditText.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TfmComplicationSelect.h"
#include "TfmComplications.h"
#include "TfmProcedureSelect.h"
#include "TfmSurgery.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void AnswerProcedure(const QString &AProcedure, const QString &ADoneBy)
{
    OnModalOf<TfmProcedureSelect>([=](TfmProcedureSelect &d) {
        d.beProcedure->SetText(AProcedure);
        d.cbDoneBy->setCurrentText(ADoneBy);
        d.btnOK->click();
        return d.result();
    });
}

QStringList Rows(const TDBGrid *AGrid)
{
    QStringList rows;
    for (int r = 0; r < AGrid->RecordCount(); ++r) rows << AGrid->DisplayText(r, 0);
    return rows;
}

} // namespace

class TSurgeryLogDbTest : public TQualityDbTest
{
};

TEST_F(TSurgeryLogDbTest, ASurgeryShowsReadOnlyWithItsProceduresAndComplications)
{
    SignIn("QUALITY");
    TfmSurgery window(nullptr, 502);
    EXPECT_TRUE(window.windowTitle().startsWith("Surgery Log: Whitfield, Margaret ("));
    EXPECT_EQ(window.cbSurgeries->count(), 1);
    EXPECT_EQ(window.ebSurgeryStart->text(), "08:20");
    EXPECT_EQ(window.ebAnesthesiaEnd->text(), "10:20");
    EXPECT_EQ(Rows(window.gProcedures), (QStringList{"Replace r knee jt w syn sub, cement, open", "Crutch underarm pair no wood"}));
    EXPECT_EQ(Rows(window.gComplications), QStringList{"Deep vein thrombosis"});
    EXPECT_FALSE(window.Editing());
    EXPECT_FALSE(window.btnSave->isEnabled());
    EXPECT_TRUE(window.ebAssistant->ReadOnly());
    EXPECT_EQ(window.lblAcctNo->text(), "1-MAR-502");
    EXPECT_TRUE(window.CanMoveOn());   // nothing to lose

    Rights().CaremonIC = 1;
    testsupport::ClearShown();
    window.btnNew->click();
    window.btnEdit->click();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied}));
    EXPECT_FALSE(window.Editing());
}

TEST_F(TSurgeryLogDbTest, ANewSurgeryStartsFromTheAdmissionAndIsCheckedAtSave)
{
    SignIn("QUALITY");
    TfmSurgery window(nullptr, 500);
    EXPECT_EQ(window.cbSurgeries->count(), 0);
    window.btnNew->click();
    ASSERT_TRUE(window.Editing());
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("PRIMARYPROCEDURE").AsString(), "Replace r knee jt w syn sub, cement, open");
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("SURGEON").AsInteger(), 2);
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("PROC2").AsString(), "Crutch underarm pair no wood");
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("UNDER48HRS").AsString(), "F");
    EXPECT_FALSE(window.cbWithin48Hrs->isEnabled());
    TDateTime shown = 0;
    ASSERT_TRUE(DateFromEdit(window.ebSurgeryDate, shown));
    EXPECT_EQ(shown, Date());

    // The checks, in order.
    const std::pair<QLineEdit *, const char *> times[] = {{window.ebSurgeryStart, "23:30"},
                                                          {window.ebSurgeryEnd, "01:15"},
                                                          {window.ebAnesthesiaStart, "23:10"},
                                                          {window.ebAnesthesiaEnd, "1:40"}};
    testsupport::ClearShown();
    window.cdsSurgicalLog->FieldByName("SURGEON").Clear();
    window.btnSave->click();
    window.cdsSurgicalLog->FieldByName("SURGEON").SetAsInteger(2);
    window.ebSurgeryDate->clear();
    window.btnSave->click();
    ShowDateInEdit(window.ebSurgeryDate, Date() - 1);
    for (const auto &[box, time] : times) {
        window.btnSave->click();
        box->setText(time);
    }
    EXPECT_EQ(testsupport::ShownTexts(),
              (QStringList{"You must select a surgeon", "You must select a surgery date.", "You must select a time in.",
                           "You must select a time out.", "You must select an anesthesia start time.",
                           "You must select an anesthesia end time."}));
    EXPECT_TRUE(window.Editing());

    // A procedure and a complication added before the first save are shown and saved with it.
    AnswerProcedure("Knee arthroscopy", "Okafor, Daniel");
    window.btnAddProcedure->click();
    OnModalOf<TfmComplicationSelect>([](TfmComplicationSelect &d) {
        d.cbComplication->setCurrentIndex(d.cbComplication->findText("Surgical site infection"));
        d.btnOK->click();
        return d.result();
    });
    window.btnAddComplication->click();
    EXPECT_EQ(Rows(window.gProcedures), (QStringList{"Replace r knee jt w syn sub, cement, open",
                                                     "Crutch underarm pair no wood", "Knee arthroscopy"}));
    EXPECT_EQ(Rows(window.gComplications), QStringList{"Surgical site infection"});

    testsupport::Answer(mrYes);   // "Apply Updates?"
    window.btnSave->click();
    EXPECT_FALSE(window.Editing());
    EXPECT_EQ(window.cbSurgeries->count(), 1);
    const int key = window.cdsSurgicalLog->FieldByName("SURGERYLOGPK").AsInteger();
    const TDateTime day = Date() - 1;
    // The ends past midnight lie on the next day.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tblSURGERYLOG WHERE SURGERYLOGPK = :K AND ADMISSIONPK = 500 AND SURGERYSTART = :S "
                    "AND SURGERYEND = :E AND ANESTHESIASTART = :AS AND ANESTHESIAEND = :AE AND SURGEON = 2",
                    {{"K", key},
                     {"S", DateTimeValue(day + EncodeTime(23, 30, 0, 0))},
                     {"E", DateTimeValue(day + 1 + EncodeTime(1, 15, 0, 0))},
                     {"AS", DateTimeValue(day + EncodeTime(23, 10, 0, 0))},
                     {"AE", DateTimeValue(day + 1 + EncodeTime(1, 40, 0, 0))}}),
              1);
    const TParamValues surgery{{"K", key}};
    EXPECT_EQ(Text("SELECT PRIMARYPROCEDURE FROM tblSURGERYLOG WHERE SURGERYLOGPK = :K", surgery),
              "Replace r knee jt w syn sub, cement, open");
    EXPECT_EQ(Text("SELECT PROC2 FROM tblSURGERYLOG WHERE SURGERYLOGPK = :K", surgery), "Crutch underarm pair no wood");
    EXPECT_EQ(Text("SELECT PROC3 FROM tblSURGERYLOG WHERE SURGERYLOGPK = :K", surgery), "Knee arthroscopy");
    EXPECT_EQ(Text("SELECT Proc03DoneBy FROM tblSURGERYLOG WHERE SURGERYLOGPK = :K", surgery), "Okafor, Daniel");
    EXPECT_EQ(Text("SELECT COMP1DESC FROM tblSURGERYLOG WHERE SURGERYLOGPK = :K", surgery), "Surgical site infection");
}

TEST_F(TSurgeryLogDbTest, TheListButtonsChangeTheSlotsOfTheEditedSurgery)
{
    SignIn("QUALITY");
    TfmSurgery window(nullptr, 502);
    window.btnEdit->click();
    ASSERT_TRUE(window.Editing());

    // "Done By" offers the surgeon (one choice, comma and all) and the assistant.
    OnModalOf<TfmProcedureSelect>([](TfmProcedureSelect &d) {
        EXPECT_EQ(d.cbDoneBy->count(), 2);
        EXPECT_EQ(d.cbDoneBy->itemText(0), "Okafor, Daniel");
        EXPECT_EQ(d.cbDoneBy->itemText(1), "Prescott, Julian");
        d.beProcedure->SetText("   ");
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You Must Select A Procedure"});
        d.btnCancel->click();
        return d.result();
    });
    window.btnAddProcedure->click();

    // The primary removed, "Add" fills its slot again.
    window.gProcedures->SetFocusedRecord(0);
    window.btnDeleteProcedure->click();
    EXPECT_EQ(Rows(window.gProcedures), QStringList{"Crutch underarm pair no wood"});
    AnswerProcedure("Knee arthroscopy", "Okafor, Daniel");
    window.btnAddProcedure->click();
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("PRIMARYPROCEDURE").AsString(), "Knee arthroscopy");
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("PROC2").AsString(), "Crutch underarm pair no wood");

    // Up to ten procedures.
    for (int i = 3; i <= 10; ++i) {
        AnswerProcedure(QString("Procedure %1").arg(i), "Lee");
        window.btnAddProcedure->click();
    }
    EXPECT_EQ(window.gProcedures->RecordCount(), 10);
    testsupport::ClearShown();
    window.btnAddProcedure->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"A Maximum of 10 procedures Can Be Entered."});

    // "Primary" on the fourth: descriptions swap, performers stay.
    window.gProcedures->SetFocusedRecord(3);
    window.btnPrimary->click();
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("PRIMARYPROCEDURE").AsString(), "Procedure 4");
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("PrimaryDoneBy").AsString(), "Okafor, Daniel");
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("PROC4").AsString(), "Knee arthroscopy");

    // A complication from the master list.
    OnModalOf<TfmComplicationSelect>([](TfmComplicationSelect &d) {
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a complication."});
        d.cbComplication->setCurrentIndex(d.cbComplication->findText("Surgical site infection"));
        d.btnOK->click();
        return d.result();
    });
    window.btnAddComplication->click();
    EXPECT_EQ(Rows(window.gComplications), (QStringList{"Deep vein thrombosis", "Surgical site infection"}));
    window.gComplications->SetFocusedRecord(0);
    window.btnDeleteComplication->click();
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("COMP1").AsInteger(), 500);
    EXPECT_TRUE(window.cdsSurgicalLog->FieldByName("COMP2").IsNull());

    // Unchecking "Unexpected Return" takes "Within 48 Hrs" back.
    window.cbUnexpectedReturn->click();
    EXPECT_TRUE(window.cbWithin48Hrs->isEnabled());
    window.cbWithin48Hrs->click();
    window.cbUnexpectedReturn->click();
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("UNDER48HRS").AsString(), "F");
    EXPECT_FALSE(window.cbWithin48Hrs->isEnabled());

    testsupport::Answer(mrYes);
    window.btnSave->click();
    EXPECT_EQ(Text("SELECT PRIMARYPROCEDURE FROM tblSURGERYLOG WHERE SURGERYLOGPK = 500"), "Procedure 4");
    EXPECT_EQ(Text("SELECT Proc10DoneBy FROM tblSURGERYLOG WHERE SURGERYLOGPK = 500"), "Lee");
    EXPECT_EQ(Text("SELECT COMP1DESC FROM tblSURGERYLOG WHERE SURGERYLOGPK = 500"), "Surgical site infection");
}

TEST_F(TSurgeryLogDbTest, UnsavedEditsAreAskedForBeforeTheyAreLeft)
{
    SignIn("QUALITY");
    Conn().ExecSQL("INSERT INTO tblSURGERYLOG (SURGERYLOGPK, ADMISSIONPK, SURGERYSTART, SURGEON, PRIMARYPROCEDURE) "
                   "VALUES (550, 502, :S, 2, 'Second look')",
                   {{"S", DateTimeValue(Date() - 5)}});
    TfmSurgery window(nullptr, 502);
    ASSERT_EQ(window.cbSurgeries->count(), 2);
    window.btnEdit->click();
    window.ebAssistant->setText("Someone else");
    emit window.ebAssistant->textEdited("Someone else");

    testsupport::ClearShown();
    testsupport::Answer(mrNo);
    EXPECT_FALSE(window.CanMoveOn());
    testsupport::Answer(mrNo);   // another surgery chosen: the edits stay
    window.cbSurgeries->setCurrentIndex(1);
    emit window.cbSurgeries->activated(1);
    EXPECT_EQ(window.cdsSurgicalLog->FieldByName("SURGERYLOGPK").AsInteger(), 500);
    EXPECT_EQ(window.cbSurgeries->currentData().toInt(), 500);
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"Discard changes?", "Discard changes?"}));

    testsupport::Answer(mrNo);   // "Cancel": "Discard changes to record?"
    window.btnCancelClick();
    EXPECT_TRUE(window.Editing());
    testsupport::Answer(mrYes);
    window.btnCancelClick();
    EXPECT_FALSE(window.Editing());
    EXPECT_EQ(window.ebSurgeryStart->text(), "08:20");   // the surgery shown again
    EXPECT_EQ(Text("SELECT ASSISTANT FROM tblSURGERYLOG WHERE SURGERYLOGPK = 500"), "Prescott, Julian");
}

TEST_F(TSurgeryLogDbTest, TheComplicationListKeepsItsSortAndSearchesItsSortedColumn)
{
    SignIn("QUALITY");
    {
        TfmComplications list(nullptr, 1, true, 1);
        EXPECT_EQ(list.windowTitle(), "Complications");
        EXPECT_EQ(list.gLookUp->SortIndex(0), 0);   // the hidden key, newest first
        EXPECT_EQ(list.gLookUp->ColumnSortOrder(0), soDescending);
        EXPECT_EQ(list.cdsLookUp->FieldByName("COMPLICATIONPK").AsInteger(), 505);
        testsupport::ClearShown();
        list.btnNew->click();
        list.btnDelete->click();
        list.btnEdit->click();   // Edit has no action at any level above 0
        EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied}));

        list.gLookUp->ClearSort();
        list.gLookUp->SetColumnSortOrder(list.gLookUp->ColumnOf("CODE"), soAscending);
        list.ebSearchString->setText("p");
        EXPECT_EQ(list.cdsLookUp->FieldByName("CODE").AsString(), "PE");
        list.gLookUp->ClearSort();
        list.gLookUp->SetColumnSortOrder(list.gLookUp->ColumnOf("DESCRIPT"), soAscending);
        EXPECT_EQ(list.ebSearchString->text(), "");   // nothing typed for that column yet
        list.ebSearchString->setText("Post");
        EXPECT_EQ(list.cdsLookUp->FieldByName("DESCRIPT").AsString(), "Postoperative hemorrhage");
        list.gLookUp->ClearSort();
        list.gLookUp->SetColumnSortOrder(list.gLookUp->ColumnOf("CODE"), soAscending);
        EXPECT_EQ(list.ebSearchString->text(), "p");
        list.gLookUp->ClearSort();
        list.gLookUp->SetColumnSortOrder(list.gLookUp->ColumnOf("DESCRIPT"), soAscending);
    }
    TfmComplications again(nullptr, 1, true, 2);
    EXPECT_EQ(again.gLookUp->SortIndex(again.gLookUp->ColumnOf("DESCRIPT")), 0);
    EXPECT_EQ(again.gLookUp->ColumnSortOrder(again.gLookUp->ColumnOf("DESCRIPT")), soAscending);

    // A complication needs a code.
    OnModalOf<TfmComplicationDetail>([](TfmComplicationDetail &d) {
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Code"});
        d.cdsRecord->FieldByName("CODE").SetAsString("ILE");
        d.cdsRecord->FieldByName("DESCRIPT").SetAsString("Ileus");
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    again.btnNew->click();
    EXPECT_EQ(again.cdsLookUp->FieldByName("CODE").AsString(), "ILE");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tblCOMPLICATION"), 7);
}
