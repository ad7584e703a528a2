/*
 * Exercises the list windows of the code tables together with their detail dialogs: what a record
 * needs before it is saved, what cancelling leaves behind, which level may change a list, and how
 * a row is searched for and picked. A test that edits opens a list, gives OnDetail the steps for
 * the next detail dialog and then clicks the button that opens it. Confirmations take the replies
 * prepared with Answer. Once the dialog has closed, the table is checked, and in most cases the
 * list's current row as well.
 */
#include "ClientDataSet.h"
#include "DBControls.h"
#include "ManagerTestHelpers.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TdmManager.h"
#include "TfmDepartment.h"
#include "TfmLookUpDefaults.h"
#include "TfmLookUpDetail.h"
#include "TfmLookUpICD9.h"
#include "TfmRace.h"
#include "TfmRelationship.h"

#include <QTest>
#include <QToolButton>

namespace {

class CodeTablesTest : public TManagerDbTest
{
protected:
    // Alice has to exist before she can sign in. Her rights do not settle what a list allows: the
    // tests pass that level as the constructor's third argument, and a list given 1 refuses
    // changes although she holds 2.
    void SetUp() override
    {
        TManagerDbTest::SetUp();
        AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}, {"DBMAINTAIN", 2}});
        SignIn("Alice");
    }
    static void Type(QLineEdit *AEdit, const QString &AText)
    {
        AEdit->clear();
        QTest::keyClicks(AEdit, AText);
    }
    // The next modal window is the detail dialog of type T; the handler fills it and says how it closes.
    template <class T> static void OnDetail(std::function<void(T &)> AFill)
    {
        // AFill is captured by value because the handler runs after OnDetail has returned. The
        // cast to a reference throws if a dialog of another type opens. Returning the dialog's own
        // result leaves the outcome to the buttons that AFill clicks.
        testsupport::OnModal([=](QDialog &d) {
            auto &detail = dynamic_cast<T &>(d);
            AFill(detail);
            return detail.result();
        });
    }
    int Count(const QString &ASQL) { return Conn().ExecScalar(ASQL).toInt(); }
};

} // namespace

TEST_F(CodeTablesTest, RaceNeedsItsIDAndIsKeptFromTheList)
{
    Conn().ExecSQL("INSERT INTO RACE (RACEID, DESCRIPT) VALUES ('W', 'White')");
    TfmRace list(nullptr, 1, 2);
    EXPECT_EQ(list.rgSearch->Items(), (QStringList{"ID", "Description"}));
    EXPECT_EQ(list.gLookUp->ColumnCount(), 2);
    OnDetail<TfmRaceDetail>([](TfmRaceDetail &d) {
        EXPECT_EQ(d.windowTitle(), "Race Code Detail");
        // With a description but no ID the first OK is refused, and the dialog stays open for the
        // second attempt.
        Type(d.edDESCRIPT, "Asian");
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Race ID"});
        Type(d.edRACEID, "A");
        testsupport::Answer(mrYes);   // "Apply Updates?"
        d.btnOK->click();
    });
    list.btnNew->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RACE WHERE RACEID = 'A' AND DESCRIPT = 'Asian'"), 1);
    EXPECT_EQ(list.cdsLookUp->FieldByName("RACEID").AsString(), "A");   // the new row is current

    // Cancel on a changed record asks first. No keeps the dialog open with its result still 0; Yes
    // drops the edit, so the table and the list both keep "Asian".
    OnDetail<TfmRaceDetail>([](TfmRaceDetail &d) {
        Type(d.edDESCRIPT, "Changed");
        testsupport::Answer(mrNo);   // "Discard changes to record?": stay
        d.btnCancel->click();
        EXPECT_EQ(d.result(), 0);
        testsupport::Answer(mrYes);
        d.btnCancel->click();
    });
    list.btnEdit->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RACE WHERE DESCRIPT = 'Changed'"), 0);
    EXPECT_EQ(list.cdsLookUp->FieldByName("DESCRIPT").AsString(), "Asian");

    testsupport::Answer(mrYes);   // "Are you sure you wish to delete this record?"
    // The new row A is still current, so of W and A one row remains.
    list.btnDelete->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RACE"), 1);
}

TEST_F(CodeTablesTest, ListsChangeNothingBelowLevelTwo)
{
    Conn().ExecSQL("INSERT INTO RACE (RACEPK, RACEID, DESCRIPT) VALUES (1, 'W', 'White')");
    // At level 1 each of the three buttons shows the denied message instead of opening a dialog or
    // asking a question, so no handler or answer is prepared.
    TfmRace list(nullptr, 1, 1);
    list.btnNew->click();
    list.btnEdit->click();
    list.btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(3, Denied));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RACE"), 1);
}

TEST_F(CodeTablesTest, PickModeReturnsTheCurrentKey)
{
    Conn().ExecSQL("INSERT INTO RACE (RACEPK, RACEID, DESCRIPT) VALUES (1, 'W', 'White'), (2, 'B', 'Black')");
    // The handler has to be in place before ShowRaceCodes, which does not return until the list
    // has closed.
    testsupport::OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmRace &>(d);
        EXPECT_EQ(list.btnClose->text(), "&Cancel");
        // The search ignores case, so "w" finds W. Return then accepts the current row, and the
        // caller gets its RACEPK, 1, and not the ID.
        QTest::keyClicks(list.ebID, "w");
        QTest::keyClick(list.ebID, Qt::Key_Return);
        return list.result();
    });
    EXPECT_EQ(ShowRaceCodes(0, 2), 1);
}

TEST_F(CodeTablesTest, RelationshipsOrderAndSearchByDescription)
{
    Conn().ExecSQL("INSERT INTO RELATIONSHIP (RELATIONSHIPPK, RELATIONSHIPID, EDIID, DESCRIPT) VALUES "
                   "(1, 'A', '18', 'Self'), (2, 'B', '01', 'Spouse'), (3, 'C', '19', 'Child')");
    TfmRelationship list(nullptr, 1);
    EXPECT_EQ(list.rgSearch->title(), "Search");
    // The index is set in code and the click handler is then called directly, which puts the list
    // in the chosen order.
    list.rgSearch->SetItemIndex(1);
    list.rgSearchClick();
    // Child has the last ID, C, so seeing it in the first row shows that the order is by
    // description.
    EXPECT_EQ(list.gLookUp->DisplayText(0, list.gLookUp->ColumnOf("DESCRIPT")), "Child");
    // Self stands before Spouse in this order, and the second letter is what tells them apart.
    QTest::keyClicks(list.ebDescription, "sp");
    EXPECT_EQ(list.cdsLookUp->FieldByName("RELATIONSHIPID").AsString(), "B");
    list.btnNew->click();   // no action
    list.btnDelete->click();
    // Unlike a list opened at level 1, this one does not even show the denied message.
    EXPECT_TRUE(testsupport::Shown().empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RELATIONSHIP"), 3);
}

TEST_F(CodeTablesTest, DepartmentNeedsACodeAndALocation)
{
    Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT) VALUES (1, 'Main Campus')");
    TfmDepartment list(nullptr, 1, 2);
    // In mode 1 there is nothing to pick, so OK is hidden and the other button reads Close.
    EXPECT_FALSE(list.btnOK->isVisibleTo(&list));
    EXPECT_EQ(list.btnCancel->text(), "&Close");
    OnDetail<TfmDepartmentDetail>([](TfmDepartmentDetail &d) {
        // Blanks do not count as a code. With "SURG" typed, the second OK gets as far as the
        // missing location, which gives the messages their order.
        Type(d.edCODE, "   ");
        d.btnOK->click();
        Type(d.edCODE, "SURG");
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must enter a Code.", "You must select a Location."}));
        d.lcbLocation->DataLink().WriteValue(1);
        Type(d.edDESCRIPT, "Surgery");
        testsupport::Answer(mrYes);
        d.btnOK->click();
    });
    list.btnNew->click();
    ASSERT_EQ(list.cdsDepartments.RecordCount(), 1);
    // The dialog stored just the key 1; the list takes the location's text from the LOCATION row
    // with that key.
    EXPECT_EQ(list.cdsDepartments.FieldByName("LOCATIONDESC").AsString(), "Main Campus");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DEPARTMENT WHERE CODE = 'SURG' AND LOCATIONPK = 1"), 1);
}

TEST_F(CodeTablesTest, DefaultConditionTakesItsCodeFromTheLookUp)
{
    // CODESET holds the code as 25000 and the condition row holds it as 250.00; the code type
    // carries the separator.
    Conn().ExecSQL("INSERT INTO CODETYPE (CODETYPEPK, DESCRIPT, MODSEPARATOR) VALUES (2, 'ICD-9 Diagnosis', '.')");
    Conn().ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC) VALUES "
                   "(7, 2, '25000', 'Diabetes mellitus without mention of complication')");
    Conn().ExecSQL("INSERT INTO TBL_LOOKUPCONDITIONS (LOOKUPCONDITIONPK, CODESETPK, CODEID, SHORTDESC, COMORBIDITYDESC) "
                   "VALUES (1, 7, '250.00', 'Diabetes', 'Diabetic')");
    TdmManager manager(*FMain);   // the signed-in user holds the program's right: no sign-in dialog
    TfmLookUpConditions list(nullptr, 1, 2);
    EXPECT_EQ(list.windowTitle(), "Default Conditions");

    OnDetail<TfmDefaultConditionDetail>([](TfmDefaultConditionDetail &d) {
        EXPECT_EQ(d.ebCode->text(), "250.00");
        EXPECT_EQ(d.ebCode->toolTip(), "Diabetes mellitus without mention of complication");
        Type(d.edText, "Diabetic, type 2");
        // The code on display is not enough: although the row already has CODESETPK 7, OK is
        // refused until a code has been picked in this dialog.
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a code."});
        // The look-up opens on top of the detail dialog, so its handler is set from inside the
        // running one, before btnFindCode is clicked.
        testsupport::OnModal([](QDialog &l) {
            auto &lookUp = dynamic_cast<TfmLookUpICD9 &>(l);
            // Three characters are enough to reach 25000, and SelectCurrent then takes that row.
            QTest::keyClicks(lookUp.ebCode, "250");
            lookUp.SelectCurrent();
            return lookUp.result();
        });
        d.btnFindCode->click();
        EXPECT_EQ(d.CodeSetPK(), 7);
        testsupport::Answer(mrYes);
        d.btnOK->click();
    });
    list.btnEdit->click();
    // Picking the code replaced "Diabetes" with the description from CODESET, while the typed
    // COMORBIDITYDESC was kept. The code is stored with its point, as 250.00.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TBL_LOOKUPCONDITIONS WHERE CODEID = '250.00' AND CODESETPK = 7 AND "
                    "COMORBIDITYDESC = 'Diabetic, type 2' AND SHORTDESC = 'Diabetes mellitus without mention of "
                    "complication'"),
              1);
}
