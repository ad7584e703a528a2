// The period rollover on a database: balances, prepayment links, the period start and the run's refusals.

#include "MainConnectionDbTest.h"
#include "RegistrationServices.h"
#include "StartupTestHelpers.h"
#include "TdmMain.h"
#include "TestSupport.h"
#include "TfmRollover.h"
#include "TfmRolloverOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Dates are made when used: the date routines are not ready while the program's statics start.
TDateTime March() { return EncodeDate(2024, 3, 1); }
TDateTime FakeToday;

struct TTx
{
    int Patient;
    int Type;
    TDateTime Date;
    double Total;
    QString InvoiceNo = {}, ReceiptNo = {}, Prepaid = {};
    double Tax = 0;
};

class TRolloverDbTest : public TMainConnectionDbTest
{
protected:
    void SetUp() override
    {
        TMainConnectionDbTest::SetUp();
        ResetStartupState();
        FMain = StartMainModule(Db().Profile());
        FSavedToday = TfmRollover::Today;
        FakeToday = EncodeDate(2024, 4, 5);
        TfmRollover::Today = [] { return FakeToday; };
        Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (PRACTICESYSTEMPK, PERIODSTART) VALUES (1, :D)", {{"D", DateTimeValue(March())}});
        FProvider = Scalar("INSERT INTO BILLINGPROVIDER (LASTORGNAME, FNAME) VALUES ('Riverside ', 'Ann') RETURNING BILLINGPROVIDERPK").toInt();
    }
    void TearDown() override
    {
        TfmRollover::Today = FSavedToday;
        FMain.reset();
        ResetStartupState();
        TMainConnectionDbTest::TearDown();
    }
    int AddPatient(const QString &last)
    {
        return Scalar("INSERT INTO PATIENT (LNAME, FNAME) VALUES (:L, 'Pat') RETURNING PATIENTPK", {{"L", last}}).toInt();
    }
    int Add(const TTx &t)
    {
        const auto text = [](const QString &s) { return s.isEmpty() ? NullValue() : TValue(s); };
        return Scalar("INSERT INTO TX (PATIENTPK, BILLINGPROVIDERPK, LINETYPE, TRANSACTIONTYPE, TRANSACTIONDATE, TOTAL, TAX, "
                      "INVOICENO, RECEIPTNO, PREPAID, ADMISSIONPK) VALUES (:P, :B, 0, :T, :D, :TOT, :TAX, :I, :R, :PP, 44) "
                      "RETURNING TRANSACTIONPK",
                      {{"P", t.Patient}, {"B", FProvider}, {"T", t.Type}, {"D", DateTimeValue(t.Date)},
                       {"TOT", Currency::FromDouble(t.Total)}, {"TAX", Currency::FromDouble(t.Tax)}, {"I", text(t.InvoiceNo)},
                       {"R", text(t.ReceiptNo)}, {"PP", text(t.Prepaid)}})
            .toInt();
    }
    void AddBalance(int patient, TDateTime month, std::initializer_list<std::pair<const char *, double>> buckets)
    {
        QStringList columns{"PATIENTPK", "BILLINGPROVIDERPK", "PERIODSTARTDATE"};
        TParamValues values{{"PATIENTPK", patient}, {"BILLINGPROVIDERPK", FProvider}, {"PERIODSTARTDATE", DateTimeValue(month)}};
        for (const auto &[column, amount] : buckets) {
            columns << column;
            values.emplace_back(column, Currency::FromDouble(amount));
        }
        Conn().ExecSQL("INSERT INTO PATIENTBALANCE (" + columns.join(", ") + ") VALUES (:" + columns.join(", :") + ")", values);
    }
    // The stored buckets of a month as "column=amount" for the ones not zero.
    QStringList Balance(int patient, TDateTime month)
    {
        QStringList shown;
        for (const char *column : {"BALCURRENT", "BAL30", "BAL60", "BAL90", "BAL120", "BAL150", "BAL180", "BAL210", "BAL240",
                                   "BAL270", "BAL300", "BAL330", "BAL360"}) {
            const QVariant v = Scalar(QString("SELECT %1 FROM PATIENTBALANCE WHERE PATIENTPK=:P AND PERIODSTARTDATE=:D").arg(column),
                                      {{"P", patient}, {"D", DateTimeValue(month)}});
            if (!v.isValid()) return {"no row"};
            const double amount = v.toDouble() / (v.typeId() == QMetaType::LongLong ? 10000.0 : 1.0);
            if (amount != 0) shown << QString("%1=%2").arg(column).arg(amount);
        }
        return shown;
    }
    TDateTime StoredPeriodStart() { return dmMain->PeriodStart(); }
    int BalanceRows() { return Scalar("SELECT COUNT(*) FROM PATIENTBALANCE").toInt(); }

    int FProvider = 0;

private:
    std::unique_ptr<TdmMain> FMain;
    TDateTime (*FSavedToday)() = nullptr;
};

} // namespace

TEST_F(TRolloverDbTest, MonthAgesEveryBalanceLinksPrepaymentsAndAdvancesThePeriod)
{
    // Aging credits: the month before's balance is shifted, the month's charges and credits applied.
    const int aging = AddPatient("Aging");
    AddBalance(aging, EncodeDate(2024, 2, 1), {{"BALCURRENT", 100}, {"BAL30", 50}, {"BAL330", 10}, {"BAL360", 5}});
    Add({aging, 0, EncodeDate(2024, 1, 20), 150, "INV1"});   // January's invoice: 60 days old in March
    Add({aging, 0, EncodeDate(2024, 3, 10), 200, "INV2", {}, {}, 10});
    Add({aging, 1, EncodeDate(2024, 3, 15), -30, "INV2"});   // a credit of this month's invoice
    Add({aging, 2, EncodeDate(2024, 3, 20), -80, "INV1"});   // more than the invoice's bucket holds
    Add({aging, 2, EncodeDate(2024, 3, 21), -7, "NOSUCH"});  // an unknown invoice: from the 360 bucket down
    Add({aging, 2, EncodeDate(2024, 3, 22), -4});            // unapplied: stays in current
    // Quiet: transactions, but none this month and no balance before: a row of zeros.
    const int quiet = AddPatient("Quiet");
    Add({quiet, 0, EncodeDate(2023, 12, 5), 40, "INV9"});
    // Prepaid: two prepayment receipts taken over by this month's invoices.
    const int prepaid = AddPatient("Prepaid");
    AddBalance(prepaid, EncodeDate(2024, 2, 1), {{"BAL30", -50}, {"BALCURRENT", -0.01}});
    const int receipt = Add({prepaid, 2, EncodeDate(2024, 1, 10), -50, {}, "R1"});
    Add({prepaid, 2, EncodeDate(2024, 2, 10), -0.01, {}, "R2"});
    Add({prepaid, 0, EncodeDate(2024, 3, 5), 120, "INV5", {}, "R1"});
    Add({prepaid, 0, EncodeDate(2024, 3, 6), 5, "INV6", {}, "R2"});

    TfmRollover rollover(nullptr, -1, -1, false, -1.0, -1.0);
    EXPECT_EQ(rollover.windowTitle(), "Rollover");
    EXPECT_EQ(rollover.PeriodEnd(), EncodeDate(2024, 3, 31));
    // Start asks, naming the month and the billing provider, and says at the end what it did.
    testsupport::Answer(mrOk);
    rollover.btnStartClick();
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList({"Rollover from 3/1/2024 to 3/31/2024?\nBilling provider: Riverside, Ann",
                           "Rollover finished: 1 month(s) closed (3/1/2024 to 3/31/2024), 3 balance row(s) written.\n"
                           "The billing period now starts 4/1/2024."}));
    EXPECT_EQ(rollover.result(), mrOk);
    EXPECT_TRUE(rollover.btnStart->isEnabled());

    // 210 charged, 30 credited now; 80 on January's invoice: its 50 in the 60 bucket, 30 from the 30 bucket;
    // 7 from the 360 bucket (15), 4 unapplied.
    EXPECT_EQ(Balance(aging, March()), QStringList({"BALCURRENT=176", "BAL30=70", "BAL360=8"}));
    EXPECT_EQ(Balance(quiet, March()), QStringList());
    EXPECT_EQ(BalanceRows(), 5);
    // R1 leaves the 60 bucket and meets INV5 in current; R2's cent only lands in current.
    EXPECT_EQ(Balance(prepaid, March()), QStringList({"BALCURRENT=74.99", "BAL30=-0.01"}));
    EXPECT_EQ(Scalar("SELECT INVOICENO FROM TX WHERE TRANSACTIONPK=:K", {{"K", receipt}}).toString(), "INV5");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TX WHERE TRANSACTIONPK=:K AND ADMISSIONPK=44 AND INVOICED IS NOT NULL",
                     {{"K", receipt}})
                  .toInt(),
              1);
    EXPECT_EQ(StoredPeriodStart(), EncodeDate(2024, 4, 1));

    // Rolling the same month again (a reset) overwrites its rows and leaves the period start.
    Conn().ExecSQL("UPDATE TX SET TOTAL = 300 WHERE INVOICENO = 'INV2' AND TRANSACTIONTYPE = 0");
    TfmRollover again(nullptr, aging, -1, true, EncodeDate(2024, 3, 3), EncodeDate(2024, 3, 1));
    EXPECT_EQ(again.windowTitle(), "Rollover Patient: Aging, Pat");
    testsupport::Answer(mrOk);
    again.btnStartClick();
    EXPECT_EQ(testsupport::ShownTexts().mid(2),
              QStringList({"Rollover from 3/1/2024 to 3/31/2024?\nBilling provider: Riverside, Ann",
                           "Rollover finished: 1 month(s) closed (3/1/2024 to 3/31/2024), 1 balance row(s) written."}));
    EXPECT_EQ(again.result(), mrOk);
    EXPECT_EQ(Balance(aging, March()), QStringList({"BALCURRENT=276", "BAL30=70", "BAL360=8"}));
    EXPECT_EQ(BalanceRows(), 5);
    EXPECT_EQ(StoredPeriodStart(), EncodeDate(2024, 4, 1));
}

TEST_F(TRolloverDbTest, APeriodClosesOnlyAfterItsLastDay)
{
    Add({AddPatient("One"), 0, EncodeDate(2024, 3, 5), 10, "INV1"});
    FakeToday = EncodeDate(2024, 3, 31);
    TfmRollover rollover(nullptr, -1, -1, false, -1.0, -1.0);
    rollover.btnStartClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Current period is not yet over."});
    EXPECT_NE(rollover.result(), mrOk);
    EXPECT_EQ(BalanceRows(), 0);
    FakeToday = EncodeDate(2024, 4, 1);
    testsupport::Answer(mrOk);
    rollover.btnStartClick();
    EXPECT_EQ(rollover.result(), mrOk);
    EXPECT_EQ(StoredPeriodStart(), EncodeDate(2024, 4, 1));
}

TEST_F(TRolloverDbTest, NarrowedRunsKeepThePeriodAndAMonthRolledElsewhereIsUndone)
{
    const int one = AddPatient("One");
    Add({one, 0, EncodeDate(2024, 3, 5), 10, "INV1"});
    Add({AddPatient("Two"), 0, EncodeDate(2024, 3, 6), 20, "INV2"});
    {
        TfmRollover rollover(nullptr, one, FProvider, false, -1.0, -1.0);
        testsupport::Answer(mrOk);
        rollover.btnStartClick();
        EXPECT_EQ(rollover.result(), mrOk);
        EXPECT_EQ(BalanceRows(), 1);
        EXPECT_EQ(StoredPeriodStart(), March());
    }
    // Another user closes March() while this window is open: nothing of this run stays.
    TfmRollover rollover(nullptr, -1, -1, false, -1.0, -1.0);
    Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART = :D", {{"D", DateTimeValue(EncodeDate(2024, 4, 1))}});
    Conn().ExecSQL("DELETE FROM PATIENTBALANCE");
    testsupport::ClearShown();
    testsupport::Answer(mrOk);
    rollover.btnStartClick();
    ASSERT_EQ(testsupport::Shown().size(), 2u);
    EXPECT_TRUE(testsupport::Shown()[1].Text.startsWith("The billing period start was changed by another user"));
    EXPECT_NE(rollover.result(), mrOk);
    EXPECT_TRUE(rollover.btnStart->isEnabled());
    EXPECT_EQ(BalanceRows(), 0);
    EXPECT_EQ(StoredPeriodStart(), EncodeDate(2024, 4, 1));
}

TEST_F(TRolloverDbTest, AResetRunsFromTheFirstTransactionUpToAMonthBeforeThePeriod)
{
    const int early = AddPatient("Early");
    Add({early, 0, EncodeDate(2024, 1, 15), 10, "INV1"});
    const int none = AddPatient("None");
    {
        TfmRollover rollover(nullptr, none, -1, true, -1.0, March());
        rollover.btnStartClick();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Reset To must be a month before the current period start."});
        EXPECT_NE(rollover.result(), mrOk);
    }
    // A patient without transactions: the reset starts at the earliest transaction of all, not in 1899.
    testsupport::ClearShown();
    TfmRollover rollover(nullptr, none, -1, true, -1.0, EncodeDate(2024, 2, 1));
    testsupport::Answer(mrCancel);
    rollover.btnStartClick();
    EXPECT_TRUE(testsupport::ShownTexts().last().startsWith(
        "Rollover from 1/1/2024"));
    EXPECT_NE(rollover.result(), mrOk);
    EXPECT_EQ(BalanceRows(), 0);

    TfmRollover all(nullptr, -1, -1, true, -1.0, EncodeDate(2024, 2, 1));
    testsupport::Answer(mrOk);
    all.btnStartClick();
    EXPECT_EQ(all.result(), mrOk);
    EXPECT_EQ(Balance(early, EncodeDate(2024, 1, 1)), QStringList({"BALCURRENT=10"}));
    EXPECT_EQ(Balance(early, EncodeDate(2024, 2, 1)), QStringList({"BAL30=10"}));
    EXPECT_EQ(BalanceRows(), 2);
    EXPECT_EQ(StoredPeriodStart(), March());
}

TEST_F(TRolloverDbTest, OptionsOfferTheProvidersThePatientAndTheResetMonth)
{
    const int patient = AddPatient("Picked");
    Add({patient, 0, EncodeDate(2023, 11, 7), 10, "INV1"});
    const auto saved = LookUpPatient;
    LookUpPatient = [patient](int mode, int, bool &, bool &, bool &, bool) { return mode == 0 ? patient : -1; };
    TfmRolloverOptions options(nullptr);
    EXPECT_EQ(options.windowTitle(), "Rollover Options");
    ASSERT_EQ(options.cbBillingProvider->count(), 2);
    EXPECT_EQ(options.cbBillingProvider->itemText(0), "[All]");
    EXPECT_EQ(options.FBillingProvider, QStringList({"-1", QString::number(FProvider)}));
    options.btnFindPatientClick();
    LookUpPatient = saved;
    EXPECT_EQ(options.FPatientPK, patient);
    EXPECT_EQ(options.btnebPatient->text(), "Picked, Pat");
    EXPECT_EQ(options.FResetFrom, EncodeDate(2023, 11, 7));
    EXPECT_FALSE(options.cbMonth->isEnabled());
    options.ckbResetTo->click();
    EXPECT_TRUE(options.cbMonth->isEnabled());
    EXPECT_EQ(options.cbMonth->currentText(), "February");
    EXPECT_EQ(options.spYear->value(), 2024);
    options.cbBillingProvider->setCurrentIndex(1);
    options.btnOK->click();
    EXPECT_EQ(options.result(), mrOk);
    EXPECT_EQ(options.FBillingProviderPK, FProvider);
    EXPECT_TRUE(options.FReset);
    EXPECT_EQ(options.FResetTo, EncodeDate(2024, 2, 1));
}
