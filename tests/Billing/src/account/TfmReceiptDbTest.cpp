// The receipt dialog, headless: defaults, the amount rule, the checks in order, the receipt number, the allowed
// amount written with the receipt only, the period lock and the rights switch.

#include "AccountEntryRoutines.h"
#include "AccountEntryTestHelpers.h"
#include "DBControls.h"
#include "TDBRadioGroup.h"
#include "TfmReceipt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

class TfmReceiptDbTest : public TAccountEntryDbTest
{
protected:
    void SetUp() override
    {
        TAccountEntryDbTest::SetUp();
        FInvoicePK = AddInvoice();
        FAccount = AddDepositTo("BANK");
        SetNextNumber("RECEIPTNO", 123);
    }

    std::unique_ptr<TfmReceipt> Open(int transactionPK = -1)
    {
        return std::make_unique<TfmReceipt>(nullptr, transactionPK, Patient, Invoice);
    }
    // What a clerk fills in for a cheque of the amount.
    void Fill(TfmReceipt &d, Currency total)
    {
        TClientDataSet &r = *d.cdsRecord;
        r.FieldByName("TOTAL").SetAsCurrency(total);
        r.FieldByName("DEPOSITTOPK").SetAsInteger(FAccount);
        r.FieldByName("CHEQUENO").SetAsString("1001");
    }
    static bool PressOK(TfmReceipt &d)
    {
        d.btnOK->click();
        return d.result() == mrOk;
    }
    int ReceiptPK() { return Conn().ExecScalar("SELECT MAX(TRANSACTIONPK) FROM TX WHERE TRANSACTIONTYPE = 2").toInt(); }

    int FInvoicePK = 0;
    int FAccount = 0;
};

TEST_F(TfmReceiptDbTest, ANewReceiptIsStoredNegativeUnderTheNextNumberWithTheInvoicesKeys)
{
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Receipt");
    EXPECT_EQ(d->lbInvoiceAmount->text(), "$200.00");
    EXPECT_EQ(d->lbOutstanding->text(), "$200.00");
    EXPECT_EQ(d->rgdbPaymentType->ItemIndex(), 1);   // Cheque
    QTest::keyClicks(d->ebdbTotal, "50.005");
    d->ebdbTotalExit();
    EXPECT_EQ(d->cdsRecord->FieldByName("TOTAL").AsCurrency(), Currency::FromRaw(-500100));
    Fill(*d, d->cdsRecord->FieldByName("TOTAL").AsCurrency());
    testsupport::Answer(mrYes);   // "Apply Updates?"
    ASSERT_TRUE(PressOK(*d));

    const int pk = ReceiptPK();
    EXPECT_EQ(Amount(pk, "TOTAL"), Currency::FromRaw(-500100));
    EXPECT_EQ(Column(pk, "RECEIPTNO").toString(), "00000000000000000123");
    EXPECT_EQ(Column(pk, "TRANSACTIONNO").toString(), "00000000000000000123");
    EXPECT_EQ(Column(pk, "INVOICENO").toString(), Invoice);
    EXPECT_EQ(Column(pk, "LINETYPE").toInt(), 0);
    ExpectInvoiceKeys(pk);
    EXPECT_EQ(Column(pk, "PREPAY").toString(), "F");
    EXPECT_EQ(Column(pk, "ADDEDBY").toString(), "CLERK");
    EXPECT_TRUE(Column(pk, "ALLOWEDAMOUNT").isNull() && InvoiceColumn("ALLOWEDAMOUNT").isNull());
}

TEST_F(TfmReceiptDbTest, LeavingTheTotalNegatesAPositiveAmountToWholeCents)
{
    const std::pair<const char *, int64_t> cases[] = {{"50.005", -500100}, {"-20", -200000}, {"12.344", -123400}, {"0", 0}};
    for (const auto &[typed, stored] : cases) {
        auto d = Open();
        QTest::keyClicks(d->ebdbTotal, typed);
        d->ebdbTotalExit();
        EXPECT_EQ(d->cdsRecord->FieldByName("TOTAL").AsCurrency().Raw(), stored) << typed;
    }
}

TEST_F(TfmReceiptDbTest, EachCheckStopsTheSaveWithItsMessage)
{
    const TDateTime invoiceDate = Date() - 10;
    const TCheckCase cases[] = {
        {[](TClientDataSet &r) { r.FieldByName("TRANSACTIONDATE").Clear(); }, "You must select a Transaction Date."},
        {[](TClientDataSet &r) { r.FieldByName("TOTAL").Clear(); }, "You must enter a Total."},
        {[](TClientDataSet &r) { r.FieldByName("DEPOSITTOPK").Clear(); }, "You must select a Deposit To Account."},
        {[](TClientDataSet &r) { r.FieldByName("PAYMENTMETHOD").Clear(); }, "You must select a Payment Method."},
        {[](TClientDataSet &r) { r.FieldByName("CHEQUENO").SetAsString("   "); }, "You must enter a Cheque Number."},
        {[=](TClientDataSet &r) { r.FieldByName("TRANSACTIONDATE").SetAsDateTime(invoiceDate - 1); },
         "Transaction must be dated after the original invoice date of " + ShortDateText(invoiceDate)},
    };
    for (const TCheckCase &c : cases) {
        testsupport::ClearShown();
        auto d = Open();
        Fill(*d, Currency(-30));
        c.Change(*d->cdsRecord);
        EXPECT_FALSE(PressOK(*d)) << c.Message.toStdString();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{c.Message});
    }
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 2"), 0);

    // Cash needs no cheque number, and the invoice's own day is early enough.
    auto d = Open();
    Fill(*d, Currency(-30));
    d->cdsRecord->FieldByName("PAYMENTMETHOD").SetAsInteger(0);
    d->cdsRecord->FieldByName("CHEQUENO").Clear();
    d->cdsRecord->FieldByName("TRANSACTIONDATE").SetAsDateTime(invoiceDate);
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*d));
}

TEST_F(TfmReceiptDbTest, AReceiptLargerThanTheBalanceSavesWithoutAQuestion)
{
    AddRow(2, Invoice, Currency(-150), Date() - 5, {{"RECEIPTNO", Padded(5)}});
    auto d = Open();
    EXPECT_EQ(d->lbOutstanding->text(), "$50.00");
    Fill(*d, Currency(-500));
    testsupport::Answer(mrYes);   // only "Apply Updates?"
    EXPECT_TRUE(PressOK(*d));
}

TEST_F(TfmReceiptDbTest, TheAllowedAmountLandsOnTheInvoiceOnlyWithTheReceipt)
{
    auto d = Open();
    Fill(*d, Currency(-120));
    d->ebAllowedAmount->setText("$120");
    d->ebAllowedAmountExit();
    EXPECT_EQ(d->ebAllowedPct->text(), "60.00");

    testsupport::Answer(mrNo);   // "Apply Updates?" declined: nothing is written
    EXPECT_FALSE(PressOK(*d));
    EXPECT_TRUE(InvoiceColumn("ALLOWEDAMOUNT").isNull());
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 2"), 0);

    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(Amount(FInvoicePK, "ALLOWEDAMOUNT"), Currency(120));
    EXPECT_EQ(Amount(FInvoicePK, "PCTALLOWED"), Currency(60));
}

TEST_F(TfmReceiptDbTest, AFailedAllowedAmountKeepsTheReceiptOutAndTheDialogOpen)
{
    if (Engine() == TEngine::SQLite) {
        Conn().ExecSQL("CREATE TRIGGER REFUSE_ALLOWED BEFORE UPDATE OF ALLOWEDAMOUNT ON TX "
                       "BEGIN SELECT RAISE(ABORT, 'allowed amount refused'); END");
    } else {
        Conn().ExecSQL("CREATE FUNCTION refuse_allowed() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                       "'allowed amount refused'; END $$ LANGUAGE plpgsql");
        Conn().ExecSQL("CREATE TRIGGER REFUSE_ALLOWED BEFORE UPDATE OF ALLOWEDAMOUNT ON TX "
                       "FOR EACH ROW EXECUTE FUNCTION refuse_allowed()");
    }
    auto d = Open();
    Fill(*d, Currency(-120));
    d->ebAllowedAmount->setText("120");
    testsupport::Answer(mrYes);
    EXPECT_FALSE(PressOK(*d));
    ASSERT_FALSE(testsupport::ShownTexts().isEmpty());
    EXPECT_TRUE(testsupport::ShownTexts().last().contains("allowed amount refused"));
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 2"), 0);

    // The entries stay: once the invoice takes the amount, the same dialog saves both.
    Conn().ExecSQL("DROP TRIGGER REFUSE_ALLOWED" + QString(Engine() == TEngine::SQLite ? "" : " ON TX"));
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 2"), 1);
    EXPECT_EQ(Amount(FInvoicePK, "ALLOWEDAMOUNT"), Currency(120));
}

TEST_F(TfmReceiptDbTest, AStoredAllowedAmountIsShownAndWrittenBackWithThePercentOfTheCurrentTotal)
{
    Conn().ExecSQL("UPDATE TX SET ALLOWEDAMOUNT = 120, PCTALLOWED = 50 WHERE TRANSACTIONPK = :K", {{"K", FInvoicePK}});
    auto d = Open();
    EXPECT_EQ(d->ebAllowedAmount->text(), "$120.00");
    EXPECT_EQ(d->ebAllowedPct->text(), "50.00");
    Fill(*d, Currency(-10));
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(Amount(FInvoicePK, "PCTALLOWED"), Currency(60));
}

TEST_F(TfmReceiptDbTest, TheDialogNeedsExactlyOneInvoice)
{
    EXPECT_FALSE(EditReceipt(-1, Patient, "   ", false));
    EXPECT_FALSE(EditReceipt(-1, Patient, Padded(999), false));
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"Invoice No Must Be Supplied", "Only One Invoice Per Recipt"}));
}

TEST_F(TfmReceiptDbTest, AReceiptBeforeThePeriodStartIsLockedForEveryoneButUserOne)
{
    const int pk = AddRow(2, Invoice, Currency(-40), Date() - 8,
                          {{"RECEIPTNO", Padded(9)}, {"DEPOSITTOPK", FAccount}, {"PAYMENTMETHOD", 0}});
    SetPeriodStart(Date() - 5);
    auto d = Open(pk);
    EXPECT_TRUE(d->dtdbTransactionDate->ReadOnly());
    EXPECT_TRUE(d->ebdbTotal->ReadOnly());
    EXPECT_TRUE(d->CannotChange());
    EXPECT_FALSE(PressOK(*d));
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList{"Transaction date must be after the period start date of " + ShortDateText(Date() - 5)});

    SignIn(1);
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(Column(pk, "LASTUPDATEDBY").toString(), "CLERK");
    EXPECT_EQ(Column(pk, "RECEIPTNO").toString(), Padded(9));
}

TEST_F(TfmReceiptDbTest, WithRightsEnforcedOnlyAReceiptLevelOfExactlyTwoSaves)
{
    for (const int level : {1, 3, 2}) {
        testsupport::ClearShown();
        Rights().Receipt = level;
        auto d = Open();
        d->SetEnforceTransactionPrivileges(true);
        Fill(*d, Currency(-10));
        if (level == 2) testsupport::Answer(mrYes);
        EXPECT_EQ(PressOK(*d), level == 2) << level;
        if (level != 2) {
            EXPECT_EQ(testsupport::ShownTexts(), QStringList{PermissionDeniedText});
        }
    }
}

TEST_F(TfmReceiptDbTest, ANewReceiptMayNotReuseAReceiptNumber)
{
    AddRow(2, Invoice, Currency(-1), Date() - 5, {{"RECEIPTNO", Padded(123)}});
    auto d = Open();
    Fill(*d, Currency(-10));
    EXPECT_FALSE(PressOK(*d));
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Receipt Number not Unique."});
}

TEST_F(TfmReceiptDbTest, EnterSavesWithTheAmountRuleOfTheFieldBeingLeft)
{
    auto d = Open();
    Fill(*d, Currency(-1));
    d->show();
    d->activateWindow();
    d->ebdbTotal->setFocus();
    d->ebdbTotal->clear();
    QTest::keyClicks(d->ebdbTotal, "30");
    testsupport::Answer(mrYes);
    QTest::keyClick(d->ebdbTotal, Qt::Key_Return);
    EXPECT_EQ(d->result(), int(mrOk));
    EXPECT_EQ(Amount(ReceiptPK(), "TOTAL"), Currency(-30));
}

TEST_F(TfmReceiptDbTest, CancelWithUnsavedEntriesAsksFirst)
{
    auto d = Open();
    Fill(*d, Currency(-10));
    testsupport::Answer(mrNo);
    d->btnCancel->click();
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Discard changes to record?"});
    testsupport::Answer(mrYes);
    d->btnCancel->click();
    EXPECT_EQ(d->result(), int(mrCancel));
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 2"), 0);
}

TEST_F(TfmReceiptDbTest, ThePlusButtonsOpenTheirWindowsAndRefreshTheLists)
{
    AddTransNote(1, "credit note");
    int noteType = -1, security = -1, formMode = -1;
    ShowTransNotes = [&](bool editing, int level, int type) {
        EXPECT_TRUE(editing);
        security = level;
        noteType = type;
        AddTransNote(type, "Paid at desk");
    };
    ShowDepositTo = [&](int mode) {
        formMode = mode;
        AddDepositTo("CASH");
    };
    Rights().DBMaintain = 1;
    auto d = Open();
    EXPECT_EQ(d->cbdbTransNote->count(), 0);
    d->btnNewTransNote->click();
    d->btnNewDepositTo->click();
    EXPECT_EQ(noteType, 2);
    EXPECT_EQ(security, 1);
    EXPECT_EQ(formMode, 1);
    EXPECT_EQ(d->cbdbTransNote->count(), 1);
    EXPECT_EQ(d->cbdbDepositTo->count(), 2);

    // The chosen note's text is copied onto the receipt.
    Fill(*d, Currency(-10));
    d->cdsRecord->FieldByName("TRANSNOTEPK").SetAsInteger(d->cdsTransNotes->FieldByName("TRANSNOTEPK").AsInteger());
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(Column(ReceiptPK(), "TRANSNOTE").toString(), "Paid at desk");
}

TEST_F(TfmReceiptDbTest, ThePayerListHoldsThePayersOfTheVisitsTwoCoverages)
{
    for (const auto &[payer, name] : {std::pair{Payer, "Primary Mutual"}, {Payer + 1, "Second Life"}}) {
        Conn().ExecSQL("INSERT INTO INSURANCE (InsurancePK, InsuranceID, Descript) VALUES (:K, 'ID', :N)", {{"K", payer}, {"N", name}});
        Conn().ExecSQL("INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK) VALUES (:K, :K)", {{"K", payer}});
        Conn().ExecSQL("INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, InsurancePlanPK) VALUES (:K, :P, :K)",
                       {{"K", payer}, {"P", Patient}});
    }
    Conn().ExecSQL("INSERT INTO ADMISSION (AdmissionPK, PatientPK, InsuranceHistoryPK, SecInsurancePK) VALUES (:A, :P, :I, :S)",
                   {{"A", Admission}, {"P", Patient}, {"I", Payer}, {"S", Payer + 1}});
    auto d = Open();
    QStringList payers;
    for (int i = 0; i < d->cbdbPayerReceivedFrom->count(); ++i) payers << d->cbdbPayerReceivedFrom->itemText(i);
    payers.sort();
    EXPECT_EQ(payers, (QStringList{"Primary Mutual", "Second Life"}));
}

} // namespace
