#include "SheetBook.h"

#include <QHash>
#include <QLocale>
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

const char *const SheetDateFormat = "mm/dd/yyyy";
const char *const SheetDateTimeFormat = "mm/dd/yyyy hh:mm";
const char *const BooleanNumberFormat = "\"TRUE\";\"TRUE\";\"FALSE\"";

namespace {

TSheetLimits GLimits;

// The cells of the range (or the whole sheet), its merges and hidden rows and columns.
TSheetData Snapshot(const TSheet &ASheet, const TSheetRange &ARange, bool AWhole)
{
    if (AWhole) return ASheet.Data;
    TSheetData d;
    d.Merges = ASheet.Data.Merges;
    d.HiddenRows = ASheet.Data.HiddenRows;
    d.HiddenCols = ASheet.Data.HiddenCols;
    const auto &rows = ASheet.Data.Cells.Rows();
    for (auto it = rows.lower_bound(ARange.Top); it != rows.end() && it->first <= ARange.Bottom; ++it)
        for (const auto &[c, cell] : it->second)
            if (c >= ARange.Left && c <= ARange.Right) d.Cells.At(it->first, c) = cell;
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
    ASheet.Data.Cells.EraseRange(ARange);
    for (const auto &[r, row] : AData.Cells.Rows())
        for (const auto &[c, cell] : row) ASheet.Data.Cells.At(r, c) = cell;
}

} // namespace

const TSheetCell *TSheetCells::Find(int ARow, int ACol) const
{
    const auto it = FRows.find(ARow);
    if (it == FRows.end()) return nullptr;
    const TRow &row = it->second;
    const auto c = std::lower_bound(row.begin(), row.end(), ACol, [](const auto &e, int k) { return e.first < k; });
    return c != row.end() && c->first == ACol ? &c->second : nullptr;
}

TSheetCell &TSheetCells::At(int ARow, int ACol)
{
    TRow &row = FRows[ARow];
    if (row.empty() || row.back().first < ACol) {   // files and fills write in order: append
        ++FCount;
        return row.emplace_back(ACol, TSheetCell{}).second;
    }
    const auto c = std::lower_bound(row.begin(), row.end(), ACol, [](const auto &e, int k) { return e.first < k; });
    if (c != row.end() && c->first == ACol) return c->second;
    ++FCount;
    return row.emplace(c, ACol, TSheetCell{})->second;
}

void TSheetCells::EraseRange(const TSheetRange &ARange)
{
    for (auto it = FRows.lower_bound(ARange.Top); it != FRows.end() && it->first <= ARange.Bottom;) {
        TRow &row = it->second;
        const auto before = row.size();
        std::erase_if(row, [&](const auto &e) { return e.first >= ARange.Left && e.first <= ARange.Right; });
        FCount -= qint64(before - row.size());
        it = row.empty() ? FRows.erase(it) : std::next(it);
    }
}

int TSheetCells::ColumnCount() const
{
    int n = 0;
    for (const auto &[r, row] : FRows)
        if (!row.empty()) n = std::max(n, row.back().first + 1);
    return n;
}

void TSheetCells::Shift(bool ARows, int AAt, int ACount, int ABandFirst, int ABandLast)
{
    if (ACount == 0) return;
    struct TMoved
    {
        int Row, Col;
        TSheetCell Cell;
    };
    std::vector<TMoved> moved;
    for (auto it = FRows.begin(); it != FRows.end();) {
        const int r = it->first;
        TRow &row = it->second;
        if (ARows ? r >= AAt : (r >= ABandFirst && r <= ABandLast)) {
            for (auto c = row.begin(); c != row.end();) {
                const bool inBand = ARows ? (c->first >= ABandFirst && c->first <= ABandLast) : c->first >= AAt;
                if (!inBand) {
                    ++c;
                    continue;
                }
                const int at = ARows ? r : c->first;
                if (ACount > 0 || at >= AAt - ACount) {
                    if (ARows) moved.push_back({r + ACount, c->first, std::move(c->second)});
                    else moved.push_back({r, c->first + ACount, std::move(c->second)});
                }
                c = row.erase(c);
                --FCount;
            }
        }
        it = row.empty() ? FRows.erase(it) : std::next(it);
    }
    for (TMoved &m : moved) At(m.Row, m.Col) = std::move(m.Cell);
}

TSheetLimits SheetLimits() { return GLimits; }
void SetSheetLimits(const TSheetLimits &ALimits)
{
    // Never past the grid of the format the book is saved in.
    const TSheetLimits format;
    GLimits.MaxRows = std::clamp(ALimits.MaxRows, 1, format.MaxRows);
    GLimits.MaxColumns = std::clamp(ALimits.MaxColumns, 1, format.MaxColumns);
    GLimits.MaxCells = std::max<qint64>(1, ALimits.MaxCells);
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
    // A workbook's sheet name has no control characters and no half of a surrogate pair (a damaged file's can).
    QString name;
    for (int i = 0; i < AName.size(); ++i) {
        const QChar c = AName[i];
        if (c.isHighSurrogate() && i + 1 < AName.size() && AName[i + 1].isLowSurrogate()) {
            name += c;
            name += AName[++i];
        } else if (c.isSurrogate() || c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            continue;
        } else {
            name += QStringLiteral("[]:*?/\\").contains(c) ? QChar('_') : c;
        }
    }
    name = name.left(31);
    if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);   // a pair the cut divided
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
    return Sheet(ASheet).Data.Cells.Find(ARow, ACol);
}

QString TSheetBook::CellText(int ASheet, int ARow, int ACol) const
{
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    if (!cell) return QString();
    switch (cell->Kind) {
    case ckNumber: {
        const QString &format = FStyles[size_t(cell->Style)].NumberFormat;
        return IsDateFormat(format) ? FormatCellNumber(cell->Number, format) : FormatCellNumber(cell->Number);
    }
    case ckBoolean: return cell->Number != 0 ? "TRUE" : "FALSE";
    default: return cell->Text;
    }
}

// A value while a formula is worked out. Unknown: the book cannot compute it (a function or reference it does
// not know, a circular reference); the file's stored result stands then.
struct TSheetBook::TValue
{
    enum TKind { vEmpty, vNumber, vText, vBoolean, vError, vUnknown } Kind = vEmpty;
    double Number = 0;
    QString Text;   // a text, or the error's name ("#DIV/0!")
    static TValue Num(double v)
    {
        if (!std::isfinite(v)) return Err("#NUM!");
        return {vNumber, v, {}};
    }
    static TValue Err(const QString &e) { return {vError, 0, e}; }
};

namespace {

using TValue = TSheetBook::TValue;

// Deepest chain of formulas referring to formulas that is worked out; deeper ones keep their stored result.
constexpr int MaxFormulaDepth = 200;
constexpr int MaxParenDepth = 64;

struct EUnknown {};   // the formula is beyond the book: abandon it

bool ParseR1C1(QStringView AText, int &ARow, int &ACol)
{
    static const QRegularExpression re(R"(^R(\d{1,7})C(\d{1,5})$)", QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(AText.trimmed().toString());
    if (!m.hasMatch()) return false;
    ARow = m.captured(1).toInt() - 1;
    ACol = m.captured(2).toInt() - 1;
    return ARow >= 0 && ACol >= 0;
}

// Parses and works out one formula; cell values come from ACell, ranges are walked through AEach.
class TFormula
{
public:
    using TCellFn = std::function<TValue(int, int)>;
    using TRangeFn = std::function<void(const TSheetRange &, const std::function<void(const TValue &)> &)>;
    TFormula(QStringView AText, TCellFn ACell, TRangeFn AEach) : S(AText), CellValue(std::move(ACell)), Each(std::move(AEach)) {}

    TValue Run()
    {
        P = 0;
        Skip();
        if (P < S.size() && S[P] == '=') ++P;
        TValue v = Compare();
        Skip();
        if (P != S.size()) throw EUnknown{};
        return v;
    }

private:
    void Skip()
    {
        while (P < S.size() && S[P].isSpace()) ++P;
    }
    bool Eat(QStringView AToken)
    {
        Skip();
        if (S.mid(P).startsWith(AToken)) {
            P += AToken.size();
            return true;
        }
        return false;
    }

    static bool Failed(const TValue &a) { return a.Kind == TValue::vError || a.Kind == TValue::vUnknown; }

    static TValue ToNumber(const TValue &a)
    {
        switch (a.Kind) {
        case TValue::vEmpty: return TValue::Num(0);
        case TValue::vNumber: return a;
        case TValue::vBoolean: return TValue::Num(a.Number);
        case TValue::vText: {
            double v;
            if (ParseCellNumber(a.Text, v)) return TValue::Num(v);
            return TValue::Err("#VALUE!");
        }
        default: return a;
        }
    }
    static QString ToText(const TValue &a)
    {
        switch (a.Kind) {
        case TValue::vNumber: return FormatCellNumber(a.Number);
        case TValue::vBoolean: return a.Number != 0 ? "TRUE" : "FALSE";
        default: return a.Text;
        }
    }

    TValue Compare()
    {
        TValue a = Concat();
        for (;;) {
            int op;
            if (Eat(u"<=")) op = 0;
            else if (Eat(u">=")) op = 1;
            else if (Eat(u"<>")) op = 2;
            else if (Eat(u"<")) op = 3;
            else if (Eat(u">")) op = 4;
            else if (Eat(u"=")) op = 5;
            else return a;
            const TValue b = Concat();
            if (Failed(a)) continue;
            if (Failed(b)) {
                a = b;
                continue;
            }
            const int c = Order(a, b);
            const bool r = op == 0 ? c <= 0 : op == 1 ? c >= 0 : op == 2 ? c != 0 : op == 3 ? c < 0 : op == 4 ? c > 0 : c == 0;
            a = {TValue::vBoolean, r ? 1.0 : 0.0, {}};
        }
    }
    // Numbers before texts before Booleans; an empty cell is the other side's zero.
    static int Order(TValue a, TValue b)
    {
        const auto zeroOf = [](const TValue &other) {
            return other.Kind == TValue::vText ? TValue{TValue::vText, 0, {}} : TValue{other.Kind == TValue::vBoolean ? TValue::vBoolean : TValue::vNumber, 0, {}};
        };
        if (a.Kind == TValue::vEmpty) a = zeroOf(b);
        if (b.Kind == TValue::vEmpty) b = zeroOf(a);
        const auto rank = [](const TValue &v) { return v.Kind == TValue::vNumber ? 0 : v.Kind == TValue::vText ? 1 : 2; };
        if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
        if (a.Kind == TValue::vText) return std::clamp(QString::compare(a.Text, b.Text, Qt::CaseInsensitive), -1, 1);
        return a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
    }

    TValue Concat()
    {
        TValue a = Additive();
        while (Eat(u"&")) {
            const TValue b = Additive();
            if (Failed(a)) continue;
            if (Failed(b)) a = b;
            else a = {TValue::vText, 0, ToText(a) + ToText(b)};
        }
        return a;
    }

    template <class F> TValue Arith(const TValue &a, const TValue &b, F f)
    {
        if (Failed(a)) return a;
        if (Failed(b)) return b;
        const TValue x = ToNumber(a), y = ToNumber(b);
        if (Failed(x)) return x;
        if (Failed(y)) return y;
        return f(x.Number, y.Number);
    }

    TValue Additive()
    {
        TValue a = Multiplicative();
        for (;;) {
            if (Eat(u"+")) a = Arith(a, Multiplicative(), [](double x, double y) { return TValue::Num(x + y); });
            else if (Eat(u"-")) a = Arith(a, Multiplicative(), [](double x, double y) { return TValue::Num(x - y); });
            else return a;
        }
    }

    TValue Multiplicative()
    {
        TValue a = Power();
        for (;;) {
            if (Eat(u"*")) a = Arith(a, Power(), [](double x, double y) { return TValue::Num(x * y); });
            else if (Eat(u"/"))
                a = Arith(a, Power(), [](double x, double y) { return y == 0 ? TValue::Err("#DIV/0!") : TValue::Num(x / y); });
            else return a;
        }
    }

    TValue Power()
    {
        TValue a = Unary();
        while (Eat(u"^")) a = Arith(a, Unary(), [](double x, double y) { return TValue::Num(std::pow(x, y)); });
        return a;
    }

    TValue Unary()
    {
        if (Eat(u"-")) return Arith(TValue::Num(0), Unary(), [](double, double y) { return TValue::Num(-y); });
        if (Eat(u"+")) return Unary();
        TValue a = Primary();
        while (Eat(u"%")) a = Arith(a, TValue::Num(100), [](double x, double y) { return TValue::Num(x / y); });
        return a;
    }

    // A cell reference or range at the position ("B2", "$B$2", "R2C2", "A1:C3"); false, position kept, if none.
    bool Reference(TSheetRange &ARange)
    {
        Skip();
        const qsizetype start = P;
        const auto one = [&](int &r, int &c) {
            qsizetype e = P;
            while (e < S.size() && (S[e].isLetterOrNumber() || S[e] == '$')) ++e;
            const QStringView word = S.mid(P, e - P);
            if (e < S.size() && (S[e] == '(' || S[e] == '!' || S[e] == '.' || S[e] == '_')) return false;
            if (!TSheetBook::ParseReference(word.toString(), r, c) && !ParseR1C1(word, r, c)) return false;
            P = e;
            return true;
        };
        if (!one(ARange.Top, ARange.Left)) {
            P = start;
            return false;
        }
        ARange.Bottom = ARange.Top;
        ARange.Right = ARange.Left;
        const qsizetype colon = P;
        if (Eat(u":")) {
            Skip();
            int r, c;
            if (!one(r, c)) {
                P = colon;
                throw EUnknown{};   // whole columns, names: beyond the book
            }
            ARange = {std::min(ARange.Top, r), std::min(ARange.Left, c), std::max(ARange.Top, r), std::max(ARange.Left, c)};
        }
        return true;
    }

    TValue Primary()
    {
        Skip();
        if (P >= S.size()) throw EUnknown{};
        const QChar ch = S[P];
        if (ch == '(') {
            ++P;
            if (++Depth > MaxParenDepth) throw EUnknown{};
            TValue v = Compare();
            --Depth;
            if (!Eat(u")")) throw EUnknown{};
            return v;
        }
        if (ch == '"') {
            QString text;
            for (++P;; ++P) {
                if (P >= S.size()) throw EUnknown{};
                if (S[P] == '"') {
                    if (P + 1 < S.size() && S[P + 1] == '"') {
                        text += '"';
                        ++P;
                        continue;
                    }
                    ++P;
                    break;
                }
                text += S[P];
            }
            return {TValue::vText, 0, text};
        }
        if (ch.isDigit() || ch == '.') {
            static const QRegularExpression re(R"(^(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
            const auto m = re.match(S.mid(P).toString());
            if (!m.hasMatch()) throw EUnknown{};
            P += m.capturedLength(0);
            return TValue::Num(m.captured(0).toDouble());
        }
        if (ch == '#') {
            static const QStringList errors{"#DIV/0!", "#N/A", "#NAME?", "#NULL!", "#NUM!", "#REF!", "#VALUE!"};
            for (const QString &e : errors)
                if (S.mid(P).startsWith(e, Qt::CaseInsensitive)) {
                    P += e.size();
                    return TValue::Err(e);
                }
            throw EUnknown{};
        }
        TSheetRange range;
        if (Reference(range)) {
            if (!range.IsSingle()) throw EUnknown{};   // a range outside a function
            return CellValue(range.Top, range.Left);
        }
        qsizetype e = P;
        while (e < S.size() && (S[e].isLetterOrNumber() || S[e] == '.' || S[e] == '_')) ++e;
        const QString word = S.mid(P, e - P).toString().toUpper();
        if (word.isEmpty()) throw EUnknown{};
        P = e;
        Skip();
        if (P < S.size() && S[P] == '(') {
            ++P;
            return Function(word);
        }
        if (word == "TRUE" || word == "FALSE") return {TValue::vBoolean, word == "TRUE" ? 1.0 : 0.0, {}};
        throw EUnknown{};   // a defined name, another sheet
    }

    TValue Function(const QString &AName)
    {
        enum { Sum, Average, Count, Max, Min } fn;
        if (AName == "SUM") fn = Sum;
        else if (AName == "AVERAGE") fn = Average;
        else if (AName == "COUNT") fn = Count;
        else if (AName == "MAX") fn = Max;
        else if (AName == "MIN") fn = Min;
        else throw EUnknown{};
        if (++Depth > MaxParenDepth) throw EUnknown{};
        double sum = 0, mx = -std::numeric_limits<double>::infinity(), mn = std::numeric_limits<double>::infinity();
        int count = 0;
        TValue failure;
        const auto take = [&](double v) {
            sum += v;
            mx = std::max(mx, v);
            mn = std::min(mn, v);
            ++count;
        };
        if (!Eat(u")")) {
            for (;;) {
                const qsizetype at = P;
                TSheetRange range;
                bool asRange = false;
                if (Reference(range)) {
                    Skip();
                    asRange = P < S.size() && (S[P] == ',' || S[P] == ')');
                    if (!asRange) P = at;
                }
                if (asRange) {
                    // Texts, Booleans and empty cells of a range count for nothing.
                    Each(range, [&](const TValue &v) {
                        if (Failed(v)) {
                            if (!Failed(failure)) failure = v;
                        } else if (v.Kind == TValue::vNumber) {
                            take(v.Number);
                        }
                    });
                } else {
                    const TValue v = Compare();
                    const TValue n = ToNumber(v);
                    if (Failed(n)) {
                        if (fn != Count && !Failed(failure)) failure = n;
                    } else if (v.Kind != TValue::vEmpty || fn == Count) {
                        take(n.Number);
                    }
                }
                if (Eat(u")")) break;
                if (!Eat(u",")) throw EUnknown{};
            }
        }
        --Depth;
        if (failure.Kind == TValue::vUnknown) throw EUnknown{};
        if (fn != Count && Failed(failure)) return failure;
        switch (fn) {
        case Sum: return TValue::Num(sum);
        case Count: return TValue::Num(count);
        case Average: return count ? TValue::Num(sum / count) : TValue::Err("#DIV/0!");
        case Max: return TValue::Num(count ? mx : 0);
        case Min: return TValue::Num(count ? mn : 0);
        }
        return {};
    }

    QStringView S;
    qsizetype P = 0;
    int Depth = 0;
    TCellFn CellValue;
    TRangeFn Each;
};

TValue StoredResult(const TSheetCell &ACell)
{
    switch (ACell.Cached) {
    case ckNumber: return TValue::Num(ACell.Number);
    case ckBoolean: return {TValue::vBoolean, ACell.Number, {}};
    case ckText:
        if (ACell.CachedText.startsWith('#')) return TValue::Err(ACell.CachedText);
        return {TValue::vText, 0, ACell.CachedText};
    default: return {TValue::vUnknown, 0, {}};
    }
}

// The formulas being worked out in one evaluation (a cycle among them cannot be computed) and those done.
struct TEvaluation
{
    std::vector<const TSheetCell *> Open;
    QHash<const TSheetCell *, TValue> Done;
};
thread_local TEvaluation *GEvaluation = nullptr;

} // namespace

TValue TSheetBook::Evaluate(int ASheet, const TSheetCell &ACell, int ADepth) const
{
    switch (ACell.Kind) {
    case ckEmpty: return {};
    case ckNumber: return TValue::Num(ACell.Number);
    case ckBoolean: return {TValue::vBoolean, ACell.Number, {}};
    case ckText: return {TValue::vText, 0, ACell.Text};
    case ckFormula: break;
    }
    TEvaluation local;
    const bool outermost = !GEvaluation;
    if (outermost) GEvaluation = &local;
    struct TReset
    {
        bool Outer;
        ~TReset() { if (Outer) GEvaluation = nullptr; }
    } reset{outermost};
    TEvaluation &e = *GEvaluation;
    if (const auto it = e.Done.constFind(&ACell); it != e.Done.constEnd()) return *it;
    TValue v;
    if (ADepth > MaxFormulaDepth || std::find(e.Open.begin(), e.Open.end(), &ACell) != e.Open.end()) {
        v = {TValue::vUnknown, 0, {}};
    } else {
        e.Open.push_back(&ACell);
        v = EvaluateFormula(ASheet, ACell, ADepth);
        e.Open.pop_back();
    }
    if (v.Kind == TValue::vUnknown) v = StoredResult(ACell);
    e.Done.insert(&ACell, v);
    return v;
}

TValue TSheetBook::EvaluateFormula(int ASheet, const TSheetCell &ACell, int ADepth) const
{
    const TSheetCells &cells = Sheet(ASheet).Data.Cells;
    TFormula formula(
        ACell.Text,
        [&](int r, int c) {
            const TSheetCell *cell = cells.Find(r, c);
            return cell ? Evaluate(ASheet, *cell, ADepth + 1) : TValue{};
        },
        [&](const TSheetRange &range, const std::function<void(const TValue &)> &take) {
            const auto &rows = cells.Rows();
            for (auto it = rows.lower_bound(range.Top); it != rows.end() && it->first <= range.Bottom; ++it)
                for (const auto &[c, cell] : it->second)
                    if (c >= range.Left && c <= range.Right && cell.Kind != ckEmpty) take(Evaluate(ASheet, cell, ADepth + 1));
        });
    try {
        return formula.Run();
    } catch (const EUnknown &) {
        return {TValue::vUnknown, 0, {}};
    }
}

double TSheetBook::NumberOf(int ASheet, const TSheetCell &ACell) const
{
    const TValue v = Evaluate(ASheet, ACell, 0);
    return v.Kind == TValue::vNumber || v.Kind == TValue::vBoolean ? v.Number : 0;
}

double TSheetBook::CellValue(int ASheet, int ARow, int ACol) const
{
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    return cell ? NumberOf(ASheet, *cell) : 0;
}

TSheetBook::TFormulaResult TSheetBook::FormulaResult(int ASheet, int ARow, int ACol) const
{
    TFormulaResult out;
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    if (!cell || cell->Kind != ckFormula) return out;
    const TValue v = Evaluate(ASheet, *cell, 0);
    switch (v.Kind) {
    case TValue::vNumber: out.Kind = ckNumber; out.Number = v.Number; break;
    case TValue::vBoolean: out.Kind = ckBoolean; out.Number = v.Number; break;
    case TValue::vText: case TValue::vError: out.Kind = ckText; out.Text = v.Text; break;
    case TValue::vEmpty: out.Kind = ckNumber; break;
    case TValue::vUnknown: break;
    }
    return out;
}

QString TSheetBook::DisplayText(int ASheet, int ARow, int ACol) const
{
    const TSheetCell *cell = Cell(ASheet, ARow, ACol);
    if (!cell) return QString();
    const QString &format = FStyles[size_t(cell->Style)].NumberFormat;
    switch (cell->Kind) {
    case ckEmpty: return QString();
    case ckText: return cell->Text;
    case ckNumber: return FormatCellNumber(cell->Number, format);
    case ckBoolean: return cell->Number != 0 ? "TRUE" : "FALSE";
    case ckFormula: {
        const TValue v = Evaluate(ASheet, *cell, 0);
        switch (v.Kind) {
        case TValue::vUnknown: return "#NAME?";
        case TValue::vEmpty: return "0";
        case TValue::vNumber: return FormatCellNumber(v.Number, format);
        case TValue::vBoolean: return v.Number != 0 ? "TRUE" : "FALSE";
        default: return v.Text;
        }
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
    if (cell && cell->Kind == ckBoolean) return dtaCENTER;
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
    return Sheet(ASheet).Data.Cells.At(ARow, ACol);
}

void TSheetBook::RawSetText(int ASheet, int ARow, int ACol, const QString &AText, int AStyle)
{
    TSheetCell &cell = RawCell(ASheet, ARow, ACol);
    cell = TSheetCell{};
    cell.Text = AText;
    cell.Kind = AText.isEmpty() ? ckEmpty : ckText;
    cell.Style = AStyle;
}

void TSheetBook::RawSetNumber(int ASheet, int ARow, int ACol, double AValue, int AStyle)
{
    TSheetCell &cell = RawCell(ASheet, ARow, ACol);
    cell = TSheetCell{};
    cell.Number = AValue;
    cell.Kind = ckNumber;
    cell.Style = AStyle;
}

void TSheetBook::RawSetFormula(int ASheet, int ARow, int ACol, const QString &AFormula, int AStyle)
{
    TSheetCell &cell = RawCell(ASheet, ARow, ACol);
    cell.Text = AFormula.startsWith('=') ? AFormula : "=" + AFormula;
    cell.Kind = ckFormula;
    cell.Cached = ckEmpty;
    cell.CachedText.clear();
    cell.Style = AStyle;
}

void TSheetBook::RawSetBoolean(int ASheet, int ARow, int ACol, bool AValue, int AStyle)
{
    TSheetCell &cell = RawCell(ASheet, ARow, ACol);
    cell = TSheetCell{};
    cell.Number = AValue ? 1 : 0;
    cell.Kind = ckBoolean;
    cell.Style = AStyle;
}

int TSheetBook::WithNumberFormat(int AStyle, const QString &AFormat)
{
    TCellStyle style = Style(AStyle);
    style.NumberFormat = AFormat;
    return StyleIndex(style);
}

void TSheetBook::RawSetDate(int ASheet, int ARow, int ACol, const QDateTime &AValue, int AStyle)
{
    const bool timed = AValue.time().isValid() && AValue.time() != QTime(0, 0);
    RawSetNumber(ASheet, ARow, ACol, DateSerial(AValue), WithNumberFormat(AStyle, timed ? SheetDateTimeFormat : SheetDateFormat));
}

QString TSheetBook::FirstOverlongCell() const
{
    for (int i = 0; i < SheetCount(); ++i)
        for (const auto &[r, row] : Sheet(i).Data.Cells.Rows())
            for (const auto &[c, cell] : row)
                if ((cell.Kind == ckText && cell.Text.size() > MaxCellTextLength) ||
                    (cell.Kind == ckFormula && cell.CachedText.size() > MaxCellTextLength))
                    return Sheet(i).Name + "!" + ColumnName(c) + QString::number(r + 1);
    return QString();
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
    ++FEdits;
    Changed(ASheet);
}

void TSheetBook::SetTyped(int ASheet, int ARow, int ACol, const QString &AText, int AStyle)
{
    double v;
    const QString &format = FStyles[size_t(AStyle)].NumberFormat;
    if (AText.startsWith('=') && AText.size() > 1) RawSetFormula(ASheet, ARow, ACol, AText, AStyle);
    else if (ParseCellNumber(AText, v)) RawSetNumber(ASheet, ARow, ACol, v, AStyle);
    else if (AText.compare("TRUE", Qt::CaseInsensitive) == 0 || AText.compare("FALSE", Qt::CaseInsensitive) == 0)
        RawSetBoolean(ASheet, ARow, ACol, AText.compare("TRUE", Qt::CaseInsensitive) == 0, AStyle);
    else if (IsDateFormat(format) && ParseCellDate(AText, format, v)) RawSetNumber(ASheet, ARow, ACol, v, AStyle);
    else RawSetText(ASheet, ARow, ACol, AText, AStyle);
}

void TSheetBook::SetCellText(int ASheet, int ARow, int ACol, const QString &AText)
{
    Record("Edit Cell", ASheet, {ARow, ACol, ARow, ACol}, false, [&] {
        const int style = RawCell(ASheet, ARow, ACol).Style;
        SetTyped(ASheet, ARow, ACol, AText, style);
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
                const double vx = NumberOf(ASheet, x), vy = NumberOf(ASheet, y);
                cmp = vx < vy ? -1 : (vx > vy ? 1 : 0);
            } else {
                cmp = QString::compare(x.Text, y.Text, Qt::CaseInsensitive);
            }
            return AAscending ? cmp < 0 : cmp > 0;
        });
        Sheet(ASheet).Data.Cells.EraseRange(ARange);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < width; ++c) {
                const TSheetCell &cell = rows[size_t(r)][size_t(c)];
                if (cell.Kind != ckEmpty || cell.Style) RawCell(ASheet, ARange.Top + r, ARange.Left + c) = cell;
            }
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
    Record("Insert Cells", ASheet, ARange, true, [&] { ShiftCells(ASheet, ARange, AShift, true); });
}

void TSheetBook::DeleteCells(int ASheet, const TSheetRange &ARange, TModifyShift AShift)
{
    Record("Delete Cells", ASheet, ARange, true, [&] { ShiftCells(ASheet, ARange, AShift, false); });
}

void TSheetBook::ShiftCells(int ASheet, const TSheetRange &ARange, TModifyShift AShift, bool AInsert)
{
    TSheetData &d = Sheet(ASheet).Data;
    const int sign = AInsert ? 1 : -1;
    const int height = (ARange.Bottom - ARange.Top + 1) * sign, width = (ARange.Right - ARange.Left + 1) * sign;
    switch (AShift) {
    case msAllRow:
        d.Cells.Shift(true, ARange.Top, height);
        d.HiddenRows = Shifted(d.HiddenRows, ARange.Top, height);
        ShiftMerges(d.Merges, true, ARange.Top, height);
        break;
    case msAllCol:
        d.Cells.Shift(false, ARange.Left, width);
        d.HiddenCols = Shifted(d.HiddenCols, ARange.Left, width);
        ShiftMerges(d.Merges, false, ARange.Left, width);
        break;
    case msShiftCol:
        d.Cells.Shift(false, ARange.Left, width, ARange.Top, ARange.Bottom);
        std::erase_if(d.Merges, [&](const TSheetRange &m) { return m.Intersects({ARange.Top, ARange.Left, ARange.Bottom, 1 << 20}); });
        break;
    case msShiftRow:
        d.Cells.Shift(true, ARange.Top, height, ARange.Left, ARange.Right);
        std::erase_if(d.Merges, [&](const TSheetRange &m) { return m.Intersects({ARange.Top, ARange.Left, 1 << 30, ARange.Right}); });
        break;
    }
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
                    const int style = cell.Style;
                    cell = TSheetCell{};
                    cell.Style = style;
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
                const int style = RawCell(ASheet, ARow + r, ACol + c).Style;
                SetTyped(ASheet, ARow + r, ACol + c, cells[c], style);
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
        ++FEdits;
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
        ++FEdits;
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

namespace {

// The format code without its quoted texts, escaped characters and bracketed parts ("[$-409]", "[Red]").
QString BareFormat(const QString &ACode)
{
    QString out;
    for (qsizetype i = 0; i < ACode.size(); ++i) {
        const QChar c = ACode[i];
        if (c == '"') {
            while (++i < ACode.size() && ACode[i] != '"') {}
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const qsizetype end = ACode.indexOf(']', i);
            const QString inner = ACode.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            if (inner == "h" || inner == "hh" || inner == "m" || inner == "mm" || inner == "s" || inner == "ss") out += inner;
            i = end < 0 ? ACode.size() : end;
        } else {
            out += c.toLower();
        }
    }
    return out;
}

// The cell format's date and time as a QDateTime format: years always with four digits, "m" a minute after an
// hour or before seconds.
QString QtDateFormat(const QString &ACode)
{
    const QString code = ACode.section(';', 0, 0);
    const bool ampm = code.contains("AM/PM", Qt::CaseInsensitive) || code.contains("A/P", Qt::CaseInsensitive);
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < code.size();) {
        const QChar c = code[i].toLower();
        qsizetype n = 1;
        while (i + n < code.size() && code[i + n].toLower() == c) ++n;
        if (c == '"') {
            const qsizetype end = code.indexOf('"', i + 1);
            const QString lit = code.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += "'" + QString(lit).replace("'", "''") + "'";
            i = end < 0 ? code.size() : end + 1;
            continue;
        }
        if (c == '[') {
            const qsizetype end = code.indexOf(']', i);
            i = end < 0 ? code.size() : end + 1;
            continue;
        }
        if (c == '\\' && i + 1 < code.size()) {
            out += "'" + QString(code[i + 1]) + "'";
            i += 2;
            continue;
        }
        if (code.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
            out += "AP";
            i += 5;
            continue;
        }
        if (code.mid(i, 3).compare("A/P", Qt::CaseInsensitive) == 0) {
            out += "AP";
            i += 3;
            continue;
        }
        if (c == 'y') out += "yyyy";
        else if (c == 'd') out += QString(int(std::min<qsizetype>(n, 4)), 'd');
        else if (c == 'h') {
            out += QString(int(std::min<qsizetype>(n, 2)), ampm ? 'h' : 'H');
            afterHour = true;
        } else if (c == 's') out += QString(int(std::min<qsizetype>(n, 2)), 's');
        else if (c == 'm') {
            qsizetype j = i + n;
            while (j < code.size() && !code[j].isLetter()) ++j;
            const bool minute = n <= 2 && (afterHour || (j < code.size() && code[j].toLower() == 's'));
            out += QString(int(std::min<qsizetype>(n, 4)), minute ? 'm' : 'M');
            afterHour = false;
        } else if (c == '0' && !out.isEmpty() && out.endsWith('s')) out += QString(int(n), 'z');
        else if (c.isLetter()) out += "'" + code.mid(i, n) + "'";
        else out += code.mid(i, n);
        i += n;
    }
    return out;
}

} // namespace

bool IsDateFormat(const QString &ACode)
{
    if (ACode.isEmpty() || ACode.compare("General", Qt::CaseInsensitive) == 0) return false;
    const QString bare = BareFormat(ACode.section(';', 0, 0));
    for (const QChar c : bare)
        if (c == 'd' || c == 'y' || c == 'm' || c == 'h' || c == 's') return true;
    return false;
}

double DateSerial(const QDateTime &AWhen)
{
    qint64 days = QDate(1899, 12, 30).daysTo(AWhen.date());
    if (days < 61) --days;   // the serials before March 1900 count a 29 February that never was
    const QTime t = AWhen.time().isValid() ? AWhen.time() : QTime(0, 0);
    return double(days) + t.msecsSinceStartOfDay() / 86400000.0;
}

QDateTime SerialDate(double ASerial)
{
    double whole = std::floor(ASerial);
    qint64 ms = qRound64((ASerial - whole) * 86400000.0);
    if (ms >= 86400000) {
        whole += 1;
        ms = 0;
    }
    qint64 days = qint64(whole);
    if (days < 61) ++days;
    if (days == 61 && whole == 60) days = 60;   // the 29 February of 1900 shows as the 28th
    return QDateTime(QDate(1899, 12, 30).addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// A format made only of quoted words, one for positive, negative and zero numbers ("TRUE";"TRUE";"FALSE"): the
// word of the number's sign; empty when the format is not such.
static QString LiteralFormat(double AValue, const QString &AFormat)
{
    static const QRegularExpression re(R"re(^"([^"]*)"(?:;"([^"]*)")?(?:;"([^"]*)")?$)re");
    const auto m = re.match(AFormat);
    if (!m.hasMatch()) return QString();
    if (AValue > 0 || !m.hasCaptured(2)) return m.captured(1);
    if (AValue < 0 || !m.hasCaptured(3)) return m.captured(2);
    return m.captured(3);
}

QString FormatCellNumber(double AValue, const QString &AFormat)
{
    if (const QString word = LiteralFormat(AValue, AFormat); !word.isEmpty()) return word;
    if (!IsDateFormat(AFormat) || !std::isfinite(AValue) || AValue < 0 || AValue > 2958465.999) return FormatCellNumber(AValue);
    return QLocale().toString(SerialDate(AValue), QtDateFormat(AFormat));
}

bool ParseCellDate(const QString &AText, const QString &AFormat, double &AValue)
{
    const QDateTime when = QLocale().toDateTime(AText.trimmed(), QtDateFormat(AFormat));
    if (!when.isValid()) return false;
    AValue = DateSerial(when);
    return true;
}

bool ParseCellNumber(const QString &AText, double &AValue)
{
    static const QRegularExpression re(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$)");
    if (!re.match(AText).hasMatch()) return false;
    bool ok = false;
    AValue = AText.trimmed().toDouble(&ok);
    return ok && std::isfinite(AValue);
}
