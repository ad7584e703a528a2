#pragma once
// The spreadsheet book: sheets of cells with values, formulas and styles, merges, hidden rows and columns, and an
// undo history whose actions carry a description. It knows nothing of windows; TSheetView shows it and
// SaveXlsx / LoadXlsx / LoadXls move it to and from files.
//
//   TSheetBook book;                              // one sheet, "Sheet1"
//   book.SetCellText(0, 2, 3, "=SUM(C1:C3)");    // sheet 0, row 2, column 3: an undoable edit
//   book.DisplayText(0, 2, 3);                    // the formula's value as text
//   book.Undo();
//
// Rows and columns count from 0 (column 0 is A). Writes through the Raw* operations are not recorded, so a
// window can fill a book without filling its history.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

class ESheetError : public std::runtime_error
{
public:
    explicit ESheetError(const QString &AText) : std::runtime_error(AText.toStdString()) {}
};

enum THorzAlign { haGENERAL = 0, haLEFT, haCENTER, haRIGHT, haFILL, haJUSTIFY };
// How a cell's text shows on screen.
enum TDisplayAlign { dtaLEFT = 0, dtaCENTER, dtaRIGHT, dtaFILL, dtaJUSTIFY };
enum TLineStyle {
    lsDefault = 0, lsThin, lsMedium, lsDashed, lsDotted, lsThick, lsDouble, lsHair, lsMediumDashed, lsDashDot,
    lsMediumDashDot, lsDashDotDot, lsMediumDashDotDot, lsSlantedDashDot, lsNone
};
enum TModifyShift { msShiftCol = 0, msShiftRow, msAllCol, msAllRow };
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TCellStyle
{
    QString FontName = "Calibri";
    int FontSize = 11;
    unsigned FontStyles = 0;
    THorzAlign Align = haGENERAL;
    TLineStyle LeftEdge = lsDefault;   // a cell's borders: its left and its top edge
    TLineStyle TopEdge = lsDefault;
    QString NumberFormat;              // the number format code ("mm/dd/yyyy", "0.00"); empty: General
    bool operator==(const TCellStyle &) const = default;
};

// A date cell is a number (days since 1899-12-30, the time as the fraction) whose style has a date format.
bool IsDateFormat(const QString &ACode);
double DateSerial(const QDateTime &AWhen);
QDateTime SerialDate(double ASerial);
// The date and time format a book gives to dates written from reports.
extern const char *const SheetDateFormat;       // "mm/dd/yyyy"
extern const char *const SheetDateTimeFormat;   // "mm/dd/yyyy hh:mm"
// The number format that shows 1 and 0 as TRUE and FALSE.
extern const char *const BooleanNumberFormat;   // "\"TRUE\";\"TRUE\";\"FALSE\""

enum TCellKind : unsigned char { ckEmpty, ckText, ckNumber, ckFormula, ckBoolean };

struct TSheetCell
{
    QString Text;         // the text, or the formula with its "="
    double Number = 0;    // a number's value, a Boolean's 0 or 1, a formula's stored result when it is a number
    QString CachedText;   // a formula's stored result when it is a text or an error value
    int Style = 0;        // index into the book's styles
    TCellKind Kind = ckEmpty;
    // A formula's result as the file stored it: ckNumber or ckBoolean (in Number), ckText (in CachedText), or
    // ckEmpty when the file gave none. Shown when the book cannot compute the formula itself.
    TCellKind Cached = ckEmpty;
    bool operator==(const TSheetCell &) const = default;
};

struct TSheetRange
{
    int Top = 0, Left = 0, Bottom = 0, Right = 0;   // inclusive
    bool Contains(int ARow, int ACol) const { return ARow >= Top && ARow <= Bottom && ACol >= Left && ACol <= Right; }
    bool Intersects(const TSheetRange &o) const
    {
        return !(o.Left > Right || o.Right < Left || o.Top > Bottom || o.Bottom < Top);
    }
    bool IsSingle() const { return Top == Bottom && Left == Right; }
    bool operator==(const TSheetRange &) const = default;
};

// A sheet's cells, kept sparsely: only cells that were written take memory, rows in order and each row's cells
// in column order.
class TSheetCells
{
public:
    using TRow = std::vector<std::pair<int, TSheetCell>>;
    const TSheetCell *Find(int ARow, int ACol) const;
    TSheetCell &At(int ARow, int ACol);   // made empty when missing
    void EraseRange(const TSheetRange &ARange);
    int RowCount() const { return FRows.empty() ? 0 : FRows.rbegin()->first + 1; }   // one past the last row
    int ColumnCount() const;                                                          // one past the last column
    qint64 Size() const { return FCount; }
    const std::map<int, TRow> &Rows() const { return FRows; }
    // Moves the cells at or after AAt (a row, or a column) by ACount, only those whose other coordinate is in
    // ABandFirst..ABandLast; a negative count first drops the -ACount lines from AAt on.
    void Shift(bool ARows, int AAt, int ACount, int ABandFirst = 0, int ABandLast = INT_MAX);
    bool operator==(const TSheetCells &) const = default;

private:
    std::map<int, TRow> FRows;
    qint64 FCount = 0;
};

struct TSheetData
{
    TSheetCells Cells;
    std::vector<TSheetRange> Merges;
    std::set<int> HiddenRows, HiddenCols;
};

struct TSheet
{
    QString Name;
    TSheetData Data;
    int RowCount() const { return Data.Cells.RowCount(); }
    int ColumnCount() const { return Data.Cells.ColumnCount(); }
};

// What a file may hold before it is refused unread: the format's own grid and a count of cells. A program
// sets them from its machine settings.
struct TSheetLimits
{
    int MaxRows = 1048576;
    int MaxColumns = 16384;
    qint64 MaxCells = 10000000;
};
TSheetLimits SheetLimits();
void SetSheetLimits(const TSheetLimits &ALimits);
// The longest text a cell of a workbook file can hold.
constexpr int MaxCellTextLength = 32767;

struct TUndoAction;

class TSheetBook
{
public:
    TSheetBook();
    ~TSheetBook();
    TSheetBook(const TSheetBook &) = delete;
    TSheetBook &operator=(const TSheetBook &) = delete;

    // ---- sheets
    int SheetCount() const { return int(FSheets.size()); }
    TSheet &Sheet(int AIndex);
    const TSheet &Sheet(int AIndex) const;
    int AddSheet(const QString &AName = QString());   // a unique, valid name when none or a taken one is given
    void RenameSheet(int AIndex, const QString &AName);
    void Clear();                                     // no sheets, no styles but the default, no history
    static QString ValidSheetName(const QString &AName);   // Excel's rules: 31 characters, none of []:*?/\ .

    // ---- styles
    int StyleIndex(const TCellStyle &AStyle);         // interned
    const TCellStyle &Style(int AIndex) const { return FStyles[size_t(AIndex)]; }
    int StyleCount() const { return int(FStyles.size()); }
    const TCellStyle &CellStyle(int ASheet, int ARow, int ACol) const;

    // ---- cells, read
    const TSheetCell *Cell(int ASheet, int ARow, int ACol) const;   // null where nothing was ever written
    QString CellText(int ASheet, int ARow, int ACol) const;          // what was entered (a formula with "=")
    QString DisplayText(int ASheet, int ARow, int ACol) const;       // what shows (a formula's value)
    double CellValue(int ASheet, int ARow, int ACol) const;          // a number's or formula's value, else 0
    // A formula's result as a file stores it: ckNumber or ckBoolean (in Number), ckText (a text or an error
    // value), or ckEmpty when neither the book nor the file it came from can tell.
    struct TFormulaResult
    {
        TCellKind Kind = ckEmpty;
        double Number = 0;
        QString Text;
    };
    TFormulaResult FormulaResult(int ASheet, int ARow, int ACol) const;
    TDisplayAlign DisplayAlign(int ASheet, int ARow, int ACol) const;
    bool IsMerged(int ASheet, const TSheetRange &ARange) const;

    // ---- raw writes: not recorded in the history
    TSheetCell &RawCell(int ASheet, int ARow, int ACol);
    void RawSetText(int ASheet, int ARow, int ACol, const QString &AText, int AStyle);   // always text
    void RawSetNumber(int ASheet, int ARow, int ACol, double AValue, int AStyle = 0);
    void RawSetFormula(int ASheet, int ARow, int ACol, const QString &AFormula, int AStyle = 0);
    void RawSetBoolean(int ASheet, int ARow, int ACol, bool AValue, int AStyle = 0);
    // A date (with its time when it has one) in the style AStyle given the date format.
    void RawSetDate(int ASheet, int ARow, int ACol, const QDateTime &AValue, int AStyle = 0);
    // AStyle with the number format.
    int WithNumberFormat(int AStyle, const QString &AFormat);
    void RawSetStyle(int ASheet, int ARow, int ACol, int AStyle);

    // ---- edits, each one undoable action
    // The text as a user types it: a number when it reads as one, a formula when it starts with "=".
    void SetCellText(int ASheet, int ARow, int ACol, const QString &AText);
    // Changes the named attributes of every cell of the range; the others stay.
    struct TFormatChange
    {
        const QString *FontName = nullptr;
        int FontSize = 0;                  // 0: unchanged
        int Align = -1;                    // THorzAlign, -1: unchanged
        unsigned SetStyles = 0, ClearStyles = 0;
    };
    void ApplyCellFormat(int ASheet, const TSheetRange &ARange, const TFormatChange &AChange);
    // The range's outer edges (left, top, right, bottom) and inner lines; -1 keeps a line as it is.
    void SetBorders(int ASheet, const TSheetRange &ARange, int ALeft, int ATop, int ARight, int ABottom, int AInner);
    void MergeCells(int ASheet, const TSheetRange &ARange);
    void SplitCells(int ASheet, const TSheetRange &ARange);
    void SortRange(int ASheet, const TSheetRange &ARange, bool AAscending);
    // "=" AFunction "(" reference ")" one row under the range, in its last column.
    void InsertSummaryFormula(int ASheet, const TSheetRange &ARange, const QString &AFunction);
    void InsertCells(int ASheet, const TSheetRange &ARange, TModifyShift AShift);
    void DeleteCells(int ASheet, const TSheetRange &ARange, TModifyShift AShift);
    void SetRowsHidden(int ASheet, int AFirst, int ALast, bool AHidden);
    void SetColsHidden(int ASheet, int AFirst, int ALast, bool AHidden);
    void ClearRange(int ASheet, const TSheetRange &ARange, const QString &ADescription = "Clear");
    // Pastes tab-separated rows at the cell (as typed).
    void PasteText(int ASheet, int ARow, int ACol, const QString &AText);
    QString CopyText(int ASheet, const TSheetRange &ARange) const;   // tab-separated rows of displayed texts

    // The first cell whose text is longer than a workbook file can hold ("Sheet1!B7"); empty when none.
    QString FirstOverlongCell() const;

    // ---- history
    QStringList UndoList() const;   // descriptions, the next to undo first
    QStringList RedoList() const;
    void Undo(int ACount = 1);
    void Redo(int ACount = 1);
    void ClearHistory();
    // True after an edit, an undo or a redo since the book was filled, opened or saved.
    bool Modified() const { return FEdits != FSavedEdits; }
    void SetUnmodified() { FSavedEdits = FEdits; }

    // A1 references (or R1C1 when set).
    bool R1C1References = false;
    static QString ColumnName(int ACol);           // 0 -> "A", 26 -> "AA"
    QString CellReference(int ARow, int ACol) const;
    QString RangeReference(const TSheetRange &ARange, const QString &ASeparator = ":") const;
    static bool ParseReference(const QString &AText, int &ARow, int &ACol);   // "B12"

    // Called after every change to the cells (sheet, -1 for the whole book).
    std::function<void(int ASheet)> OnChange;

private:
    void Record(const QString &ADescription, int ASheet, const TSheetRange &ARange, bool AWhole,
                const std::function<void()> &AChange);
    void Changed(int ASheet) const;
public:
    struct TValue;
private:
    TValue Evaluate(int ASheet, const TSheetCell &ACell, int ADepth) const;
    TValue EvaluateFormula(int ASheet, const TSheetCell &ACell, int ADepth) const;
    double NumberOf(int ASheet, const TSheetCell &ACell) const;
    QString UniqueName(const QString &ABase) const;
    void SetTyped(int ASheet, int ARow, int ACol, const QString &AText, int AStyle);
    void ShiftCells(int ASheet, const TSheetRange &ARange, TModifyShift AShift, bool AInsert);

    std::vector<std::unique_ptr<TSheet>> FSheets;
    std::vector<TCellStyle> FStyles;
    std::vector<std::unique_ptr<TUndoAction>> FUndo, FRedo;
    quint64 FEdits = 0, FSavedEdits = 0;
};

// A number as a cell shows it: up to 15 significant digits, no exponent for ordinary sizes.
QString FormatCellNumber(double AValue);
// A number in a cell's number format: dates by their format (four-digit years), others as FormatCellNumber.
QString FormatCellNumber(double AValue, const QString &AFormat);
// The text as a number, when all of it reads as one ("12", "-3.5", "1e3"); false otherwise.
bool ParseCellNumber(const QString &AText, double &AValue);
// The text as a date in the cell format's layout; false when it does not read as one.
bool ParseCellDate(const QString &AText, const QString &AFormat, double &AValue);
