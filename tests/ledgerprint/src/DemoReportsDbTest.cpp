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

// The demo's statement layout is a letter to each patient: the provider's and the patient's address, the lines,
// the ageing and the balance due, the message as text, and a stub to return with the payment.
TEST_F(DemoReportsTest, StatementsPrintOneLetterPerPatientWithAgeingMessageAndStub)
{
    const TDateTime month = MonthStart(2016, 2), ending = EncodeDate(2016, 2, 29);
    auto line = [&](const QString &AName, int APatient, double AOwed, double ACurrent, double A30, const QString &AMessage) {
        Insert("PATIENTSTATEMENT", "PATIENTSTATEMENTPK",
               {{"BILLINGPROVIDERPK", 1}, {"PATIENTPK", APatient}, {"PATNAME", AName}, {"PERIODENDING", DateTimeValue(ending)},
                {"DATEOFSERVICE", DateTimeValue(EncodeDate(2016, 2, 3))}, {"AMOUNTBILLED", AOwed}, {"AMOUNTOWED", AOwed},
                {"SERVICES", "Office Visit"}, {"BALANCECURRENT", ACurrent}, {"BALANCE30DAY", A30}, {"BALANCE60DAY", 0.0},
                {"BALANCE90DAY", 0.0}, {"BALANCE120DAY", 0.0},
                {"PATADDRESS", "12 Elm Street, Apt 4"}, {"PATCITY", "Springfield"}, {"PATSTATE", "IL"},
                {"PATPOSTCODE", "62701"}, {"BPNAME", "Velmora Demo Surgical Center"}, {"BPADDRESS", "1 Main St"},
                {"BPCITY", "Austin"}, {"BPSTATE", "TX"}, {"BPZIP", "78701"}, {"NOPRINT", "F"},
                {"STATEMENTMESSAGE", AMessage.toUtf8()}});
    };
    line("Adams, Ann", 901, 100, 100, 20.5, "<html><body><p>Thank you for your <b>payment</b>.</p></body></html>");
    line("Adams, Ann", 901, 20.5, 100, 20.5, "<html><body><p>Thank you for your <b>payment</b>.</p></body></html>");
    line("Baker, Bob", 902, 45, 45, 0, "");
    Conn().ExecSQL("INSERT INTO PATIENT (PATIENTPK, PATIENTID, LNAME, FNAME) VALUES (902, 'BB-77', 'Baker', 'Bob')");

    TfmPatientStatements report(nullptr, 1, 0, month);
    ASSERT_TRUE(report.LoadReportFromTemplate(report.ReportName()));
    const auto doc = report.rptReport.Generate();
    ASSERT_EQ(doc->Pages.size(), 2u);
    const auto printed = [&](int page, const QString &component) {
        QStringList texts;
        for (const TDrawOp &op : doc->Pages.at(page).Ops)
            if (op.Kind == TDrawKind::Text && op.Component == component) texts << op.Text;
        return texts.join("|");
    };
    EXPECT_EQ(printed(0, "dbBPName"), "Velmora Demo Surgical Center");
    EXPECT_EQ(printed(0, "dbBPCityLine"), "Austin, TX 78701");
    EXPECT_EQ(printed(0, "dbPatientName"), "Adams, Ann");
    EXPECT_EQ(printed(0, "dbPatientAddress"), "12 Elm Street, Apt 4");
    EXPECT_EQ(printed(0, "dbPatientCityLine"), "Springfield, IL 62701");
    EXPECT_EQ(printed(0, "dbStatementDate"), "02/29/2016");
    EXPECT_EQ(printed(0, "dbAmountOwed"), "$100.00|$20.50");
    EXPECT_EQ(printed(0, "dbAgeCurrent"), "$100.00");
    EXPECT_EQ(printed(0, "dbAge30"), "$20.50");
    EXPECT_EQ(printed(0, "dbAge120"), "$0.00");
    EXPECT_EQ(printed(0, "dbAgeDue"), "$120.50");
    EXPECT_EQ(printed(0, "dbMessage"), "Thank you for your payment.");
    EXPECT_EQ(printed(0, "dbStubDue"), "$120.50");
    EXPECT_EQ(printed(0, "dbRemitName"), "Velmora Demo Surgical Center");
    EXPECT_EQ(printed(0, "dbStubAccount"), "901");   // no patient row: the key
    EXPECT_EQ(printed(1, "dbAccountNo"), "BB-77");
    EXPECT_FALSE(doc->Pages.at(0).Texts().join(" ").contains("Baker"));
    EXPECT_EQ(printed(1, "dbPatientName"), "Baker, Bob");
    EXPECT_EQ(printed(1, "dbAgeDue"), "$45.00");
    EXPECT_EQ(printed(1, "dbMessage"), "");
}
