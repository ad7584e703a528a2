#include "ClientDataSet.h"

#include "DbError.h"
#include "RowChange.h"
#include "SqlExec.h"

#include <QRegularExpression>
#include <array>
#include <algorithm>
#include <optional>

// ---- rows

struct TClientDataSet::TRow
{
    quint64 Id = 0;
    std::vector<QVariant> Values;                    // one per field (data and calculated)
    std::vector<QVariant> Original;                  // as committed in the database; empty for a new row
    std::optional<std::vector<QVariant>> Applied;    // as written inside the caller's open transaction
    bool AppliedDelete = false;
    std::vector<int> GeneratedKeys;                  // fields the database filled on the pending insert
    TUpdateStatus Status = usUnmodified;
    quint64 ChangeSeq = 0;
    bool CalcPending = false;                        // calculated fields not worked out yet (SetCalcWhenRead)
    bool MaybeStored = false;                        // its change went with a commit whose outcome is unknown

    const std::vector<QVariant> &Base() const { return Applied ? *Applied : Original; }
    // Empty as a new row, keeping the room of its values.
    void Clear()
    {
        std::vector<QVariant> room = std::move(Values);
        room.clear();
        *this = TRow();
        Values = std::move(room);
    }
};

namespace {

QStringList SplitFields(const QString &fields)
{
    QStringList out;
    for (const QString &f : fields.split(';', Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty()) out << f.trimmed();
    return out;
}

// Which of the kinds a type keeps its values as (ToStorage leaves such a value as it is) a value is held as.
enum : unsigned { HeldInteger = 1, HeldFloat = 2, HeldText = 4, HeldOther = 8 };

unsigned HeldAs(const QVariant &v)
{
    if (v.isNull()) return HeldOther;
    switch (v.typeId()) {
    case QMetaType::LongLong: return HeldInteger;
    case QMetaType::Double: return HeldFloat;
    case QMetaType::QString: return HeldText;
    default: return HeldOther;
    }
}

unsigned StorageHeldAs(TFieldType type)
{
    switch (type) {
    case ftInteger: return HeldInteger;
    case ftFloat: return HeldFloat;
    case ftString: case ftMemo: return HeldText;
    default: return 0;   // none: its values are converted
    }
}

bool SameValue(TFieldType type, const QVariant &a, const QVariant &b)
{
    return CompareStorage(type, a, b, false) == 0;
}

void PrefetchLine(const void *address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

// Sets a pointer for the duration of a scope (the row events look at).
template <class T> class TScopedSet
{
public:
    TScopedSet(T &target, T value) : FTarget(target), FOld(target) { FTarget = value; }
    ~TScopedSet() { FTarget = FOld; }

private:
    T &FTarget;
    T FOld;
};

} // namespace

// ---- filter expressions

struct TClientDataSet::TFilterNode
{
    enum TKind { And, Or, Not, Compare, IsNull, IsNotNull } Kind = Compare;
    std::shared_ptr<TFilterNode> Left, Right;
    QString Op;
    struct TOperand
    {
        int Field = -1;        // field index, or -1 for a literal
        QVariant Literal;      // invalid: NULL
    } A, B;
};

class TClientDataSet::TFilterParser
{
public:
    TFilterParser(const QString &text, const TClientDataSet &ds) : FText(text), FDs(ds) { Tokenize(); }

    std::shared_ptr<TFilterNode> Parse()
    {
        auto n = ParseOr();
        if (FPos < int(FTokens.size())) Fail("unexpected '" + FTokens[FPos].Text + "'");
        return n;
    }

private:
    struct TToken
    {
        enum { Ident, String, Number, Op, LParen, RParen } Kind;
        QString Text;
    };

    [[noreturn]] void Fail(const QString &why) const
    {
        throw EDatabaseError(QString("Filter expression '%1': %2").arg(FText, why));
    }

    void Tokenize()
    {
        const QString &s = FText;
        int i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == '(') {
                FTokens.push_back({TToken::LParen, "("});
                ++i;
            } else if (c == ')') {
                FTokens.push_back({TToken::RParen, ")"});
                ++i;
            } else if (c == '\'') {
                QString v;
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    if (s[i] == '\'') {
                        if (i + 1 < s.size() && s[i + 1] == '\'') {
                            v += '\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    v += s[i++];
                }
                if (!closed) Fail("unterminated text");
                FTokens.push_back({TToken::String, v});
            } else if (c == '[') {
                const int end = s.indexOf(']', i);
                if (end < 0) Fail("unterminated field name");
                FTokens.push_back({TToken::Ident, s.mid(i + 1, end - i - 1)});
                i = end + 1;
            } else if (c.isDigit() || (c == '-' && i + 1 < s.size() && s[i + 1].isDigit() && ExpectOperand())) {
                int j = i + 1;
                while (j < s.size() && (s[j].isDigit() || s[j] == '.')) ++j;
                FTokens.push_back({TToken::Number, s.mid(i, j - i)});
                i = j;
            } else if (c.isLetter() || c == '_') {
                int j = i + 1;
                while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == '_')) ++j;
                FTokens.push_back({TToken::Ident, s.mid(i, j - i)});
                i = j;
            } else if (QString("=<>!").contains(c)) {
                const QString two = s.mid(i, 2);
                QString op;
                if (two == "<>" || two == "<=" || two == ">=" || two == "!=") {
                    op = two == "!=" ? QStringLiteral("<>") : two;
                    i += 2;
                } else if (c == '!') {
                    Fail("unknown operator '!'");
                } else {
                    op = c;
                    ++i;
                }
                FTokens.push_back({TToken::Op, op});
            } else {
                Fail(QString("unexpected character '%1'").arg(c));
            }
        }
    }

    bool ExpectOperand() const
    {
        return FTokens.empty() || FTokens.back().Kind == TToken::Op || FTokens.back().Kind == TToken::LParen;
    }

    bool PeekWord(const char *word) const
    {
        return FPos < int(FTokens.size()) && FTokens[FPos].Kind == TToken::Ident
               && FTokens[FPos].Text.compare(word, Qt::CaseInsensitive) == 0;
    }

    // left (WORD right)*, joined left to right
    std::shared_ptr<TFilterNode> ParseJoined(const char *word, TFilterNode::TKind kind,
                                             std::shared_ptr<TFilterNode> (TFilterParser::*next)())
    {
        auto left = (this->*next)();
        while (PeekWord(word)) {
            ++FPos;
            auto n = std::make_shared<TFilterNode>();
            n->Kind = kind;
            n->Left = left;
            n->Right = (this->*next)();
            left = n;
        }
        return left;
    }

    std::shared_ptr<TFilterNode> ParseOr() { return ParseJoined("OR", TFilterNode::Or, &TFilterParser::ParseAnd); }
    std::shared_ptr<TFilterNode> ParseAnd() { return ParseJoined("AND", TFilterNode::And, &TFilterParser::ParseNot); }

    std::shared_ptr<TFilterNode> ParseNot()
    {
        if (PeekWord("NOT")) {
            ++FPos;
            auto n = std::make_shared<TFilterNode>();
            n->Kind = TFilterNode::Not;
            n->Left = ParseNot();
            return n;
        }
        return ParsePrimary();
    }

    std::shared_ptr<TFilterNode> ParsePrimary()
    {
        if (FPos < int(FTokens.size()) && FTokens[FPos].Kind == TToken::LParen) {
            ++FPos;
            auto n = ParseOr();
            if (FPos >= int(FTokens.size()) || FTokens[FPos].Kind != TToken::RParen) Fail("missing ')'");
            ++FPos;
            return n;
        }
        auto n = std::make_shared<TFilterNode>();
        n->A = ParseOperand();
        if (PeekWord("IS")) {
            ++FPos;
            bool negate = false;
            if (PeekWord("NOT")) {
                negate = true;
                ++FPos;
            }
            if (!PeekWord("NULL")) Fail("expected NULL after IS");
            ++FPos;
            n->Kind = negate ? TFilterNode::IsNotNull : TFilterNode::IsNull;
            return n;
        }
        if (PeekWord("LIKE")) {
            ++FPos;
            n->Op = "LIKE";
        } else if (FPos < int(FTokens.size()) && FTokens[FPos].Kind == TToken::Op) {
            n->Op = FTokens[FPos++].Text;
        } else {
            Fail("expected a comparison");
        }
        n->B = ParseOperand();
        return n;
    }

    TFilterNode::TOperand ParseOperand()
    {
        if (FPos >= int(FTokens.size())) Fail("expression ends too early");
        const TToken &t = FTokens[FPos++];
        TFilterNode::TOperand o;
        switch (t.Kind) {
        case TToken::String: o.Literal = t.Text; break;
        case TToken::Number:
            if (t.Text.contains('.')) o.Literal = t.Text.toDouble();
            else o.Literal = t.Text.toLongLong();
            break;
        case TToken::Ident:
            if (t.Text.compare("NULL", Qt::CaseInsensitive) == 0) break;
            if (t.Text.compare("TRUE", Qt::CaseInsensitive) == 0) o.Literal = true;
            else if (t.Text.compare("FALSE", Qt::CaseInsensitive) == 0) o.Literal = false;
            else if (const TField *f = FDs.FindField(t.Text)) o.Field = f->Index();
            else Fail("unknown field '" + t.Text + "'");
            break;
        default: Fail("unexpected '" + t.Text + "'");
        }
        return o;
    }

    QString FText;
    const TClientDataSet &FDs;
    std::vector<TToken> FTokens;
    int FPos = 0;
};

// ---- construction

TClientDataSet::TClientDataSet(QObject *parent) : QObject(parent) {}

TClientDataSet::TClientDataSet(TSQLConnection *connection, QObject *parent) : QObject(parent), FConnection(connection)
{
}

TClientDataSet::~TClientDataSet() { FreeRows(FRows); }

void TClientDataSet::PrefetchValues(const TRow &row)
{
    const char *values = reinterpret_cast<const char *>(row.Values.data());
    const size_t bytes = row.Values.size() * sizeof(QVariant);
    for (size_t at = 0; at < bytes; at += 64) PrefetchLine(values + at);
}

void TClientDataSet::FreeRows(std::vector<std::unique_ptr<TRow>> &rows)
{
    // Thousands of rows of a kilobyte each are mostly out of the cache by now: each is fetched a few rows ahead of
    // its destructors.
    const size_t count = rows.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 4 < count) PrefetchLine(rows[i + 4].get());
        if (i + 2 < count) PrefetchValues(*rows[i + 2]);
        rows[i].reset();
    }
    rows.clear();
}

void TClientDataSet::SetConnection(TSQLConnection *connection)
{
    CheckNotEditing("change the connection of");
    FConnection = connection;
}

void TClientDataSet::SetCommandText(const QString &sql)
{
    if (sql == FCommandText) return;   // the same statement again: its parameters stand as they are
    FCommandText = sql;
    FParamNames = dbinternal::ParamNames(sql);
    SyncParams();
}

TParams &TClientDataSet::Params()
{
    SyncParams();
    return FParams;
}

void TClientDataSet::SyncParams()
{
    // Already the statement's list (each parameter read or set asks again): nothing to do.
    bool synced = FParams.Count() == FParamNames.size();
    for (int i = 0; synced && i < FParams.Count(); ++i)
        synced = FParams[i].Name().compare(FParamNames[i], Qt::CaseInsensitive) == 0;
    if (!synced) FParams = ::SyncParams(FParams, FParamNames);
}

void TClientDataSet::SetKeyFields(const QString &fields) { FKeyFields = SplitFields(fields); }
QStringList TClientDataSet::KeyFields() const { return FKeyFields; }

TField &TClientDataSet::AddField(const QString &name, TFieldType type, int size)
{
    if (Active()) throw EDatabaseError("Fields are declared before the dataset opens");
    TField &f = AddFieldDef(name, type, size, fkData);
    FPersistent.insert(&f);
    return f;
}

TField &TClientDataSet::AddCalcField(const QString &name, TFieldType type, int size)
{
    if (Active()) throw EDatabaseError("Fields are declared before the dataset opens");
    TField &f = AddFieldDef(name, type, size, fkCalculated);
    FPersistent.insert(&f);
    return f;
}

// ---- open and close

void TClientDataSet::CheckActive() const
{
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TClientDataSet::CheckNotEditing(const char *operation) const
{
    if (FState == dsEdit || FState == dsInsert)
        throw EDatabaseError(QString("Cannot %1 a dataset in edit or insert mode").arg(operation));
}

void TClientDataSet::Open()
{
    if (Active()) return;
    if (!FConnection) throw EDatabaseError("The dataset has no connection");
    if (FCommandText.trimmed().isEmpty()) throw EDatabaseError("The dataset has no SQL statement");
    SyncParams();
    ReadRows();
    FState = dsBrowse;
    FModified = false;
    try {
        ResolveViewSettings();
    } catch (...) {
        Close();
        throw;
    }
    RebuildView(nullptr);
    SetCurrent(FView.empty() ? -1 : 0, false);
    FBof = true;
    FEof = FView.empty();
    Notify([this] { emit DataReset(); });
    emit StateChanged();
    if (AfterOpen) AfterOpen(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TClientDataSet::ReadRows()
{
    const QString sql = FCommandText;
    // A window that reads again with the same statement (a search as typed) binds its prepared statement anew.
    dbinternal::TCachedRun run(*FConnection, sql, FParams);
    QSqlQuery &q = run.Query();
    if (!q.isSelect()) throw EDatabaseError("The dataset's statement returns no rows");
    const auto defs = dbinternal::DescribeColumns(q, *FConnection, sql);
    const TEngine engine = FConnection->Engine();
    FStoredColumns.clear();
    for (const auto &d : defs)
        if (d.Stored) FStoredColumns.insert(d.Name.toLower());

    // Result columns onto fields: declared fields keep their type, other columns become fields of their own,
    // appended in column order once every row is read (so their indexes are known now).
    const int known = int(FFields.size());
    std::vector<int> fieldOf(defs.size(), -1);
    std::vector<TFieldType> readAs(defs.size(), ftUnknown);
    std::vector<size_t> inferred;
    int width = known;
    for (size_t c = 0; c < defs.size(); ++c) {
        if (TField *f = FindField(defs[c].Name)) {
            if (f->Calculated()) throw EDatabaseError(QString("Field '%1' is calculated and read").arg(f->FieldName()));
            fieldOf[c] = f->Index();
            readAs[c] = f->DataType();
        } else {
            fieldOf[c] = width++;
            // An undeclared column is read as the engine gives it and typed once all its values are seen.
            if (defs[c].Declared) readAs[c] = defs[c].Type;
            else inferred.push_back(c);
        }
    }
    for (const auto &f : FFields)
        if (!f->Calculated() && std::find(fieldOf.begin(), fieldOf.end(), f->Index()) == fieldOf.end())
            throw EDatabaseError(QString("Field '%1' not found").arg(f->FieldName()));

    // An undeclared column's type is what all its values agree on: each value is asked as it is read, and the
    // column is converted afterwards only when some value is not held as that type already.
    std::vector<TFieldType> agreed(inferred.size(), ftUnknown);
    std::vector<unsigned> held(inferred.size(), 0);
    std::vector<std::unique_ptr<TRow>> rows;
    rows.reserve(std::max<size_t>(FRows.size(), 16));   // a read again is usually about as long
    dbinternal::TRowReader reader(q, *FConnection);
    while (reader.Next()) {
        std::unique_ptr<TRow> row;
        if (FSpareRows.empty()) {
            row = std::make_unique<TRow>();
        } else {
            row = std::move(FSpareRows.back());
            FSpareRows.pop_back();
        }
        row->Values.resize(size_t(width));
        for (size_t c = 0; c < defs.size(); ++c) reader.ReadInto(int(c), readAs[c], row->Values[fieldOf[c]]);
        for (size_t k = 0; k < inferred.size(); ++k) {
            const QVariant &v = row->Values[fieldOf[inferred[k]]];
            if (!v.isValid()) continue;
            agreed[k] = dbinternal::MergeInferred(agreed[k], dbinternal::InferType(v, engine));
            held[k] |= HeldAs(v);
        }
        rows.push_back(std::move(row));
    }
    for (size_t k = 0; k < inferred.size(); ++k) {
        const size_t c = inferred[k];
        const int i = fieldOf[c];
        readAs[c] = agreed[k] == ftUnknown ? ftString : agreed[k];
        if (held[k] == 0 || held[k] == StorageHeldAs(readAs[c])) continue;
        for (auto &r : rows) {
            QVariant &v = r->Values[i];
            if (v.isValid()) v = ToStorage(readAs[c], v);
        }
    }
    for (size_t c = 0; c < defs.size(); ++c)
        if (fieldOf[c] >= known) AddFieldDef(defs[c].Name, readAs[c], defs[c].Size, fkData);

    FreeRows(FRows);
    FDeleted.clear();
    FRows.reserve(rows.size());
    for (auto &row : rows) {
        row->Id = FNextId++;
        if (FCalcWhenRead) row->CalcPending = true;
        else Calculate(*row);
        FRows.push_back(std::move(row));
    }
}

void TClientDataSet::Close()
{
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    FEditRow.reset();
    FView.clear();
    // A window that reads again (a search as typed) reads about as many rows: a few keep their room for it.
    constexpr size_t SpareRows = 512;
    const size_t kept = std::min(FRows.size(), SpareRows - FSpareRows.size());   // never more than SpareRows kept
    for (size_t i = 0; i < kept; ++i) {
        FRows[i]->Clear();
        FSpareRows.push_back(std::move(FRows[i]));
    }
    FRows.erase(FRows.begin(), FRows.begin() + std::ptrdiff_t(kept));
    FreeRows(FRows);
    FDeleted.clear();
    FCurrent = -1;
    FBof = FEof = true;
    FState = dsInactive;
    FModified = false;
    RemoveFields([this](const TField &f) { return !FPersistent.contains(&f); });
    Notify([this] { emit DataReset(); });
    emit StateChanged();
}

void TClientDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    if (ChangeCount() > 0) throw EDatabaseError("Must apply updates before refreshing data");
    QVariantList key;
    QStringList keys;
    try {
        keys = ResolveKeyFields();
    } catch (const EDatabaseError &) {
    }
    const int oldRecNo = RecNo();
    if (FCurrent >= 0 && !keys.isEmpty()) key = RowKey(*FView[FCurrent], false);
    ReadRows();
    RebuildView(nullptr);
    int index = -1;
    if (!key.isEmpty()) {
        for (int i = 0; i < int(FView.size()) && index < 0; ++i)
            if (RowKey(*FView[i], false) == key) index = i;
    }
    if (index < 0 && !FView.empty()) index = std::clamp(oldRecNo - 1, 0, int(FView.size()) - 1);
    SetCurrent(index, false);
    FBof = FEof = FView.empty();
    Notify([this] { emit DataReset(); });
    if (AfterScroll) AfterScroll(*this);
}

void TClientDataSet::Calculate(TRow &row)
{
    row.CalcPending = false;
    if (!OnCalcFields) return;
    bool any = false;
    for (const auto &f : FFields)
        if (f->Calculated()) {
            row.Values[f->Index()] = QVariant();
            any = true;
        }
    if (!any) return;
    TScopedSet<TRow *> over(FOverride, &row);
    TScopedSet<TDataSetState> state(FState, dsCalcFields);
    OnCalcFields(*this);
}

void TClientDataSet::CalculateIfPending(const TRow &row) const
{
    // Rows are the dataset's own and never const: only the reading paths see them so.
    if (row.CalcPending) const_cast<TClientDataSet *>(this)->Calculate(const_cast<TRow &>(row));
}

// ---- the visible rows

bool TClientDataSet::PassesView(TRow &row)
{
    if (!FMasterFields.isEmpty() || FFiltered) CalculateIfPending(row);
    if (!FMasterFields.isEmpty()) {
        if (!FMaster || !FMaster->Active() || FMaster->IsEmpty()) return false;
        for (int i = 0; i < FMasterFields.size(); ++i) {
            const TField &mf = FMaster->FieldByName(FMasterFields[i]);
            const TField &df = FieldByName(FDetailFields[i]);
            QVariant mv;
            try {
                mv = ConvertStorage(mf.DataType(), mf.Value(), df.DataType());
            } catch (const EDatabaseError &) {
                return false;
            }
            if (!mv.isValid() || !SameValue(df.DataType(), row.Values[df.Index()], mv)) return false;
        }
    }
    if (FFiltered) {
        if (FFilter && !EvaluateFilter(*FFilter, row)) return false;
        if (OnFilterRecord) {
            TScopedSet<TRow *> over(FOverride, &row);
            TScopedSet<TDataSetState> state(FState, dsFilter);
            if (!OnFilterRecord(*this)) return false;
        }
    }
    return true;
}

bool TClientDataSet::EvaluateFilter(const TFilterNode &n, TRow &row)
{
    switch (n.Kind) {
    case TFilterNode::And: return EvaluateFilter(*n.Left, row) && EvaluateFilter(*n.Right, row);
    case TFilterNode::Or: return EvaluateFilter(*n.Left, row) || EvaluateFilter(*n.Right, row);
    case TFilterNode::Not: return !EvaluateFilter(*n.Left, row);
    default: break;
    }
    auto valueOf = [&](const TFilterNode::TOperand &o) { return o.Field >= 0 ? row.Values[o.Field] : o.Literal; };
    const QVariant a = valueOf(n.A);
    if (n.Kind == TFilterNode::IsNull) return !a.isValid();
    if (n.Kind == TFilterNode::IsNotNull) return a.isValid();
    const QVariant b = valueOf(n.B);
    if (!a.isValid() || !b.isValid()) return false;   // a comparison with NULL is never true
    const int typed = n.A.Field >= 0 ? n.A.Field : n.B.Field;
    const TFieldType type = typed >= 0 ? FFields[typed]->DataType() : ftString;
    const bool text = type == ftString || type == ftMemo || type == ftUnknown || typed < 0;
    const Qt::CaseSensitivity cs = FFilterCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (n.Op == "LIKE") {
        QString pattern = QRegularExpression::escape(StorageToString(type, b));   // "%" becomes "\\%", "_" stays
        pattern.replace("\\%", ".*").replace("_", ".");
        QRegularExpression re("^" + pattern + "$", FFilterCaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                                          : QRegularExpression::NoPatternOption);
        return re.match(StorageToString(type, a)).hasMatch();
    }
    // 'Sm*' against text: the text begins with "Sm"
    if (text && (n.Op == "=" || n.Op == "<>")) {
        const QString as = a.toString(), bs = b.toString();
        const bool partialB = n.B.Field < 0 && bs.endsWith('*');
        const bool partialA = n.A.Field < 0 && as.endsWith('*');
        if (partialA || partialB) {
            const bool match = partialB ? as.startsWith(bs.chopped(1), cs) : bs.startsWith(as.chopped(1), cs);
            return n.Op == "=" ? match : !match;
        }
    }
    QVariant x = a, y = b;
    if (!text) {
        try {
            x = ToStorage(type, a);
            y = ToStorage(type, b);
        } catch (const EDatabaseError &) {
            return false;
        }
    }
    const int c = CompareStorage(text ? ftString : type, x, y, FFilterCaseInsensitive);
    if (n.Op == "=") return c == 0;
    if (n.Op == "<>") return c != 0;
    if (n.Op == "<") return c < 0;
    if (n.Op == ">") return c > 0;
    if (n.Op == "<=") return c <= 0;
    if (n.Op == ">=") return c >= 0;
    return false;
}

int TClientDataSet::CompareRows(const TRow &a, const TRow &b) const
{
    for (const auto &[field, desc] : FIndex) {
        const TFieldType t = FFields[field]->DataType();
        const int c = CompareStorage(t, a.Values[field], b.Values[field], true);
        if (c != 0) return desc ? -c : c;
    }
    return 0;
}

bool TClientDataSet::SortByText()
{
    // The usual index, a few text fields: each row's texts are found once, not on every comparison; the order is
    // CompareRows' own.
    constexpr size_t MostFields = 4;
    if (FIndex.size() > MostFields) return false;
    for (const auto &[field, desc] : FIndex)
        if (FFields[field]->DataType() != ftString && FFields[field]->DataType() != ftMemo) return false;
    struct TKeyed
    {
        TRow *Row;
        std::array<const QString *, MostFields> Texts;   // nullptr: NULL
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(FView.size());
    for (TRow *r : FView) {
        TKeyed k{r, {}};
        for (size_t i = 0; i < FIndex.size(); ++i) {
            const QVariant &v = r->Values[FIndex[i].first];
            if (!v.isValid()) continue;
            if (v.typeId() != QMetaType::QString) return false;
            k.Texts[i] = static_cast<const QString *>(v.constData());
        }
        keyed.push_back(k);
    }
    const auto before = [this](const TKeyed &a, const TKeyed &b) {
        for (size_t i = 0; i < FIndex.size(); ++i) {
            const QString *x = a.Texts[i], *y = b.Texts[i];
            const int c = !x || !y ? (x == y ? 0 : (x ? 1 : -1)) : CompareText(*x, *y, true);
            if (c != 0) return (FIndex[i].second ? -c : c) < 0;
        }
        return false;
    };
    // Rows the database gave in the index's order (a search's first page) are looked at once, not sorted.
    if (std::is_sorted(keyed.begin(), keyed.end(), before)) return true;
    std::stable_sort(keyed.begin(), keyed.end(), before);
    for (size_t i = 0; i < keyed.size(); ++i) FView[i] = keyed[i].Row;
    return true;
}

void TClientDataSet::RebuildView(const TRow *keep)
{
    const TRow *current = keep ? keep : (FCurrent >= 0 && FCurrent < int(FView.size()) ? FView[FCurrent] : nullptr);
    const int oldIndex = FCurrent;
    if (std::any_of(FIndex.cbegin(), FIndex.cend(), [this](const auto &i) { return FFields[i.first]->Calculated(); }))
        for (const auto &r : FRows) CalculateIfPending(*r);
    FView.clear();
    for (auto &r : FRows)
        if (PassesView(*r)) FView.push_back(r.get());
    if (!FIndex.empty() && !SortByText())
        std::stable_sort(FView.begin(), FView.end(), [this](const TRow *a, const TRow *b) { return CompareRows(*a, *b) < 0; });
    int index = -1;
    if (current) {
        auto it = std::find(FView.begin(), FView.end(), current);
        if (it != FView.end()) index = int(it - FView.begin());
    }
    if (index < 0 && !FView.empty()) index = std::clamp(oldIndex, 0, int(FView.size()) - 1);
    FCurrent = index;
    if (FView.empty()) FBof = FEof = true;
    Notify([this] { emit DataReset(); });
}

void TClientDataSet::SetCurrent(int index, bool scrolled)
{
    const bool moved = index != FCurrent;
    FCurrent = index;
    if (moved || scrolled) Notify([this] { emit CurrentChanged(FCurrent); });
    if (scrolled && AfterScroll) AfterScroll(*this);
}

void TClientDataSet::Notify(const std::function<void()> &signal)
{
    if (FDisableCount > 0) FPendingReset = true;
    else signal();
}

void TClientDataSet::DisableControls() { ++FDisableCount; }

void TClientDataSet::EnableControls()
{
    if (FDisableCount > 0 && --FDisableCount == 0 && FPendingReset) {
        FPendingReset = false;
        emit DataReset();
        emit CurrentChanged(FCurrent);
    }
}

void TClientDataSet::ResolveViewSettings()
{
    FIndex.clear();
    for (const QString &part : SplitFields(FIndexFieldNames)) {
        QString name = part;
        bool desc = false;
        if (name.endsWith(" DESC", Qt::CaseInsensitive)) {
            desc = true;
            name = name.chopped(5).trimmed();
        }
        FIndex.emplace_back(FieldByName(name).Index(), desc);
    }
    FFilter = FFilterText.trimmed().isEmpty() ? nullptr : TFilterParser(FFilterText, *this).Parse();
}

void TClientDataSet::SetIndexFieldNames(const QString &fields)
{
    const QString old = FIndexFieldNames;
    FIndexFieldNames = fields;
    if (!Active()) return;
    CheckBrowseMode();
    try {
        ResolveViewSettings();
    } catch (...) {
        FIndexFieldNames = old;
        ResolveViewSettings();
        throw;
    }
    RebuildView(nullptr);
}

void TClientDataSet::SetFilter(const QString &expression)
{
    const QString old = FFilterText;
    FFilterText = expression;
    if (!Active()) return;
    CheckBrowseMode();
    try {
        ResolveViewSettings();
    } catch (...) {
        FFilterText = old;
        ResolveViewSettings();
        throw;
    }
    if (FFiltered) {
        RebuildView(nullptr);
        First();
    }
}

void TClientDataSet::SetFiltered(bool filtered)
{
    FFiltered = filtered;
    if (Active()) {
        CheckBrowseMode();
        RebuildView(nullptr);
        First();
    }
}

void TClientDataSet::SetFilterCaseInsensitive(bool ci)
{
    FFilterCaseInsensitive = ci;
    if (Active() && FFiltered) {
        RebuildView(nullptr);
        First();
    }
}

void TClientDataSet::SetMasterSource(TClientDataSet *master, const QString &masterFields, const QString &detailFields)
{
    if (FMaster) disconnect(FMaster, nullptr, this, nullptr);
    FMaster = master;
    FMasterFields = master ? SplitFields(masterFields) : QStringList();
    FDetailFields = detailFields.trimmed().isEmpty() ? FMasterFields : SplitFields(detailFields);
    if (FMasterFields.size() != FDetailFields.size())
        throw EDatabaseError("The master and detail link fields differ in number");
    if (master) {
        connect(master, &TClientDataSet::CurrentChanged, this, [this] { MasterMoved(); });
        connect(master, &TClientDataSet::DataReset, this, [this] { MasterMoved(); });
    }
    if (Active()) MasterMoved();
}

void TClientDataSet::MasterMoved()
{
    if (!Active()) return;
    try {
        CheckBrowseMode();
    } catch (const EDatabaseError &) {
        Cancel();
    }
    RebuildView(nullptr);
    SetCurrent(FView.empty() ? -1 : 0, true);
    FBof = true;
    FEof = FView.empty();
}

// ---- navigation

void TClientDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    SetCurrent(FView.empty() ? -1 : 0, true);
    FBof = true;
    FEof = FView.empty();
}

void TClientDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    SetCurrent(FView.empty() ? -1 : int(FView.size()) - 1, true);
    FEof = true;
    FBof = FView.empty();
}

void TClientDataSet::Next()
{
    CheckActive();
    CheckBrowseMode();
    if (FView.empty() || FCurrent >= int(FView.size()) - 1) {
        FEof = true;
        return;
    }
    FBof = FEof = false;
    SetCurrent(FCurrent + 1, true);
}

void TClientDataSet::Prior()
{
    CheckActive();
    CheckBrowseMode();
    if (FView.empty() || FCurrent <= 0) {
        FBof = true;
        return;
    }
    FBof = FEof = false;
    SetCurrent(FCurrent - 1, true);
}

int TClientDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    if (FView.empty()) return 0;
    const int target = std::clamp(FCurrent + distance, 0, int(FView.size()) - 1);
    const int moved = target - FCurrent;
    FBof = distance < 0 && FCurrent + distance < 0;
    FEof = distance > 0 && FCurrent + distance >= int(FView.size());
    if (moved != 0) SetCurrent(target, true);
    return moved;
}

int TClientDataSet::RecNo() const
{
    if (FState == dsInsert) return 0;
    return FCurrent + 1;
}

void TClientDataSet::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    if (recNo < 1 || recNo > int(FView.size())) return;
    FBof = FEof = false;
    if (recNo - 1 != FCurrent) SetCurrent(recNo - 1, true);
}

bool TClientDataSet::Locate(const QString &field, const TValue &value, TLocateOptions options)
{
    return Locate(field, std::vector<TValue>{value}, options);
}

namespace {
bool Matches(const TField &f, const QVariant &have, const TValue &want, TLocateOptions options)
{
    if (want.IsNull()) return !have.isValid();
    if (!have.isValid()) return false;
    const bool ci = options & loCaseInsensitive;
    if (f.DataType() == ftString || f.DataType() == ftMemo || f.DataType() == ftUnknown) {
        const QString h = have.toString(), w = StorageToString(want.Type, want.Data);
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return (options & loPartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
    }
    QVariant w;
    try {
        w = ConvertStorage(want.Type, want.Data, f.DataType());
    } catch (const EDatabaseError &) {
        return false;
    }
    return SameValue(f.DataType(), have, w);
}
} // namespace

bool TClientDataSet::Locate(const QString &fields, const std::vector<TValue> &values, TLocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    const QStringList names = SplitFields(fields);
    if (names.size() != int(values.size())) throw EDatabaseError("Locate needs one value per field");
    std::vector<const TField *> fs;
    for (const QString &n : names) fs.push_back(&FieldByName(n));
    for (int i = 0; i < int(FView.size()); ++i) {
        CalculateIfPending(*FView[i]);
        bool all = true;
        for (size_t k = 0; k < fs.size() && all; ++k)
            all = Matches(*fs[k], FView[i]->Values[fs[k]->Index()], values[k], options);
        if (all) {
            FBof = FEof = false;
            SetCurrent(i, true);
            return true;
        }
    }
    return false;
}

QVariant TClientDataSet::Lookup(const QString &keyFields, const std::vector<TValue> &values, const QString &resultField)
{
    CheckActive();
    const QStringList names = SplitFields(keyFields);
    if (names.size() != int(values.size())) throw EDatabaseError("Lookup needs one value per field");
    const TField &result = FieldByName(resultField);
    for (TRow *r : FView) {
        CalculateIfPending(*r);
        bool all = true;
        for (int k = 0; k < names.size() && all; ++k) {
            const TField &f = FieldByName(names[k]);
            all = Matches(f, r->Values[f.Index()], values[k], 0);
        }
        if (all) return r->Values[result.Index()];
    }
    return {};
}

// ---- field access

TClientDataSet::TRow *TClientDataSet::ActiveRow() const
{
    if (FOverride) return FOverride;
    if ((FState == dsEdit || FState == dsInsert) && FEditRow) return FEditRow.get();
    return FCurrent >= 0 && FCurrent < int(FView.size()) ? FView[FCurrent] : nullptr;
}

QVariant TClientDataSet::GetFieldData(const TField &field) const
{
    CheckActive();
    const TRow *row = ActiveRow();
    if (!row || field.Index() >= int(row->Values.size())) return {};
    CalculateIfPending(*row);
    return row->Values[field.Index()];
}

QVariant TClientDataSet::GetOldFieldData(const TField &field) const
{
    CheckActive();
    const TRow *row = FOverride ? FOverride : (FCurrent >= 0 && FCurrent < int(FView.size()) ? FView[FCurrent] : nullptr);
    if (!row) return {};
    CalculateIfPending(*row);
    if (FState == dsApplyUpdates) {
        const auto &base = row->Base();
        return field.Index() < int(base.size()) ? base[field.Index()] : QVariant();
    }
    if (!row->Original.empty()) return row->Original[field.Index()];
    return row->Status == usInserted ? QVariant() : row->Values[field.Index()];
}

void TClientDataSet::SetFieldData(TField &field, const QVariant &storage)
{
    switch (FState) {
    case dsCalcFields:
        if (!field.Calculated()) throw EDatabaseError(QString("Field '%1' cannot be modified").arg(field.FieldName()));
        FOverride->Values[field.Index()] = storage;
        return;
    case dsApplyUpdates:
        if (field.Calculated()) throw EDatabaseError(QString("Field '%1' cannot be modified").arg(field.FieldName()));
        FOverride->Values[field.Index()] = storage;
        return;
    case dsEdit:
    case dsInsert: {
        if (field.Calculated() || field.ReadOnly)
            throw EDatabaseError(QString("Field '%1' cannot be modified").arg(field.FieldName()));
        FEditRow->Values[field.Index()] = storage;
        FModified = true;
        Calculate(*FEditRow);
        if (FState == dsEdit && FCurrent >= 0) Notify([this] { emit RowChanged(FCurrent); });
        Notify([this, &field] { emit FieldChanged(field.Index()); });
        return;
    }
    default:
        CheckActive();
        throw EDatabaseError("Dataset not in edit or insert mode");
    }
}

QVariant TClientDataSet::RowValue(int row, int fieldIndex) const { return RowValueAt(row, fieldIndex); }

const QVariant &TClientDataSet::RowValueAt(int row, int fieldIndex) const
{
    static const QVariant none;
    if (row < 0 || row >= int(FView.size())) return none;
    const TRow *r = (row == FCurrent && FState == dsEdit && FEditRow) ? FEditRow.get() : FView[row];
    CalculateIfPending(*r);
    return fieldIndex >= 0 && fieldIndex < int(r->Values.size()) ? r->Values[fieldIndex] : none;
}

void TClientDataSet::PrefetchRow(int row) const
{
    if (row < 0 || row >= int(FView.size())) return;
    PrefetchValues(*FView[size_t(row)]);
    if (size_t(row) + 2 < FView.size()) PrefetchLine(FView[size_t(row) + 2]);
}

QString TClientDataSet::RowDisplayText(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(FView.size()) || fieldIndex < 0 || fieldIndex >= FieldCount()) return {};
    auto *self = const_cast<TClientDataSet *>(this);
    TRow *r = (row == FCurrent && FState == dsEdit && FEditRow) ? FEditRow.get() : FView[row];
    CalculateIfPending(*r);
    TScopedSet<TRow *> over(self->FOverride, r);
    return FFields[fieldIndex]->DisplayText();
}

// ---- editing

void TClientDataSet::Edit()
{
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) return;
    if (FView.empty() || FCurrent < 0) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    if (BeforeEdit) BeforeEdit(*this);
    CalculateIfPending(*FView[FCurrent]);
    FEditRow = std::make_unique<TRow>(*FView[FCurrent]);
    FState = dsEdit;
    FModified = false;
    emit StateChanged();
}

void TClientDataSet::Append() { BeginInsert(true); }
void TClientDataSet::Insert() { BeginInsert(false); }

void TClientDataSet::BeginInsert(bool append)
{
    CheckActive();
    CheckBrowseMode();
    FEditRow = std::make_unique<TRow>();
    FEditRow->Values.assign(FFields.size(), QVariant());
    if (append || FCurrent < 0) {
        FInsertAt = int(FRows.size());
    } else {
        const TRow *cur = FView[FCurrent];
        FInsertAt = int(std::find_if(FRows.begin(), FRows.end(), [&](const auto &r) { return r.get() == cur; }) - FRows.begin());
    }
    FState = dsInsert;
    FModified = false;
    emit StateChanged();
    if (FMaster && FMaster->Active() && !FMaster->IsEmpty())
        for (int i = 0; i < FMasterFields.size(); ++i) {
            const TField &df = FieldByName(FDetailFields[i]);
            const TField &mf = FMaster->FieldByName(FMasterFields[i]);
            FEditRow->Values[df.Index()] = ConvertStorage(mf.DataType(), mf.Value(), df.DataType());
        }
    Calculate(*FEditRow);
    if (OnNewRecord) OnNewRecord(*this);
    FModified = false;
}

void TClientDataSet::Post()
{
    CheckActive();
    if (FState != dsEdit && FState != dsInsert) return;
    if (BeforePost) BeforePost(*this);
    for (const auto &f : FFields) {
        if (f->Calculated()) continue;
        const QVariant &v = FEditRow->Values[f->Index()];
        if (f->Required && !v.isValid())
            throw EDatabaseError(QString("Field '%1' must have a value").arg(f->DisplayName()));
        if (f->Size() > 0 && (f->DataType() == ftString) && v.isValid() && v.toString().size() > f->Size())
            throw EDatabaseError(QString("Field '%1' allows at most %2 characters").arg(f->DisplayName()).arg(f->Size()));
    }
    TRow *posted = nullptr;
    if (FState == dsEdit) {
        TRow &row = *FView[FCurrent];
        bool changed = false;
        for (const auto &f : FFields)
            if (!f->Calculated() && !SameValue(f->DataType(), row.Values[f->Index()], FEditRow->Values[f->Index()]))
                changed = true;
        if (changed) {
            if (row.Status == usUnmodified) {
                row.Original = row.Values;
                row.Status = usModified;
                row.ChangeSeq = ++FChangeSeq;
            } else if (row.Status == usInserted && row.ChangeSeq == 0) {
                row.ChangeSeq = ++FChangeSeq;
            }
            row.Values = FEditRow->Values;
            if (row.Status == usModified && !row.Applied) {
                bool same = true;   // edited back to what the database holds
                for (const auto &f : FFields)
                    if (!f->Calculated() && !SameValue(f->DataType(), row.Values[f->Index()], row.Original[f->Index()]))
                        same = false;
                if (same) {
                    row.Status = usUnmodified;
                    row.Original.clear();
                }
            }
            Calculate(row);
        }
        posted = &row;
    } else {
        auto row = std::make_unique<TRow>(*FEditRow);
        row->Id = FNextId++;
        row->Status = usInserted;
        row->ChangeSeq = ++FChangeSeq;
        posted = row.get();
        FRows.insert(FRows.begin() + std::clamp(FInsertAt, 0, int(FRows.size())), std::move(row));
    }
    FEditRow.reset();
    FState = dsBrowse;
    FModified = false;
    RebuildView(posted);
    FBof = FEof = false;
    emit StateChanged();
    Notify([this] { emit CurrentChanged(FCurrent); });
    if (AfterPost) AfterPost(*this);
}

void TClientDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert) return;
    const bool wasEdit = FState == dsEdit;
    FEditRow.reset();
    FState = dsBrowse;
    FModified = false;
    emit StateChanged();
    if (wasEdit && FCurrent >= 0) Notify([this] { emit RowChanged(FCurrent); });
    if (AfterCancel) AfterCancel(*this);
}

void TClientDataSet::CheckBrowseMode()
{
    if (FState != dsEdit && FState != dsInsert) return;
    if (FModified) Post();
    else Cancel();
}

void TClientDataSet::Delete()
{
    CheckActive();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    CheckBrowseMode();
    if (FView.empty() || FCurrent < 0) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    if (BeforeDelete) BeforeDelete(*this);
    TRow *target = FView[FCurrent];
    auto it = std::find_if(FRows.begin(), FRows.end(), [&](const auto &r) { return r.get() == target; });
    std::unique_ptr<TRow> row = std::move(*it);
    FRows.erase(it);
    if (row->Status != usInserted || row->Applied) {
        CalculateIfPending(*row);
        if (row->Original.empty() && row->Status == usUnmodified) row->Original = row->Values;
        row->Status = usDeleted;
        row->ChangeSeq = ++FChangeSeq;
        FDeleted.push_back(std::move(row));
    }
    const int at = FCurrent;
    FView.erase(FView.begin() + at);
    FCurrent = FView.empty() ? -1 : std::min(at, int(FView.size()) - 1);
    FBof = FEof = FView.empty();
    Notify([this, at] { emit RowRemoved(at); });
    if (AfterDelete) AfterDelete(*this);
    SetCurrent(FCurrent, true);
}

int TClientDataSet::ChangeCount() const
{
    int n = int(FDeleted.size());
    for (const auto &r : FRows)
        if (r->Status != usUnmodified) ++n;
    if (FState == dsEdit || FState == dsInsert) n += FModified ? 1 : 0;
    return n;
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
    if (FState == dsInsert) return usInserted;
    const TRow *r = FCurrent >= 0 && FCurrent < int(FView.size()) ? FView[FCurrent] : nullptr;
    return r ? r->Status : usUnmodified;
}

void TClientDataSet::CancelUpdates()
{
    CheckActive();
    Cancel();
    std::erase_if(FRows, [](const auto &r) { return r->Status == usInserted; });
    for (auto &r : FRows)
        if (r->Status == usModified) {
            r->Values = r->Original;
            r->Original.clear();
            r->Status = usUnmodified;
            r->Applied.reset();
            Calculate(*r);
        }
    for (auto &r : FDeleted)
        if (!r->Original.empty() || r->Status == usDeleted) {
            if (!r->Original.empty()) r->Values = r->Original;
            r->Original.clear();
            r->Status = usUnmodified;
            r->Applied.reset();
            r->AppliedDelete = false;
            Calculate(*r);
            FRows.push_back(std::move(r));
        }
    FDeleted.clear();
    std::stable_sort(FRows.begin(), FRows.end(), [](const auto &a, const auto &b) { return a->Id < b->Id; });
    RebuildView(nullptr);
    First();
}

void TClientDataSet::RevertRecord()
{
    CheckActive();
    Cancel();
    if (FCurrent < 0) return;
    TRow *r = FView[FCurrent];
    if (r->Status == usInserted) {
        std::erase_if(FRows, [r](const auto &x) { return x.get() == r; });
        RebuildView(nullptr);
    } else if (r->Status == usModified) {
        r->Values = r->Original;
        r->Original.clear();
        r->Status = usUnmodified;
        Calculate(*r);
        RebuildView(r);
    }
}

void TClientDataSet::MergeRow(TRow &row)
{
    row.Original.clear();
    row.Applied.reset();
    row.AppliedDelete = false;
    row.GeneratedKeys.clear();
    row.Status = usUnmodified;
}

void TClientDataSet::MergeChangeLog()
{
    CheckActive();
    CheckBrowseMode();
    for (auto &r : FRows) MergeRow(*r);
    FDeleted.clear();
}

// ---- applying the changes

QStringList TClientDataSet::ResolveKeyFields()
{
    if (!FKeyFields.isEmpty()) return FKeyFields;
    if (FUpdateTable.isEmpty() || !FConnection) throw EDatabaseError("The dataset has no update table");
    const QStringList pk = FConnection->TableInfo(FUpdateTable)->PrimaryKey;
    if (pk.isEmpty()) throw EDatabaseError(QString("Table '%1' has no primary key; set the key fields").arg(FUpdateTable));
    return pk;
}

QVariantList TClientDataSet::RowKey(const TRow &row, bool original) const
{
    QVariantList key;
    CalculateIfPending(row);
    const auto &values = original && !row.Base().empty() ? row.Base() : row.Values;
    QStringList names = FKeyFields;
    if (names.isEmpty() && FConnection && !FUpdateTable.isEmpty()) {
        try {
            names = FConnection->TableInfo(FUpdateTable)->PrimaryKey;
        } catch (const EDatabaseError &) {
        }
    }
    for (const QString &n : names)
        if (const TField *f = FindField(n)) key << values[f->Index()];
    return key;
}

TClientDataSet::TRow *TClientDataSet::FindRowById(quint64 id)
{
    for (auto &r : FRows)
        if (r->Id == id) return r.get();
    for (auto &r : FDeleted)
        if (r->Id == id) return r.get();
    return nullptr;
}

void TClientDataSet::ApplyRow(TRow &row, TUpdateKind kind, const TTableInfo &table, const QStringList &keys)
{
    if (BeforeUpdateRecord) {
        bool applied = false;
        TScopedSet<TRow *> over(FOverride, &row);
        TScopedSet<TDataSetState> state(FState, dsApplyUpdates);
        BeforeUpdateRecord(*this, kind, applied);
        if (applied) return;
    }
    if (FUpdateTable.isEmpty()) throw EDatabaseError("The dataset has no update table");
    const auto &base = row.Base();
    TParams params;
    int n = 0;
    auto bind = [&](const TField &f, const QVariant &v) {
        const QString name = QString("P%1").arg(n++);
        params.Add(name, f.DataType()).SetValue(TValue(f.DataType(), v));
        return ":" + name;
    };
    auto where = [&]() {
        QStringList parts;
        for (const QString &k : keys) {
            const TField &f = FieldByName(k);
            const TColumnInfo *c = table.Column(k);
            const QString col = c ? c->Name : k;
            const QVariant &v = base.empty() ? row.Values[f.Index()] : base[f.Index()];
            parts << (v.isValid() ? col + " = " + bind(f, v) : col + " IS NULL");
        }
        return parts.join(" AND ");
    };

    if (kind == ukInsert) {
        QStringList cols, vals;
        QString returning;
        int returnField = -1;
        for (const auto &f : FFields) {
            if (f->Calculated() || !f->InUpdate) continue;
            const TColumnInfo *c = table.Column(f->FieldName());
            if (!c) continue;
            const QVariant &v = row.Values[f->Index()];
            if (!v.isValid()) {
                if (c->AutoIncrement && keys.size() == 1 && keys[0].compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                    returning = c->Name;
                    returnField = f->Index();
                }
                continue;
            }
            cols << c->Name;
            vals << bind(*f, v);
        }
        QString sql = cols.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES").arg(FUpdateTable)
                                     : QString("INSERT INTO %1 (%2) VALUES (%3)").arg(FUpdateTable, cols.join(", "), vals.join(", "));
        if (!returning.isEmpty()) sql += " RETURNING " + returning;
        dbinternal::TCachedRun run(*FConnection, sql, params);
        QSqlQuery &q = run.Query();
        if (returnField >= 0 && q.next()) {
            row.Values[returnField] = ToStorage(FFields[returnField]->DataType(), q.value(0));
            row.GeneratedKeys.push_back(returnField);
            Calculate(row);
        }
        return;
    }
    if (kind == ukModify) {
        // Each changed column must still hold the value read: another user's change to it is not overwritten.
        const QString key = where();
        const int keyParams = params.Count();
        QStringList sets, unchanged;
        for (const auto &f : FFields) {
            if (f->Calculated() || !f->InUpdate) continue;
            const TColumnInfo *c = table.Column(f->FieldName());
            if (!c) continue;
            const QVariant &v = row.Values[f->Index()];
            const QVariant &read = base[f->Index()];
            if (SameValue(f->DataType(), v, read)) continue;
            sets << c->Name + " = " + (v.isValid() ? bind(*f, v) : QStringLiteral("NULL"));
            // A value read through an expression (a COALESCE, a cast) is not what the row stores: no comparison.
            if (FStoredColumns.contains(f->FieldName().toLower()))
                unchanged << StillHoldsCondition(c->Name, f->DataType(), !read.isValid(),
                                                 read.isValid() ? bind(*f, read) : QString(), FConnection->Engine());
        }
        if (sets.isEmpty()) return;
        const QString sql = QString("UPDATE %1 SET %2 WHERE %3")
                                .arg(FUpdateTable, sets.join(", "), (QStringList(key) + unchanged).join(" AND "));
        if (dbinternal::TCachedRun(*FConnection, sql, params).Query().numRowsAffected() != 1) {
            TParams keyOnly;
            for (int i = 0; i < keyParams; ++i) keyOnly.Add(params[i].Name(), params[i].DataType()).SetValue(params[i].Value());
            throw RecordChangedError(*FConnection, table, key, keyOnly);
        }
        return;
    }
    const QString sql = QString("DELETE FROM %1 WHERE %2").arg(FUpdateTable, where());
    if (dbinternal::TCachedRun(*FConnection, sql, params).Query().numRowsAffected() != 1) throw ERecordChanged();
}

bool TClientDataSet::StoredAlready(const TRow &row, TUpdateKind kind, const TTableInfo &table, const QStringList &keys)
{
    if (FUpdateTable.isEmpty() || keys.isEmpty()) return false;
    const auto &base = row.Base();
    TParams params;
    QStringList where;
    auto match = [&](const TField &f, const QVariant &v) {
        const TColumnInfo *c = table.Column(f.FieldName());
        const QString col = c ? c->Name : f.FieldName();
        if (!v.isValid()) return col + " IS NULL";
        const QString name = QString("P%1").arg(where.size());
        params.Add(name, f.DataType()).SetValue(TValue(f.DataType(), v));
        return col + " = :" + name;
    };
    for (const QString &k : keys) {
        const TField &f = FieldByName(k);
        const QVariant &v = kind == ukInsert || base.empty() ? row.Values[f.Index()] : base[f.Index()];
        if (!v.isValid()) return false;   // a key the database gives: nothing to find the row by
        where << match(f, v);
    }
    if (kind == ukModify)
        for (const auto &f : FFields)
            if (!f->Calculated() && f->InUpdate && table.Column(f->FieldName())
                && !SameValue(f->DataType(), row.Values[f->Index()], base[f->Index()]))
                where << match(*f, row.Values[f->Index()]);
    const int found = FConnection->ExecScalar(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(FUpdateTable, where.join(" AND ")),
                                              params).toInt();
    return kind == ukDelete ? found == 0 : found == 1;
}

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    CheckActive();
    CheckBrowseMode();
    FApplyErrors.clear();

    // What to write, in the order it was changed.
    std::vector<std::pair<TRow *, TUpdateKind>> work;
    for (auto &r : FRows) {
        if (r->Status == usUnmodified) continue;
        if (r->Applied) {
            bool same = true;
            for (const auto &f : FFields)
                if (!f->Calculated() && !SameValue(f->DataType(), r->Values[f->Index()], (*r->Applied)[f->Index()]))
                    same = false;
            if (!same) work.emplace_back(r.get(), ukModify);
        } else {
            work.emplace_back(r.get(), r->Status == usInserted ? ukInsert : ukModify);
        }
    }
    for (auto &r : FDeleted)
        if (!r->AppliedDelete) work.emplace_back(r.get(), ukDelete);
    std::stable_sort(work.begin(), work.end(), [](const auto &a, const auto &b) { return a.first->ChangeSeq < b.first->ChangeSeq; });
    if (work.empty()) {
        if (AfterApplyUpdates) AfterApplyUpdates(*this, 0);
        return 0;
    }
    if (!FConnection) throw EDatabaseError("The dataset has no connection");
    if (!FConnection->Connected()) FConnection->Open();

    const bool outer = FConnection->InTransaction();
    TDBTransaction tx(*FConnection);
    std::shared_ptr<const TTableInfo> table;   // held: a connection lost mid-apply drops its own copy
    QStringList keys;
    std::vector<quint64> done;
    std::vector<std::pair<TRow *, std::vector<QVariant>>> before;   // values to restore if the apply is undone
    auto undo = [&] {
        for (auto &[row, values] : before) {
            row->Values = values;
            row->GeneratedKeys.clear();
        }
    };
    int errors = 0;
    bool stale = false;
    for (auto &[row, kind] : work) {
        const bool savepoint = maxErrors != 0;
        CalculateIfPending(*row);
        before.emplace_back(row, row->Values);
        try {
            if (!table && !FUpdateTable.isEmpty()) {
                table = FConnection->TableInfo(FUpdateTable);
                keys = ResolveKeyFields();
            }
            static const TTableInfo none;
            // The last save's commit went unanswered: the row is read again first, so a retry never writes twice.
            if (std::exchange(row->MaybeStored, false) && table && StoredAlready(*row, kind, *table, keys)) {
                done.push_back(row->Id);
                continue;
            }
            if (savepoint) FConnection->StartTransaction();
            try {
                ApplyRow(*row, kind, table ? *table : none, keys);
            } catch (...) {
                if (savepoint) FConnection->Rollback();
                throw;
            }
            if (savepoint) FConnection->Commit();
            done.push_back(row->Id);
        } catch (const EConnectionLost &) {
            // The transaction went with the connection: nothing of the apply is written, whatever maxErrors says.
            undo();
            throw;
        } catch (const std::exception &e) {
            if (!FConnection->Connected()) {   // closed under the apply, whatever the error said
                undo();
                throw;
            }
            ++errors;
            const auto *dbe = dynamic_cast<const EDatabaseError *>(&e);
            const bool changed = dynamic_cast<const ERecordChanged *>(&e) != nullptr;
            FApplyErrors.push_back({kind, dbe ? dbe->Message() : QString::fromUtf8(e.what()), RowKey(*row, true), changed});
            row->Values = before.back().second;
            row->GeneratedKeys.clear();
            // A stale row stops the whole save: nothing of it is written.
            if (changed) stale = true;
            if (stale || (maxErrors >= 0 && errors > maxErrors)) break;
        }
    }

    if (stale || (maxErrors >= 0 && errors > maxErrors)) {
        tx.Rollback();
        undo();
    } else {
        try {
            tx.Commit();
        } catch (const EConnectionLost &e) {
            if (e.OutcomeUnknown())
                for (quint64 id : done) FindRowById(id)->MaybeStored = true;
            undo();
            throw;
        } catch (...) {
            undo();
            throw;
        }
        if (outer) {
            // Written inside the caller's transaction: they become the database's only when it commits.
            for (quint64 id : done) {
                TRow *r = FindRowById(id);
                r->Applied = r->Values;
                r->AppliedDelete = r->Status == usDeleted;
            }
            QPointer<TClientDataSet> self(this);
            FConnection->OnTransactionEnd([self, done](bool committed) {
                if (self) self->FinishApply(done, committed);
            });
        } else {
            FinishApply(done, true);
        }
    }
    RebuildView(nullptr);
    if (AfterApplyUpdates) AfterApplyUpdates(*this, errors);
    return errors;
}

void TClientDataSet::FinishApply(const std::vector<quint64> &ids, bool committed)
{
    for (quint64 id : ids) {
        TRow *r = FindRowById(id);
        if (!r) continue;
        if (committed) {
            if (r->Status == usDeleted) {
                std::erase_if(FDeleted, [r](const auto &x) { return x.get() == r; });
                continue;
            }
            const std::vector<QVariant> written = r->Applied ? *r->Applied : r->Values;
            bool same = true;
            for (const auto &f : FFields)
                if (!f->Calculated() && !SameValue(f->DataType(), r->Values[f->Index()], written[f->Index()]))
                    same = false;
            MergeRow(*r);
            if (!same) {   // changed again after it was written
                r->Original = written;
                r->Status = usModified;
            }
        } else {
            r->MaybeStored = FConnection && FConnection->CommitOutcomeUnknown();
            for (int k : r->GeneratedKeys) r->Values[k] = QVariant();
            r->GeneratedKeys.clear();
            r->Applied.reset();
            r->AppliedDelete = false;
            Calculate(*r);
        }
    }
    if (Active()) RebuildView(nullptr);
}
