// The base dialogs driven headless through the modal seam: keys, fonts, rights and result keys.

#include "BaseDialogsTest.h"
#include "FormRoutines.h"
#include "PendingEdits.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QFontInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

// Drives the base dialogs without a user and checks their fonts, keys, rights, saving and result
// keys. A modal exchange is scripted with OnModal first and then run by ShowModal, whose return
// value is compared with the expected button. Inside a script a result of 0 means that the dialog
// is still open. The test dialogs offer hooks such as Check, Saved and Selected to decide how a
// save or choice turns out, and lists such as SeenKeys and Steps that record what was called.
// Messages are collected and read back through ShownTexts.
TEST(BaseDialogs, FontSizeFollowsTheUsersPreference)
{
    // Points of 0 marks a setting that is no whole number, for which the dialogs must fall back to
    // 15 pixels.
    struct TCase { const char *Setting; int Points; };
    for (const TCase &c : {TCase{"12", 12}, TCase{"big", 0}, TCase{"", 0}, TCase{"12.5", 0}}) {
        // Written before the dialogs are built, since their font is checked straight after
        // construction.
        WriteSetting("AllForms", "FontSize", c.Setting);
        std::vector<std::unique_ptr<QWidget>> ruled;
        ruled.push_back(std::make_unique<TfmTestModal>());
        ruled.push_back(std::make_unique<TfmTestEdit>(nullptr, 1, false));
        ruled.push_back(std::make_unique<TfmTestSelect>(nullptr, false, 2));
        ruled.push_back(std::make_unique<TfmTestTableLookup>(nullptr, 0));
        for (const auto &w : ruled) {
            // A Qt font holds its size either in points or in pixels and answers -1 for the other,
            // so each case asks for the unit it expects.
            if (c.Points) EXPECT_EQ(w->font().pointSize(), c.Points) << c.Setting << w->metaObject()->className();
            else EXPECT_EQ(w->font().pixelSize(), 15) << c.Setting;
            // Calibri as drawn, or its metric twin where it is not installed.
            const QString drawn = QFontInfo(w->font()).family();
            EXPECT_TRUE(drawn == "Calibri" || drawn == "Carlito") << qPrintable(drawn);
        }
        TfmTestUnbound unbound(nullptr, 0, false, 2);   // these keep the designed font
        EXPECT_EQ(unbound.font().pixelSize(), 15) << c.Setting;
        // Built without the third argument, the edit dialog keeps the designed font too: with "12"
        // stored it still has 15 pixels, while the one built with false above has 12 points.
        TfmTestEdit explorer(nullptr, 3);
        EXPECT_EQ(explorer.font().pixelSize(), 15) << c.Setting;
        EXPECT_TRUE(explorer.btnOK->isEnabled());
    }
}

TEST(BaseDialogs, ModalFormClosesWithOkOnlyAfterASuccessfulSave)
{
    TfmTestModal dlg;
    // Lives inside the group box so that Enter and Escape pressed in it travel up to the dialog.
    auto *edit = new QLineEdit(dlg.gbModal);
    EXPECT_EQ(dlg.btnOK->text(), "&OK");
    EXPECT_EQ(dlg.btnCancel->text(), "&Cancel");

    dlg.Check = [] { return false; };
    OnModal([&](QDialog &d) {
        QTest::keyClick(edit, Qt::Key_Return);   // Enter clicks OK from a field
        EXPECT_EQ(dlg.Checks, 1);
        EXPECT_EQ(d.result(), 0);                // still open
        dlg.Check = [] { return true; };
        // The keypad's Enter is a different key code from Return, and both have to work as OK.
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        return d.result();
    });
    EXPECT_EQ(ShowModal(dlg), mrOk);

    // The dialog closed with OK just before; a second showing has to end with its own result, not
    // the earlier one.
    OnModal([&](QDialog &d) {
        QTest::keyClick(edit, Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(ShowModal(dlg), mrCancel);

    // A save that fails with an error tells the user and stays open.
    dlg.Check = []() -> bool { throw std::runtime_error("Disk full"); };
    // The last showing left mrCancel as the result. Without this reset the check below could not
    // tell "still open" from that old value.
    dlg.setResult(0);
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), 0);
    // This is the only text shown in the whole test, so a save that merely returns false adds no
    // message of its own.
    EXPECT_EQ(ShownTexts(), QStringList{"Disk full"});
}

namespace {
// A grid whose cells take whole numbers only, as a quantity column does.
class TNumberDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        // The cell's item holds text, for which Qt's default editor is a line edit. An item
        // holding an int would get a spin box, and the cast would give null.
        auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(AParent, AOption, AIndex));
        // toInt accepts the text only as a whole: "16" reads, "4x" does not.
        const auto reads = [](const QString &AText) {
            bool ok = false;
            AText.toInt(&ok);
            return ok;
        };
        // The word "number" ends up in the message the user sees, "'4x' is not a valid number".
        // The editor owns the validator, which goes away with it.
        editor->setValidator(new TReadableTextValidator(reads, "number", editor));
        return editor;
    }
};

// Types into the cell's editor and leaves it open, as a user does who clicks OK straight away.
void TypeIntoCell(QTableWidget &AGrid, const QString &AText)
{
    AGrid.setCurrentCell(0, 0);
    AGrid.editItem(AGrid.item(0, 0));
    // The open editor is found as the window's focus widget, so the grid must already sit in a
    // dialog that is shown.
    auto *editor = qobject_cast<QLineEdit *>(AGrid.window()->focusWidget());
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(editor, nullptr);
    // Replaces what the editor holds, so "16" does not become "116" or "4x16".
    editor->selectAll();
    QTest::keyClicks(editor, AText);
}
} // namespace

TEST(BaseDialogs, OkSavesTheCellStillBeingTypedAndRefusesOneThatDoesNotRead)
{
    TfmTestModal modal;
    TfmTestEdit edit(nullptr, 3, false);
    // Both dialogs go through the same steps, because each has its own OK handling and both must
    // commit an open cell first.
    for (QDialog *dlg : {static_cast<QDialog *>(&modal), static_cast<QDialog *>(&edit)}) {
        SCOPED_TRACE(dlg->metaObject()->className());
        QWidget *box = dlg == &modal ? static_cast<QWidget *>(modal.gbModal) : edit.gbDetail;
        auto *grid = new QTableWidget(1, 1, box);
        // A widget can have only one layout, so one is added only where the dialog brings none.
        if (!box->layout()) new QVBoxLayout(box);
        box->layout()->addWidget(grid);
        grid->setItem(0, 0, new QTableWidgetItem("1"));
        grid->setItemDelegate(new TNumberDelegate(grid));
        QStringList seen;
        // Reads the cell at the moment of saving. It sees "16" only if the open editor was
        // committed before Check ran.
        modal.Check = [&] { seen << grid->item(0, 0)->text(); return true; };
        edit.Saved = 0;   // the edit dialog stays open; its grid is read below
        dlg->show();
        QPushButton *ok = dlg == &modal ? modal.btnOK : edit.btnOK;

        testsupport::ClearShown();
        TypeIntoCell(*grid, "4x");
        ok->click();
        EXPECT_EQ(ShownTexts(), QStringList{"'4x' is not a valid number"});
        EXPECT_TRUE(dlg->isVisible());
        // The refused text never reached the cell, which keeps its old value.
        EXPECT_EQ(grid->item(0, 0)->text(), "1");
        ASSERT_NE(qobject_cast<QLineEdit *>(dlg->focusWidget()), nullptr);   // the text stays for mending
        EXPECT_EQ(qobject_cast<QLineEdit *>(dlg->focusWidget())->text(), "4x");

        TypeIntoCell(*grid, "16");
        ok->click();
        EXPECT_EQ(grid->item(0, 0)->text(), "16");
        // A single entry shows two things: the refused "4x" did not get as far as the save, and
        // "16" was saved once. For the edit dialog the entry is the key it was built with, 3.
        if (dlg == &modal) EXPECT_EQ(seen, QStringList{"16"});
        else EXPECT_EQ(edit.SeenKeys, QList<int>{3});
        dlg->hide();
    }
}

TEST(BaseDialogs, EditDialogHandsBackTheSavedKey)
{
    TfmTestEdit dlg(nullptr, 12, false);
    EXPECT_EQ(dlg.NewRecordPK(), 12);
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    // Here 0 stands for a save that stored nothing, and any new key for success: first 0 keeps the
    // dialog open, then 57 closes it and becomes NewRecordPK.
    dlg.Saved = 0;
    OnModal([&](QDialog &d) {
        dlg.btnOK->click();
        EXPECT_EQ(d.result(), 0);   // nothing saved: stays open
        dlg.Saved = 57;
        QTest::keyClick(dlg.gbDetail, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(ShowModal(dlg), mrOk);
    EXPECT_EQ(dlg.NewRecordPK(), 57);
    EXPECT_EQ(dlg.SeenKeys, (QList<int>{12, 12}));   // a failed save keeps the key handed in
}

TEST(BaseDialogs, ReadOnlyEditDialogOnlyCloses)
{
    // With true as the third argument the dialog is read-only. Return must neither save nor close,
    // Escape closes, and the key handed in, 5, is still there at the end.
    TfmTestEdit dlg(nullptr, 5, true);
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    OnModal([&](QDialog &d) {
        QTest::keyClick(dlg.gbDetail, Qt::Key_Return);   // OK is disabled: nothing
        EXPECT_EQ(d.result(), 0);
        QTest::keyClick(dlg.gbDetail, Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(ShowModal(dlg), mrCancel);
    EXPECT_TRUE(dlg.SeenKeys.isEmpty());
    EXPECT_EQ(dlg.NewRecordPK(), 5);
}

TEST(BaseDialogs, SelectDialogGuardsNewAndDeleteByRightsLevel)
{
    // A text is put in first so that the check below proves that building a select dialog clears
    // this default, which all grids share.
    TDBGrid::SetDefaultEmptyText("<No data to display>");
    {
        TfmTestSelect plain(nullptr, false, 2);
        EXPECT_EQ(TDBGrid::DefaultEmptyText(), "");   // every grid from then on
        EXPECT_EQ(plain.RecordPK(), -1);
        EXPECT_TRUE(plain.btnNew->isHidden());
        // With the buttons not offered, the keys are ignored silently: no step runs and no refusal
        // is shown.
        for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2}) QTest::keyClick(plain.gRecords, key);
        EXPECT_TRUE(plain.Steps.isEmpty());
        EXPECT_TRUE(ShownTexts().isEmpty());
    }
    // Rights level 1 shows the buttons but does not allow New or Delete. Each of those two keys
    // gives one refusal, and only F2 leaves a step behind.
    TfmTestSelect reader(nullptr, true, 1);
    EXPECT_FALSE(reader.btnDelete->isHidden());
    QTest::keyClick(reader.gRecords, Qt::Key_Insert);
    QTest::keyClick(reader.gRecords, Qt::Key_Delete);
    QTest::keyClick(reader.gRecords, Qt::Key_F2);   // editing is the descendant's to allow
    EXPECT_EQ(reader.Steps, QStringList{"Edit"});
    EXPECT_EQ(ShownTexts(), (QStringList{"Permission Denied. Insuficient Privileges.",
                                         "Permission Denied. Insuficient Privileges."}));
    EXPECT_EQ(testsupport::Shown()[0].Type, mtError);

    // Level 2 is enough for New, and Return in the grid then closes the dialog as OK.
    TfmTestSelect writer(nullptr, true, 2);
    OnModal([&](QDialog &d) {
        QTest::keyClick(writer.gRecords, Qt::Key_Insert);
        QTest::keyClick(writer.gRecords, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(ShowModal(writer), mrOk);
    EXPECT_EQ(writer.Steps, QStringList{"New"});
}

TEST(BaseDialogs, UnboundLookupSearchesAndTakesTheSelectedKey)
{
    // The second argument chooses picking (0, closed with Cancel) or browsing (1, closed with
    // Close); the third says whether the New, Edit and Delete panel is shown.
    TfmTestUnbound pick(nullptr, 0, false, 0);
    EXPECT_EQ(pick.btnClose->text(), "&Cancel");
    EXPECT_EQ(pick.gbSearchString->title(), "Enter Search String");
    EXPECT_TRUE(pick.pnNewEditDelete->isHidden());
    TfmTestUnbound browse(nullptr, 1, true, 0);
    EXPECT_EQ(browse.btnClose->text(), "&Close");
    EXPECT_FALSE(browse.pnNewEditDelete->isHidden());

    TDBGrid *g = pick.tvData;
    g->SetColumns({"Code", "Description", "Kind"});
    g->AddRow({"ABX", "Abscess", "D"}, 1);
    g->AddRow({"C10", "Cough", "D"}, 2);
    g->AddRow({"AB1", "Abdomen", "P"}, 3);
    g->AddRow({"b20", "Burn", "D"}, 4);

    // The saved sort: "2,0" / "1,2" is Kind up, then Code down.
    WriteSetting("TestLookup", "LastSort", "2,0");
    WriteSetting("TestLookup", "LastSortOrder", "1,2");
    pick.RestoreGridSort(g, "TestLookup");
    EXPECT_EQ(g->SortColumns(), (QList<TGridSortColumn>{{2, soAscending}, {0, soDescending}}));
    // The stored sort names column 2, which a grid of two columns lacks. The whole sort is
    // dropped, including column 0, which does exist.
    TfmTestUnbound twoColumns(nullptr, 0, false, 0);
    twoColumns.tvData->SetColumns({"Code", "Description"});
    twoColumns.RestoreGridSort(twoColumns.tvData, "TestLookup");
    EXPECT_TRUE(twoColumns.tvData->SortColumns().isEmpty());

    // Sorting by code also sets up the search below: AB1 and ABX become the first two rows.
    g->SetSortColumns({{0, soAscending}});
    pick.SaveGridSort(g, "TestLookup");
    EXPECT_EQ(ReadSetting("TestLookup", "LastSort"), "0");
    EXPECT_EQ(ReadSetting("TestLookup", "LastSortOrder"), "1");

    // Lower-case "ab" finds AB1, so the search ignores case, and it lands on the first match in
    // sorted order, not on ABX, which was added first.
    QTest::keyClicks(pick.ebSearchString, "ab");
    EXPECT_EQ(g->RecordKey(g->FocusedRecord()).toInt(), 3);   // AB1, the first row beginning with it
    QTest::keyClick(pick.ebSearchString, Qt::Key_Down);
    EXPECT_EQ(g->RecordKey(g->FocusedRecord()).toInt(), 1);
    QTest::keyClick(pick.ebSearchString, Qt::Key_Up);
    QTest::keyClick(pick.ebSearchString, Qt::Key_Up);   // at the top: no move, no error
    EXPECT_EQ(g->RecordKey(g->FocusedRecord()).toInt(), 3);
    // The box now holds "abz", which no code begins with. This look-up then focuses no row at all,
    // so -1 has to be expected by whoever reads FocusedRecord.
    QTest::keyClicks(pick.ebSearchString, "z");
    EXPECT_EQ(g->FocusedRecord(), -1);

    // OK takes GetSelectedPK: -1 stays open, 0 is a key.
    OnModal([&](QDialog &d) {
        QTest::keyClick(pick.ebSearchString, Qt::Key_Return);
        EXPECT_EQ(d.result(), 0);
        // A key of 0 must count as a choice. A test for keys above 0 would leave the dialog open
        // here.
        pick.Selected = [] { return 0; };
        QTest::keyClick(pick.ebSearchString, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(ShowModal(pick), mrOk);
    EXPECT_EQ(pick.PrimaryKey(), 0);
}

TEST(BaseDialogs, UnboundLookupListKeysOnlyWhileTheButtonsAreShown)
{
    QStringList clicks;
    // The first pass has the buttons hidden and must add nothing to clicks; the list compared at
    // the end comes from the second pass alone, in the order Insert, Delete, F2. Escape closes the
    // dialog in both.
    for (bool shown : {false, true}) {
        TfmTestUnbound dlg(nullptr, 1, shown, 0);
        for (QPushButton *b : {dlg.btnNew, dlg.btnEdit, dlg.btnDelete})
            QObject::connect(b, &QPushButton::clicked, [&, b] { clicks << b->text(); });
        for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2}) QTest::keyClick(dlg.gLookUp, key);
        OnModal([&](QDialog &d) {
            QTest::keyClick(dlg.gLookUp, Qt::Key_Escape);
            return d.result();
        });
        EXPECT_EQ(ShowModal(dlg), mrCancel);
    }
    EXPECT_EQ(clicks, (QStringList{"&New", "&Delete", "&Edit"}));
}

TEST(BaseDialogs, TableLookupModesAndKeys)
{
    TfmTestTableLookup browse(nullptr, 1);
    EXPECT_TRUE(browse.btnOK->isHidden());
    EXPECT_EQ(browse.btnClose->text(), "&Close");
    EXPECT_EQ(browse.rgSearch->title(), "Order By");
    EXPECT_EQ(browse.rgSearch->Items(), (QStringList{"Code", "Description"}));
    EXPECT_EQ(browse.rgSearch->ItemIndex(), 0);
    EXPECT_EQ(browse.gbLookUp->title(), "Look Up");
    int oks = 0;
    QObject::connect(browse.btnOK, &QPushButton::clicked, [&] { ++oks; });

    // Hidden New, Edit and Delete buttons still answer their keys and the context menu.
    for (QPushButton *b : {browse.btnNew, browse.btnEdit, browse.btnDelete}) b->hide();
    // Three keys and then two menu entries give the five steps expected below, in that order.
    for (Qt::Key key : {Qt::Key_Insert, Qt::Key_F2, Qt::Key_Delete}) QTest::keyClick(browse.gLookUp, key);
    browse.ppmiNew->trigger();
    browse.miDelete->trigger();
    EXPECT_EQ(browse.Steps, (QStringList{"New", "Edit", "Delete", "New", "Delete"}));

    OnModal([&](QDialog &d) {
        // Pressing Return must not click a hidden OK button; oks is still 0 after the dialog has
        // closed.
        QTest::keyClick(browse.gLookUp, Qt::Key_Return);   // OK is hidden
        EXPECT_EQ(d.result(), 0);
        QTest::keyClick(browse.ebID, Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(ShowModal(browse), mrCancel);
    EXPECT_EQ(oks, 0);

    TfmTestTableLookup pick(nullptr, 0);
    EXPECT_FALSE(pick.btnOK->isHidden());
    EXPECT_EQ(pick.btnClose->text(), "&Cancel");
    // The same counter goes on. It was 0 after browsing, so the 1 below comes from this dialog's
    // OK alone.
    QObject::connect(pick.btnOK, &QPushButton::clicked, [&] { ++oks; });
    QTest::keyClick(pick.ebDescription, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
}

// Centred on a small owner near the screen's edge, a window larger than the owner still opens on the screen.
TEST(BaseDialogs, AWindowCentredOnItsOwnerStaysOnTheScreen)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    // The owner sits in the top left corner. On a screen of 1920 by 1080 starting at 0,0 the large
    // window is 960 by 540, and plain centring would put it at -380,-195, so it has to be moved
    // back in.
    owner.setGeometry(screen.left(), screen.top(), 200, 150);
    owner.show();
    // Waits until the owner is really on the screen, so that its position is settled before
    // anything is centred on it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QDialog large;
    large.resize(screen.width() / 2, screen.height() / 2);
    CentreOnWindow(&large, &owner);
    EXPECT_TRUE(screen.contains(QRect(large.pos(), large.frameGeometry().size()))) << large.pos().x() << "," << large.pos().y();
    QDialog huge;
    // Larger than the screen both ways, so it cannot fit; the top left corner takes precedence and
    // the overhang goes right and down.
    huge.resize(screen.width() + 100, screen.height() + 100);
    CentreOnWindow(&huge, &owner);
    EXPECT_EQ(huge.pos(), screen.topLeft());   // the title bar in reach
}
