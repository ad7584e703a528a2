#pragma once
// The script engine's objects: what a report's scripts see of its components, bands, the report itself, and the
// native calls behind registered functions and pipeline fields.

#include "ReportScriptModule.h"

#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The engine and the program, shared by the objects of one generation.
struct TScriptContext
{
    QJSEngine *Engine = nullptr;
    IReportScriptProgram *Program = nullptr;

    QJSValue ToScript(const QVariant &value) const;
    static QVariant FromScript(const QJSValue &value);
};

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
    TScriptComponent(TCompState *state, const TScriptContext *context) : S(state), C(context), FFont(&state->Font) {}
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
    const TScriptContext *C;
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
    explicit TScriptNative(const TScriptContext *context) : C(context) {}
    Q_INVOKABLE QJSValue call(const QString &name, const QJSValue &args);
    Q_INVOKABLE QJSValue field(int dataSource, const QString &pipeline, const QString &name);
    Q_INVOKABLE int recordCount(int dataSource);

private:
    const TScriptContext *C;
};

// Interrupts the engine from a thread of its own when the scripts of a generation have run longer than their
// budget together, or the program's memory has grown past the ceiling while one runs.
class TScriptWatchdog
{
public:
    enum class TReason { None, Time, Memory };
    TScriptWatchdog(QJSEngine &engine, const TReportVars &vars);
    ~TScriptWatchdog();
    void Enter();
    TReason Leave();   // why the engine was interrupted; it runs again afterwards

private:
    void Watch();
    QJSEngine &FEngine;
    const std::chrono::milliseconds FBudget;
    const qint64 FMemoryLimit;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::thread FThread;
    bool FStop = false;
    int FDepth = 0;
    std::chrono::steady_clock::time_point FStart;
    std::chrono::steady_clock::duration FSpent{};
    qint64 FBaseMemory = 0;
    TReason FReason = TReason::None;
};

class TReportScriptEngine : public IReportScriptEngine
{
public:
    TReportScriptEngine(IReportScriptProgram &program, TReportVars &vars);
    ~TReportScriptEngine() override;

    void AddComponent(TCompState &state) override;
    void AddBand(TBandState &state) override;
    void AddPipeline(const QString &name, int dataSource) override;
    void SetParameters(const QVariantMap &values) override;
    QVariantMap Parameters() const override;
    void Run(const QString &source, const QString &script) override;
    QVariant RunCalc(const QString &source, const QString &script, const QVariant &value) override;
    QVariant Evaluate(const QString &source, const QString &expression) override;
    void RunGlobal(const QString &source, const QString &script) override;

private:
    // `lines`: how many lines the script itself has, for a syntax error found past its end.
    QJSValue Compiled(const QString &source, const QString &code, int lines);
    QVariant Call(const QString &source, const QJSValue &fn, const QJSValueList &args);
    [[noreturn]] void ThrowError(const QString &source, const QJSValue &error, int lines = 0);
    // Runs script under the watchdog; a stopped one fails with the template, the script and why.
    QJSValue Watched(const QString &source, const std::function<QJSValue()> &run);

    QJSEngine FEngine;
    const TReportVars &FVars;
    std::unique_ptr<TScriptWatchdog> FWatchdog;
    TScriptContext FContext;
    std::unique_ptr<TScriptNative> FNative;
    std::unique_ptr<TScriptReport> FReport;
    std::vector<std::unique_ptr<QObject>> FProxies;
    QHash<QString, QJSValue> FCompiled;
    QJSValue FParameters;
    QJSValue FMakePipeline;
};
