// On a fresh demo installation every report of the library finds its stored layout and renders it.

#include "LedgerprintTestHelpers.h"

#include "Demo.h"
#include "FamilyReports.h"
#include "OutstandingClaims.h"
#include "PeriodReports.h"
#include "ReportPeriods.h"
#include "TfmARReports.h"
#include "TfmAdmissionsReport.h"
#include "TfmBillingActivityForPeriod.h"
#include "TfmPatientBalances.h"
#include "TfmPatientStatements.h"
#include "TfmPayerInvoiceSummary.h"

#include <gtest/gtest.h>

class DemoReportsTest : public TLedgerprintDbTest
{
protected:
    void SetUp() override
    {
        TLedgerprintDbTest::SetUp();
        LoadDemoData(Conn());
    }
};

TEST_F(DemoReportsTest, EveryReportHasItsLayoutAndRenders)
{
    const QDate today = QDate::currentDate();
    const TDateTime month = MonthStart(today.year(), today.month()), last = PreviousMonthStart(month);
    TSQLTimeStamp start = MakeSQLTimeStamp(last), end = MakeSQLTimeStamp(month);
    std::vector<std::unique_ptr<TfmBaseReportForm>> reports;
    reports.push_back(std::make_unique<TfmPatientStatements>(nullptr, 1, 0, last));
    reports.push_back(std::make_unique<TfmAdmissionsReport>(nullptr));
    reports.push_back(std::make_unique<TfmAdmissionReimbursment>(nullptr));
    reports.push_back(std::make_unique<TfmReceiptsByPhysician>(nullptr, last, Date(), 1));
    reports.push_back(std::make_unique<TfmReceiptsByProcedure>(nullptr, last, Date(), 1, 1));
    reports.push_back(std::make_unique<TfmPriceList>(nullptr, true));
    reports.push_back(std::make_unique<TfmStolenCheckReport>(nullptr, 1, "Velmora Demo Surgical Center"));
    reports.push_back(std::make_unique<TfmClaimTransmissionReport>(nullptr, 1));
    reports.push_back(std::make_unique<TfmPatientBalancesReport>(nullptr, 1, today.month(), today.year()));
    reports.push_back(std::make_unique<TfmBillingActivityForPeriod>(nullptr, 1));
    reports.push_back(std::make_unique<TfmPayerInvoiceSummary>(nullptr, start, end, 1, 1));
    reports.push_back(std::make_unique<TfmARByPatient>(nullptr));
    reports.push_back(std::make_unique<TfmARByDate>(nullptr));
    reports.push_back(std::make_unique<TfmOverdueReport>(nullptr, 1, today.year(), today.month(), 30));
    const QDate before = ToQDate(last);
    reports.push_back(std::make_unique<TfmInvoiceByPayerMonth>(nullptr, 1, before.month(), before.year()));
    reports.push_back(std::make_unique<TfmClaimsReport>(nullptr, 1, -1, 2));
    for (auto &report : reports) {
        SCOPED_TRACE(report->ReportName().toStdString());
        ASSERT_TRUE(report->LoadReportFromTemplate(report->ReportName()));
        EXPECT_FALSE(report->rptReport.Generate()->Pages.empty());
    }
}
