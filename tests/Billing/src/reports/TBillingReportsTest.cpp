#include "FakeLedgerprint.h"
#include "TBillingReports.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

void *const Window = reinterpret_cast<void *>(0x10);

TSQLTimeStamp Stamp(int year, int month, int day, int hour = 0)
{
    TSQLTimeStamp t;
    t.Year = int16_t(year);
    t.Month = uint16_t(month);
    t.Day = uint16_t(day);
    t.Hour = uint16_t(hour);
    return t;
}

} // namespace

TEST(TBillingReports, EachMethodCallsItsExportWithItsArgumentsAndReturnsItsResult)
{
    TFakeLedgerprint fake(testsupport::TempDir());
    TBillingReports reports(TBillingReports::LibraryPath(testsupport::TempDir()));
    ASSERT_TRUE(reports.LibraryLoaded()) << reports.ErrorMessage().toStdString();

    struct TCase
    {
        std::function<int(TBillingReports &)> Call;
        int Result;
        const char *Logged;
    };
    const TSecurityControl none{};
    const TCase cases[] = {
        {[&](TBillingReports &r) { return r.DBConnect("HostName=db1\r\nPassword=p w", &none); }, 1,
         "DBConnect(HostName=db1\r\nPassword=p w|user 0|reports 0)"},
        {[](TBillingReports &r) { return r.DBDisconnect(); }, 1, "DBDisconnect"},
        {[](TBillingReports &r) { return r.GetBillingNotes(Window); }, 11, "GetBillingNotes(window)"},
        {[](TBillingReports &r) { return r.PrintAdmissionsReport(nullptr); }, 0, "PrintAdmissionsReport(0)"},
        {[](TBillingReports &r) { return r.IRReport(Window); }, 12, "IRReport(window)"},
        {[](TBillingReports &r) { return r.PrintInvoice("00000000000000000042"); }, 1, "PrintInvoice(00000000000000000042)"},
        {[](TBillingReports &r) { return r.PrintUB92(Window, 7, true); }, 13, "PrintUB92(window,7,true)"},
        {[](TBillingReports &r) { return r.PrintHCFA1500(Window, 8, false); }, 1, "PrintHCFA1500(window,8,false)"},
        {[](TBillingReports &r) { return r.PrintPatientStatement(3, 4, 45000.5, 1); }, 1,
         "PrintPatientStatement(3,4,45000.500000,1)"},
        {[](TBillingReports &r) { return r.GetUnsentClaims(Window, 1); }, 14, "GetUnsentClaims(window,1)"},
        {[](TBillingReports &r) { return r.ARReport(Window); }, 15, "ARReport(window)"},
        {[](TBillingReports &r) { return r.RunTransmissionReport(99); }, 1, "RunTransmissionReport(99)"},
        {[](TBillingReports &r) { return r.GetPatientStatements(Window, -1, true); }, 1,
         "GetPatientStatements(window,-1,true)"},
        {[](TBillingReports &r) { return r.RunSelectedReport(Window); }, 16, "RunSelectedReport(window)"},
        {[](TBillingReports &r) {
             return r.PrintPayerInvoiceSummary(Window, Stamp(2024, 2, 1), Stamp(2024, 2, 29, 23), 5, 6, false);
         },
         1, "PrintPayerInvoiceSummary(window,2024-2-1 0:0:0.0,2024-2-29 23:0:0.0,5,6,false)"},
        {[](TBillingReports &r) { return r.ShowClaimTransmissionHistory(Window, 21, true); }, 0,
         "ShowClaimTransmissionHistory(window,21,true)"},
        {[](TBillingReports &r) { return r.PrintClaim(Window, 22, 1); }, 17, "PrintClaim(window,22,1)"},
    };
    for (const TCase &c : cases) {
        fake.Reset(1);
        EXPECT_EQ(c.Call(reports), c.Result) << c.Logged;
        EXPECT_EQ(reports.ErrorCode(), 0u) << c.Logged;
        EXPECT_EQ(fake.Log(), QString(c.Logged) + ";");
    }
}

TEST(TBillingReports, ExportsTheLibraryLacksAnswerZeroWithAnErrorCode)
{
    TFakeLedgerprint fake(testsupport::TempDir());
    TBillingReports reports(fake.Path());
    ASSERT_TRUE(reports.LibraryLoaded());
    EXPECT_EQ(reports.PrintClaimsReport(Window, 3, true), 0);
    EXPECT_EQ(reports.ErrorCode(), uint32_t(ENOSYS));
    EXPECT_EQ(reports.PrintPayerInvoiceDetail(Window, Stamp(2024, 1, 1), Stamp(2024, 1, 31), 1, 2, false), 0);
    EXPECT_EQ(reports.ErrorCode(), uint32_t(ENOSYS));
    EXPECT_EQ(fake.Log(), "");
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST(TBillingReports, WithoutTheLibraryEveryMethodAnswersZeroAndKeepsTheLoadError)
{
    const QString path = TBillingReports::LibraryPath(testsupport::TempDir());
    EXPECT_EQ(QFileInfo(path).fileName(), QFileInfo(ProgramLibraryPath("ledgerprint")).fileName());
    TBillingReports reports(path);
    EXPECT_FALSE(reports.LibraryLoaded());
    EXPECT_EQ(reports.ErrorCode(), uint32_t(ENOENT));
    const TSecurityControl none{};
    EXPECT_EQ(reports.DBConnect("HostName=db1", &none), 0);
    EXPECT_EQ(reports.GetUnsentClaims(Window, 0), 0);
    EXPECT_EQ(reports.PrintClaimsReport(Window, 1, false), 0);
    EXPECT_EQ(reports.ErrorCode(), uint32_t(ENOENT));
}
