// The CPT and ICD-9 pickers: starts-with searches on every keystroke, client-side order, the display forms, the
// modes and keys, and the order kept in the preferences.

#include "CodeLookUpFixture.h"
#include "Preferences.h"
#include "TCodeSet.h"
#include "TestSupport.h"
#include "TfmLookUpCPT.h"
#include "TfmLookUpICD9.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace codesetfixtures;

namespace {
// Seeds eight codes over three type values, added out of code order so that the list tests prove
// sorting and not insertion order. Every test gets its own rows through SetUp, so adding a row
// here changes the expected lists of several tests.
class TLookUpDbTest : public TCodeWindowDbTest
{
protected:
    void SetUp() override
    {
        TCodeWindowDbTest::SetUp();
        Add({.Type = ctCPT, .Code = "99214", .Desc = "Office visit, moderate"});
        Visit = Add({.Type = ctCPT, .Code = "99213", .Desc = "Office visit, low"});
        // Mod2 stays empty between two filled modifiers. The display form has to skip it:
        // 27447-LT-59, not 27447-LT--59.
        Knee = Add({.Type = ctCPT, .Code = "27447", .Desc = "Knee arthroplasty", .Mod1 = "LT", .Mod3 = "59"});
        Add({.Type = ctCPT, .Code = "29881", .Desc = "Arthroscopy, knee"});
        Add({.Type = 7, .Code = "99000", .Desc = "Supply handling", .Mod1 = "AA"});   // another billable service type
        // An ICD-9 row that also starts with 99. A CPT search for "99" that forgot the type would
        // list it as a fourth row.
        Add({.Type = ctICD9, .Code = "99299", .Desc = "Not a procedure"});
        Hypertension = Add({.Type = ctICD9, .Code = "4019", .Desc = "Hypertension NOS"});
        Add({.Type = ctICD9, .Code = "V10", .Desc = "History of neoplasm"});
    }
    // Keys of the rows that tests choose, filled by SetUp and compared with CodeSetPK().
    int Visit = 0, Knee = 0, Hypertension = 0;
};
} // namespace

TEST_F(TLookUpDbTest, TheCPTListFollowsTheCodeTypedInCodeOrder)
{
    // The second argument 0 opens the window for choosing; BrowseModeOffersNoChoice passes 1.
    TfmLookUpCPT dlg(nullptr, 0);
    EXPECT_EQ(dlg.windowTitle(), "CPT Search");
    // Nothing typed: every code of the kind, in code order.
    EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), (QStringList{"27447-LT-59", "29881", "99000:AA", "99213", "99214"}));
    EXPECT_TRUE(dlg.btnAll->isHidden());
    // keyClicks sends one key at a time, so the list passes through the result for "9" before it
    // settles on the one for "99".
    QTest::keyClicks(dlg.ebCode, "99");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), (QStringList{"99000:AA", "99213", "99214"}));
    dlg.ebCode->setText("2744");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), QStringList{"27447-LT-59"});   // no doubled separator
    // No row has been selected by hand: the only match is already current, and OK takes it.
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.CodeSetPK(), Knee);
    EXPECT_EQ(dlg.Code(), "27447");
    EXPECT_EQ(dlg.FormattedCode(), "27447-LT-59");
    EXPECT_EQ(dlg.Description(), "Knee arthroplasty");
}

TEST_F(TLookUpDbTest, TypedTextIsAStartsWithPatternAndNothingElse)
{
    // The code held in the table is X\1, with a single backslash; the second one is C++ escaping.
    Add({.Type = ctCPT, .Code = "X\\1", .Desc = "Backslash"});
    TfmLookUpCPT dlg(nullptr, 0);
    // Each text is matched as a pattern with an open end. "9%4" needs a 4 somewhere after the
    // leading 9, which only 99214 has. "_9" accepts any first character, so 29881 joins the 99
    // codes while 27447 stays out. The last case also shows that case is ignored, as x finds X.
    const struct { const char *Text; QStringList Codes; } cases[] = {
        {"9%4", {"99214"}},                 // a typed % keeps its LIKE meaning
        {"_9", {"29881", "99000:AA", "99213", "99214"}},
        {"  992  ", {"99213", "99214"}},    // trimmed
        {"9' OR '1'='1", {}},               // text, never SQL
        {"x\\", {"X\\1"}},                 // a backslash is no escape character
    };
    for (const auto &c : cases) {
        // One window serves all cases, so each search must replace the rows of the one before,
        // also when it finds nothing.
        dlg.ebCode->setText(c.Text);
        EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), c.Codes) << c.Text;
    }
}

TEST_F(TLookUpDbTest, DescriptionOrderMatchesTheStartOfTheDescriptionInAnyCase)
{
    TfmLookUpCPT dlg(nullptr, 0);
    // Left in the code box on purpose. It must not narrow the description search, or "Knee
    // arthroplasty" with code 27447 could not be found below.
    dlg.ebCode->setText("99");
    dlg.rbOrderByDescription->click();
    EXPECT_TRUE(dlg.ebCode->isHidden());
    EXPECT_FALSE(dlg.ebDescription->isHidden());
    QTest::keyClicks(dlg.ebDescription, "kNEE");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "SHORTDESC"), QStringList{"Knee arthroplasty"});   // not "Arthroscopy, knee"
    dlg.ebDescription->setText("office");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "SHORTDESC"), (QStringList{"Office visit, low", "Office visit, moderate"}));

    dlg.rbOrderByCode->click();                              // the code box comes back with its text
    EXPECT_EQ(dlg.ebCode->text(), "99");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), (QStringList{"99000:AA", "99213", "99214"}));
}

TEST_F(TLookUpDbTest, TheOrderIsKeptForTheNextLookUpOfTheSameKind)
{
    WriteSetting("CPTLookUp", "OrderBy", "big");
    {
        // The inner scope destroys this window before the setting is read, so the order must be
        // stored by then.
        TfmLookUpCPT dlg(nullptr, 0);
        EXPECT_EQ(dlg.OrderBy(), 0);                         // not a number: by code
        dlg.rbOrderByDescription->click();
    }
    EXPECT_EQ(ReadSetting("CPTLookUp", "OrderBy"), "1");
    TfmLookUpCPT next(nullptr, 0);
    EXPECT_EQ(next.OrderBy(), 1);
    EXPECT_FALSE(next.ebDescription->isHidden());
    // The ICD-9 window keeps its own order, so the 1 stored for CPT does not reach it.
    TfmLookUpICD9 other(nullptr, 0);
    EXPECT_EQ(other.OrderBy(), 0);
}

TEST_F(TLookUpDbTest, ICD9CodesShowWithTheirDot)
{
    TfmLookUpICD9 dlg(nullptr, 0);
    EXPECT_EQ(dlg.windowTitle(), "ICD9 Search");
    dlg.ebCode->setText("v1");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), QStringList{"V10"});
    // The search runs on the stored code, which has no dot. 4019 is shown as 401.9, with the dot
    // after the third character, while V10 has nothing to follow a dot and stays as it is.
    dlg.ebCode->setText("40");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), QStringList{"401.9"});
    QTest::keyClick(dlg.ebCode, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.CodeSetPK(), Hypertension);
    EXPECT_EQ(dlg.Code(), "4019");
    EXPECT_EQ(dlg.FormattedCode(), "401.9");
}

TEST_F(TLookUpDbTest, KeysMoveThroughTheListAndCloseTheWindow)
{
    TfmLookUpCPT dlg(nullptr, 0);
    dlg.ebCode->setText("99");
    // The keys go to the edit box, yet they move the list. From 99000:AA, two Downs reach 99214
    // and one Up returns to 99213, the row Return then picks.
    QTest::keyClick(dlg.ebCode, Qt::Key_Down);
    QTest::keyClick(dlg.ebCode, Qt::Key_Down);
    QTest::keyClick(dlg.ebCode, Qt::Key_Up);
    QTest::keyClick(dlg.ebCode, Qt::Key_Return);
    EXPECT_EQ(dlg.CodeSetPK(), Visit);

    TfmLookUpCPT empty(nullptr, 0);
    empty.ebCode->setText("zz");
    empty.btnOK->click();                                    // no row: nothing happens
    EXPECT_EQ(empty.result(), 0);
    // Cancelling leaves the key at -1, which tells it apart from the 0 that the All button gives.
    QTest::keyClick(empty.ebCode, Qt::Key_Escape);
    EXPECT_EQ(empty.result(), mrCancel);
    EXPECT_EQ(empty.CodeSetPK(), -1);
}

TEST_F(TLookUpDbTest, BrowseModeOffersNoChoice)
{
    TfmLookUpICD9 dlg(nullptr, 1);
    EXPECT_TRUE(dlg.btnOK->isHidden());
    EXPECT_EQ(dlg.btnClose->text(), "&Close");
    // Leaves 4019 in the list, so Return and the double click have a row to act on. The result
    // stays 0 because of the mode, not because the list is empty.
    dlg.ebCode->setText("4");
    QTest::keyClick(dlg.ebCode, Qt::Key_Return);
    // Emitting the view's signal reaches the window's handler without simulating a mouse.
    emit dlg.gCodes->doubleClicked(dlg.gCodes->model()->index(0, 0));
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(dlg.CodeSetPK(), -1);
    QTest::keyClick(dlg.gCodes, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), mrCancel);
}

TEST_F(TLookUpDbTest, TheReportExplorerOptions)
{
    // With both extra flags set, the codes that carry modifiers drop out, here 99000:AA, and the
    // All button appears.
    TfmLookUpCPT dlg(nullptr, 0, true, true);
    dlg.ebCode->setText("9");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), (QStringList{"99213", "99214"}));   // no code with a modifier
    ASSERT_FALSE(dlg.btnAll->isHidden());
    // All closes the window like OK, but with key 0 and an empty code. Callers can tell it from a
    // picked row by UseAll().
    dlg.btnAll->click();
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.CodeSetPK(), 0);
    EXPECT_TRUE(dlg.UseAll());
    EXPECT_EQ(dlg.Code(), "");
}

TEST_F(TLookUpDbTest, ASearchThatFailsWhileTypingIsToldOnceAndTheWindowStaysUsable)
{
    TfmLookUpCPT dlg(nullptr, 0);
    // The window has to be shown here, because the check that it survives the failure uses
    // isVisible().
    dlg.show();
    QTest::keyClicks(dlg.ebCode, "99");
    EXPECT_EQ(dlg.cdsCodes->RecordCount(), 3);
    Conn().ExecSQL("ALTER TABLE CODETYPE RENAME TO CODETYPE_AWAY");   // every search now fails
    // Drops earlier messages so that the count below covers the failures alone.
    testsupport::ClearShown();
    QTest::keyClicks(dlg.ebCode, "21");                                 // two keys, two failed searches
    // Changing the order while the table is away must not add a second message either.
    dlg.rbOrderByDescription->click();
    ASSERT_EQ(testsupport::Shown().size(), 1u);
    const QString told = testsupport::Shown()[0].Text;
    EXPECT_EQ(testsupport::Shown()[0].Type, mtError);
    // The user may see that the search failed, but not the statement, its column names or the
    // database's LINE marker.
    EXPECT_FALSE(told.contains("SELECT") || told.contains("CODESET.") || told.contains("LINE ")) << told.toStdString();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.gCodes->DataSetModel()->rowCount(), 0);   // nothing stale is offered

    Conn().ExecSQL("ALTER TABLE CODETYPE_AWAY RENAME TO CODETYPE");
    // The same window recovers once the table is back; nothing has to be reopened.
    dlg.rbOrderByCode->click();
    dlg.ebCode->setText("2744");
    EXPECT_EQ(GridColumn(*dlg.gCodes, "CODEDISPLAY"), QStringList{"27447-LT-59"});
    // A NUL character cannot be searched for: said plainly, and typing goes on.
    testsupport::ClearShown();
    // QString keeps an embedded NUL, so the character really reaches the search. A single setText
    // is a single change and gives a single message.
    dlg.ebCode->setText(QString("27") + QChar(0));
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"The text holds a NUL character (code 0), which cannot be stored "
                                                     "or searched for. Remove it and try again."});
    dlg.ebCode->setText("2744");
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.CodeSetPK(), Knee);
}
