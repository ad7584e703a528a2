/*
 * Drives the windows for admission types, personnel, configuration rows and the system detail
 * through their buttons, and checks both what they show and what reaches the tables. Alice is
 * signed in first, and rows that a window is to show are inserted with SQL before that window is
 * built. A button that opens a modal dialog does not return until the dialog closes, so its
 * handler goes to OnModal before the click. In the same way the reply to a question goes to Answer
 * before the action that raises it.
 */
#include "ClientDataSet.h"
#include "DBControls.h"
#include "ManagerTestHelpers.h"
#include "MDIFrame.h"
#include "TDBGrid.h"
#include "TfmAdmissionType.h"
#include "TfmApplicationConfig.h"
#include "TfmManagerMain.h"
#include "TfmPersonel.h"
#include "TfmSystemDetail.h"

#include <QAction>
#include <QTest>
#include <QToolButton>
#include <QCheckBox>

namespace {

class AdministrationTablesTest : public TManagerDbTest
{
protected:
    // The base class sets up first, and the user is added before she is signed in. APPCONFIG
    // starts at 2 here; the configuration test later lowers it to see the read-only side.
    void SetUp() override
    {
        TManagerDbTest::SetUp();
        AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}, {"DBMAINTAIN", 2}, {"APPCONFIG", 2}});
        SignIn("Alice");
    }
    // Sends key events instead of calling setText, so the field reacts as it does to a user's
    // typing. Clearing first matters where a test types into one field twice, as with the last
    // name "  " and then "Adams".
    static void Type(QLineEdit *AEdit, const QString &AText)
    {
        AEdit->clear();
        QTest::keyClicks(AEdit, AText);
    }
    int Count(const QString &ASQL) { return Conn().ExecScalar(ASQL).toInt(); }
};

} // namespace

TEST_F(AdministrationTablesTest, AdmissionTypesShowTheStandardItemsOfTheCurrentType)
{
    Conn().ExecSQL("INSERT INTO CODETYPE (CODETYPEPK, DESCRIPT, USEDFOR) VALUES (1, 'CPT', 1), (3, 'Drug', 5), (5, 'Item', 6)");
    Conn().ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC, MEASUREMENTCODE, REVENUECODE) VALUES "
                   "(1, 3, '00002', 'Aspirin', 'UN', '250'), (2, 5, 'GZ', 'Gauze', 'DA', '270'), (3, 1, '99213', 'Visit', NULL, NULL)");
    // Keys the database assigns, as the window's own new rows get theirs.
    const int out = Conn().ExecScalar("INSERT INTO ADMISSIONTYPE (CODE, DESCRIPT) VALUES ('OUT', 'Outpatient') "
                                      "RETURNING ADMISSIONTYPEPK").toInt();
    const int in = Conn().ExecScalar("INSERT INTO ADMISSIONTYPE (CODE, DESCRIPT) VALUES ('IN', 'Inpatient') "
                                     "RETURNING ADMISSIONTYPEPK").toInt();
    // OUT gets items 1, 2 and 99 and IN gets item 3. The type keys are bound as parameters because
    // the database chose them.
    Conn().ExecSQL("INSERT INTO ATSTANDARDITEM (ADMISSIONTYPEPK, CODESETPK) VALUES (:O, 1), (:O, 2), (:O, 99), (:I, 3)",
                   {{"O", out}, {"I", in}});
    TfmAdmissionType list(nullptr, 1, 2);
    EXPECT_FALSE(list.btnNewItem->isVisibleTo(&list));
    // Moving the current row is enough to change the item list: OUT brings the drug and the gauze,
    // and the later move to IN brings the visit.
    ASSERT_TRUE(list.cdsLookUp->Locate("CODE", TValue("OUT")));
    ASSERT_EQ(list.cdsItems->RecordCount(), 2);   // the item without a code row is not listed
    // ITEMTYPE is not simply CODETYPE.DESCRIPT, since the type described as Drug shows as NDC.
    // UNITTYPE is worded from MEASUREMENTCODE: UN gives Each, DA gives Days, and the NULL of the
    // visit gives N/A.
    EXPECT_EQ(list.gItems->DisplayText(0, list.gItems->ColumnOf("ITEMTYPE")), "NDC");
    EXPECT_EQ(list.gItems->DisplayText(0, list.gItems->ColumnOf("UNITTYPE")), "Each");
    EXPECT_EQ(list.gItems->DisplayText(1, list.gItems->ColumnOf("ITEMTYPE")), "Item");
    EXPECT_EQ(list.gItems->DisplayText(1, list.gItems->ColumnOf("UNITTYPE")), "Days");
    ASSERT_TRUE(list.cdsLookUp->Locate("CODE", TValue("IN")));
    EXPECT_EQ(list.gItems->DisplayText(0, list.gItems->ColumnOf("ITEMTYPE")), "CPT");
    EXPECT_EQ(list.gItems->DisplayText(0, list.gItems->ColumnOf("UNITTYPE")), "N/A");

    // One dialog instance serves both clicks. The empty code is refused with a message and leaves
    // the dialog open, so it can be filled in and saved by the second click.
    testsupport::OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmAdmissionTypeDetail &>(d);
        EXPECT_EQ(detail.windowTitle(), "Admission Type Detail");
        detail.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Code."});
        Type(detail.edCODE, "DAY");
        testsupport::Answer(mrYes);
        detail.btnOK->click();
        // Passes on the result the dialog set for itself, so the test does not force the outcome
        // of the save.
        return detail.result();
    });
    list.btnNew->click();
    EXPECT_EQ(list.cdsLookUp->FieldByName("CODE").AsString(), "DAY");
    EXPECT_TRUE(list.cdsItems->IsEmpty());   // a type without standard items

    ASSERT_TRUE(list.cdsLookUp->Locate("CODE", TValue("OUT")));
    testsupport::Answer(mrYes);
    list.btnDelete->click();
    // OUT, IN and the added DAY make three types, and deleting OUT leaves two.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ADMISSIONTYPE"), 2);
    // The item rows go with their type, including item 99, which the list did not show.
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM ATSTANDARDITEM WHERE ADMISSIONTYPEPK = :O", {{"O", out}}).toInt(), 0);
}

TEST_F(AdministrationTablesTest, PersonelNeedsALastNameAndAType)
{
    Conn().ExecSQL("INSERT INTO PERSONELTYPE (CODE, DESCRIPT) VALUES ('RN', 'Nurse'), ('TECH', 'Technician')");
    // The keys are read back because the insert leaves them to the database.
    const int nurse = Conn().ExecScalar("SELECT PERSONELTYPEPK FROM PERSONELTYPE WHERE CODE = 'RN'").toInt();
    const int tech = Conn().ExecScalar("SELECT PERSONELTYPEPK FROM PERSONELTYPE WHERE CODE = 'TECH'").toInt();
    Conn().ExecSQL("INSERT INTO PERSONEL (PERSONELTYPEPK, LNAME, FNAME) VALUES (:T, 'Young', 'Yara'), (-9, 'Orphan', 'Otto')",
                   {{"T", nurse}});
    TfmPersonel list(nullptr, 1, 2);
    EXPECT_EQ(list.cdsLookUp->RecordCount(), 1);   // a member whose type is gone is not listed
    EXPECT_EQ(list.gLookUp->DisplayText(0, list.gLookUp->ColumnOf("FULLNAME")), "Young, Yara");
    testsupport::OnModal([tech](QDialog &d) {
        auto &detail = dynamic_cast<TfmPersonelDetail &>(d);
        // Two blanks count as no last name, and the message for that speaks of a Code. With
        // "Adams" entered, the second click gets as far as the missing type.
        Type(detail.edLNAME, "  ");
        detail.btnOK->click();
        Type(detail.edLNAME, "Adams");
        detail.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must enter a Code.", "You must select a Type."}));
        EXPECT_EQ(detail.lcbType->itemText(1), "TECH - Technician");
        // Writes the type's key through the combo box's data link, without picking an entry by its
        // position.
        detail.lcbType->DataLink().WriteValue(tech);
        testsupport::Answer(mrYes);
        detail.btnOK->click();
        return detail.result();
    });
    list.btnNew->click();
    EXPECT_EQ(list.cdsLookUp->FieldByName("LNAME").AsString(), "Adams");   // the new row is current
    EXPECT_EQ(list.cdsLookUp->FieldByName("DESCRIPT").AsString(), "Technician");
    // Young, Adams and the unlisted Orphan are all in the table: the list leaves out a member
    // without a type but does not delete the row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSONEL"), 3);
}

TEST_F(AdministrationTablesTest, PersonelTypesAndTheirPickMessage)
{
    {
        // The second argument is the mode: 0 picks a row, 1 maintains the list. The table is still
        // empty, so OK has no key to return; it shows the message and leaves the result at 0.
        TfmPersonelTypes picker(nullptr, 0, 2);
        picker.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Personel Type"});
        EXPECT_EQ(picker.result(), 0);
    }
    TfmPersonelTypes list(nullptr, 1, 2);
    testsupport::OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmPersonelTypeDetail &>(d);
        Type(detail.edCODE, "CRNA");
        Type(detail.edDESCRIPT, "Nurse Anesthetist");
        testsupport::Answer(mrYes);
        detail.btnOK->click();
        return detail.result();
    });
    list.btnNew->click();
    EXPECT_EQ(list.cdsLookUp->FieldByName("CODE").AsString(), "CRNA");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSONELTYPE"), 1);
}

TEST_F(AdministrationTablesTest, ConfigurationRowsAreMadeOnlyByTheirEditors)
{
    {
        // The table has no row yet, and without the right to edit the window may not start one, so
        // it aborts with the denied message.
        TfmReportModuleConfig viewer(nullptr, false);
        EXPECT_TRUE(viewer.Aborted());
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    }
    {
        // An editor gets a new row in memory with LOGGING at F. It reaches the table when OK is
        // confirmed, by which time one click on the check box has turned F into T.
        TfmReportModuleConfig editor(nullptr, true);
        ASSERT_FALSE(editor.Aborted());
        EXPECT_EQ(editor.cdsConfig.FieldByName("LOGGING").AsString(), "F");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM REPORTMODULECONFIG"), 0);   // not stored yet
        dynamic_cast<QCheckBox *>(editor.ControlOf("LOGGING"))->click();
        testsupport::Answer(mrYes);
        editor.btnOK->click();
        EXPECT_EQ(editor.result(), int(mrOk));
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT LOGGING FROM REPORTMODULECONFIG WHERE REPORTMODULECONFIGPK = 1").toString(), "T");

    // Row 1 has ShiftPlans at -1 and row 2 has it at 0. The checked box below therefore shows that
    // the first row was loaded and that -1 counts as true. As a row now exists, a viewer is let
    // in, but without the OK button.
    Conn().ExecSQL("INSERT INTO BillingConfig (BillingConfigPK, ShiftPlans, ICD10Settings) VALUES (1, -1, 2), (2, 0, 0)");
    TfmBillingConfig viewer(nullptr, false);
    EXPECT_FALSE(viewer.btnOK->isVisibleTo(&viewer));
    EXPECT_EQ(viewer.cdsConfig.FieldByName("BillingConfigPK").AsInteger(), 1);   // the first row
    EXPECT_TRUE(dynamic_cast<QCheckBox *>(viewer.ControlOf("ShiftPlans"))->isChecked());

    // The main window hands in whether the user's ApplicationConfig is exactly 2.
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET APPCONFIG = 1 WHERE UserID = 10");
    // Signs in again after the update and before the main window is built, so that the session
    // starts with APPCONFIG at 1 and not with the 2 from SetUp.
    SignIn("Alice");
    TfmManagerMain main;
    testsupport::OnModal([](QDialog &d) {
        EXPECT_FALSE(dynamic_cast<TfmBillingConfig &>(d).btnOK->isVisibleTo(&d));
        return int(mrCancel);
    });
    main.miBilling->trigger();
}

TEST_F(AdministrationTablesTest, SystemDetailStoresItsRowOnlyOnSave)
{
    // SelectDirectory is a static member, so a replacement holds for every window of this type;
    // the old value is kept to be put back at the end. The replacement returns a fixed path at
    // once, so no directory dialog waits for input.
    const auto picker = TfmSystemDetail::SelectDirectory;
    TfmSystemDetail::SelectDirectory = [](QWidget *, const QString &) { return QString("/srv/velmora/files"); };
    {
        TfmSystemDetail detail;
        int year, month, day;
        DecodeDate(Date(), year, month, day);
        // A new row starts its period on the first of the current month: opened on 17 May, it
        // holds 1 May.
        EXPECT_EQ(detail.cdsSystem.FieldByName("PERIODSTART").AsDateTime(), EncodeDate(year, month, 1));
        EXPECT_EQ(detail.cdsSystem.FieldByName("TRANSONADMIT").AsString(), "F");
        // Each save stops at the first missing value. The first reports the tax ID; the second,
        // with blanks accepted there, reports the directory.
        EXPECT_FALSE(detail.SaveRow());
        Type(detail.edTAXID, "   ");   // blanks are a tax ID all the same
        EXPECT_FALSE(detail.SaveRow());
        EXPECT_EQ(testsupport::ShownTexts(),
                  (QStringList{"You must enter a Tax ID", "You must enter a Default File Directory"}));
        testsupport::Answer(mrYes);   // "Discard changes to record?"
        // The typed blanks are an unsaved change, so closing asks first. The Yes prepared above
        // lets the window go without storing a row.
        detail.close();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACTICE_SYSTEM"), 0);

    TfmSystemDetail detail;
    Type(detail.edTAXID, "12-345");
    Type(detail.edTRUSTDOMAIN, "CLINIC");
    // Takes the path from the replaced SelectDirectory and so supplies the second value that
    // SaveRow requires.
    detail.btnDefFileDir->click();
    EXPECT_TRUE(detail.SaveRow());
    EXPECT_EQ(Conn().ExecScalar("SELECT TRUSTDOMAIN FROM PRACTICE_SYSTEM WHERE PRACTICESYSTEMPK = 1").toString(), "CLINIC");
    EXPECT_FALSE(Conn().ExecScalar("SELECT DEFFILEDIR FROM PRACTICE_SYSTEM").toString().isEmpty());
    EXPECT_EQ(detail.cdsSystem.State(), dsEdit);   // opened again for the next change

    TfmManagerMain main;
    main.show();
    // Showing the main window opens one child window by itself. This is an ASSERT because front()
    // below needs a list that is not empty.
    ASSERT_EQ(main.MDIArea->subWindowList().size(), 1);
    EXPECT_NE(dynamic_cast<TfmSystemDetail *>(main.MDIArea->subWindowList().front()->widget()), nullptr);
    // The child has no pending change, so the main window closes without a question and no answer
    // is prepared.
    EXPECT_TRUE(main.close());
    TfmSystemDetail::SelectDirectory = picker;
}
