#pragma once
// Native functions that programs offer to report scripts. A function declares itself with its signature in
// Pascal form ("function SelectDateRange(var ADateFrom, ADateTo: TDate): Boolean;") and a category; the
// registry parses the signature, checks and converts the script's arguments, and writes `var` parameters
// back: a script passes a var parameter as an object whose `value` the function reads and replaces.
//
//   var from = {value: 0}, to = {value: 0};
//   if (SelectDateRange(from, to)) Report.Parameters.FROMDATE = from.value;
//
// Dates cross into scripts as TDateTime numbers (days since 30 December 1899); JavaScript Date objects are
// accepted as arguments too.

#include "Currency.h"
#include "TDateTime.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

enum class TraParamType { Integer, Double, Currency, String, Boolean, Date, DateTime, Time, Variant };
enum class TraParamKind { Value, Const, Var, Out };

struct TraParamDef
{
    QString Name;
    TraParamType Type = TraParamType::Variant;
    TraParamKind Kind = TraParamKind::Value;
    bool IsVar() const { return Kind == TraParamKind::Var || Kind == TraParamKind::Out; }
};

struct TraSignature
{
    QString Name;
    bool IsFunction = false;   // a procedure has no result
    TraParamType ResultType = TraParamType::Variant;
    std::vector<TraParamDef> Params;

    // Throws EReportError with the reason for text that is not a declaration this registry understands.
    static TraSignature Parse(const QString &text);
};

// How scripts see a function, in the script language: the call ("SelectDateRange(ADateFrom, ADateTo)"), the
// type of its result ("boolean"; empty for a procedure), and its declaration with a JSDoc comment that gives
// each parameter's type and says which ones the function writes back ({value: ...} objects).
QString ScriptCall(const TraSignature &signature);
QString ScriptResultType(const TraSignature &signature);
QString ScriptDeclaration(const TraSignature &signature, const QString &category = QString());

// The parameters of one call: indexes 0..n-1 are the declared parameters, index n the result.
class TraParamList
{
public:
    explicit TraParamList(const TraSignature &signature);

    int Count() const { return int(FValues.size()); }   // parameters + result slot
    const TraParamDef &Param(int index) const { return FSignature.Params[size_t(index)]; }
    const TraSignature &Signature() const { return FSignature; }

    void GetParamValue(int index, int &value) const;
    void GetParamValue(int index, double &value) const;   // also TDate and TDateTime
    void GetParamValue(int index, QString &value) const;
    void GetParamValue(int index, bool &value) const;
    void GetParamValue(int index, Currency &value) const;
    void GetParamValue(int index, QVariant &value) const;

    // The value is converted to the declared type of the parameter (or of the result).
    void SetParamValue(int index, const QVariant &value);
    void SetParamValue(int index, int value) { SetParamValue(index, QVariant(value)); }
    void SetParamValue(int index, double value) { SetParamValue(index, QVariant(value)); }
    void SetParamValue(int index, bool value) { SetParamValue(index, QVariant(value)); }
    void SetParamValue(int index, const QString &value) { SetParamValue(index, QVariant(value)); }
    void SetParamValue(int index, const char *value) { SetParamValue(index, QVariant(QString::fromUtf8(value))); }
    void SetParamValue(int index, Currency value) { SetParamValue(index, QVariant::fromValue(value)); }

    const QVariant &Value(int index) const { return FValues.at(size_t(index)); }
    TraParamType TypeAt(int index) const;

private:
    void CheckIndex(int index) const;
    TraSignature FSignature;
    std::vector<QVariant> FValues;
};

// Converts a value to a parameter type (Integer rounds halves to even, dates are TDateTime doubles).
// False when the value cannot become that type.
bool ConvertParamValue(const QVariant &in, TraParamType type, QVariant &out);

class TraSystemFunction
{
public:
    virtual ~TraSystemFunction();
    virtual QString Category() const;            // the group in the designer's code toolbox
    virtual QString GetSignature() const = 0;
    // Read inputs with GetParamValue, write var parameters and the result with SetParamValue. A thrown
    // exception stops the script with its message.
    virtual void ExecuteFunction(TraParamList &aParams) = 0;
};

using TraFunctionPtr = std::shared_ptr<TraSystemFunction>;

// A function made of a signature, a category and a callable.
class TraLambdaFunction : public TraSystemFunction
{
public:
    using TBody = std::function<void(TraParamList &)>;
    TraLambdaFunction(QString signature, QString category, TBody body);
    QString Category() const override { return FCategory; }
    QString GetSignature() const override { return FSignature; }
    void ExecuteFunction(TraParamList &aParams) override { FBody(aParams); }

private:
    QString FSignature, FCategory;
    TBody FBody;
};

struct TraRegisteredFunction
{
    QString Name;
    TraSignature Signature;
    TraFunctionPtr Function;
    QString Category() const { return Function->Category(); }
};

// The functions every report script can call. Programs register theirs at start-up; a later registration
// under the same name replaces the earlier one.
class TraFunctionRegistry
{
public:
    static TraFunctionRegistry &Instance();

    // Throws EReportError when the signature does not parse or does not declare `name`.
    void Register(const QString &name, TraFunctionPtr function);
    void Unregister(const QString &name);
    const TraRegisteredFunction *Find(const QString &name) const;   // case-insensitive
    const std::vector<TraRegisteredFunction> &Functions() const { return FFunctions; }
    QStringList Categories() const;

private:
    std::vector<TraRegisteredFunction> FFunctions;
};

void raRegisterFunction(const QString &name, TraFunctionPtr function);
template <typename T> void raRegisterFunction(const QString &name) { raRegisterFunction(name, std::make_shared<T>()); }

// The engine's own functions (FormatFloat, FormatDateTime, Now, Today), under the category "Report Functions".
const std::vector<TraRegisteredFunction> &BuiltInReportFunctions();

// The read-only connection of the report being generated on this thread: a function that looks data up for a
// script (an OnCalc script, an event) runs its query here, so that no template can change data through it.
// Opened at the first call; invalid outside a generation. Throws EReportError when it cannot be opened.
QSqlDatabase ReportQueryDatabase();
