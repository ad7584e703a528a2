// The workbook window without a database: the tool bar and the cell line over a filled book, the history's
// drop-down lists, the insert and delete dialog, and Open and Save of a workbook file.

#include "SheetFiles.h"
#include "TestSupport.h"
#include "TfmBaseWorkbook.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// A window filled as a workbook fills it: row 0 names, rows 1-3 amounts as text, C2:C4 numbers.
struct TFilled : TfmBaseWorkbook
{
    TFilled()
    {
        TSheetBook &b = Book();
        WriteRowText(0, 0, "Payer");
        WriteCellText(0, 1, 0, "Outstanding");
        for (int r = 1; r <= 3; ++r) {
            WriteCellText(0, 0, r, QString("Payer %1").arg(4 - r));
            b.RawSetNumber(0, r, 2, r * 10);
        }
        WorkBook->Refresh();
    }
};

} // namespace

TEST(TfmBaseWorkbook, TheCellLineAndTheToolBarFollowTheSelection)
{
    TFilled w;
    EXPECT_TRUE(w.Book().UndoList().isEmpty());   // filling is not an action
    w.WorkBook->SetSelection({1, 2, 3, 2});        // C2:C4
    EXPECT_EQ(w.pnCellRect->text(), "C2 x C4");
    EXPECT_EQ(w.edtCellEdit->text(), "10");
    EXPECT_TRUE(w.btnRightJustify->isChecked());   // a number shows right-aligned
    w.btnSum->trigger();
    EXPECT_EQ(w.Book().CellText(0, 4, 2), "=SUM(C2:C4)");
    EXPECT_EQ(w.Book().DisplayText(0, 4, 2), "60");
    w.WorkBook->SetSelection({0, 0, 0, 0});
    EXPECT_EQ(w.pnCellRect->text(), "A1");
    EXPECT_EQ(w.edtCellEdit->text(), "Payer");
    EXPECT_TRUE(w.btnLeftJustify->isChecked());

    // Bold down and up again; a font size that is not a number is ignored.
    w.btnBold->trigger();
    EXPECT_TRUE(w.Book().CellStyle(0, 0, 0).FontStyles & fsBold);
    w.FontSizeChange("x");
    w.FontSizeChange("14");
    EXPECT_EQ(w.Book().CellStyle(0, 0, 0).FontSize, 14);
    w.WorkBookSetSelection();
    EXPECT_TRUE(w.btnBold->isChecked());
    EXPECT_EQ(w.cbFontSize->currentText(), "14");
    w.WorkBook->SetSelection({1, 0, 3, 1});
    w.btnSortAscending->trigger();
    EXPECT_EQ(w.Book().DisplayText(0, 1, 0), "Payer 1");
    w.ApplyBorderPreset(11);
    EXPECT_EQ(w.Book().CellStyle(0, 1, 0).LeftEdge, lsThick);

    // The undo list names the actions, newest first, and a summary line; its k-th line undoes k actions.
    w.BuildHistoryMenu(w.pmUndo, false);
    QStringList texts;
    for (QAction *a : w.pmUndo->actions()) texts << a->text();
    EXPECT_EQ(texts, QStringList({"Borders", "Sort Ascending", "Format Cells", "Format Cells", "Insert SUM", "Undo 5 Actions"}));
    w.pmUndo->actions()[1]->hover();
    EXPECT_EQ(w.pmUndo->actions().last()->text(), "Undo 2 Actions");
    w.pmUndo->actions()[1]->trigger();
    EXPECT_EQ(w.Book().DisplayText(0, 1, 0), "Payer 3");
    w.BuildHistoryMenu(w.pmRedo, true);
    EXPECT_EQ(w.pmRedo->actions().size(), 3);
    EXPECT_EQ(w.pmRedo->actions().last()->text(), "Redo 2 Actions");
}

TEST(TfmBaseWorkbook, InsertAndDeleteAskHowCellsShift)
{
    TFilled w;
    w.WorkBook->SetSelection({1, 0, 1, 0});
    QString caption, first;
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TFeatureModifyForm &>(d);
        caption = f.windowTitle();
        first = f.rbShiftCol->text();
        f.rbRw->setChecked(true);
        return int(mrOk);
    });
    w.InsertClick();
    EXPECT_EQ(caption, "Insert");
    EXPECT_EQ(first, "Shift cells right");
    // Only OK takes the choice: the form's own OK sets it, the scripted answer here does not click it.
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TFeatureModifyForm &>(d);
        caption = f.windowTitle();
        first = f.rbShiftCol->text();
        return int(mrCancel);
    });
    w.DeleteClick();
    EXPECT_EQ(caption, "Delete");
    EXPECT_EQ(first, "Shift cells left");
    EXPECT_EQ(w.Book().UndoList().size(), 1);
}

TEST(TfmBaseWorkbook, SaveThenOpenReplacesTheBook)
{
    TFilled w;
    w.AddSheet("Second");
    // The save dialog proposes a file named after the window, then the file saved.
    w.setWindowTitle("AR: Ordered/By Age");
    EXPECT_EQ(QFileInfo(w.ProposedSaveFile()).fileName(), "AR Ordered By Age.xlsx");
    const QString file = testsupport::TempDir() + "/window.xlsx";
    w.AskSaveFile = [&] { return file; };
    w.btnSave->trigger();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(w.ProposedSaveFile(), file);
    TFilled other;
    other.AskOpenFile = [&] { return file; };
    other.Book().RawSetText(0, 9, 9, "gone after open", 0);
    other.btnOpen->trigger();
    EXPECT_EQ(other.Book().SheetCount(), 2);
    EXPECT_EQ(other.Book().Sheet(1).Name, "Second");
    EXPECT_EQ(other.Book().CellText(0, 9, 9), "");
    EXPECT_EQ(other.Book().CellText(0, 3, 2), "30");
    // A file that is no workbook: the error is shown and the book stays.
    QFile junk(testsupport::TempDir() + "/junk.xls");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();
    other.AskOpenFile = [&] { return junk.fileName(); };
    other.btnOpen->trigger();
    EXPECT_EQ(testsupport::ShownTexts().size(), 1u);
    EXPECT_EQ(other.Book().Sheet(1).Name, "Second");
}


TEST(TfmBaseWorkbook, ClosingWithUnsavedEditsAsksFirst)
{
    TFilled w;
    w.show();
    w.btnClose->trigger();   // filled, not edited: closes without a word
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty());
    w.show();
    w.Book().SetCellText(0, 5, 0, "typed");
    testsupport::Answer(mrNo);
    w.close();   // the title bar's button
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Discard changes to record?"});
    const QString file = testsupport::TempDir() + "/edited.xlsx";
    w.AskSaveFile = [&] { return file; };
    w.btnSave->trigger();
    w.btnClose->trigger();   // saved: nothing to ask
    EXPECT_FALSE(w.isVisible());
    w.show();
    w.Book().Undo();
    testsupport::Answer(mrYes);
    w.btnClose->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(testsupport::ShownTexts().size(), 2);
}
