// The write-off, insurance adjustment and insurance payment dialog, headless: sign rules, document numbers, the
// balance question, free mode, the period lock, the original-invoice pick and the allowed amount.

#include "AccountEntryRoutines.h"
#include "AccountEntryTestHelpers.h"
#include "DBControls.h"
#include "TfmReceiptDetail.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

class TfmReceiptDetailDbTest : public TAccountEntryDbTest
{
protected:
    void SetUp() override
    {
        TAccountEntryDbTest::SetUp();
        FInvoicePK = AddInvoice();
    }

    // A new entry of the kind on the invoice, as the workspace's New menu opens it.
    std::unique_ptr<TfmReceiptDetail> New(int kind)
    {
        return std::make_unique<TfmReceiptDetail>(nullptr, kind, -1, 0, Invoice, BillingProvider, Admission, Patient, Payer);
    }
    // An existing entry as the workspace's Edit opens it (write-offs against their invoice, the others free).
    std::unique_ptr<TfmReceiptDetail> Edit(int kind, int pk)
    {
        if (kind == 5)
            return std::make_unique<TfmReceiptDetail>(nullptr, 5, pk, 0, Invoice, BillingProvider, Admission, Patient, Payer);
        return std::make_unique<TfmReceiptDetail>(nullptr, kind, pk, kind, Column(pk, "TRANSACTIONNO").toString(), -1,
                                                  Admission, Patient, Payer);
    }
    static void Type(TfmReceiptDetail &d, const char *total)
    {
        d.ebdbTotal->clear();
        QTest::keyClicks(d.ebdbTotal, total);
        d.ebdbTotalExit();
    }
    static bool PressOK(TfmReceiptDetail &d)
    {
        d.btnOK->click();
        return d.result() == mrOk;
    }
    int LastPK() { return Conn().ExecScalar("SELECT MAX(TRANSACTIONPK) FROM TX").toInt(); }

    int FInvoicePK = 0;
};

TEST_F(TfmReceiptDetailDbTest, AWriteOffIsStoredNegativeUnderANewWriteOffNumber)
{
    SetNextNumber("WRITEOFFNO", 45);
    auto d = New(5);
    EXPECT_EQ(d->windowTitle(), "Write Off");
    EXPECT_EQ(d->lbReceiptNo->text(), "Write Off No:");
    EXPECT_EQ(d->lbInvoiceAmount->text(), "$200.00");
    EXPECT_EQ(d->lbInvoiceDate->text(), ShortDateText(Date() - 10));
    Type(*d, "25");
    EXPECT_EQ(d->cdsRecord->FieldByName("TOTAL").AsCurrency(), Currency(-25));
    d->cdsRecord->FieldByName("RECEIPTTYPE").SetAsString("D");
    testsupport::Answer(mrYes);   // "Apply Updates?"
    ASSERT_TRUE(PressOK(*d));

    const int pk = LastPK();
    EXPECT_EQ(Amount(pk, "TOTAL"), Currency(-25));
    EXPECT_EQ(Column(pk, "WRITEOFFNO").toString(), Padded(45));
    EXPECT_EQ(Column(pk, "TRANSACTIONNO").toString(), Padded(45));
    EXPECT_EQ(Column(pk, "TRANSACTIONTYPE").toInt(), 5);
    EXPECT_EQ(Column(pk, "INVOICENO").toString(), Invoice);
    EXPECT_EQ(Column(pk, "WriteOffReason").toString(), "Insurance");
    EXPECT_EQ(Column(pk, "RECEIPTTYPE").toString(), "D");
    EXPECT_EQ(Column(pk, "PREPAY").toString(), "F");
    EXPECT_EQ(Column(pk, "TAKEBACK").toString(), "F");
    EXPECT_EQ(Column(pk, "BILLINGPROVIDERPK").toInt(), BillingProvider);
    EXPECT_EQ(Column(pk, "ADDEDBY").toString(), "CLERK");
}

TEST_F(TfmReceiptDetailDbTest, OnlyWriteOffsAndInsuranceAdjustmentsTurnNegative)
{
    struct TCase
    {
        int Kind;
        const char *Typed;
        Currency Stored;
    };
    const TCase cases[] = {{7, "40", Currency(40)}, {7, "-40", Currency(-40)}, {6, "40", Currency(-40)},
                           {5, "10.005", Currency::FromRaw(-100100)}, {6, "-10.004", Currency::FromRaw(-100000)}};
    for (const TCase &c : cases) {
        auto d = New(c.Kind);
        Type(*d, c.Typed);
        EXPECT_EQ(d->cdsRecord->FieldByName("TOTAL").AsCurrency(), c.Stored) << c.Kind << " " << c.Typed;
    }
}

TEST_F(TfmReceiptDetailDbTest, AnInsuranceAdjustmentTakesTheInsuranceAdjustmentNumber)
{
    SetNextNumber("INSURANCEADJUSTMENTNO", 8);
    auto d = New(6);
    EXPECT_EQ(d->lbReceiptNo->text(), "Insurance Adjustment No:");
    EXPECT_FALSE(d->ebdbReceiptNo->ReadOnly());
    Type(*d, "15");
    testsupport::Answer(mrYes);
    ASSERT_TRUE(PressOK(*d));
    const int pk = LastPK();
    EXPECT_EQ(Column(pk, "INSURANCEADJUSMENTNO").toString(), Padded(8));
    EXPECT_EQ(Column(pk, "TRANSACTIONNO").toString(), Padded(8));

    // Edited again it keeps its number.
    auto again = Edit(6, pk);
    EXPECT_TRUE(again->ebdbReceiptNo->ReadOnly());
    Type(*again, "20");
    testsupport::Answer(mrYes);
    ASSERT_TRUE(PressOK(*again));
    EXPECT_EQ(Column(pk, "INSURANCEADJUSMENTNO").toString(), Padded(8));
    EXPECT_EQ(Amount(pk, "TOTAL"), Currency(-20));
    EXPECT_EQ(Column(pk, "LASTUPDATEDBY").toString(), "CLERK");
}

TEST_F(TfmReceiptDetailDbTest, AnEntryLargerThanTheInvoiceAsksAboutTheBalance)
{
    auto d = New(5);
    Type(*d, "250");
    testsupport::Answer(mrNo);
    EXPECT_FALSE(PressOK(*d));
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList{"A balance of only $200.00 remains for this invoice.\nAre you sure you wish to add a receipt for $250.00"});
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 5"), 0);

    testsupport::Answer(mrYes);   // the balance question
    testsupport::Answer(mrYes);   // "Apply Updates?"
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 5"), 1);
}

TEST_F(TfmReceiptDetailDbTest, EditingAWriteOffComparesWithTheInvoicePlusItsOwnAmount)
{
    const int pk = AddRow(5, Invoice, Currency(-150), Date() - 5, {{"WRITEOFFNO", Padded(3)}, {"TRANSACTIONNO", Padded(3)}});
    auto d = Edit(5, pk);
    EXPECT_EQ(d->InvoiceTotal(), Currency(350));
    Type(*d, "120");
    testsupport::Answer(mrYes);   // "Apply Updates?" only
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(Column(pk, "WRITEOFFNO").toString(), Padded(3));
}

TEST_F(TfmReceiptDetailDbTest, FreeModeNeitherAsksAboutTheBalanceNorChecksTheInvoiceDate)
{
    const int pk = AddRow(7, Invoice, Currency(10), Date() - 30, {{"INSURANCEADJUSMENTNO", Padded(4)}, {"TRANSACTIONNO", Padded(4)}});
    auto d = Edit(7, pk);
    EXPECT_TRUE(d->Prepayment());
    Type(*d, "-900");
    testsupport::Answer(mrYes);   // "Apply Updates?" only
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(Amount(pk, "TOTAL"), Currency(-900));

    // Against its invoice, the same date is refused.
    auto against = New(7);
    against->cdsRecord->FieldByName("TRANSACTIONDATE").SetAsDateTime(Date() - 30);
    Type(*against, "10");
    EXPECT_FALSE(PressOK(*against));
    EXPECT_EQ(testsupport::ShownTexts().last(),
              "Transaction must be dated after the original invoice date of " + ShortDateText(Date() - 10));
}

TEST_F(TfmReceiptDetailDbTest, ANewEntryInFreeModePicksItsBillingProviderAndIsMarkedPrepaid)
{
    auto d = std::make_unique<TfmReceiptDetail>(nullptr, 7, -1, 7, Padded(999), -1, Admission, Patient, Payer);
    EXPECT_FALSE(d->cbdbBillingProvider->isHidden());
    EXPECT_EQ(d->cdsRecord->FieldByName("PREPAY").AsString(), "T");
    EXPECT_TRUE(d->cdsRecord->FieldByName("INVOICENO").IsNull());
    EXPECT_TRUE(d->cdsRecord->FieldByName("BILLINGPROVIDERPK").IsNull());
    EXPECT_EQ(d->lbInvoiceDate->text(), "");   // no invoice: no made-up date
    EXPECT_TRUE(New(7)->cbdbBillingProvider->isHidden());
}

TEST_F(TfmReceiptDetailDbTest, AnOldEntryIsLockedOnceItsDateOrTotalIsTouched)
{
    const int pk = AddRow(5, Invoice, Currency(-20), Date() - 8, {{"WRITEOFFNO", Padded(6)}, {"TRANSACTIONNO", Padded(6)}});
    SetPeriodStart(Date() - 5);
    const QString locked = "Transaction date must be after the period start date of " + ShortDateText(Date() - 5);

    auto noteOnly = Edit(5, pk);
    EXPECT_FALSE(noteOnly->CannotChange());
    noteOnly->cdsRecord->FieldByName("RECEIPTTYPE").SetAsString("O");
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*noteOnly));

    auto tabbed = Edit(5, pk);
    tabbed->ebdbTotalExit();   // tabbing through the total
    EXPECT_TRUE(tabbed->CannotChange());
    EXPECT_FALSE(PressOK(*tabbed));
    EXPECT_EQ(testsupport::ShownTexts().last(), locked);
    SignIn(1);
    tabbed->cdsRecord->FieldByName("RECEIPTTYPE").SetAsString("C");
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*tabbed));
    EXPECT_EQ(Column(pk, "RECEIPTTYPE").toString(), "C");
}

TEST_F(TfmReceiptDetailDbTest, AFutureDateIsAskedAbout)
{
    auto d = New(7);
    d->cdsRecord->FieldByName("TRANSACTIONDATE").SetAsDateTime(Date() + 1);
    Type(*d, "5");
    testsupport::Answer(mrNo);
    EXPECT_FALSE(PressOK(*d));
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList{"You have selected a transaction date of " + ShortDateText(Date() + 1)
                          + ". This is after the current date of " + ShortDateText(Date())
                          + ". Are you sure yopu wish to use this date?"});
    EXPECT_EQ(RowCount("TRANSACTIONTYPE = 7"), 0);
}

TEST_F(TfmReceiptDetailDbTest, TheOriginalInvoiceMustBeAnInvoiceOfThePickedPatient)
{
    int lookedUpBy = 0, searched = 0;
    LookUpPatient = [&](int mode, int user, bool &, bool &, bool &, bool returnNew) {
        EXPECT_EQ(mode, 0);
        EXPECT_FALSE(returnNew);
        lookedUpBy = user;
        return 99;
    };
    int kind = 1;
    SearchTransaction = [&](int patient, int billingProvider, TFoundTransaction &found) {
        searched = patient;
        EXPECT_EQ(billingProvider, -1);
        found.TransactionType = kind;
        found.InvoiceNo = Padded(555);
        return true;
    };
    auto d = New(6);
    EXPECT_FALSE(d->ebdbIAInvoiceNo->parentWidget()->isHidden());
    d->btnFindIAInvoice->click();
    EXPECT_EQ(lookedUpBy, 5);
    EXPECT_EQ(searched, 99);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select an Invoice."});
    EXPECT_TRUE(d->cdsRecord->FieldByName("IAINVOICENO").IsNull());
    kind = 0;
    d->btnFindIAInvoice->click();
    EXPECT_EQ(d->cdsRecord->FieldByName("IAINVOICENO").AsString(), Padded(555));
}

TEST_F(TfmReceiptDetailDbTest, TheAllowedAmountOfAWriteOff)
{
    auto d = New(5);
    EXPECT_FALSE(d->ebAllowedAmount->isHidden());
    d->ebAllowedAmount->setText("abc");
    d->ebAllowedAmountExit();
    EXPECT_FALSE(d->lbAllowedErr->isHidden());
    d->ebAllowedAmount->setText("$150");
    d->ebAllowedAmountExit();
    EXPECT_TRUE(d->lbAllowedErr->isHidden());
    EXPECT_EQ(d->ebAllowedPct->text(), "75.00");

    Type(*d, "5");
    testsupport::Answer(mrNo);   // declined: the invoice stays as it was
    EXPECT_FALSE(PressOK(*d));
    EXPECT_TRUE(InvoiceColumn("ALLOWEDAMOUNT").isNull());
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(Amount(FInvoicePK, "ALLOWEDAMOUNT"), Currency(150));
    EXPECT_EQ(Amount(FInvoicePK, "PCTALLOWED"), Currency(75));

    // Shown again on the next entry of the invoice; only write-offs show it.
    EXPECT_EQ(New(5)->ebAllowedAmount->text(), "150.00");
    EXPECT_TRUE(New(6)->ebAllowedAmount->isHidden());
}

TEST_F(TfmReceiptDetailDbTest, AnAllowedAmountOnAZeroInvoiceIsKeptWithoutAPercent)
{
    Conn().ExecSQL("UPDATE TX SET TOTAL = 0 WHERE TRANSACTIONPK = :K", {{"K", FInvoicePK}});
    auto d = New(5);
    d->ebAllowedAmount->setText("80");
    d->ebAllowedAmountExit();
    EXPECT_FALSE(d->lbAllowedErr->isHidden());
    d->cdsRecord->FieldByName("TOTAL").SetAsCurrency(Currency(0));
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(*d));
    EXPECT_EQ(Amount(FInvoicePK, "ALLOWEDAMOUNT"), Currency(80));
    EXPECT_TRUE(InvoiceColumn("PCTALLOWED").isNull());
}

TEST_F(TfmReceiptDetailDbTest, WithRightsEnforcedEachKindNeedsItsRightAtTwo)
{
    struct TCase
    {
        int Kind;
        int Writeoff;
        int Adjustment;
        bool Saves;
    };
    const TCase cases[] = {{5, 2, 0, true}, {5, 1, 2, false}, {6, 0, 2, true}, {7, 2, 3, false}};
    for (const TCase &c : cases) {
        testsupport::ClearShown();
        Rights().Writeoff = c.Writeoff;
        Rights().Adjustment = c.Adjustment;
        auto d = New(c.Kind);
        d->SetEnforceTransactionPrivileges(true);
        Type(*d, "1");
        if (c.Saves) testsupport::Answer(mrYes);
        EXPECT_EQ(PressOK(*d), c.Saves) << c.Kind;
        if (!c.Saves) {
            EXPECT_EQ(testsupport::ShownTexts(), QStringList{PermissionDeniedText});
        }
    }
}

TEST_F(TfmReceiptDetailDbTest, ClosingWithUnsavedChangesAsks)
{
    auto d = New(5);
    Type(*d, "5");
    testsupport::Answer(mrNo);
    d->reject();
    EXPECT_EQ(d->result(), 0);
    testsupport::Answer(mrYes);
    d->btnCancel->click();
    EXPECT_EQ(d->result(), int(mrCancel));
}

TEST_F(TfmReceiptDetailDbTest, TheNoteListIsOfTheEntrysOwnKind)
{
    AddTransNote(5, "Small balance");
    AddTransNote(6, "Contract");
    int type = -1;
    ShowTransNotes = [&](bool, int, int t) { type = t; };
    auto d = New(6);
    ASSERT_EQ(d->cbdbTransNote->count(), 1);
    EXPECT_EQ(d->cbdbTransNote->itemText(0), "Contract");
    d->btnNewTransNote->click();
    EXPECT_EQ(type, 6);
}

} // namespace
