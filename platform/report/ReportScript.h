#pragma once
// The script side of a report: one QJSEngine per generation. Components and bands are globals by name
// (Text, Caption, Visible, Font, Value, Left, Top, Width, Height, Checked), pipelines are globals whose
// properties are the current row's fields (Plan.LNAME, Plan["LNAME"], Plan.FieldValue("lname")), `Report`
// carries PageNo, PageCount, AbsolutePageNo, FirstPass, SecondPass and Parameters, and every registered
// function is a global function. Scripts are function bodies; an OnCalc script assigns `Value`.
// A label's or fixed memo's Text stays changed for the rest of the pass; the Text of a component that shows
// data is the text of the print under way, so it is replaced in that component's own BeforePrint.

#include "ReportFunctions.h"
#include "ReportRuntime.h"

#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <memory>
#include <vector>

class TScriptFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(double Size READ Size WRITE SetSize)
    Q_PROPERTY(bool Bold READ Bold WRITE SetBold)
    Q_PROPERTY(bool Italic READ Italic WRITE SetItalic)
    Q_PROPERTY(bool Underline READ Underline WRITE SetUnderline)
    Q_PROPERTY(bool StrikeOut READ StrikeOut WRITE SetStrikeOut)
    Q_PROPERTY(QString Color READ Color WRITE SetColor)
public:
    explicit TScriptFont(TReportFont *font) : F(font) {}
    QString Name() const { return F->Name; }
    void SetName(const QString &v) { F->Name = v; }
    double Size() const { return F->Size; }
    void SetSize(double v) { F->Size = v; }
    bool Bold() const { return F->Bold; }
    void SetBold(bool v) { F->Bold = v; }
    bool Italic() const { return F->Italic; }
    void SetItalic(bool v) { F->Italic = v; }
    bool Underline() const { return F->Underline; }
    void SetUnderline(bool v) { F->Underline = v; }
    bool StrikeOut() const { return F->StrikeOut; }
    void SetStrikeOut(bool v) { F->StrikeOut = v; }
    QString Color() const { return F->Color.name(); }
    void SetColor(const QString &v) { F->Color = QColor(v); }

private:
    TReportFont *F;
};

class TScriptComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString Caption READ Text WRITE SetText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QObject *Font READ Font CONSTANT)
    Q_PROPERTY(QJSValue Value READ Value WRITE SetValue)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(double Left READ Left WRITE SetLeft)
    Q_PROPERTY(double Top READ Top WRITE SetTop)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
public:
    TScriptComponent(TCompState *state, QJSEngine *engine) : S(state), E(engine), FFont(&state->Font) {}
    QString Name() const { return S->Def->Name; }
    QString Text() const { return S->UsesPrintText() ? S->PrintText : S->Text; }
    void SetText(const QString &v) { (S->UsesPrintText() ? S->PrintText : S->Text) = v; }
    bool Visible() const { return S->Visible; }
    void SetVisible(bool v) { S->Visible = v; }
    QObject *Font() { return &FFont; }
    QJSValue Value() const;
    void SetValue(const QJSValue &v);
    bool Checked() const { return S->Checked; }
    void SetChecked(bool v) { S->Checked = v; }
    double Left() const { return S->Left; }
    void SetLeft(double v) { S->Left = v; }
    double Top() const { return S->Top; }
    void SetTop(double v) { S->Top = v; }
    double Width() const { return S->Width; }
    void SetWidth(double v) { S->Width = v; }
    double Height() const { return S->Height; }
    void SetHeight(double v) { S->Height = v; }

private:
    TCompState *S;
    QJSEngine *E;
    TScriptFont FFont;
};

class TScriptBand : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
public:
    explicit TScriptBand(TBandState *state) : S(state) {}
    QString Name() const { return S->Def->Name; }
    bool Visible() const { return S->Visible; }
    void SetVisible(bool v) { S->Visible = v; }
    double Height() const { return S->Height; }
    void SetHeight(double v) { S->Height = v; }

private:
    TBandState *S;
};

class TScriptReport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int PageNo READ PageNo)
    Q_PROPERTY(int PageCount READ PageCount)
    Q_PROPERTY(int AbsolutePageNo READ AbsolutePageNo)
    Q_PROPERTY(bool FirstPass READ FirstPass)
    Q_PROPERTY(bool SecondPass READ SecondPass)
    Q_PROPERTY(QString DocumentName READ DocumentName)
    Q_PROPERTY(QJSValue Parameters READ Parameters)
public:
    TScriptReport(TReportVars *vars, QJSValue parameters) : V(vars), FParameters(std::move(parameters)) {}
    int PageNo() const { return V->PageNo; }
    int PageCount() const { return V->PageCount; }
    int AbsolutePageNo() const { return V->AbsolutePageNo; }
    bool FirstPass() const { return V->FirstPass; }
    bool SecondPass() const { return !V->FirstPass; }
    QString DocumentName() const { return V->DocumentName; }
    QJSValue Parameters() const { return FParameters; }

private:
    TReportVars *V;
    QJSValue FParameters;
};

// Calls from script into C++: registered functions and pipeline fields.
class TScriptNative : public QObject
{
    Q_OBJECT
public:
    TScriptNative(QJSEngine *engine, IReportScriptData *data) : E(engine), D(data) {}
    Q_INVOKABLE QJSValue call(const QString &name, const QJSValue &args);
    Q_INVOKABLE QJSValue field(int dataSource, const QString &pipeline, const QString &name);
    Q_INVOKABLE int recordCount(int dataSource);

private:
    QJSEngine *E;
    IReportScriptData *D;
};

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

    static QJSValue ToScript(QJSEngine &engine, const QVariant &value);
    static QVariant FromScript(const QJSValue &value);

private:
    // `lines`: how many lines the script itself has, for a syntax error found past its end.
    QJSValue Compiled(const QString &source, const QString &code, int lines);
    QVariant Call(const QString &source, const QJSValue &fn, const QJSValueList &args);
    [[noreturn]] void ThrowError(const QString &source, const QJSValue &error, int lines = 0);

    QJSEngine FEngine;
    std::unique_ptr<TScriptNative> FNative;
    std::unique_ptr<TScriptReport> FReport;
    std::vector<std::unique_ptr<QObject>> FProxies;
    QHash<QString, QJSValue> FCompiled;
    QJSValue FParameters;
    QJSValue FMakePipeline;
};
