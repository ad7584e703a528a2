#pragma once
// The window every spreadsheet workbook of the report explorer derives from: a book that fills the window, a
// tool bar of editing and formatting commands, the cell line (reference and text of the selection), a status
// bar and the book's context menu. A descendant's constructor runs its query and fills sheets with the four
// Write operations before the window shows; the user may then edit, format and save the book.
//
//   class TfmMyWorkbook : public TfmBaseWorkbook { ... };   // fills in its constructor
//   TfmMyWorkbook wb(nullptr, ...);
//   ShowModal(wb);

#include "Currency.h"
#include "SheetView.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class TDataSet;

// How cells are inserted or deleted.
class TFeatureModifyForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFeatureModifyForm(QWidget *AOwner = nullptr);
    // AModifySheet: 1 insert, 0 delete. True after OK; ModifyShift holds the choice then.
    bool Execute(int AModifySheet);
    TModifyShift ModifyShift() const { return FShift; }
    QRadioButton *rbShiftCol, *rbShiftRw, *rbRw, *rbCol;

private:
    TModifyShift FShift = msShiftCol;
};

class TfmBaseWorkbook : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBaseWorkbook(QWidget *AOwner = nullptr);
    ~TfmBaseWorkbook() override;

    // ---- filling (not recorded in the history; each cell takes over A1's style)
    void WriteFieldNames(int APage, int ARow, const TDataSet &ADataSet);
    void WriteFieldValues(int APage, int ARow, const TDataSet &ADataSet);
    void WriteRowText(int APage, int ARow, const QString &AText);
    void WriteCellText(int APage, int ACol, int ARow, const QString &AText);
    void WriteCellNumber(int APage, int ACol, int ARow, double AValue);
    void WriteCellMoney(int APage, int ACol, int ARow, Currency AValue);
    // Adds a sheet of the caption; its page number.
    int AddSheet(const QString &ACaption);
    void SetSheetCaption(int APage, const QString &ACaption);
    void SetStatusText(const QString &AText);

    TSheetBook &Book() { return *FBook; }
    TSheetView *WorkBook;

    // ---- commands
    void btnOpenClick();
    virtual void btnSaveClick();   // descendants put their rights check in front
    // Writes the book as a workbook, with progress and Cancel on large books; false when cancelled or failed
    // (the user was told of a failure).
    bool SaveWorkbook(const QString &AFileName);
    void CutClick();
    void CopyClick();
    void PasteClick();
    void ApplyCellFormat(const TSheetBook::TFormatChange &AChange);
    void FontNameChange(const QString &AName);
    void FontSizeChange(const QString &AText);
    void StyleClick(TFontStyle AStyle, bool ADown);
    void AlignClick(THorzAlign AAlign);
    void MergeClick();
    void SplitClick();
    void InsertSummaryFormula(const QString &AFunction);
    void SortClick(bool AAscending);
    void ApplyBorderPreset(int APreset);
    void UndoClick(int ACount = 1);
    void RedoClick(int ACount = 1);
    void InsertClick();
    void DeleteClick();
    void HideCols(bool AHide);
    void HideRows(bool AHide);
    void FormatCellsClick();
    // Follows the selection: the style buttons, the font boxes and the cell line.
    void WorkBookSetSelection();
    // The undo (redo) list as the drop-down shows it: one line per action, then the summary line.
    void BuildHistoryMenu(QMenu *AMenu, bool ARedo);

    // Closing with unsaved edits asks first, whichever way the window closes.
    void done(int AResult) override;
    // True when there are no unsaved edits or the user agrees to drop them.
    bool MayDiscardEdits();

    // Seams: the file to open and to save (empty: cancelled).
    std::function<QString()> AskOpenFile, AskSaveFile;
    // What the save dialog proposes: the file last opened or saved, else the window's title as a workbook in the
    // documents folder.
    QString ProposedSaveFile() const;

    QToolBar *tbWorkbook;
    QAction *btnOpen, *btnSave, *btnCut, *btnCopy, *btnPaste, *btnBold, *btnItalic, *btnUnderline, *btnLeftJustify,
        *btnCenterJustify, *btnRightJustify, *btnMerge, *btnSplit, *btnSum, *btnSortAscending, *btnSortDescending,
        *btnBorders, *btnUndo, *btnRedo, *btnClose;
    QFontComboBox *cbFontName;
    QComboBox *cbFontSize;
    QLabel *pnCellRect, *pnCellText;
    QLineEdit *edtCellEdit;
    QStatusBar *sbWorkBook;
    QLabel *sbPanel;
    QMenu *pmBorders, *pmSummary, *pmUndo, *pmRedo, *ppmSpreadSheet;
    int FSummaryItemHeight = 0;

    // The outer edges (left, top, right, bottom) and inner lines of the twelve border presets; -1 keeps a line.
    static const int BorderPresets[12][5];

protected:
    int Page() const { return WorkBook->ActiveSheet(); }
    TSheetRange Sel() const { return WorkBook->Selection(); }

private:
    void BuildToolBar();
    void BuildContextMenu();
    void Guarded(const std::function<void()> &ACommand);
    std::unique_ptr<TSheetBook> FBook;
    bool FFollowing = false;
    QString FFileName;   // opened or saved last
};
