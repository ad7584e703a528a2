// The three small correction dialogs: rounding of a header's amounts, an invoice's properties with its payer spread
// over the invoice's rows, and the date of service of one line within its visit.

#include "AccountTestHelpers.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "TfmInvoiceProperties.h"
#include "TfmLineItemEdit.h"
#include "TfmRoundingCorrection.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using testsupport::Answer;
using testsupport::ClearShown;
using testsupport::ShownTexts;

namespace {

class InvoiceCorrectionsDbTest : public TAccountDialogDbTest
{
protected:
    void SetUp() override
    {
        TAccountDialogDbTest::SetUp();
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Patient = AddPatient();
    }
    void TearDown() override
    {
        QLocale::setDefault(FLocale);
        TAccountDialogDbTest::TearDown();
    }
    int Patient = 0;

private:
    QLocale FLocale;
};

} // namespace

TEST_F(InvoiceCorrectionsDbTest, RoundingCorrectionChecksAllThreeFieldsBeforeWritingAny)
{
    const int invoice = AddHeader(0, Patient, "I1", "I1", EncodeDate(2024, 3, 5), Currency::FromRaw(1000049));
    Exec("UPDATE TX SET DISCOUNTAMOUNT = -5, TAX = NULL WHERE TRANSACTIONPK = :K", {{"K", invoice}});
    TfmRoundingCorrection d(nullptr, invoice);
    EXPECT_EQ(d.windowTitle(), "Rounding Correction");
    EXPECT_EQ(d.ebTotal->text(), "100.0049");
    EXPECT_EQ(d.ebDiscount->text(), "-5");
    EXPECT_EQ(d.ebTax->text(), "");

    const struct
    {
        const char *Total, *Discount, *Tax, *Message;
    } refused[] = {
        {" ", "", "", "You must enter a total."},
        {"1O0", "", "", "Invlid format for total."},
        {"100.00", "ten", "", "Invlid format for discount."},
        {"100.00", "-10.00", "abc", "Invlid format for tax."},   // nothing is written, not even the discount
    };
    for (const auto &c : refused) {
        d.ebTotal->setText(c.Total);
        d.ebDiscount->setText(c.Discount);
        d.ebTax->setText(c.Tax);
        ClearShown();
        d.btnOK->click();
        EXPECT_EQ(ShownTexts(), QStringList{c.Message});
        EXPECT_EQ(TxMoney(invoice, "DISCOUNTAMOUNT"), Currency(-5));
        EXPECT_EQ(TxMoney(invoice, "TOTAL"), Currency::FromRaw(1000049));
    }

    // Empty discount and tax fields leave their columns alone.
    d.ebTotal->setText("1,000.05");
    d.ebDiscount->setText("");
    d.ebTax->setText("");
    d.btnOK->click();
    EXPECT_EQ(d.result(), int(mrOk));
    EXPECT_EQ(TxMoney(invoice, "TOTAL"), Currency::FromRaw(10000500));
    EXPECT_EQ(TxMoney(invoice, "DISCOUNTAMOUNT"), Currency(-5));
    EXPECT_FALSE(TxValue(invoice, "TAX").isValid());

    TfmRoundingCorrection all(nullptr, invoice);
    all.ebDiscount->setText("-4.9999");
    all.ebTax->setText("0.0001");
    all.btnOK->click();
    EXPECT_EQ(TxMoney(invoice, "DISCOUNTAMOUNT"), Currency::FromRaw(-49999));
    EXPECT_EQ(TxMoney(invoice, "TAX"), Currency::FromRaw(1));
}

TEST_F(InvoiceCorrectionsDbTest, RoundingCorrectionKeepsToThePeriodAndAsksBeforeDroppingEdits)
{
    const int old = AddHeader(2, Patient, "R1", "I1", PeriodStart - 1, Currency(-50));
    TfmRoundingCorrection d(nullptr, old);
    d.ebTotal->setText("-49.99");
    d.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Transaction date must be after the period start date of " + ShortDate(PeriodStart)});
    EXPECT_EQ(TxMoney(old, "TOTAL"), Currency(-50));

    ClearShown();
    Answer(mrNo);
    d.btnCancel->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Discard changes to record?"});
    EXPECT_EQ(d.result(), 0);

    Rights().UserID = 1;
    d.btnOK->click();
    EXPECT_EQ(d.result(), int(mrOk));
    EXPECT_EQ(TxMoney(old, "TOTAL"), Currency::FromRaw(-499900));
}

TEST_F(InvoiceCorrectionsDbTest, TheServiceDateMustFallWithinTheVisit)
{
    const TDateTime admitted = EncodeDate(2024, 3, 10);
    const TDateTime discharged = EncodeDate(2024, 3, 12) + EncodeTime(8, 0, 0, 0);
    const int stay = AddAdmission(Patient, admitted + EncodeTime(14, 0, 0, 0));
    Exec("UPDATE ADMISSION SET DISCHARGEDATE = :D WHERE ADMISSIONPK = :A", {{"D", DateTimeValue(discharged)}, {"A", stay}});
    const int open = AddAdmission(Patient, admitted);
    auto line = [&](int admission) {
        return Insert("INSERT INTO TX (LINETYPE, TRANSACTIONTYPE, ADMISSIONPK, TRANSACTIONDATE) VALUES (1, 0, :A, :D) "
                      "RETURNING TRANSACTIONPK",
                      {{"A", admission}, {"D", DateTimeValue(admitted)}});
    };
    const QString between = "The Service Date must fall between " + ShortDate(admitted) + " and " + ShortDate(discharged);
    const struct
    {
        bool Discharged;
        TDateTime Date;
        QString Refusal;   // empty: accepted
    } cases[] = {
        {true, admitted - 1, between},
        {true, admitted, ""},   // the admission day, whatever the admission's time
        {true, EncodeDate(2024, 3, 12) + EncodeTime(23, 59, 0, 0), ""},
        {true, EncodeDate(2024, 3, 13), between},
        {false, admitted - 1, "The Service Date cannot be before " + ShortDate(admitted)},
        {false, EncodeDate(2025, 1, 1), ""},
    };
    for (const auto &c : cases) {
        const int key = line(c.Discharged ? stay : open);
        TfmLineItemEdit d(nullptr, key);
        d.cdsLine->Edit();
        d.cdsLine->FieldByName("TRANSACTIONDATE").SetAsDateTime(c.Date);
        ClearShown();
        if (c.Refusal.isEmpty()) Answer(mrYes);   // "Apply Updates?"
        d.btnOK->click();
        if (c.Refusal.isEmpty()) {
            EXPECT_EQ(d.result(), int(mrOk));
            EXPECT_EQ(TxValue(key, "TRANSACTIONDATE").toDouble(), c.Date);
        } else {
            EXPECT_EQ(ShownTexts(), QStringList{c.Refusal});
            EXPECT_EQ(TxValue(key, "TRANSACTIONDATE").toDouble(), admitted);
            Answer(mrYes);   // "Discard changes to record?"
            d.btnCancel->click();
        }
    }

    TfmLineItemEdit enforced(nullptr, line(open));
    enforced.SetEnforceTransactionPrivileges(true);
    Rights().Invoice = 3;
    ClearShown();
    enforced.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{PermissionDeniedText});
    enforced.cdsLine->Edit();
    enforced.cdsLine->FieldByName("TRANSACTIONDATE").Clear();
    Rights().Invoice = 2;
    ClearShown();
    enforced.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"You must enter a Service Date"});
    Answer(mrYes);
    enforced.btnCancel->click();
}

TEST_F(InvoiceCorrectionsDbTest, ThePayerChosenForAnInvoiceIsThePayerOfAllItsRows)
{
    const int visit = AddAdmission(Patient, EncodeDate(2024, 3, 10));
    Exec("INSERT INTO INSURANCE (INSURANCEID, DESCRIPT) VALUES ('B', 'Beta Health'), ('A', 'Acme Health')");
    const int acme = Scalar("SELECT INSURANCEPK FROM INSURANCE WHERE INSURANCEID = 'A'").toInt();
    const QString number = "00000000000000000042";
    const int invoice = AddHeader(0, Patient, number, number, EncodeDate(2024, 3, 10), Currency(100));
    Exec("UPDATE TX SET ADMISSIONPK = :A WHERE TRANSACTIONPK = :K", {{"A", visit}, {"K", invoice}});
    for (int kind : {0, 1, 2}) AddHeader(kind, Patient, "X", number, EncodeDate(2024, 3, 11), Currency(-1));   // a line, a credit, a receipt
    Exec("UPDATE TX SET LINETYPE = 1 WHERE TRANSACTIONNO = 'X' AND TRANSACTIONTYPE = 0");
    const int elsewhere = AddHeader(2, Patient, "Y", "00000000000000000043", EncodeDate(2024, 3, 11), Currency(-1));

    TfmInvoiceProperties d(nullptr, invoice);
    EXPECT_EQ(d.windowTitle(), "Invoice Propertiees");
    d.cdsInvoice->FieldByName("INSURANCEPK").SetAsInteger(acme);
    d.cdsInvoice->FieldByName("ALLOWEDAMOUNT").SetAsCurrency(Currency::FromRaw(801234));
    d.ckbdbPaymentPlan->click();
    Answer(mrYes);   // "Apply Updates?"
    d.btnOK->click();
    EXPECT_EQ(d.result(), int(mrOk));
    EXPECT_EQ(Count("INVOICENO = :N AND INSURANCEPK = :I", {{"N", number}, {"I", acme}}), 4);
    EXPECT_FALSE(TxValue(elsewhere, "INSURANCEPK").isValid());
    EXPECT_EQ(TxValue(invoice, "PAYMENTPLAN").toInt(), -1);
    EXPECT_EQ(TxMoney(invoice, "ALLOWEDAMOUNT"), Currency::FromRaw(801234));
}

TEST_F(InvoiceCorrectionsDbTest, InvoicePropertiesNeedTheRightTheOpenPeriodAndAVisit)
{
    const int visit = AddAdmission(Patient, PeriodStart - 5);
    const int old = AddHeader(0, Patient, "I1", "I1", PeriodStart - 5, Currency(10));
    Exec("UPDATE TX SET ADMISSIONPK = :A WHERE TRANSACTIONPK = :K", {{"A", visit}, {"K", old}});
    {
        TfmInvoiceProperties d(nullptr, old);
        d.cdsInvoice->FieldByName("PAYMENTPLAN").SetAsInteger(-1);
        d.btnOK->click();
        Rights().BillingModule = 1;
        d.btnOK->click();
        EXPECT_EQ(ShownTexts(), (QStringList{"Transaction date must be after the period start date of " + ShortDate(PeriodStart),
                                             PermissionDeniedText}));
        Answer(mrYes);
        d.btnCancel->click();
        EXPECT_FALSE(TxValue(old, "PAYMENTPLAN").isValid());
    }
    // Without a visit there is nothing to change and nothing is written.
    Rights().BillingModule = 2;
    const int rows = Count("1 = 1");
    const int noVisit = AddHeader(0, Patient, "I2", "I2", PeriodStart + 5, Currency(10));
    TfmInvoiceProperties d(nullptr, noVisit);
    EXPECT_TRUE(d.cdsInvoice->IsEmpty());
    EXPECT_TRUE(d.cbdbPayer->ReadOnly());
    d.btnOK->click();
    EXPECT_EQ(d.result(), int(mrOk));
    EXPECT_EQ(Count("1 = 1"), rows + 1);
}
