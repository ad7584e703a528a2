#include "TBillingReports.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The billing program finds the library beside it and resolves every export it calls by name.
TEST(LibraryExports, BillingProgramLoadsTheLibraryBesideIt)
{
    class TProbe : public TBillingReports
    {
    public:
        using TBillingReports::TBillingReports;
        bool Has(const char *AName) { return FindExport(AName) != nullptr; }
    };
    TProbe reports(TBillingReports::LibraryPath(QCoreApplication::applicationDirPath()));
    ASSERT_TRUE(reports.LibraryLoaded()) << reports.ErrorMessage().toStdString();
    for (const char *name : {"DBConnect", "DBDisconnect", "GetUnsentClaims", "RunTransmissionReport",
                             "RunSelectedReport", "PrintHCFA1500", "PrintUB92", "PrintClaim"})
        EXPECT_TRUE(reports.Has(name)) << name;
    // Names the program's binding keeps but the library never had.
    EXPECT_EQ(reports.PrintClaimsReport(nullptr, 1, false), 0);
    EXPECT_NE(reports.ErrorCode(), 0u);
    EXPECT_EQ(reports.PrintPayerInvoiceDetail(nullptr, {}, {}, 1, 1, false), 0);
    EXPECT_EQ(reports.PrintHCFA1500(nullptr, 7, false), 1);
    EXPECT_EQ(reports.ErrorCode(), 0u);
}
