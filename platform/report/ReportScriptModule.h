#pragma once
// The boundary between the reports and their script engine. The engine (QJSEngine and the libraries it brings)
// is a module of its own beside the programs, opened when a report first generates or a script is first
// checked, so that no program loads it at start. The module keeps no state of its own: the function registry,
// the value types and the exceptions stay in the program, which the module reaches through IReportScriptProgram.
// Only Qt values and the run-time structs of ReportRuntime.h cross; the module links none of our code.

#include "ReportFunctions.h"
#include "ReportRuntime.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

// What the engine asks of the program. Only the two Fail functions throw.
class IReportScriptProgram
{
public:
    enum class TField { Found, Missing, Failed };

    virtual ~IReportScriptProgram() = default;
    // The program's registered functions, then the engine's own (case-insensitive); null when there is none.
    virtual const TraRegisteredFunction *FindFunction(const QString &name) const = 0;
    // Every function a script may call, each name once.
    virtual QStringList FunctionNames() const = 0;
    virtual bool ConvertParam(const QVariant &in, TraParamType type, QVariant &out) const = 0;
    // Runs the function on its converted parameters; `values` then holds every parameter and the result.
    // False with the function's message when it failed.
    virtual bool RunFunction(const TraRegisteredFunction &function, std::vector<QVariant> &values, QString &error) const = 0;
    virtual TField FieldValue(int dataSource, const QString &field, QVariant &value, QString &error) = 0;
    virtual bool RecordCount(int dataSource, int &count, QString &error) = 0;
    // A date or a Currency amount as the number scripts see (a TDateTime, a double); any other value as it is.
    virtual QVariant ScriptValue(const QVariant &value) const = 0;
    [[noreturn]] virtual void Fail(const QString &message) const = 0;   // EReportError
    [[noreturn]] virtual void FailScript(const QString &source, int line, const QString &message) const = 0;
};

// The engine of one generation; see TReportScriptHost for what each does.
class IReportScriptEngine
{
public:
    virtual ~IReportScriptEngine() = default;
    virtual void AddComponent(TCompState &state) = 0;
    virtual void AddBand(TBandState &state) = 0;
    virtual void AddPipeline(const QString &name, int dataSource) = 0;
    virtual void SetParameters(const QVariantMap &values) = 0;
    virtual QVariantMap Parameters() const = 0;
    virtual void Run(const QString &source, const QString &script) = 0;
    virtual QVariant RunCalc(const QString &source, const QString &script, const QVariant &value) = 0;
    virtual QVariant Evaluate(const QString &source, const QString &expression) = 0;
    virtual void RunGlobal(const QString &source, const QString &script) = 0;
};

// The module's entry points, looked up by name.
extern "C" {
// A new engine, deleted by the caller before `program`. Throws through `program` as the engine's methods do.
IReportScriptEngine *VelmoraNewReportScript(IReportScriptProgram &program, TReportVars &vars);
// The first syntax error of the code, as ScriptSyntaxError gives it.
void VelmoraReportScriptSyntaxError(const QString &code, bool expression, QString &error);
}
#define VELMORA_REPORT_SCRIPT_FUNCTIONS(X) X(VelmoraNewReportScript) X(VelmoraReportScriptSyntaxError)
