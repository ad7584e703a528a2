// The money thresholds of the reports' SQL, one ten-thousandth on each side: "still owed" is more than 0.009 (a
// balance of exactly 0.009 is settled), "has a balance" is anything but 0, on both engines. The embedded engine
// keeps money as floating values, where 10.00 - 9.991 sums to a little more than 0.009.

#include "LedgerFixture.h"
#include "LedgerprintTestHelpers.h"

#include "ClientDataSet.h"
#include "OutstandingClaims.h"
#include "PeriodReports.h"

#include <gtest/gtest.h>

namespace {

struct TCase
{
    const char *No;    // invoice, claim and patient number
    int64_t Open;      // what stays open of 10.00, in ten-thousandths
    bool Owed;         // more than 0.009 either way
};

// 0.0089, 0.009 and 0.0091 owed, and the same overpaid.
const TCase Cases[] = {{"1089", 89, false}, {"1090", 90, false}, {"1091", 91, true},
                       {"2089", -89, false}, {"2090", -90, false}, {"2091", -91, true}};

QStringList Column(TClientDataSet &ADataSet, const QString &AField)
{
    QStringList out;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) out << ADataSet.FieldByName(AField).AsString().trimmed();
    return out;
}

} // namespace

class MoneyThresholdsTest : public TLedgerprintDbTest
{
protected:
    void SetUp() override
    {
        TLedgerprintDbTest::SetUp();
        Provider = AddProvider("BP1", "Lakeside Surgery");
        Plan = AddPlan("Prairie Mutual", "PPO");
    }
    // An invoice of 10.00 of its own patient and visit (with coverage and a submitted claim), settled but for AOpen.
    void AddCase(const QString &ANo, Currency AOpen, TDateTime ADate)
    {
        const int patient = Insert("PATIENT", "PATIENTPK", {{"PATIENTID", ANo}, {"LNAME", "P" + ANo}, {"FNAME", "Case"}});
        const int coverage = Insert("INSURANCEHISTORY", "INSURANCEHISTORYPK", {{"PATIENTPK", patient}, {"INSURANCEPLANPK", Plan}});
        const int visit = Insert("ADMISSION", "ADMISSIONPK",
                                 {{"PATIENTPK", patient}, {"ADMITDATE", DateTimeValue(ADate)}, {"ADMITTYPE", 1}, {"INSURANCEHISTORYPK", coverage}});
        const int invoice = AddInvoice(visit, patient, Provider, ANo, ADate, Currency(10));
        Insert("TX", "TRANSACTIONPK",
               {{"ADMISSIONPK", visit}, {"PATIENTPK", patient}, {"BILLINGPROVIDERPK", Provider}, {"LINETYPE", 0}, {"TRANSACTIONTYPE", 2},
                {"INVOICENO", ANo}, {"TRANSACTIONDATE", DateTimeValue(ADate)}, {"TOTAL", AOpen - Currency(10)}});
        Insert("PCLAIM", "PCLAIMPK",
               {{"TRANSACTIONPK", invoice}, {"INSURANCEPLANPK", Plan}, {"CLAIMID", ANo.toInt()}, {"CLAIMAMOUNT", Currency(10)},
                {"REMITTED", AOpen - Currency(10)}, {"WRITEOFF", Currency()}, {"VOIDED", "F"}, {"CLAIMDATE", DateTimeValue(ADate)},
                {"SUBMITDATE", DateTimeValue(ADate)}});
    }
    TClientDataSet &Procedure(const QString &AName, const std::vector<TValue> &AArgs)
    {
        FProc = OpenReportProcedure(Conn(), AName, AArgs);
        return *FProc;
    }
    int Provider = 0, Plan = 0;
    std::unique_ptr<TClientDataSet> FProc;
};

TEST_F(MoneyThresholdsTest, AnInvoiceIsOwedFromOneTenThousandthAbove0009)
{
    const TDateTime day = Date() - 40, from = day - 1, end = Date() + 1;
    for (const TCase &c : Cases) AddCase(c.No, Currency::FromRaw(c.Open), day);
    const QStringList ar = Column(Procedure("AccountsReceivable", {DateTimeValue(end), Provider, 0}), "PatientID");
    const QStringList claims = Column(Procedure("OutstandingClaims", {0, Provider, 0, 0, 0, TValue()}), "ClaimID");
    const QStringList byGroup =
        Column(Procedure("ARByGroup", {DateTimeValue(from), DateTimeValue(end), DateTimeValue(end), Provider, 0}), "InvoiceNo");
    TfmClaimsReport report(nullptr, Provider, -1, 2);
    const QStringList open = Column(*report.cdsClaims, "CLAIMID");
    for (const TCase &c : Cases) {
        SCOPED_TRACE(c.No);
        EXPECT_EQ(ar.contains(c.No), c.Owed) << "AccountsReceivable";
        EXPECT_EQ(claims.contains(c.No), c.Owed) << "OutstandingClaims";
        EXPECT_EQ(byGroup.contains(c.No), c.Owed) << "ARByGroup";
        // The claims report lists what the payer still owes, never an overpaid claim.
        EXPECT_EQ(open.contains(c.No), c.Owed && c.Open > 0) << "Outstanding Claims";
    }
}

TEST_F(MoneyThresholdsTest, AVisitHasABalanceFromOneTenThousandthEitherWay)
{
    const QDate month = QDate::currentDate().addMonths(-1);
    const TDateTime day = FromQDate(QDate(month.year(), month.month(), 2));
    AddCase("3001", Currency::FromRaw(1), day);
    AddCase("3000", Currency(), day);
    AddCase("2999", Currency::FromRaw(-1), day);
    TfmOverdueReport report(nullptr, Provider, month.year(), month.month(), 0);
    EXPECT_EQ(Column(*report.cdsPatients, "PATIENTID"), QStringList({"2999", "3001"}));
}
