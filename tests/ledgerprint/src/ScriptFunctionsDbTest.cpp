// The billing reports library registers the report script functions when a caller connects, so its templates
// call the same functions as in the report explorer, with the caller's user.

#include "../../Common/units/StartupTestHelpers.h"
#include "ReportFunctions.h"
#include "TDBParamsFactory.h"
#include "TSecurityControl.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

extern "C" int32_t DBConnect(const char16_t *DBParams, const void *ASecurityControl);
extern "C" int32_t DBDisconnect();

namespace {
class LedgerprintScriptFunctionsDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        WriteMachineSettingsFor(Db().Profile());   // the engine of the installation
    }
    void TearDown() override
    {
        ResetStartupState();
        TDbTest::TearDown();
    }
};
} // namespace

TEST_F(LedgerprintScriptFunctionsDbTest, ConnectingRegistersTheScriptFunctionsForTheCallersUser)
{
    TraFunctionRegistry::Instance().Unregister("GetRptCode");
    const TConnectionProfile &p = Db().Profile();
    QString host = SettingsHost(p), database = p.Database, user = p.UserName.isEmpty() ? "clerk" : p.UserName,
            password = p.Password.isEmpty() ? "pw" : p.Password;
    const QString params = TDBParamsFactory::GetConnectionParams(host, database, user, password)->join("\r\n");
    TSecurityControl rights{};
    rights.UserID = 7;
    ASSERT_EQ(DBConnect(reinterpret_cast<const char16_t *>(params.utf16()), &rights), 1);
    const TraRegisteredFunction *code = TraFunctionRegistry::Instance().Find("GetRptCode");
    ASSERT_NE(code, nullptr);
    TraParamList list(code->Signature);
    code->Function->ExecuteFunction(list);
    EXPECT_EQ(list.Value(0).toString().mid(4, 5), "00007");
    EXPECT_NE(TraFunctionRegistry::Instance().Find("SelectBillProvinvoicetypeDateRange"), nullptr);
    EXPECT_EQ(DBDisconnect(), 1);
}
