#include "DBControls.h"
#include "ScheduleTestHelpers.h"
#include "TDBGrid.h"
#include "TfmPATWorkSheet.h"
#include "TfmPATWorksheetPrint.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>

namespace {

const QDate Day(2026, 6, 2);

class TfmPATWorkSheetTest : public TScheduleDbTest
{
protected:
    void SetUp() override
    {
        TScheduleDbTest::SetUp();
        AddFacility();
        AddTypes();
        AddUser(10, "Clerk", {{"SCHEDULER", 2}, {"SCHEDULEREVENT", 2}, {"CASEMANAGERDATA", 2}});
        SignIn("Clerk");
        Conn().ExecSQL("UPDATE SUBLOCATION SET OperatingRoom = 1 WHERE SUBLOCATIONPK IN (1, 2)");
        Conn().ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC) VALUES (40, 11, '0SJC4ZZ', 'Knee scope')");
        // Hale at 07:30 with an appointment that names the room, the anesthesia and the stay; Iver at 09:00 with a
        // stored worksheet; Jonas twice, without a procedure and discharged: not listed.
        AddAdmission(70, 1, "2026-06-02 07:30", 2);
        AddAdmission(71, 2, "2026-06-02 09:00", 1);
        AddAdmission(72, 3, "2026-06-02 10:00", 2);
        AddAdmission(73, 3, "2026-06-02 11:00", 2);
        Conn().ExecSQL("UPDATE ADMISSION SET PROVIDERPK = 1, RENDERINGPROVIDERPK = 1, PRINCIPALPROCEDUREPK = 40 WHERE "
                       "ADMISSIONPK IN (70, 71, 73)");
        Conn().ExecSQL("UPDATE ADMISSION SET DISCHARGEDATE = :D WHERE ADMISSIONPK = 73", {{"D", Stamp("2026-06-02 15:00")}});
        AddAppointment(90, "2026-06-02 07:30", "2026-06-02 09:00", 1, 2, 1);
        Conn().ExecSQL("UPDATE APPOINTMENT SET ANESTHESIATYPE = 'MAC', POSTSURGERY = '23 Hr' WHERE APPOINTMENTPK = 90");
        Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET ANESTHESIOLOGISTPK = 1 WHERE APPOINTMENTPK = 90");
        Conn().ExecSQL("INSERT INTO PATWorksheet (PATWorksheetPK, AdmissionPK, SubLocationPK, AnesthesiaGeneral, "
                       "OROutPatient, TestEKG, ApptMessage) VALUES (5, 71, 1, -1, -1, -1, 'Stored')");
        Conn().ExecSQL("INSERT INTO TBL_ALLERGY (PatientPK, ItemID, Allergy, DATEREMOVED) VALUES (1, 1, 'Latex', NULL), "
                       "(1, 2, 'Iodine', :D)",
                       {{"D", Stamp("2026-01-01 00:00")}});
    }
    int Worksheets(int admission)
    {
        return Value("SELECT COUNT(*) FROM PATWorksheet WHERE AdmissionPK = :A", {{"A", admission}}).toInt();
    }
};

} // namespace

TEST_F(TfmPATWorkSheetTest, ANewWorksheetCopiesItsAppointmentAndSavesOnceWithItsOperatingRoom)
{
    TfmPATWorkSheet w(nullptr);
    w.deDate->setDate(Day.addDays(5));
    w.btnFetchClick();   // a day without admissions: nothing is loaded
    EXPECT_FALSE(w.cdsPATWorkSheet->Active());
    EXPECT_TRUE(w.lblPatientName->text().isEmpty());

    w.deDate->setDate(Day);
    w.btnFetchClick();
    ASSERT_EQ(w.cdsPendingAdmissions->RecordCount(), 2);
    EXPECT_EQ(w.lblPatientName->text(), "Hale, Ann");
    EXPECT_EQ(w.lblMRN->text(), "1-ANN-70");
    EXPECT_EQ(w.lblTime->text(), "07:30");
    EXPECT_TRUE(w.windowTitle().startsWith("PAT Worksheet for "));
    EXPECT_EQ(w.lbAllergies->count(), 1);   // the removed one is not listed
    TClientDataSet &s = *w.cdsPATWorkSheet;
    EXPECT_EQ(s.State(), dsInsert);
    EXPECT_EQ(s.FieldByName("SubLocationPK").AsInteger(), 2);
    EXPECT_EQ(s.FieldByName("AnesthesiaMAC").AsInteger(), -1);
    EXPECT_EQ(s.FieldByName("OR23HourObservation").AsInteger(), -1);
    EXPECT_EQ(s.FieldByName("AnesthesiaGeneral").AsInteger(), 0);
    EXPECT_TRUE(s.FieldByName("AnesthesiaSpinal").IsNull());
    EXPECT_TRUE(s.FieldByName("ORInPatient").IsNull());
    EXPECT_FALSE(w.btnSave->isEnabled());   // values set while loading enable nothing
    EXPECT_FALSE(w.ebAnesthesiaNote->isEnabled());

    // Save needs an operating room.
    s.FieldByName("SubLocationPK").Clear();
    w.ckEKG->click();
    EXPECT_TRUE(w.btnSave->isEnabled());
    w.btnSaveClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select an Operating Room");
    EXPECT_EQ(Worksheets(70), 0);
    s.FieldByName("SubLocationPK").SetAsInteger(1);
    w.ebHeight->DataLink().WriteValue(64);
    w.btnSaveClick();
    EXPECT_EQ(Worksheets(70), 1);
    EXPECT_EQ(Value("SELECT TestEKG FROM PATWorksheet WHERE AdmissionPK = 70").toInt(), -1);
    EXPECT_EQ(Value("SELECT CreatedBy FROM PATWorksheet WHERE AdmissionPK = 70").toString(), "Clerk");
    EXPECT_EQ(Value("SELECT HEIGHT FROM PATIENT WHERE PATIENTPK = 1").toDouble(), 64.0);
    const int key = Value("SELECT PATWorksheetPK FROM PATWorksheet WHERE AdmissionPK = 70").toInt();
    EXPECT_FALSE(w.btnSave->isEnabled());

    // "Other" anesthesia: the note is editable while it is ticked and cleared when it is unticked.
    w.ckAnesthesiaOther->click();
    EXPECT_TRUE(w.ebAnesthesiaNote->isEnabled());
    w.ebAnesthesiaNote->DataLink().WriteValue("Block");
    w.ckAnesthesiaOther->click();
    EXPECT_TRUE(s.FieldByName("AnesthesiaNote").IsNull());
    EXPECT_FALSE(w.ebAnesthesiaNote->isEnabled());
    s.FieldByName("Created").SetValue(Stamp("2026-01-01 00:00"));
    w.btnSaveClick();   // the same row again, stamped anew
    EXPECT_EQ(Worksheets(70), 1);
    EXPECT_EQ(Value("SELECT PATWorksheetPK FROM PATWorksheet WHERE AdmissionPK = 70").toInt(), key);
    EXPECT_GT(ToQDateTime(Value("SELECT Created FROM PATWorksheet WHERE PATWorksheetPK = :K", {{"K", key}}).toDouble()).date(),
              QDate(2026, 1, 1));

    // The next admission's worksheet loads as stored: no defaults, no appointment copy.
    w.cdsPendingAdmissions->SetRecNo(2);
    EXPECT_EQ(w.lblPatientName->text(), "Iver, Bo");
    EXPECT_EQ(s.FieldByName("PATWorksheetPK").AsInteger(), 5);
    EXPECT_EQ(s.FieldByName("ApptMessage").AsString(), "Stored");
    EXPECT_TRUE(s.FieldByName("TestChestXray").IsNull());
    EXPECT_EQ(s.State(), dsEdit);

    testsupport::Answer(mrNo);   // "Cancel Changes?": stays
    w.btnCloseClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Cancel Changes?");
    EXPECT_NE(w.result(), int(mrCancel));
}

TEST_F(TfmPATWorkSheetTest, MovingThroughTheListWithoutAnEditWritesNothing)
{
    TfmPATWorkSheet w(nullptr);
    w.deDate->setDate(Day);
    w.btnFetchClick();
    EXPECT_EQ(w.cdsPATWorkSheet->State(), dsInsert);   // Hale's new worksheet, filled from her appointment
    w.cdsPendingAdmissions->SetRecNo(2);
    w.cdsPendingAdmissions->SetRecNo(1);
    w.cdsPendingAdmissions->SetRecNo(2);
    EXPECT_EQ(Worksheets(70), 0);
    EXPECT_EQ(Worksheets(71), 1);
    EXPECT_TRUE(Value("SELECT CreatedBy FROM PATWorksheet WHERE AdmissionPK = 71").isNull());   // not stamped anew
    EXPECT_EQ(w.cdsPATWorkSheet->FieldByName("ApptMessage").AsString(), "Stored");
}

TEST_F(TfmPATWorkSheetTest, MovingOnSavesTheWorksheetShownAndAWorksheetWithoutARoomIsFoundAgain)
{
    Conn().ExecSQL("DELETE FROM APPOINTMENTGROUP");   // no appointment: no room to copy
    TfmPATWorkSheet w(nullptr);
    w.deDate->setDate(Day);
    w.btnFetchClick();
    w.ckHistoryPhysical->click();
    w.cdsPendingAdmissions->SetRecNo(2);   // saved on the way, without a room
    EXPECT_EQ(Worksheets(70), 1);
    EXPECT_TRUE(Value("SELECT SubLocationPK FROM PATWorksheet WHERE AdmissionPK = 70").isNull());
    EXPECT_EQ(Value("SELECT HistoryPhysical FROM PATWorksheet WHERE AdmissionPK = 70").toInt(), -1);
    w.cdsPendingAdmissions->SetRecNo(1);
    EXPECT_EQ(w.cdsPATWorkSheet->State(), dsEdit);   // the stored one, not a second
    w.cdsPendingAdmissions->SetRecNo(2);
    EXPECT_EQ(Worksheets(70), 1);

    // Fetch asks before it drops changes.
    w.ckUGI->click();
    testsupport::Answer(mrNo);
    w.btnFetchClick();
    EXPECT_EQ(w.cdsPATWorkSheet->FieldByName("TestUGI").AsInteger(), -1);
    EXPECT_TRUE(w.btnSave->isEnabled());
}

TEST_F(TfmPATWorkSheetTest, TheReportComputesItsListsAndANewTemplateStartsFromTheChosenOne)
{
    Conn().ExecSQL("INSERT INTO TBL_ALLERGY (PatientPK, ItemID, Allergy, NKDA) VALUES (2, 1, 'A', NULL), (2, 2, ' B ', 'F'), "
                   "(2, 3, 'C', NULL), (2, 4, 'D', NULL), (2, 5, NULL, 'T'), (2, 6, 'E', NULL)");
    Conn().ExecSQL("INSERT INTO MEDICATION (MEDICATIONPK, PATIENTPK, MEDSTATUS, TRADENAME) VALUES (1, 2, 'CT', 'Aspirin'), "
                   "(2, 2, 'XX', 'Stopped'), (3, 2, 'HT', 'Metformin')");
    AddAppointment(91, "2026-06-02 09:00", "2026-06-02 10:00", 1, 1, 2);
    Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET ANESTHESIOLOGISTPK = 1 WHERE APPOINTMENTPK = 91");
    Conn().ExecSQL("INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE) VALUES (70, 'PATWorksheet', -1, "
                   "'PATWORKSHEET')");
    Conn().ExecSQL("INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, TEMPLATE) VALUES (70, 70, 'Standard', 2, :T)",
                   {{"T", TValue(ftBlob, QByteArray("{\"Format\":\"VelmoraReport\",\"Version\":1,\"Name\":\"Standard\"}"))}});

    TfmPATWorksheetReport report(nullptr, FromQDate(Day), -1, 70, "Copy", 70);
    TClientDataSet &r = *report.cdsPATWorkSheet;
    ASSERT_EQ(r.RecordCount(), 1);   // only Iver's admission has a worksheet
    EXPECT_EQ(r.FieldByName("Allergies").AsString(), "A, B, C\r\nD, E");
    EXPECT_EQ(r.FieldByName("Medications").AsString(), "Aspirin, Metformin");
    EXPECT_EQ(r.FieldByName("MRN").AsString(), "2-BO-71");
    EXPECT_EQ(r.FieldByName("Anesthesiologist").AsString(), "Brandt");
    EXPECT_EQ(ToQDateTime(r.FieldByName("AdmitTime").AsDateTime()).time(), QTime(9, 0));
    EXPECT_EQ(Value("SELECT TEMPLATE FROM RPT_ITEM WHERE DESCRIPT = 'Copy'").toByteArray(),
              Value("SELECT TEMPLATE FROM RPT_ITEM WHERE RPTITEMPK = 70").toByteArray());
    EXPECT_EQ(Value("SELECT FOLDERPK FROM RPT_ITEM WHERE DESCRIPT = 'Copy'").toInt(), 70);

    // The chooser: without EditWristbandTemplate 2 only the list; OK needs a template.
    TfmPATWorksheetPrint chooser(nullptr);
    EXPECT_FALSE(chooser.pnOptions->isVisibleTo(&chooser));
    EXPECT_EQ(chooser.FFolderPK, 70);
    chooser.cdsTemplates->Locate("DESCRIPT", TValue(QString("Copy")));
    chooser.btnOK->click();
    EXPECT_EQ(chooser.result(), int(mrOk));
    EXPECT_EQ(chooser.FReportName, "Copy");
    EXPECT_FALSE(chooser.FCreateNew);
    Conn().ExecSQL("DELETE FROM RPT_ITEM");
    TfmPATWorksheetPrint empty(nullptr);
    empty.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a report template.");
    // With the rights to make templates and to design them: a new template from the selected one, which must exist.
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET EDITWRISTBANDTEMPLATE = 2, REPORTACCESS = 2 WHERE UserID = 10");
    SignIn("Clerk");
    TfmPATWorksheetPrint designer(nullptr);
    EXPECT_TRUE(designer.pnOptions->isVisibleTo(&designer));
    designer.ckbCreateNew->click();
    EXPECT_TRUE(designer.ckbUseSelected->isVisibleTo(&designer));
    designer.ckbUseSelected->setChecked(true);
    testsupport::OnModal([](QDialog &) { return int(mrCancel); });   // no name: stays without a message
    designer.btnOK->click();
    EXPECT_NE(designer.result(), int(mrOk));
    EXPECT_EQ(testsupport::ShownTexts().size(), 1);
    designer.ckbEdit->click();
    EXPECT_FALSE(designer.ckbCreateNew->isChecked());
    EXPECT_FALSE(designer.ckbUseSelected->isVisibleTo(&designer));
}

TEST_F(TfmPATWorkSheetTest, TheWindowKeepsItsSizeAcrossFetchesAndFitsAScreenOfAThousandLines)
{
    // Long procedure notes wrap over several lines.
    Conn().ExecSQL("UPDATE ADMISSION SET PRIMARYPROCNOTE = :N WHERE ADMISSIONPK IN (70, 71)",
                   {{"N", QString("Outpatient surgery, arrive 90 minutes early; nothing to eat or drink after midnight; "
                                  "bring the list of medications, a photo ID and the insurance card; a companion drives "
                                  "home; call the unit the day before to confirm the time.")}});
    TfmPATWorkSheet w(nullptr);
    w.show();
    w.deDate->setDate(Day);
    w.btnFetchClick();
    QApplication::processEvents();
    const QSize first = w.size();
    EXPECT_LT(w.frameGeometry().height(), 1000);
    for (int i = 0; i < 3; ++i) {
        w.btnFetchClick();
        w.cdsPendingAdmissions->SetRecNo(2);
        QApplication::processEvents();
        EXPECT_EQ(w.size(), first) << i;
    }
    w.hide();
}
