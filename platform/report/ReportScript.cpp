#include "ReportScript.h"

#include "ReportText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

const char *ParamTypeName(TraParamType t)
{
    switch (t) {
    case TraParamType::Integer: return "an Integer";
    case TraParamType::Double: return "a number";
    case TraParamType::Currency: return "a Currency amount";
    case TraParamType::String: return "a String";
    case TraParamType::Boolean: return "a Boolean";
    case TraParamType::Date: return "a TDate";
    case TraParamType::DateTime: return "a TDateTime";
    case TraParamType::Time: return "a TTime";
    default: return "a value";
    }
}

const TraRegisteredFunction *FindFunction(const QString &name)
{
    if (const auto *f = TraFunctionRegistry::Instance().Find(name)) return f;
    for (const auto &f : BuiltInReportFunctions())
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- object model

QJSValue TScriptComponent::Value() const
{
    const bool computed = S->Def->Kind == TComponentKind::Variable || S->Def->Kind == TComponentKind::Calc;
    return TReportScriptHost::ToScript(*E, computed ? S->Value : S->PrintValue);
}

void TScriptComponent::SetValue(const QJSValue &v)
{
    if (S->Def->Kind == TComponentKind::Variable || S->Def->Kind == TComponentKind::Calc) S->Value = TReportScriptHost::FromScript(v);
    else S->PrintValue = TReportScriptHost::FromScript(v);
}

QJSValue TScriptNative::call(const QString &name, const QJSValue &args)
{
    const TraRegisteredFunction *f = FindFunction(name);
    if (!f) {
        E->throwError(QString("There is no function %1.").arg(name));
        return {};
    }
    const TraSignature &sig = f->Signature;
    const int given = args.property("length").toInt();
    if (given != int(sig.Params.size())) {
        E->throwError(QString("%1 takes %2 argument(s), %3 given.").arg(sig.Name).arg(sig.Params.size()).arg(given));
        return {};
    }
    TraParamList list(sig);
    for (int i = 0; i < given; ++i) {
        const TraParamDef &p = sig.Params[size_t(i)];
        const QJSValue a = args.property(quint32(i));
        QJSValue in = a;
        if (p.IsVar()) {
            if (!a.isObject() || a.isNull() || a.isDate()) {
                E->throwError(QString("%1: %2 is a var parameter; pass an object such as {value: ...}.").arg(sig.Name, p.Name));
                return {};
            }
            in = a.property("value");
            if (in.isUndefined()) in = QJSValue(QJSValue::NullValue);
        } else if (a.isUndefined()) {
            E->throwError(QString("%1: %2 has no value.").arg(sig.Name, p.Name));
            return {};
        }
        QVariant converted;
        if (!ConvertParamValue(TReportScriptHost::FromScript(in), p.Type, converted)) {
            E->throwError(QString("%1: %2 must be %3.").arg(sig.Name, p.Name, ParamTypeName(p.Type)));
            return {};
        }
        list.SetParamValue(i, converted);
    }
    try {
        f->Function->ExecuteFunction(list);
    } catch (const EReportError &e) {
        E->throwError(e.Message());
        return {};
    } catch (const std::exception &e) {
        E->throwError(QString::fromUtf8(e.what()));
        return {};
    }
    for (int i = 0; i < given; ++i)
        if (sig.Params[size_t(i)].IsVar())
            args.property(quint32(i)).setProperty("value", TReportScriptHost::ToScript(*E, list.Value(i)));
    return sig.IsFunction ? TReportScriptHost::ToScript(*E, list.Value(given)) : QJSValue();
}

// Reading a field may open a detail query; its failure becomes a script error rather than a C++ exception
// unwinding through the script engine.
QJSValue TScriptNative::field(int dataSource, const QString &pipeline, const QString &name)
{
    try {
        QVariant v;
        if (!D->FieldValue(dataSource, name, v)) {
            E->throwError(QString("The pipeline %1 has no field %2.").arg(pipeline, name));
            return {};
        }
        return TReportScriptHost::ToScript(*E, v);
    } catch (const EReportError &e) {
        E->throwError(e.Message());
        return {};
    }
}

int TScriptNative::recordCount(int dataSource)
{
    try {
        return D->RecordCount(dataSource);
    } catch (const EReportError &e) {
        E->throwError(e.Message());
        return 0;
    }
}

// ---------------------------------------------------------------- host

TReportScriptHost::TReportScriptHost(IReportScriptData &data, TReportVars &vars)
{
    FNative = std::make_unique<TScriptNative>(&FEngine, &data);
    FEngine.globalObject().setProperty("__native", FEngine.newQObject(FNative.get()));
    FParameters = FEngine.newObject();
    FReport = std::make_unique<TScriptReport>(&vars, FParameters);
    FEngine.globalObject().setProperty("Report", FEngine.newQObject(FReport.get()));

    // Each native function becomes a global function; var parameters are objects the native side writes into.
    QString natives;
    QStringList names;
    for (const auto &f : BuiltInReportFunctions()) names << f.Name;
    for (const auto &f : TraFunctionRegistry::Instance().Functions())
        if (!names.contains(f.Name, Qt::CaseInsensitive)) names << f.Name;
    for (const QString &n : names)
        natives += QString("function %1() { return __native.call(\"%1\", Array.prototype.slice.call(arguments)); }\n").arg(n);
    const QJSValue r = FEngine.evaluate(natives, "natives");
    if (r.isError()) throw EReportError("The report functions could not be installed: " + r.toString());

    FMakePipeline = FEngine.evaluate(
        "(function(ds, pipeline) {"
        "  var skip = {toString: 1, valueOf: 1, toJSON: 1, then: 1, constructor: 1, inspect: 1};"
        "  return new Proxy({}, {"
        "    get: function(t, name) {"
        "      if (typeof name !== 'string' || skip[name]) return undefined;"
        "      if (name === 'FieldValue') return function(f) { return __native.field(ds, pipeline, String(f)); };"
        "      if (name === 'RecordCount') return __native.recordCount(ds);"
        "      return __native.field(ds, pipeline, name);"
        "    },"
        "    set: function() { throw new Error('The fields of pipeline ' + pipeline + ' cannot be changed.'); }"
        "  });"
        "})",
        "pipelines");
}

TReportScriptHost::~TReportScriptHost()
{
    // The engine still refers to the proxies; let it go first.
    FCompiled.clear();
    FMakePipeline = QJSValue();
    FParameters = QJSValue();
    FEngine.collectGarbage();
}

void TReportScriptHost::AddComponent(TCompState &state)
{
    if (state.Def->Name.isEmpty()) return;
    auto proxy = std::make_unique<TScriptComponent>(&state, &FEngine);
    QJSEngine::setObjectOwnership(proxy.get(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(proxy->Font(), QJSEngine::CppOwnership);
    FEngine.globalObject().setProperty(state.Def->Name, FEngine.newQObject(proxy.get()));
    FProxies.push_back(std::move(proxy));
}

void TReportScriptHost::AddBand(TBandState &state)
{
    if (state.Def->Name.isEmpty()) return;
    auto proxy = std::make_unique<TScriptBand>(&state);
    QJSEngine::setObjectOwnership(proxy.get(), QJSEngine::CppOwnership);
    FEngine.globalObject().setProperty(state.Def->Name, FEngine.newQObject(proxy.get()));
    FProxies.push_back(std::move(proxy));
}

void TReportScriptHost::AddPipeline(const QString &name, int dataSource)
{
    FEngine.globalObject().setProperty(name, FMakePipeline.call({QJSValue(dataSource), QJSValue(name)}));
}

void TReportScriptHost::SetParameters(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it) FParameters.setProperty(it.key(), ToScript(FEngine, it.value()));
}

QVariantMap TReportScriptHost::Parameters() const
{
    QVariantMap m;
    const QJSValue keys = FEngine.globalObject().property("Object").property("keys").call({FParameters});
    const int n = keys.property("length").toInt();
    for (int i = 0; i < n; ++i) {
        const QString k = keys.property(quint32(i)).toString();
        m[k] = FromScript(FParameters.property(k));
    }
    return m;
}

QJSValue TReportScriptHost::ToScript(QJSEngine &engine, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QJSValue(QJSValue::NullValue);
    switch (value.metaType().id()) {
    case QMetaType::Bool: return QJSValue(value.toBool());
    case QMetaType::QString: return QJSValue(value.toString());
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: return QJSValue(value.toInt());
    case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
        return QJSValue(value.toDouble());
    case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime:
        return QJSValue(reporttext::ToTDateTime(value));
    case QMetaType::QByteArray: return QJSValue(QString::fromUtf8(value.toByteArray()));
    default:
        if (value.metaType() == QMetaType::fromType<Currency>()) return QJSValue(value.value<Currency>().ToDouble());
        return engine.toScriptValue(value);
    }
}

QVariant TReportScriptHost::FromScript(const QJSValue &value)
{
    if (value.isUndefined() || value.isNull()) return {};
    if (value.isBool()) return value.toBool();
    if (value.isNumber()) return value.toNumber();
    if (value.isString()) return value.toString();
    if (value.isDate()) return value.toDateTime();
    return value.toVariant();
}

QJSValue TReportScriptHost::Compiled(const QString &source, const QString &code, int lines)
{
    auto it = FCompiled.find(source);
    if (it != FCompiled.end()) return it.value();
    // The opening lines of the wrapper share the script's first line, so line numbers stay the script's own.
    const QJSValue fn = FEngine.evaluate(code, source, 1);
    if (fn.isError()) ThrowError(source, fn, lines);
    FCompiled.insert(source, fn);
    return fn;
}

QVariant TReportScriptHost::Call(const QString &source, const QJSValue &fn, const QJSValueList &args)
{
    const QJSValue r = fn.call(args);
    if (r.isError()) ThrowError(source, r);
    if (!r.property("ok").toBool()) ThrowError(source, r.property("error"));
    return FromScript(r.property("value"));
}

void TReportScriptHost::ThrowError(const QString &source, const QJSValue &error, int lines)
{
    QString message;
    int line = 0;
    if (error.isError() || (error.isObject() && error.hasProperty("message"))) {
        const QString name = error.property("name").toString();
        message = error.property("message").toString();
        if (!name.isEmpty() && name != "Error") message = name + ": " + message;
        // The first frame of this script in the stack: errors raised in a native function are reported
        // at the line of the script that called it.
        static const QString marker = "file:";
        const QRegularExpression frame(QRegularExpression::escape(source) + ":(\\d+)");
        const QStringList frames = error.property("stack").toString().split('\n');
        for (const QString &f : frames) {
            const int at = f.indexOf('@');
            const QString where = f.mid(at + 1);
            const QString file = where.startsWith(marker) ? where.mid(marker.size()) : where;
            const auto m = frame.match(file);
            if (m.hasMatch() && m.capturedStart() == 0) {
                line = m.captured(1).toInt();
                break;
            }
        }
        if (line == 0) {
            const QString file = error.property("fileName").toString();
            if (file == source || file == marker + source) line = error.property("lineNumber").toInt();
        }
    } else {
        message = error.toString();
    }
    if (lines > 0) line = std::min(line, lines);   // the wrapper's closing line: the end of the script
    throw EReportScriptError(source, line, message);
}

namespace {
int LineCount(const QString &text) { return int(text.count('\n')) + 1; }
} // namespace

void TReportScriptHost::Run(const QString &source, const QString &script)
{
    const QJSValue fn = Compiled(source, "(function() { try { (function() {" + script +
                                             "\n}).call(this); return {ok: true}; } catch (e) { return {ok: false, error: e}; } })",
                                 LineCount(script));
    Call(source, fn, {});
}

QVariant TReportScriptHost::RunCalc(const QString &source, const QString &script, const QVariant &value)
{
    const QJSValue fn = Compiled(source, "(function(Value) { try { (function() {" + script +
                                             "\n}).call(this); return {ok: true, value: Value}; } catch (e) { return {ok: false, error: e}; } })",
                                 LineCount(script));
    return Call(source, fn, {ToScript(FEngine, value)});
}

QVariant TReportScriptHost::Evaluate(const QString &source, const QString &expression)
{
    const QJSValue fn = Compiled(source, "(function() { try { return {ok: true, value: (" + expression +
                                             "\n)}; } catch (e) { return {ok: false, error: e}; } })",
                                 LineCount(expression));
    return Call(source, fn, {});
}

void TReportScriptHost::RunGlobal(const QString &source, const QString &script)
{
    // Declarations must land in the global scope, so this script is not wrapped in a function.
    const QJSValue r = FEngine.evaluate(script, source, 1);
    if (r.isError()) ThrowError(source, r, LineCount(script));
}

// ---------------------------------------------------------------- checks and renames

QString ScriptSyntaxError(const QString &code, bool expression)
{
    // Wrapped as the engine wraps it to run, but only compiled.
    QJSEngine engine;
    const QJSValue fn = engine.evaluate(expression ? "(function() { return (" + code + "\n); })" : "(function() {" + code + "\n})",
                                        "check", 1);
    if (!fn.isError()) return {};
    const int line = std::clamp(fn.property("lineNumber").toInt(), 1, LineCount(code));
    return QString("Line %1: %2").arg(line).arg(fn.toString());
}

namespace {

bool IsNameStart(QChar c) { return c.isLetter() || c == '_' || c == '$'; }
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// Calls `name` for each identifier of the script that is not a property (after a dot), skipping text, template
// text (not the ${...} inside it) and comments. Returns the position where the scan stopped: the end, or the
// "}" that closes a template's ${ when `inTemplate` is set.
int ScanNames(const QString &code, int i, bool inTemplate, const std::function<void(int, int)> &name)
{
    const int n = int(code.size());
    int depth = 0;
    QChar last;   // the last character of code (not blank), to tell a property from a name
    while (i < n) {
        const QChar c = code[i];
        if (c == '\'' || c == '"') {
            for (++i; i < n && code[i] != c && code[i] != '\n'; ++i)
                if (code[i] == '\\') ++i;
            ++i;
            last = c;
        } else if (c == '`') {
            for (++i; i < n && code[i] != '`'; ++i) {
                if (code[i] == '\\') ++i;
                else if (code[i] == '$' && i + 1 < n && code[i + 1] == '{') i = ScanNames(code, i + 2, true, name);
            }
            ++i;
            last = c;
        } else if (c == '/' && i + 1 < n && code[i + 1] == '/') {
            while (i < n && code[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && code[i + 1] == '*') {
            const int end = int(code.indexOf("*/", i + 2));
            i = end < 0 ? n : end + 2;
        } else if (IsNameStart(c)) {
            int j = i + 1;
            while (j < n && IsNameChar(code[j])) ++j;
            if (last != '.') name(i, j - i);
            i = j;
            last = 'a';
        } else {
            if (c == '{') ++depth;
            if (c == '}' && inTemplate && depth-- == 0) return i;
            if (!c.isSpace()) last = c;
            ++i;
        }
    }
    return i;
}

} // namespace

QString RenameScriptName(const QString &code, const QString &from, const QString &to)
{
    std::vector<int> at;
    ScanNames(code, 0, false, [&](int pos, int len) {
        if (QStringView(code).mid(pos, len) == from) at.push_back(pos);
    });
    QString out = code;
    for (auto it = at.rbegin(); it != at.rend(); ++it) out.replace(*it, from.size(), to);
    return out;
}

bool ScriptUsesName(const QString &code, const QString &name)
{
    bool used = false;
    ScanNames(code, 0, false, [&](int pos, int len) { used = used || QStringView(code).mid(pos, len) == name; });
    return used;
}
