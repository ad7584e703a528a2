#include "ReportScriptEngine.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#define VELMORA_SCRIPT_EXPORT extern "C" __attribute__((visibility("default")))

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

// The program's resident memory in bytes; 0 where it cannot be read.
qint64 ResidentMemory()
{
#ifdef Q_OS_LINUX
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
#else
    return 0;
#endif
}

} // namespace

// ---------------------------------------------------------------- watchdog

TScriptWatchdog::TScriptWatchdog(QJSEngine &engine, const TReportVars &vars)
    : FEngine(engine), FBudget(vars.ScriptBudgetMs), FMemoryLimit(vars.ScriptMemoryLimit)
{
    if (FBudget.count() > 0 || FMemoryLimit > 0) FThread = std::thread([this] { Watch(); });
}

TScriptWatchdog::~TScriptWatchdog()
{
    {
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FWake.notify_all();
    if (FThread.joinable()) FThread.join();
}

void TScriptWatchdog::Enter()
{
    std::lock_guard lock(FMutex);
    if (FDepth++ > 0) return;   // a script a native function runs belongs to the one that called it
    FStart = std::chrono::steady_clock::now();
    if (FMemoryLimit > 0) FBaseMemory = ResidentMemory();
    FWake.notify_all();
}

TScriptWatchdog::TReason TScriptWatchdog::Leave()
{
    std::lock_guard lock(FMutex);
    if (--FDepth > 0) return TReason::None;
    FSpent += std::chrono::steady_clock::now() - FStart;
    const TReason reason = std::exchange(FReason, TReason::None);
    if (reason != TReason::None) FEngine.setInterrupted(false);
    return reason;
}

void TScriptWatchdog::Watch()
{
    std::unique_lock lock(FMutex);
    while (!FStop) {
        if (FDepth == 0 || FReason != TReason::None) {
            FWake.wait(lock);
            continue;
        }
        FWake.wait_for(lock, std::chrono::milliseconds(10));
        if (FStop || FDepth == 0 || FReason != TReason::None) continue;
        if (FBudget.count() > 0 && FSpent + (std::chrono::steady_clock::now() - FStart) > FBudget) FReason = TReason::Time;
        else if (FMemoryLimit > 0 && ResidentMemory() - FBaseMemory > FMemoryLimit) FReason = TReason::Memory;
        if (FReason != TReason::None) FEngine.setInterrupted(true);   // safe from any thread
    }
}

// ---------------------------------------------------------------- object model

QJSValue TScriptComponent::Value() const
{
    const bool computed = S->Def->Kind == TComponentKind::Variable || S->Def->Kind == TComponentKind::Calc;
    return C->ToScript(computed ? S->Value : S->PrintValue);
}

void TScriptComponent::SetValue(const QJSValue &v)
{
    if (S->Def->Kind == TComponentKind::Variable || S->Def->Kind == TComponentKind::Calc) S->Value = TScriptContext::FromScript(v);
    else S->PrintValue = TScriptContext::FromScript(v);
}

QJSValue TScriptNative::call(const QString &name, const QJSValue &args)
{
    QJSEngine *E = C->Engine;
    const TraRegisteredFunction *f = C->Program->FindFunction(name);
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
    std::vector<QVariant> values(static_cast<size_t>(given));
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
        if (!C->Program->ConvertParam(TScriptContext::FromScript(in), p.Type, values[size_t(i)])) {
            E->throwError(QString("%1: %2 must be %3.").arg(sig.Name, p.Name, ParamTypeName(p.Type)));
            return {};
        }
    }
    QString error;
    if (!C->Program->RunFunction(*f, values, error)) {
        E->throwError(error);
        return {};
    }
    for (int i = 0; i < given; ++i)
        if (sig.Params[size_t(i)].IsVar()) args.property(quint32(i)).setProperty("value", C->ToScript(values[size_t(i)]));
    return sig.IsFunction ? C->ToScript(values[size_t(given)]) : QJSValue();
}

// Reading a field may open a detail query; its failure becomes a script error rather than a C++ exception
// unwinding through the script engine.
QJSValue TScriptNative::field(int dataSource, const QString &pipeline, const QString &name)
{
    QVariant v;
    QString error;
    switch (C->Program->FieldValue(dataSource, name, v, error)) {
    case IReportScriptProgram::TField::Found: return C->ToScript(v);
    case IReportScriptProgram::TField::Missing: C->Engine->throwError(QString("The pipeline %1 has no field %2.").arg(pipeline, name)); break;
    case IReportScriptProgram::TField::Failed: C->Engine->throwError(error); break;
    }
    return {};
}

int TScriptNative::recordCount(int dataSource)
{
    int count = 0;
    QString error;
    if (C->Program->RecordCount(dataSource, count, error)) return count;
    C->Engine->throwError(error);
    return 0;
}

// ---------------------------------------------------------------- host

TReportScriptEngine::TReportScriptEngine(IReportScriptProgram &program, TReportVars &vars)
    : FVars(vars), FWatchdog(std::make_unique<TScriptWatchdog>(FEngine, vars))
{
    FContext.Engine = &FEngine;
    FContext.Program = &program;
    FNative = std::make_unique<TScriptNative>(&FContext);
    FEngine.globalObject().setProperty("__native", FEngine.newQObject(FNative.get()));
    FParameters = FEngine.newObject();
    FReport = std::make_unique<TScriptReport>(&vars, FParameters);
    FEngine.globalObject().setProperty("Report", FEngine.newQObject(FReport.get()));

    // Each native function becomes a global function; var parameters are objects the native side writes into.
    QString natives;
    for (const QString &n : program.FunctionNames())
        natives += QString("function %1() { return __native.call(\"%1\", Array.prototype.slice.call(arguments)); }\n").arg(n);
    const QJSValue r = FEngine.evaluate(natives, "natives");
    if (r.isError()) program.Fail("The report functions could not be installed: " + r.toString());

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

TReportScriptEngine::~TReportScriptEngine()
{
    FWatchdog.reset();
    // The engine still refers to the proxies; let it go first.
    FCompiled.clear();
    FMakePipeline = QJSValue();
    FParameters = QJSValue();
    FEngine.collectGarbage();
}

void TReportScriptEngine::AddComponent(TCompState &state)
{
    if (state.Def->Name.isEmpty()) return;
    auto proxy = std::make_unique<TScriptComponent>(&state, &FContext);
    QJSEngine::setObjectOwnership(proxy.get(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(proxy->Font(), QJSEngine::CppOwnership);
    FEngine.globalObject().setProperty(state.Def->Name, FEngine.newQObject(proxy.get()));
    FProxies.push_back(std::move(proxy));
}

void TReportScriptEngine::AddBand(TBandState &state)
{
    if (state.Def->Name.isEmpty()) return;
    auto proxy = std::make_unique<TScriptBand>(&state);
    QJSEngine::setObjectOwnership(proxy.get(), QJSEngine::CppOwnership);
    FEngine.globalObject().setProperty(state.Def->Name, FEngine.newQObject(proxy.get()));
    FProxies.push_back(std::move(proxy));
}

void TReportScriptEngine::AddPipeline(const QString &name, int dataSource)
{
    FEngine.globalObject().setProperty(name, FMakePipeline.call({QJSValue(dataSource), QJSValue(name)}));
}

void TReportScriptEngine::SetParameters(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it) FParameters.setProperty(it.key(), FContext.ToScript(it.value()));
}

QVariantMap TReportScriptEngine::Parameters() const
{
    QVariantMap m;
    const QJSValue keys = FEngine.globalObject().property("Object").property("keys").call({FParameters});
    const int n = keys.property("length").toInt();
    for (int i = 0; i < n; ++i) {
        const QString k = keys.property(quint32(i)).toString();
        m[k] = TScriptContext::FromScript(FParameters.property(k));
    }
    return m;
}

QJSValue TScriptContext::ToScript(const QVariant &value) const
{
    if (!value.isValid() || value.isNull()) return QJSValue(QJSValue::NullValue);
    switch (value.metaType().id()) {
    case QMetaType::Bool: return QJSValue(value.toBool());
    case QMetaType::QString: return QJSValue(value.toString());
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: return QJSValue(value.toInt());
    case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
        return QJSValue(value.toDouble());
    case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime:
        return QJSValue(Program->ScriptValue(value).toDouble());
    case QMetaType::QByteArray: return QJSValue(QString::fromUtf8(value.toByteArray()));
    default: {
        // Currency is the program's type: the program turns it into a number.
        const QVariant known = Program->ScriptValue(value);
        if (known.metaType().id() == QMetaType::Double) return QJSValue(known.toDouble());
        return Engine->toScriptValue(value);
    }
    }
}

QVariant TScriptContext::FromScript(const QJSValue &value)
{
    if (value.isUndefined() || value.isNull()) return {};
    if (value.isBool()) return value.toBool();
    if (value.isNumber()) return value.toNumber();
    if (value.isString()) return value.toString();
    if (value.isDate()) return value.toDateTime();
    return value.toVariant();
}

QJSValue TReportScriptEngine::Compiled(const QString &source, const QString &code, int lines)
{
    auto it = FCompiled.find(source);
    if (it != FCompiled.end()) return it.value();
    // The opening lines of the wrapper share the script's first line, so line numbers stay the script's own.
    const QJSValue fn = Watched(source, [&] { return FEngine.evaluate(code, source, 1); });
    if (fn.isError()) ThrowError(source, fn, lines);
    FCompiled.insert(source, fn);
    return fn;
}

QVariant TReportScriptEngine::Call(const QString &source, const QJSValue &fn, const QJSValueList &args)
{
    const QJSValue r = Watched(source, [&] { return fn.call(args); });
    if (r.isError()) ThrowError(source, r);
    if (!r.property("ok").toBool()) ThrowError(source, r.property("error"));
    return TScriptContext::FromScript(r.property("value"));
}

void TReportScriptEngine::ThrowError(const QString &source, const QJSValue &error, int lines)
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
    FContext.Program->FailScript(source, line, message);
    Q_UNREACHABLE();
}

namespace {
int LineCount(const QString &text) { return int(text.count('\n')) + 1; }
} // namespace

void TReportScriptEngine::Run(const QString &source, const QString &script)
{
    const QJSValue fn = Compiled(source, "(function() { try { (function() {" + script +
                                             "\n}).call(this); return {ok: true}; } catch (e) { return {ok: false, error: e}; } })",
                                 LineCount(script));
    Call(source, fn, {});
}

QVariant TReportScriptEngine::RunCalc(const QString &source, const QString &script, const QVariant &value)
{
    const QJSValue fn = Compiled(source, "(function(Value) { try { (function() {" + script +
                                             "\n}).call(this); return {ok: true, value: Value}; } catch (e) { return {ok: false, error: e}; } })",
                                 LineCount(script));
    return Call(source, fn, {FContext.ToScript(value)});
}

QVariant TReportScriptEngine::Evaluate(const QString &source, const QString &expression)
{
    const QJSValue fn = Compiled(source, "(function() { try { return {ok: true, value: (" + expression +
                                             "\n)}; } catch (e) { return {ok: false, error: e}; } })",
                                 LineCount(expression));
    return Call(source, fn, {});
}

void TReportScriptEngine::RunGlobal(const QString &source, const QString &script)
{
    // Declarations must land in the global scope, so this script is not wrapped in a function.
    const QJSValue r = Watched(source, [&] { return FEngine.evaluate(script, source, 1); });
    if (r.isError()) ThrowError(source, r, LineCount(script));
}

QJSValue TReportScriptEngine::Watched(const QString &source, const std::function<QJSValue()> &run)
{
    FWatchdog->Enter();
    QJSValue r;
    try {
        r = run();
    } catch (...) {
        FWatchdog->Leave();
        throw;
    }
    const TScriptWatchdog::TReason reason = FWatchdog->Leave();
    if (reason == TScriptWatchdog::TReason::None) return r;
    const QString report = FVars.TemplateName.isEmpty() ? QString("The report") : QString("The report \"%1\"").arg(FVars.TemplateName);
    const QString why = reason == TScriptWatchdog::TReason::Time
        ? QString("its scripts ran longer than %1 s, the limit this machine sets.").arg(FVars.ScriptBudgetMs / 1000.0)
        : QString("it took more than %1 MB of memory.").arg(FVars.ScriptMemoryLimit / (1024 * 1024));
    FContext.Program->FailScript(source, 0, QString("%1 was stopped: %2").arg(report, why));   // the message names the script
}

// ---------------------------------------------------------------- entry points

VELMORA_SCRIPT_EXPORT IReportScriptEngine *VelmoraNewReportScript(IReportScriptProgram &program, TReportVars &vars)
{
    return new TReportScriptEngine(program, vars);
}

VELMORA_SCRIPT_EXPORT void VelmoraReportScriptSyntaxError(const QString &code, bool expression, QString &error)
{
    // Wrapped as the engine wraps it to run, but only compiled.
    QJSEngine engine;
    const QJSValue fn = engine.evaluate(expression ? "(function() { return (" + code + "\n); })" : "(function() {" + code + "\n})",
                                        "check", 1);
    if (!fn.isError()) {
        error.clear();
        return;
    }
    const int line = std::clamp(fn.property("lineNumber").toInt(), 1, LineCount(code));
    error = QString("Line %1: %2").arg(line).arg(fn.toString());
}
