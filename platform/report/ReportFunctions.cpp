#include "ReportFunctions.h"

#include "Format.h"
#include "ReportTemplate.h"
#include "ReportText.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

// A token points into the declaration, which outlives it.
struct TToken
{
    enum { Ident, Punct, End } Kind;
    QStringView Text;
    bool Is(char punct) const { return Kind == Punct && Text.front() == QLatin1Char(punct); }
};

std::vector<TToken> Tokenize(const QString &text)
{
    std::vector<TToken> tokens;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) { ++i; continue; }
        if (c.isLetter() || c == '_') {
            int j = i;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == '_')) ++j;
            tokens.push_back({TToken::Ident, QStringView(text).mid(i, j - i)});
            i = j;
        } else if (QStringView(u"():;,").contains(c)) {
            tokens.push_back({TToken::Punct, QStringView(text).mid(i, 1)});
            ++i;
        } else {
            throw EReportError(QString("Unexpected \"%1\" in the function declaration \"%2\".").arg(c).arg(text));
        }
    }
    tokens.push_back({TToken::End, {}});
    return tokens;
}

bool TypeFromName(QStringView name, TraParamType &type)
{
    static const struct { const char *Name; TraParamType Type; } types[] = {
        {"Integer", TraParamType::Integer},   {"Int64", TraParamType::Integer},     {"Cardinal", TraParamType::Integer},
        {"LongInt", TraParamType::Integer},   {"LongWord", TraParamType::Integer},  {"SmallInt", TraParamType::Integer},
        {"ShortInt", TraParamType::Integer},  {"Word", TraParamType::Integer},      {"Byte", TraParamType::Integer},
        {"Double", TraParamType::Double},     {"Extended", TraParamType::Double},   {"Single", TraParamType::Double},
        {"Real", TraParamType::Double},       {"Currency", TraParamType::Currency}, {"String", TraParamType::String},
        {"AnsiString", TraParamType::String}, {"WideString", TraParamType::String}, {"UnicodeString", TraParamType::String},
        {"ShortString", TraParamType::String},{"Char", TraParamType::String},       {"Boolean", TraParamType::Boolean},
        {"TDate", TraParamType::Date},        {"TDateTime", TraParamType::DateTime},{"TTime", TraParamType::Time},
        {"Variant", TraParamType::Variant},
    };
    for (const auto &t : types)
        if (name.compare(QLatin1StringView(t.Name), Qt::CaseInsensitive) == 0) {
            type = t.Type;
            return true;
        }
    return false;
}

bool IsNumber(const QVariant &v) { return reporttext::IsNumeric(v); }   // Currency included

bool IsCurrency(const QVariant &v) { return v.metaType() == QMetaType::fromType<Currency>(); }

double NumberOf(const QVariant &v) { return IsCurrency(v) ? v.value<Currency>().ToDouble() : v.toDouble(); }

} // namespace

TraSignature TraSignature::Parse(const QString &text)
{
    const auto tokens = Tokenize(text);
    size_t pos = 0;
    auto peek = [&]() -> const TToken & { return tokens[pos]; };
    auto fail = [&](const QString &why) -> EReportError {
        return EReportError(QString("The function declaration \"%1\" is not valid: %2.").arg(text, why));
    };
    auto expectPunct = [&](char p) {
        if (!peek().Is(p)) throw fail(QString("\"%1\" expected").arg(QLatin1Char(p)));
        ++pos;
    };
    auto ident = [&](const char *what) {
        if (peek().Kind != TToken::Ident) throw fail(QString("%1 expected").arg(what));
        return tokens[pos++].Text.toString();
    };
    auto parseType = [&]() {
        const QString name = ident("a type");
        TraParamType type;
        if (!TypeFromName(name, type)) throw fail(QString("unknown type %1").arg(name));
        return type;
    };

    TraSignature s;
    const QString head = ident("\"function\" or \"procedure\"");
    if (head.compare(QLatin1StringView("function"), Qt::CaseInsensitive) == 0) s.IsFunction = true;
    else if (head.compare(QLatin1StringView("procedure"), Qt::CaseInsensitive) != 0) throw fail("\"function\" or \"procedure\" expected");
    s.Name = ident("the function name");
    if (peek().Is('(')) {
        ++pos;
        if (!peek().Is(')')) {
            for (;;) {
                TraParamKind kind = TraParamKind::Value;
                if (peek().Kind == TToken::Ident) {
                    const QString w = peek().Text.toString().toLower();
                    if (w == "var") kind = TraParamKind::Var;
                    else if (w == "const") kind = TraParamKind::Const;
                    else if (w == "out") kind = TraParamKind::Out;
                    if (kind != TraParamKind::Value) ++pos;
                }
                QStringList names{ident("a parameter name")};
                while (peek().Is(',')) {
                    ++pos;
                    names << ident("a parameter name");
                }
                expectPunct(':');
                const TraParamType type = parseType();
                for (const QString &n : names) {
                    for (const auto &p : s.Params)
                        if (p.Name.compare(n, Qt::CaseInsensitive) == 0) throw fail("parameter " + n + " is declared twice");
                    s.Params.push_back({n, type, kind});
                }
                if (peek().Is(';')) { ++pos; continue; }
                break;
            }
        }
        expectPunct(')');
    }
    if (s.IsFunction) {
        expectPunct(':');
        s.ResultType = parseType();
    }
    if (peek().Is(';')) ++pos;
    if (peek().Kind != TToken::End) throw fail("unexpected text after the declaration");
    return s;
}

namespace {

// What a script passes for a parameter: dates as day numbers or Date objects.
QString ScriptType(TraParamType type)
{
    switch (type) {
    case TraParamType::Integer:
    case TraParamType::Double:
    case TraParamType::Currency: return "number";
    case TraParamType::String: return "string";
    case TraParamType::Boolean: return "boolean";
    case TraParamType::Date:
    case TraParamType::DateTime:
    case TraParamType::Time: return "number|Date";
    case TraParamType::Variant: return "*";
    }
    return "*";
}

QString ScriptTypeNote(TraParamType type)
{
    switch (type) {
    case TraParamType::Integer: return "a whole number";
    case TraParamType::Currency: return "an amount";
    case TraParamType::Date: return "a date (days since 30 December 1899)";
    case TraParamType::DateTime: return "a date and time (days since 30 December 1899)";
    case TraParamType::Time: return "a time of day (a fraction of a day)";
    default: return {};
    }
}

// What a script gets back: dates as day numbers.
QString ScriptResult(TraParamType type)
{
    const QString t = ScriptType(type);
    return t == "number|Date" ? QString("number") : t;
}

} // namespace

QString ScriptCall(const TraSignature &signature)
{
    QStringList names;
    for (const auto &p : signature.Params) names << p.Name;
    return QString("%1(%2)").arg(signature.Name, names.join(", "));
}

QString ScriptResultType(const TraSignature &signature) { return signature.IsFunction ? ScriptResult(signature.ResultType) : QString(); }

QString ScriptDeclaration(const TraSignature &signature, const QString &category)
{
    QStringList lines{"/**"};
    if (!category.isEmpty()) lines << " * " + category;
    QStringList vars;
    for (const auto &p : signature.Params) {
        const QString type = ScriptType(p.Type);
        QString line = p.IsVar() ? QString(" * @param {{value: %1}} %2  the function writes %2.value").arg(type, p.Name)
                                 : QString(" * @param {%1} %2").arg(type, p.Name);
        if (const QString note = ScriptTypeNote(p.Type); !note.isEmpty()) line += (p.IsVar() ? ", " : "  ") + note;
        lines << line;
        if (p.IsVar()) vars << p.Name + " = {value: null}";
    }
    if (signature.IsFunction) {
        QString line = QString(" * @returns {%1}").arg(ScriptResult(signature.ResultType));
        if (const QString note = ScriptTypeNote(signature.ResultType); !note.isEmpty()) line += "  " + note;
        lines << line;
    }
    if (!vars.isEmpty()) lines << " * @example" << " * var " + vars.join(", ") + ";" << " * " + ScriptCall(signature) + ";";
    lines << " */" << QString("function %1").arg(ScriptCall(signature));
    return lines.join('\n');
}

bool ConvertParamValue(const QVariant &in, TraParamType type, QVariant &out)
{
    const bool isNull = !in.isValid() || in.isNull();
    switch (type) {
    case TraParamType::Variant:
        out = in;
        return true;
    case TraParamType::Integer: {
        if (isNull) { out = 0; return true; }
        if (in.metaType().id() == QMetaType::Bool) { out = in.toBool() ? 1 : 0; return true; }
        if (!IsNumber(in)) return false;
        const double d = NumberOf(in);
        if (!std::isfinite(d) || d > double(std::numeric_limits<int>::max()) + 0.5 || d < double(std::numeric_limits<int>::min()) - 0.5)
            return false;
        out = int(Round(d));
        return true;
    }
    case TraParamType::Double:
        if (isNull) { out = 0.0; return true; }
        if (!IsNumber(in)) return false;
        out = NumberOf(in);
        return true;
    case TraParamType::Currency:
        if (isNull) { out = QVariant::fromValue(Currency()); return true; }
        if (IsCurrency(in)) { out = in; return true; }
        if (!IsNumber(in)) return false;
        out = QVariant::fromValue(Currency::FromDouble(NumberOf(in)));
        return true;
    case TraParamType::String:
        if (isNull) { out = QString(); return true; }
        if (in.metaType().id() == QMetaType::QString) { out = in; return true; }
        if (in.metaType().id() == QMetaType::Bool) { out = QString(in.toBool() ? "True" : "False"); return true; }
        if (IsCurrency(in)) { out = CurrToStr(in.value<Currency>()); return true; }
        if (in.metaType().id() == QMetaType::Double || in.metaType().id() == QMetaType::Float) {
            out = FloatToStr(in.toDouble());
            return true;
        }
        if (IsNumber(in)) { out = in.toString(); return true; }
        return false;
    case TraParamType::Boolean:
        if (isNull) { out = false; return true; }
        if (in.metaType().id() == QMetaType::Bool) { out = in; return true; }
        if (IsNumber(in)) { out = NumberOf(in) != 0; return true; }
        return false;
    case TraParamType::Date:
    case TraParamType::DateTime:
    case TraParamType::Time:
        if (isNull) { out = 0.0; return true; }
        if (in.metaType().id() == QMetaType::QDateTime) { out = FromQDateTime(in.toDateTime()); return true; }
        if (in.metaType().id() == QMetaType::QDate) { out = FromQDate(in.toDate()); return true; }
        if (in.metaType().id() == QMetaType::QTime) { out = FromQTime(in.toTime()); return true; }
        if (in.metaType().id() == QMetaType::QString) {
            // A date column that the embedded engine hands over as ISO text ("2025-01-14 07:30:00.000").
            const QString text = in.toString().trimmed();
            QDateTime dt = QDateTime::fromString(QString(text).replace(' ', 'T'), Qt::ISODateWithMs);
            if (!dt.isValid()) dt = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
            if (!dt.isValid()) return false;
            out = FromQDateTime(dt);
            return true;
        }
        if (!IsNumber(in)) return false;
        out = NumberOf(in);
        return std::isfinite(out.toDouble());
    }
    return false;
}

// ---------------------------------------------------------------- parameter list

TraParamList::TraParamList(const TraSignature &signature) : FSignature(signature), FValues(signature.Params.size() + 1) {}

void TraParamList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EReportError(QString("%1 has no parameter %2.").arg(FSignature.Name).arg(index));
}

TraParamType TraParamList::TypeAt(int index) const
{
    CheckIndex(index);
    return index == int(FSignature.Params.size()) ? FSignature.ResultType : FSignature.Params[size_t(index)].Type;
}

void TraParamList::GetParamValue(int index, int &value) const
{
    QVariant v;
    CheckIndex(index);
    value = ConvertParamValue(FValues[size_t(index)], TraParamType::Integer, v) ? v.toInt() : 0;
}

void TraParamList::GetParamValue(int index, double &value) const
{
    CheckIndex(index);
    QVariant v;
    value = ConvertParamValue(FValues[size_t(index)], TraParamType::Double, v) ? v.toDouble() : 0.0;
}

void TraParamList::GetParamValue(int index, QString &value) const
{
    CheckIndex(index);
    QVariant v;
    value = ConvertParamValue(FValues[size_t(index)], TraParamType::String, v) ? v.toString() : QString();
}

void TraParamList::GetParamValue(int index, bool &value) const
{
    CheckIndex(index);
    QVariant v;
    value = ConvertParamValue(FValues[size_t(index)], TraParamType::Boolean, v) && v.toBool();
}

void TraParamList::GetParamValue(int index, Currency &value) const
{
    CheckIndex(index);
    QVariant v;
    value = ConvertParamValue(FValues[size_t(index)], TraParamType::Currency, v) ? v.value<Currency>() : Currency();
}

void TraParamList::GetParamValue(int index, QVariant &value) const
{
    CheckIndex(index);
    value = FValues[size_t(index)];
}

void TraParamList::SetParamValue(int index, const QVariant &value)
{
    const TraParamType type = TypeAt(index);
    QVariant v;
    if (!ConvertParamValue(value, type, v))
        throw EReportError(QString("%1: the value \"%2\" does not fit parameter %3.")
                               .arg(FSignature.Name, value.toString())
                               .arg(index < int(FSignature.Params.size()) ? FSignature.Params[size_t(index)].Name
                                                                          : QString("Result")));
    FValues[size_t(index)] = v;
}

// ---------------------------------------------------------------- functions and registry

TraSystemFunction::~TraSystemFunction() = default;

QString TraSystemFunction::Category() const { return "Misc"; }

TraLambdaFunction::TraLambdaFunction(QString signature, QString category, TBody body)
    : FSignature(std::move(signature)), FCategory(std::move(category)), FBody(std::move(body))
{
}

namespace {

TraRegisteredFunction MakeRegistered(const QString &name, TraFunctionPtr function)
{
    if (!function) throw EReportError(QString("No function given for %1.").arg(name));
    TraSignature sig = TraSignature::Parse(function->GetSignature());
    if (sig.Name.compare(name, Qt::CaseInsensitive) != 0)
        throw EReportError(QString("The function %1 is declared as %2.").arg(name, sig.Name));
    return {sig.Name, std::move(sig), std::move(function)};
}

} // namespace

TraFunctionRegistry &TraFunctionRegistry::Instance()
{
    static TraFunctionRegistry registry;
    return registry;
}

void TraFunctionRegistry::Register(const QString &name, TraFunctionPtr function)
{
    TraRegisteredFunction f = MakeRegistered(name, std::move(function));
    for (auto &existing : FFunctions)
        if (existing.Name.compare(f.Name, Qt::CaseInsensitive) == 0) {
            existing = std::move(f);
            return;
        }
    FFunctions.push_back(std::move(f));
}

void TraFunctionRegistry::Unregister(const QString &name)
{
    std::erase_if(FFunctions, [&](const TraRegisteredFunction &f) { return f.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

const TraRegisteredFunction *TraFunctionRegistry::Find(const QString &name) const
{
    for (const auto &f : FFunctions)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QStringList TraFunctionRegistry::Categories() const
{
    QStringList l;
    for (const auto &f : FFunctions)
        if (!l.contains(f.Category())) l << f.Category();
    return l;
}

void raRegisterFunction(const QString &name, TraFunctionPtr function)
{
    TraFunctionRegistry::Instance().Register(name, std::move(function));
}

const std::vector<TraRegisteredFunction> &BuiltInReportFunctions()
{
    static const std::vector<TraRegisteredFunction> functions = [] {
        const QString cat = "Report Functions";
        std::vector<TraRegisteredFunction> l;
        auto add = [&](const QString &name, const QString &sig, TraLambdaFunction::TBody body) {
            l.push_back(MakeRegistered(name, std::make_shared<TraLambdaFunction>(sig, cat, std::move(body))));
        };
        add("FormatFloat", "function FormatFloat(const Format: String; Value: Double): String;", [](TraParamList &p) {
            QString fmt;
            double v;
            p.GetParamValue(0, fmt);
            p.GetParamValue(1, v);
            p.SetParamValue(2, FormatFloat(fmt, v, LocaleFormatSettings()));
        });
        add("FormatDateTime", "function FormatDateTime(const Format: String; DateTime: TDateTime): String;",
            [](TraParamList &p) {
                QString fmt;
                double v;
                p.GetParamValue(0, fmt);
                p.GetParamValue(1, v);
                p.SetParamValue(2, FormatDateTime(fmt, v, LocaleFormatSettings()));
            });
        add("Now", "function Now: TDateTime;", [](TraParamList &p) { p.SetParamValue(0, Now()); });
        add("Today", "function Today: TDate;", [](TraParamList &p) { p.SetParamValue(0, Date()); });
        return l;
    }();
    return functions;
}
