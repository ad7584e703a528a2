#include "SheetBook.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

struct TUndoAction
{
    QString Description;
    int Sheet = 0;
    bool Whole = false;       // the whole sheet's data, else the cells of Range
    TSheetRange Range;
    TSheetData Before, After;
};

namespace {

const TSheetCell EmptyCell;

// The cells of the range (or the whole sheet), its merges and hidden rows and columns.
TSheetData Snapshot(const TSheet &ASheet, const TSheetRange &ARange, bool AWhole)
{
    if (AWhole) return ASheet.Data;
    TSheetData d;
    d.Merges = ASheet.Data.Merges;
    d.HiddenRows = ASheet.Data.HiddenRows;
    d.HiddenCols = ASheet.Data.HiddenCols;
    for (int r = ARange.Top; r <= ARange.Bottom; ++r) {
        std::vector<TSheetCell> row;
        row.reserve(size_t(ARange.Right - ARange.Left + 1));
        const auto *src = r < ASheet.RowCount() ? &ASheet.Data.Rows[size_t(r)] : nullptr;
        for (int c = ARange.Left; c <= ARange.Right; ++c)
            row.push_back(src && c < int(src->size()) ? (*src)[size_t(c)] : TSheetCell{});
        d.Rows.push_back(std::move(row));
    }
    return d;
}

void Restore(TSheet &ASheet, const TSheetRange &ARange, bool AWhole, const TSheetData &AData)
{
    if (AWhole) {
        ASheet.Data = AData;
        return;
    }
    ASheet.Data.Merges = AData.Merges;
    ASheet.Data.HiddenRows = AData.HiddenRows;
    ASheet.Data.HiddenCols = AData.HiddenCols;
    for (int r = ARange.Top; r <= ARange.Bottom; ++r) {
        const auto &src = AData.Rows[size_t(r - ARange.Top)];
        for (int c = ARange.Left; c <= ARange.Right; ++c) {
            const TSheetCell &cell = src[size_t(c - ARange.Left)];
            if (cell.Kind == ckEmpty && cell.Style == 0 &&
                (r >= ASheet.RowCount() || c >= int(ASheet.Data.Rows[size_t(r)].size())))
                continue;
            if (r >= ASheet.RowCount()) ASheet.Data.Rows.resize(size_t(r) + 1);
            auto &row = ASheet.Data.Rows[size_t(r)];
            if (c >= int(row.size())) row.resize(size_t(c) + 1);
            row[size_t(c)] = cell;
        }
    }
}

struct TFormulaResult
{
    double Value = 0;
    QString Error;
};

} // namespace

int TSheet::ColumnCount() const
{
    size_t n = 0;
    for (const auto &row : Data.Rows) n = std::max(n, row.size());
    return int(n);
}

TSheetBook::TSheetBook()
{
    FStyles.push_back(TCellStyle{});
    AddSheet();
}

TSheetBook::~TSheetBook() = default;

TSheet &TSheetBook::Sheet(int AIndex)
{
    if (AIndex < 0 || AIndex >= SheetCount()) throw ESheetError(QString("List index out of bounds (%1)").arg(AIndex));
    return *FSheets[size_t(AIndex)];
}

const TSheet &TSheetBook::Sheet(int AIndex) const { return const_cast<TSheetBook *>(this)->Sheet(AIndex); }

QString TSheetBook::ValidSheetName(const QString &AName)
{
    QString name = AName;
    for (QChar &c : name)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = '_';
    name = name.left(31);
    if (name.startsWith('\'')) name[0] = '_';
    if (name.endsWith('\'')) name[name.size() - 1] = '_';
    return name;
}

QString TSheetBook::UniqueName(const QString &ABase) const
{
    const auto taken = [this](const QString &n) {
        return std::any_of(FSheets.begin(), FSheets.end(),
                           [&](const auto &s) { return s->Name.compare(n, Qt::CaseInsensitive) == 0; });
    };
    QString base = ValidSheetName(ABase);
    if (!base.isEmpty() && !taken(base)) return base;
    if (base.isEmpty()) base = "Sheet";
    for (int i = base == "Sheet" ? int(FSheets.size()) + 1 : 2;; ++i) {
        const QString suffix = base == "Sheet" ? QString::number(i) : QString(" (%1)").arg(i);
        const QString n = base.left(31 - int(suffix.size())) + suffix;
        if (!taken(n)) return n;
    }
}

int TSheetBook::AddSheet(const QString &AName)
{
    auto sheet = std::make_unique<TSheet>();
    sheet->Name = UniqueName(AName);
    FSheets.push_back(std::move(sheet));
    Changed(-1);
    return SheetCount() - 1;
}

void TSheetBook::RenameSheet(int AIndex, const QString &AName)
{
    TSheet &sheet = Sheet(AIndex);
    sheet.Name = QString();
    sheet.Name = UniqueName(AName);
    Changed(-1);
}

void TSheetBook::Clear()
{
    FSheets.clear();
    FStyles.assign(1, TCellStyle{});
    ClearHistory();
}

int TSheetBook::StyleIndex(const TCellStyle &AStyle)
{
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (FStyles[i] == AStyle) return int(i);
    FStyles.push_back(AStyle);
    return int(FStyles.size()) - 1;
}

const TCellStyle &TSheetBook::CellStyle(int ASheet, int ARow, int ACol) const
{
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    return FStyles[size_t(cell ? cell->Style : 0)];
}

const TSheetCell *TSheetBook::Cell(int ASheet, int ARow, int ACol) const
{
    const TSheet &sheet = Sheet(ASheet);
    if (ARow < 0 || ACol < 0 || ARow >= sheet.RowCount()) return nullptr;
    const auto &row = sheet.Data.Rows[size_t(ARow)];
    return ACol < int(row.size()) ? &row[size_t(ACol)] : nullptr;
}

QString TSheetBook::CellText(int ASheet, int ARow, int ACol) const
{
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    if (!cell) return QString();
    return cell->Kind == ckNumber ? FormatCellNumber(cell->Number) : cell->Text;
}

namespace {

// "=SUM(A1:B3, C4, 5)": the function and its arguments; false for anything else.
bool SplitFormula(const QString &AText, QString &AFunction, QStringList &AArgs)
{
    static const QRegularExpression re(R"(^=\s*([A-Za-z]+)\s*\((.*)\)\s*$)");
    const auto m = re.match(AText);
    if (!m.hasMatch()) return false;
    AFunction = m.captured(1).toUpper();
    AArgs = m.captured(2).split(',', Qt::SkipEmptyParts);
    return true;
}

bool ParseR1C1(const QString &AText, int &ARow, int &ACol)
{
    static const QRegularExpression re(R"(^R(\d+)C(\d+)$)", QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(AText.trimmed());
    if (!m.hasMatch()) return false;
    ARow = m.captured(1).toInt() - 1;
    ACol = m.captured(2).toInt() - 1;
    return ARow >= 0 && ACol >= 0;
}

} // namespace

double TSheetBook::Evaluate(int ASheet, const TSheetCell &ACell, int ADepth) const
{
    // Errors travel as NaN; DisplayText names them.
    if (ACell.Kind == ckNumber) return ACell.Number;
    if (ACell.Kind != ckFormula) return 0;
    QString fn;
    QStringList args;
    if (ADepth > 64 || !SplitFormula(ACell.Text, fn, args)) return std::numeric_limits<double>::quiet_NaN();
    if (!QStringList{"SUM", "AVERAGE", "COUNT", "MAX", "MIN"}.contains(fn)) return std::numeric_limits<double>::quiet_NaN();
    double sum = 0, mx = -std::numeric_limits<double>::infinity(), mn = std::numeric_limits<double>::infinity();
    int count = 0;
    const auto take = [&](double v) {
        sum += v;
        mx = std::max(mx, v);
        mn = std::min(mn, v);
        ++count;
    };
    for (const QString &raw : args) {
        const QString arg = raw.trimmed();
        double literal;
        if (ParseCellNumber(arg, literal)) {
            take(literal);
            continue;
        }
        const QStringList ends = arg.split(':');
        int r1, c1, r2, c2;
        const auto parse = [](const QString &t, int &r, int &c) { return ParseReference(t.trimmed(), r, c) || ParseR1C1(t, r, c); };
        if (ends.size() > 2 || !parse(ends[0], r1, c1)) return std::numeric_limits<double>::quiet_NaN();
        if (ends.size() == 2) {
            if (!parse(ends[1], r2, c2)) return std::numeric_limits<double>::quiet_NaN();
        } else {
            r2 = r1;
            c2 = c1;
        }
        const TSheet &sheet = Sheet(ASheet);
        const int rLast = std::min(std::max(r1, r2), sheet.RowCount() - 1);
        for (int r = std::min(r1, r2); r <= rLast; ++r)
            for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
                const TSheetCell *cell = Cell(ASheet, r, c);
                if (!cell || (cell->Kind != ckNumber && cell->Kind != ckFormula)) continue;   // text counts for nothing
                if (cell == &ACell) return std::numeric_limits<double>::quiet_NaN();
                const double v = Evaluate(ASheet, *cell, ADepth + 1);
                if (std::isnan(v)) return v;
                take(v);
            }
    }
    if (fn == "SUM") return sum;
    if (fn == "COUNT") return count;
    if (fn == "AVERAGE") return count ? sum / count : std::numeric_limits<double>::infinity();
    if (fn == "MAX") return count ? mx : 0;
    return count ? mn : 0;
}

double TSheetBook::CellValue(int ASheet, int ARow, int ACol) const
{
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    if (!cell) return 0;
    const double v = Evaluate(ASheet, *cell, 0);
    return std::isfinite(v) ? v : 0;
}

QString TSheetBook::DisplayText(int ASheet, int ARow, int ACol) const
{
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    if (!cell) return QString();
    switch (cell->Kind) {
    case ckEmpty: return QString();
    case ckText: return cell->Text;
    case ckNumber: return FormatCellNumber(cell->Number);
    case ckFormula: {
        const double v = Evaluate(ASheet, *cell, 0);
        if (std::isnan(v)) return "#NAME?";
        if (std::isinf(v)) return "#DIV/0!";
        return FormatCellNumber(v);
    }
    }
    return QString();
}

TDisplayAlign TSheetBook::DisplayAlign(int ASheet, int ARow, int ACol) const
{
    switch (CellStyle(ASheet, ARow, ACol).Align) {
    case haLEFT: return dtaLEFT;
    case haCENTER: return dtaCENTER;
    case haRIGHT: return dtaRIGHT;
    case haFILL: return dtaFILL;
    case haJUSTIFY: return dtaJUSTIFY;
    case haGENERAL: break;
    }
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    return cell && (cell->Kind == ckNumber || cell->Kind == ckFormula) ? dtaRIGHT : dtaLEFT;
}

bool TSheetBook::IsMerged(int ASheet, const TSheetRange &ARange) const
{
    const auto &m = Sheet(ASheet).Data.Merges;
    return std::find(m.begin(), m.end(), ARange) != m.end();
}

TSheetCell &TSheetBook::RawCell(int ASheet, int ARow, int ACol)
{
    if (ARow < 0 || ACol < 0) throw ESheetError(QString("Invalid cell (%1, %2)").arg(ACol).arg(ARow));
    TSheet &sheet = Sheet(ASheet);
    auto &rows = sheet.Data.Rows;
    if (ARow >= int(rows.size())) rows.resize(size_t(ARow) + 1);
    auto &row = rows[size_t(ARow)];
    if (ACol >= int(row.size())) row.resize(size_t(ACol) + 1);
    return row[size_t(ACol)];
}

void TSheetBook::RawSetText(int ASheet, int ARow, int ACol, const QString &AText, int AStyle)
{
    TSheetCell &cell = RawCell(ASheet, ARow, ACol);
    cell.Text = AText;
    cell.Kind = AText.isEmpty() ? ckEmpty : ckText;
    cell.Style = AStyle;
}

void TSheetBook::RawSetNumber(int ASheet, int ARow, int ACol, double AValue, int AStyle)
{
    TSheetCell &cell = RawCell(ASheet, ARow, ACol);
    cell.Text.clear();
    cell.Number = AValue;
    cell.Kind = ckNumber;
    cell.Style = AStyle;
}

void TSheetBook::RawSetFormula(int ASheet, int ARow, int ACol, const QString &AFormula, int AStyle)
{
    TSheetCell &cell = RawCell(ASheet, ARow, ACol);
    cell.Text = AFormula.startsWith('=') ? AFormula : "=" + AFormula;
    cell.Kind = ckFormula;
    cell.Style = AStyle;
}

void TSheetBook::RawSetStyle(int ASheet, int ARow, int ACol, int AStyle) { RawCell(ASheet, ARow, ACol).Style = AStyle; }

void TSheetBook::Changed(int ASheet) const
{
    if (OnChange) OnChange(ASheet);
}

void TSheetBook::Record(const QString &ADescription, int ASheet, const TSheetRange &ARange, bool AWhole,
                        const std::function<void()> &AChange)
{
    TSheet &sheet = Sheet(ASheet);
    auto action = std::make_unique<TUndoAction>();
    action->Description = ADescription;
    action->Sheet = ASheet;
    action->Whole = AWhole;
    action->Range = ARange;
    action->Before = Snapshot(sheet, ARange, AWhole);
    try {
        AChange();
    } catch (...) {
        Restore(sheet, ARange, AWhole, action->Before);
        Changed(ASheet);
        throw;
    }
    action->After = Snapshot(sheet, ARange, AWhole);
    FUndo.push_back(std::move(action));
    FRedo.clear();
    Changed(ASheet);
}

void TSheetBook::SetCellText(int ASheet, int ARow, int ACol, const QString &AText)
{
    Record("Edit Cell", ASheet, {ARow, ACol, ARow, ACol}, false, [&] {
        TSheetCell &cell = RawCell(ASheet, ARow, ACol);
        double v;
        if (AText.startsWith('=') && AText.size() > 1) RawSetFormula(ASheet, ARow, ACol, AText, cell.Style);
        else if (ParseCellNumber(AText, v)) RawSetNumber(ASheet, ARow, ACol, v, cell.Style);
        else RawSetText(ASheet, ARow, ACol, AText, cell.Style);
    });
}

void TSheetBook::ApplyCellFormat(int ASheet, const TSheetRange &ARange, const TFormatChange &AChange)
{
    Record("Format Cells", ASheet, ARange, false, [&] {
        for (int c = ARange.Left; c <= ARange.Right; ++c)
            for (int r = ARange.Top; r <= ARange.Bottom; ++r) {
                TSheetCell &cell = RawCell(ASheet, r, c);
                TCellStyle style = FStyles[size_t(cell.Style)];
                if (AChange.FontName) style.FontName = *AChange.FontName;
                if (AChange.FontSize > 0) style.FontSize = AChange.FontSize;
                if (AChange.Align >= 0) style.Align = THorzAlign(AChange.Align);
                style.FontStyles = (style.FontStyles | AChange.SetStyles) & ~AChange.ClearStyles;
                cell.Style = StyleIndex(style);
            }
    });
}

void TSheetBook::SetBorders(int ASheet, const TSheetRange &ARange, int ALeft, int ATop, int ARight, int ABottom, int AInner)
{
    const TSheetRange touched{ARange.Top, ARange.Left, ARange.Bottom + 1, ARange.Right + 1};
    Record("Borders", ASheet, touched, false, [&] {
        const auto edge = [&](int r, int c, bool left, int line) {
            if (line < 0) return;
            TSheetCell &cell = RawCell(ASheet, r, c);
            TCellStyle style = FStyles[size_t(cell.Style)];
            (left ? style.LeftEdge : style.TopEdge) = TLineStyle(line);
            cell.Style = StyleIndex(style);
        };
        for (int r = ARange.Top; r <= ARange.Bottom; ++r) {
            edge(r, ARange.Left, true, ALeft);
            edge(r, ARange.Right + 1, true, ARight);
            for (int c = ARange.Left + 1; c <= ARange.Right; ++c) edge(r, c, true, AInner);
        }
        for (int c = ARange.Left; c <= ARange.Right; ++c) {
            edge(ARange.Top, c, false, ATop);
            edge(ARange.Bottom + 1, c, false, ABottom);
            for (int r = ARange.Top + 1; r <= ARange.Bottom; ++r) edge(r, c, false, AInner);
        }
    });
}

void TSheetBook::MergeCells(int ASheet, const TSheetRange &ARange)
{
    if (ARange.IsSingle()) return;
    Record("Merge Cells", ASheet, ARange, false, [&] {
        auto &m = Sheet(ASheet).Data.Merges;
        m.erase(std::remove_if(m.begin(), m.end(), [&](const TSheetRange &x) { return x.Intersects(ARange); }), m.end());
        m.push_back(ARange);
    });
}

void TSheetBook::SplitCells(int ASheet, const TSheetRange &ARange)
{
    Record("Split Cells", ASheet, ARange, false, [&] {
        auto &m = Sheet(ASheet).Data.Merges;
        m.erase(std::remove_if(m.begin(), m.end(), [&](const TSheetRange &x) { return x.Intersects(ARange); }), m.end());
    });
}

void TSheetBook::SortRange(int ASheet, const TSheetRange &ARange, bool AAscending)
{
    Record(AAscending ? "Sort Ascending" : "Sort Descending", ASheet, ARange, false, [&] {
        const int width = ARange.Right - ARange.Left + 1;
        std::vector<std::vector<TSheetCell>> rows;
        for (int r = ARange.Top; r <= ARange.Bottom; ++r) {
            std::vector<TSheetCell> row;
            for (int c = ARange.Left; c <= ARange.Right; ++c) {
                const TSheetCell *cell = Cell(ASheet, r, c);
                row.push_back(cell ? *cell : TSheetCell{});
            }
            rows.push_back(std::move(row));
        }
        // Numbers before texts, empty cells last whichever the direction.
        const auto rank = [&](const TSheetCell &c) { return c.Kind == ckEmpty ? 2 : (c.Kind == ckText ? 1 : 0); };
        std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
            const TSheetCell &x = a[0], &y = b[0];
            const int rx = rank(x), ry = rank(y);
            if (rx == 2 || ry == 2) return rx < ry;
            if (rx != ry) return AAscending ? rx < ry : rx > ry;
            int cmp;
            if (rx == 0) {
                const double vx = Evaluate(ASheet, x, 0), vy = Evaluate(ASheet, y, 0);
                cmp = vx < vy ? -1 : (vx > vy ? 1 : 0);
            } else {
                cmp = QString::compare(x.Text, y.Text, Qt::CaseInsensitive);
            }
            return AAscending ? cmp < 0 : cmp > 0;
        });
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < width; ++c) RawCell(ASheet, ARange.Top + r, ARange.Left + c) = rows[size_t(r)][size_t(c)];
    });
}

QString TSheetBook::ColumnName(int ACol)
{
    QString name;
    for (int c = ACol + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

QString TSheetBook::CellReference(int ARow, int ACol) const
{
    if (R1C1References) return QString("R%1C%2").arg(ARow + 1).arg(ACol + 1);
    return ColumnName(ACol) + QString::number(ARow + 1);
}

QString TSheetBook::RangeReference(const TSheetRange &ARange, const QString &ASeparator) const
{
    QString ref = CellReference(ARange.Top, ARange.Left);
    if (!ARange.IsSingle()) ref += ASeparator + CellReference(ARange.Bottom, ARange.Right);
    return ref;
}

bool TSheetBook::ParseReference(const QString &AText, int &ARow, int &ACol)
{
    static const QRegularExpression re(R"(^\$?([A-Za-z]{1,3})\$?(\d{1,7})$)");
    const auto m = re.match(AText);
    if (!m.hasMatch()) return false;
    int col = 0;
    for (QChar ch : m.captured(1).toUpper()) col = col * 26 + (ch.unicode() - 'A' + 1);
    ACol = col - 1;
    ARow = m.captured(2).toInt() - 1;
    return ARow >= 0;
}

void TSheetBook::InsertSummaryFormula(int ASheet, const TSheetRange &ARange, const QString &AFunction)
{
    const int row = ARange.Bottom + 1, col = ARange.Right;
    const QString formula = "=" + AFunction + "(" + RangeReference(ARange) + ")";
    Record("Insert " + AFunction, ASheet, {row, col, row, col}, false, [&] {
        RawSetFormula(ASheet, row, col, formula, RawCell(ASheet, row, col).Style);
    });
}

namespace {

void InsertInRow(std::vector<TSheetCell> &ARow, int AAt, int ACount)
{
    if (AAt < int(ARow.size())) ARow.insert(ARow.begin() + AAt, size_t(ACount), TSheetCell{});
}

void EraseInRow(std::vector<TSheetCell> &ARow, int AAt, int ACount)
{
    if (AAt >= int(ARow.size())) return;
    ARow.erase(ARow.begin() + AAt, ARow.begin() + std::min<int>(int(ARow.size()), AAt + ACount));
}

std::set<int> Shifted(const std::set<int> &AIndexes, int AAt, int ACount)
{
    std::set<int> out;
    for (int i : AIndexes) {
        if (i < AAt) out.insert(i);
        else if (ACount > 0) out.insert(i + ACount);
        else if (i >= AAt - ACount) out.insert(i + ACount);
    }
    return out;
}

// Merges after rows (or columns) were inserted (ACount > 0) or deleted at AAt; those cut by the change go.
void ShiftMerges(std::vector<TSheetRange> &AMerges, bool ARows, int AAt, int ACount)
{
    std::vector<TSheetRange> out;
    for (TSheetRange m : AMerges) {
        int &lo = ARows ? m.Top : m.Left;
        int &hi = ARows ? m.Bottom : m.Right;
        if (hi < AAt) {
            out.push_back(m);
        } else if (lo >= AAt + std::max(0, -ACount)) {
            lo += ACount;
            hi += ACount;
            out.push_back(m);
        } else if (ACount > 0 && lo >= AAt) {
            lo += ACount;
            hi += ACount;
            out.push_back(m);
        }
    }
    AMerges = out;
}

} // namespace

void TSheetBook::InsertCells(int ASheet, const TSheetRange &ARange, TModifyShift AShift)
{
    Record("Insert Cells", ASheet, ARange, true, [&] {
        TSheetData &d = Sheet(ASheet).Data;
        const int height = ARange.Bottom - ARange.Top + 1, width = ARange.Right - ARange.Left + 1;
        switch (AShift) {
        case msAllRow:
            if (ARange.Top < int(d.Rows.size())) d.Rows.insert(d.Rows.begin() + ARange.Top, size_t(height), {});
            d.HiddenRows = Shifted(d.HiddenRows, ARange.Top, height);
            ShiftMerges(d.Merges, true, ARange.Top, height);
            break;
        case msAllCol:
            for (auto &row : d.Rows) InsertInRow(row, ARange.Left, width);
            d.HiddenCols = Shifted(d.HiddenCols, ARange.Left, width);
            ShiftMerges(d.Merges, false, ARange.Left, width);
            break;
        case msShiftCol:
            for (int r = ARange.Top; r <= ARange.Bottom && r < int(d.Rows.size()); ++r) InsertInRow(d.Rows[size_t(r)], ARange.Left, width);
            std::erase_if(d.Merges, [&](const TSheetRange &m) { return m.Intersects({ARange.Top, ARange.Left, ARange.Bottom, 1 << 20}); });
            break;
        case msShiftRow: {
            const int last = int(d.Rows.size()) - 1;
            for (int r = last + height; r >= ARange.Top + height; --r)
                for (int c = ARange.Left; c <= ARange.Right; ++c) {
                    const TSheetCell *src = Cell(ASheet, r - height, c);
                    const TSheetCell moved = src ? *src : TSheetCell{};
                    if (moved.Kind != ckEmpty || moved.Style || Cell(ASheet, r, c)) RawCell(ASheet, r, c) = moved;
                }
            for (int r = ARange.Top; r < ARange.Top + height; ++r)
                for (int c = ARange.Left; c <= ARange.Right; ++c)
                    if (Cell(ASheet, r, c)) RawCell(ASheet, r, c) = TSheetCell{};
            std::erase_if(d.Merges, [&](const TSheetRange &m) { return m.Intersects({ARange.Top, ARange.Left, 1 << 30, ARange.Right}); });
            break;
        }
        }
    });
}

void TSheetBook::DeleteCells(int ASheet, const TSheetRange &ARange, TModifyShift AShift)
{
    Record("Delete Cells", ASheet, ARange, true, [&] {
        TSheetData &d = Sheet(ASheet).Data;
        const int height = ARange.Bottom - ARange.Top + 1, width = ARange.Right - ARange.Left + 1;
        switch (AShift) {
        case msAllRow:
            if (ARange.Top < int(d.Rows.size()))
                d.Rows.erase(d.Rows.begin() + ARange.Top, d.Rows.begin() + std::min<int>(int(d.Rows.size()), ARange.Bottom + 1));
            d.HiddenRows = Shifted(d.HiddenRows, ARange.Top, -height);
            ShiftMerges(d.Merges, true, ARange.Top, -height);
            break;
        case msAllCol:
            for (auto &row : d.Rows) EraseInRow(row, ARange.Left, width);
            d.HiddenCols = Shifted(d.HiddenCols, ARange.Left, -width);
            ShiftMerges(d.Merges, false, ARange.Left, -width);
            break;
        case msShiftCol:
            for (int r = ARange.Top; r <= ARange.Bottom && r < int(d.Rows.size()); ++r) EraseInRow(d.Rows[size_t(r)], ARange.Left, width);
            std::erase_if(d.Merges, [&](const TSheetRange &m) { return m.Intersects({ARange.Top, ARange.Left, ARange.Bottom, 1 << 20}); });
            break;
        case msShiftRow: {
            const int last = int(d.Rows.size()) - 1;
            for (int r = ARange.Top; r <= last; ++r)
                for (int c = ARange.Left; c <= ARange.Right; ++c) {
                    const TSheetCell *src = Cell(ASheet, r + height, c);
                    const TSheetCell moved = src ? *src : TSheetCell{};
                    if (moved.Kind != ckEmpty || moved.Style || Cell(ASheet, r, c)) RawCell(ASheet, r, c) = moved;
                }
            std::erase_if(d.Merges, [&](const TSheetRange &m) { return m.Intersects({ARange.Top, ARange.Left, 1 << 30, ARange.Right}); });
            break;
        }
        }
    });
}

void TSheetBook::SetRowsHidden(int ASheet, int AFirst, int ALast, bool AHidden)
{
    Record(AHidden ? "Hide Rows" : "Show Rows", ASheet, {AFirst, 0, AFirst, 0}, false, [&] {
        auto &h = Sheet(ASheet).Data.HiddenRows;
        for (int r = AFirst; r <= ALast; ++r) AHidden ? void(h.insert(r)) : void(h.erase(r));
    });
}

void TSheetBook::SetColsHidden(int ASheet, int AFirst, int ALast, bool AHidden)
{
    Record(AHidden ? "Hide Columns" : "Show Columns", ASheet, {0, AFirst, 0, AFirst}, false, [&] {
        auto &h = Sheet(ASheet).Data.HiddenCols;
        for (int c = AFirst; c <= ALast; ++c) AHidden ? void(h.insert(c)) : void(h.erase(c));
    });
}

void TSheetBook::ClearRange(int ASheet, const TSheetRange &ARange, const QString &ADescription)
{
    Record(ADescription, ASheet, ARange, false, [&] {
        for (int r = ARange.Top; r <= ARange.Bottom; ++r)
            for (int c = ARange.Left; c <= ARange.Right; ++c)
                if (Cell(ASheet, r, c)) {
                    TSheetCell &cell = RawCell(ASheet, r, c);
                    cell.Text.clear();
                    cell.Kind = ckEmpty;
                }
    });
}

void TSheetBook::PasteText(int ASheet, int ARow, int ACol, const QString &AText)
{
    QStringList lines = AText.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return;
    int width = 1;
    for (const QString &l : lines) width = std::max(width, int(l.split('\t').size()));
    const TSheetRange range{ARow, ACol, ARow + int(lines.size()) - 1, ACol + width - 1};
    Record("Paste", ASheet, range, false, [&] {
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = QString(lines[r]).remove('\r').split('\t');
            for (int c = 0; c < cells.size(); ++c) {
                TSheetCell &cell = RawCell(ASheet, ARow + r, ACol + c);
                const int style = cell.Style;
                double v;
                if (cells[c].startsWith('=') && cells[c].size() > 1) RawSetFormula(ASheet, ARow + r, ACol + c, cells[c], style);
                else if (ParseCellNumber(cells[c], v)) RawSetNumber(ASheet, ARow + r, ACol + c, v, style);
                else RawSetText(ASheet, ARow + r, ACol + c, cells[c], style);
            }
        }
    });
}

QString TSheetBook::CopyText(int ASheet, const TSheetRange &ARange) const
{
    QStringList lines;
    for (int r = ARange.Top; r <= ARange.Bottom; ++r) {
        QStringList cells;
        for (int c = ARange.Left; c <= ARange.Right; ++c) cells << CellText(ASheet, r, c);
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

QStringList TSheetBook::UndoList() const
{
    QStringList out;
    for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) out << (*it)->Description;
    return out;
}

QStringList TSheetBook::RedoList() const
{
    QStringList out;
    for (auto it = FRedo.rbegin(); it != FRedo.rend(); ++it) out << (*it)->Description;
    return out;
}

void TSheetBook::Undo(int ACount)
{
    for (int i = 0; i < ACount && !FUndo.empty(); ++i) {
        auto action = std::move(FUndo.back());
        FUndo.pop_back();
        if (action->Sheet < SheetCount()) Restore(Sheet(action->Sheet), action->Range, action->Whole, action->Before);
        FRedo.push_back(std::move(action));
    }
    Changed(-1);
}

void TSheetBook::Redo(int ACount)
{
    for (int i = 0; i < ACount && !FRedo.empty(); ++i) {
        auto action = std::move(FRedo.back());
        FRedo.pop_back();
        if (action->Sheet < SheetCount()) Restore(Sheet(action->Sheet), action->Range, action->Whole, action->After);
        FUndo.push_back(std::move(action));
    }
    Changed(-1);
}

void TSheetBook::ClearHistory()
{
    FUndo.clear();
    FRedo.clear();
}

QString FormatCellNumber(double AValue)
{
    if (AValue == 0) return "0";
    QString s = QString::number(AValue, 'g', 15);
    if (s.contains('e') && std::fabs(AValue) >= 1e-9 && std::fabs(AValue) < 1e15) s = QString::number(AValue, 'f', 15);
    if (s.contains('.') && !s.contains('e')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    return s;
}

bool ParseCellNumber(const QString &AText, double &AValue)
{
    static const QRegularExpression re(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$)");
    if (!re.match(AText).hasMatch()) return false;
    bool ok = false;
    AValue = AText.trimmed().toDouble(&ok);
    return ok && std::isfinite(AValue);
}
