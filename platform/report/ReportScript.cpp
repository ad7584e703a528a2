#include "ReportScript.h"

#include "ReportScriptModule.h"
#include "ReportText.h"
#include "RuntimeLibrary.h"

#include <functional>

namespace {

// ---------------------------------------------------------------- the engine's module

struct TScriptModuleApi
{
    VELMORA_REPORT_SCRIPT_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

bool OpenScriptModule(TScriptModuleApi &api, QString &error)
{
    if (OpenProgramModule(VELMORA_REPORT_SCRIPT_MODULE, {VELMORA_REPORT_SCRIPT_FUNCTIONS(VELMORA_RUNTIME_ENTRY)}, error)) return true;
    error = QString("The report script engine (%1) could not be loaded: %2").arg(VELMORA_REPORT_SCRIPT_MODULE, error);
    return false;
}

// What the engine reaches of this program: its registry, its value types, its exceptions.
class TScriptProgram : public IReportScriptProgram
{
public:
    explicit TScriptProgram(IReportScriptData &data) : D(data) {}

    const TraRegisteredFunction *FindFunction(const QString &name) const override
    {
        if (const auto *f = TraFunctionRegistry::Instance().Find(name)) return f;
        for (const auto &f : BuiltInReportFunctions())
            if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return &f;
        return nullptr;
    }

    QStringList FunctionNames() const override
    {
        QStringList names;
        for (const auto &f : BuiltInReportFunctions()) names << f.Name;
        for (const auto &f : TraFunctionRegistry::Instance().Functions())
            if (!names.contains(f.Name, Qt::CaseInsensitive)) names << f.Name;
        return names;
    }

    bool ConvertParam(const QVariant &in, TraParamType type, QVariant &out) const override
    {
        return ConvertParamValue(in, type, out);
    }

    bool RunFunction(const TraRegisteredFunction &function, std::vector<QVariant> &values, QString &error) const override
    {
        TraParamList list(function.Signature);
        for (size_t i = 0; i < values.size(); ++i) list.SetParamValue(int(i), values[i]);
        try {
            function.Function->ExecuteFunction(list);
        } catch (const EReportError &e) {
            error = e.Message();
            return false;
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
            return false;
        }
        values.resize(size_t(list.Count()));
        for (int i = 0; i < list.Count(); ++i) values[size_t(i)] = list.Value(i);
        return true;
    }

    // Reading a field may open a detail query; its failure becomes a script error rather than a C++ exception
    // unwinding through the script engine.
    TField FieldValue(int dataSource, const QString &field, QVariant &value, QString &error) override
    {
        try {
            return D.FieldValue(dataSource, field, value) ? TField::Found : TField::Missing;
        } catch (const EReportError &e) {
            error = e.Message();
            return TField::Failed;
        }
    }

    bool RecordCount(int dataSource, int &count, QString &error) override
    {
        try {
            count = D.RecordCount(dataSource);
            return true;
        } catch (const EReportError &e) {
            error = e.Message();
            return false;
        }
    }

    QVariant ScriptValue(const QVariant &value) const override
    {
        switch (value.metaType().id()) {
        case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime: return reporttext::ToTDateTime(value);
        default:
            if (value.metaType() == QMetaType::fromType<Currency>()) return value.value<Currency>().ToDouble();
            return value;
        }
    }

    [[noreturn]] void Fail(const QString &message) const override { throw EReportError(message); }
    [[noreturn]] void FailScript(const QString &source, int line, const QString &message) const override
    {
        throw EReportScriptError(source, line, message);
    }

private:
    IReportScriptData &D;
};

} // namespace

// ---------------------------------------------------------------- host

TReportScriptHost::TReportScriptHost(IReportScriptData &data, TReportVars &vars)
{
    TScriptModuleApi module;
    QString error;
    if (!OpenScriptModule(module, error)) throw EReportError(error);
    FProgram = std::make_unique<TScriptProgram>(data);
    FEngine.reset(module.VelmoraNewReportScript(*FProgram, vars));
}

TReportScriptHost::~TReportScriptHost() = default;

void TReportScriptHost::AddComponent(TCompState &state) { FEngine->AddComponent(state); }
void TReportScriptHost::AddBand(TBandState &state) { FEngine->AddBand(state); }
void TReportScriptHost::AddPipeline(const QString &name, int dataSource) { FEngine->AddPipeline(name, dataSource); }
void TReportScriptHost::SetParameters(const QVariantMap &values) { FEngine->SetParameters(values); }
QVariantMap TReportScriptHost::Parameters() const { return FEngine->Parameters(); }
void TReportScriptHost::Run(const QString &source, const QString &script) { FEngine->Run(source, script); }

QVariant TReportScriptHost::RunCalc(const QString &source, const QString &script, const QVariant &value)
{
    return FEngine->RunCalc(source, script, value);
}

QVariant TReportScriptHost::Evaluate(const QString &source, const QString &expression)
{
    return FEngine->Evaluate(source, expression);
}

void TReportScriptHost::RunGlobal(const QString &source, const QString &script) { FEngine->RunGlobal(source, script); }

// ---------------------------------------------------------------- checks and renames

QString ScriptSyntaxError(const QString &code, bool expression)
{
    TScriptModuleApi module;
    QString error;
    if (OpenScriptModule(module, error)) module.VelmoraReportScriptSyntaxError(code, expression, error);
    return error;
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
