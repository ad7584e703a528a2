#pragma once
// The script side of a report: one QJSEngine per generation. Components and bands are globals by name
// (Text, Caption, Visible, Font, Value, Left, Top, Width, Height, Checked), pipelines are globals whose
// properties are the current row's fields (Plan.LNAME, Plan["LNAME"], Plan.FieldValue("lname")), `Report`
// carries PageNo, PageCount, AbsolutePageNo, FirstPass, SecondPass and Parameters, and every registered
// function is a global function. Scripts are function bodies; an OnCalc script assigns `Value`.
// A label's or fixed memo's Text stays changed for the rest of the pass; the Text of a component that shows
// data is the text of the print under way, so it is replaced in that component's own BeforePrint.

#include "ReportRuntime.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class IReportScriptEngine;
class IReportScriptProgram;

// The first syntax error of an event script (a function body) or of an expression, as "Line 2: SyntaxError: ..."
// with the line counted in the text given (an error at its very end is on its last line); empty when it
// compiles. Nothing is run.
QString ScriptSyntaxError(const QString &code, bool expression = false);
// The script with every use of the global name `from` (not a property of something else, nor inside text or a
// comment) written as `to`: what renaming a pipeline or a component does to the scripts that name it.
QString RenameScriptName(const QString &code, const QString &from, const QString &to);
bool ScriptUsesName(const QString &code, const QString &name);

class TReportScriptHost
{
public:
    // Opens the script engine's module on first use; throws EReportError when it cannot be loaded.
    TReportScriptHost(IReportScriptData &data, TReportVars &vars);
    ~TReportScriptHost();

    void AddComponent(TCompState &state);
    void AddBand(TBandState &state);
    void AddPipeline(const QString &name, int dataSource);
    // Report.Parameters: set before BeforeGenerate, read back after it.
    void SetParameters(const QVariantMap &values);
    QVariantMap Parameters() const;

    // Each throws EReportScriptError with the script's line. `source` names the script ("Detail.BeforePrint").
    void Run(const QString &source, const QString &script);
    QVariant RunCalc(const QString &source, const QString &script, const QVariant &value);
    QVariant Evaluate(const QString &source, const QString &expression);
    void RunGlobal(const QString &source, const QString &script);   // declarations at global scope

private:
    std::unique_ptr<IReportScriptProgram> FProgram;
    std::unique_ptr<IReportScriptEngine> FEngine;   // refers to FProgram: declared after it, so freed first
};
