#pragma once
// Calling the report script functions from tests: directly by name (the parameter list the engine would build),
// or from a report script that hands what it wants checked to Out(text).

#include "CommonRoutines.h"
#include "Demo.h"
#include "Report.h"
#include "ReportFunctions.h"
#include "ReportScriptFunctions.h"
#include "TDataServices.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace scripting {

// Runs a registered function with the arguments (by position) and answers its result.
inline QVariant Call(const QString &AName, const QVariantList &AArguments)
{
    const TraRegisteredFunction *f = TraFunctionRegistry::Instance().Find(AName);
    if (!f) throw EReportError("no function " + AName);
    TraParamList params(f->Signature);
    for (int i = 0; i < AArguments.size(); ++i) params.SetParamValue(i, AArguments[i]);
    f->Function->ExecuteFunction(params);
    return params.Value(params.Count() - 1);
}

// The texts a report script handed to Out, in order. Registered for as long as it lives.
class TScriptOut
{
public:
    TScriptOut()
    {
        raRegisterFunction("Out", std::make_shared<TraLambdaFunction>(
                                      "function Out(const AText: String): Boolean;", "Test", [this](TraParamList &p) {
                                          QString text;
                                          p.GetParamValue(0, text);
                                          Texts << text;
                                          p.SetParamValue(1, true);
                                      }));
    }
    ~TScriptOut() { TraFunctionRegistry::Instance().Unregister("Out"); }
    QStringList Texts;
};

// Generates a report whose BeforeGenerate event is the script; a script error is thrown (EReportScriptError).
inline void RunScript(const QString &AScript)
{
    TReport report;
    report.Template.Events["BeforeGenerate"] = AScript;
    report.Generate();
}

// The demo data as the program's main connection, the report explorer's preferences, and a billing period that
// starts on 1 April 2024.
class TDemoDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        LoadDemoData(Conn());
        SetApplicationName("Reporting");
        PreferencesFolder.clear();
        MainConnection = &Conn();
        SetPeriodStart(EncodeDate(2024, 4, 1));
    }
    void TearDown() override
    {
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
    void SetPeriodStart(TDateTime AStart)
    {
        Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART = :D", {{"D", DateTimeValue(AStart)}});
    }
};

} // namespace scripting
