// The small dialogs of the institutional claim window: value, condition/treatment and occurrence codes, the
// procedure type and date, and the present-on-admission indicator, driven through the modal seam.

#include "TfmCondtionTreatCodeDetail.h"
#include "TfmOccurrence.h"
#include "TfmPOA.h"
#include "TfmProcDate.h"
#include "TfmProcedureCodeType.h"
#include "TfmValueCodeDetail.h"

#include "ClaimFormControls.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::OnModal;
using testsupport::ShownTexts;

TEST(InstitutionalCodeDialogsTest, ValueCodeChecksTheCodeBeforeTheAmount)
{
    struct Case { const char *Code, *Amount; const char *Message; const char *Stored; double Amount_; };
    const Case cases[] = {
        {"8", "10", "Code invalid.", nullptr, 0},        {"801", "10", "Code invalid.", nullptr, 0},
        {"8", "x", "Code invalid.", nullptr, 0},          {"80", "", "Amount invalid.", nullptr, 0},
        {"80", "abc", "Amount invalid.", nullptr, 0},     {" 80 ", "0", nullptr, "80", 0},
        {"A1", "125.50", nullptr, "A1", 125.5},
    };
    for (const Case &c : cases) {
        testsupport::ClearShown();
        TfmValueCodeDetail dlg;
        dlg.ebCode->setText(c.Code);
        dlg.ebAmount->setText(c.Amount);
        dlg.btnOKClick();
        SCOPED_TRACE(std::string(c.Code) + "/" + c.Amount);
        if (c.Message) {
            EXPECT_EQ(ShownTexts(), QStringList{c.Message});
            EXPECT_FALSE(dlg.bContinue);
        } else {
            EXPECT_TRUE(ShownTexts().isEmpty());
            EXPECT_TRUE(dlg.bContinue);
            EXPECT_EQ(dlg.sCode, c.Stored);
            EXPECT_DOUBLE_EQ(dlg.dAmount, c.Amount_);
        }
    }
    OnModal([](QDialog &d) {
        auto &v = static_cast<TfmValueCodeDetail &>(d);
        v.ebCode->setText("01");
        v.ebAmount->setText("12.5");
        v.btnOKClick();
        return d.result();
    });
    QString code;
    double amount = 0;
    EXPECT_TRUE(GetValueCode(code, amount));
    EXPECT_EQ(code, "01");
    EXPECT_DOUBLE_EQ(amount, 12.5);
}

TEST(InstitutionalCodeDialogsTest, ConditionCodeIsRequiredAndTrimmed)
{
    TfmCondtionTreatCodeDetail dlg;
    dlg.btnOKClick();
    EXPECT_EQ(ShownTexts(), QStringList{"You must enter a Code."});
    EXPECT_FALSE(dlg.bContinue);
    OnModal([](QDialog &d) {
        static_cast<TfmCondtionTreatCodeDetail &>(d).ebCode->setText(" 07X ");
        static_cast<TfmCondtionTreatCodeDetail &>(d).btnOKClick();
        return d.result();
    });
    QString code;
    EXPECT_TRUE(GetConditionTreatCode(code));
    EXPECT_EQ(code, "07X");
    OnModal([](QDialog &) { return int(mrCancel); });
    EXPECT_FALSE(GetConditionTreatCode(code));
}

TEST(InstitutionalCodeDialogsTest, OccurrenceDialogAsksCodeAndDatesInOrder)
{
    TfmOccurrence dlg;
    dlg.LoadDateCodes();
    EXPECT_EQ(dlg.cbCodes->count(), 60);
    EXPECT_EQ(dlg.slCodes.size(), 60);
    EXPECT_EQ(dlg.slCodes.last(), "G3");
    dlg.LoadSpanCodes();
    ASSERT_EQ(dlg.cbCodes->count(), 14);
    EXPECT_EQ(dlg.cbCodes->itemText(9), "PRO/UR Approved Stay Dates");
    EXPECT_EQ(dlg.slCodes[9], "M0");
    dlg.bCheckTo = true;
    dlg.btnOKClick();
    dlg.cbCodes->setCurrentIndex(1);
    dlg.btnOKClick();
    SetEditDate(dlg.dtDateFrom, EncodeDate(2025, 3, 10));
    dlg.btnOKClick();
    EXPECT_EQ(ShownTexts(), (QStringList{"You must select a Code", "You must select a From Date.",
                                         "You must select a To Date."}));
    EXPECT_FALSE(dlg.bContinue);

    // A to date before the from date is accepted.
    OnModal([](QDialog &d) {
        auto &o = static_cast<TfmOccurrence &>(d);
        EXPECT_EQ(o.windowTitle(), "Occurrence Span");
        EXPECT_EQ(o.lbDate->text(), "Date From");
        o.cbCodes->setCurrentIndex(0);
        SetEditDate(o.dtDateFrom, EncodeDate(2025, 3, 10));
        SetEditDate(o.dtDateTo, EncodeDate(2025, 3, 1));
        o.btnOKClick();
        return d.result();
    });
    QString code;
    TDateTime from = 0, to = 0;
    EXPECT_TRUE(GetOccurrenceSpan(code, from, to));
    EXPECT_EQ(code, "70");
    EXPECT_EQ(from, EncodeDate(2025, 3, 10));
    EXPECT_EQ(to, EncodeDate(2025, 3, 1));

    OnModal([](QDialog &d) {
        auto &o = static_cast<TfmOccurrence &>(d);
        EXPECT_EQ(o.windowTitle(), "Occurrence Date");
        EXPECT_TRUE(o.dtDateTo->isHidden());
        o.cbCodes->setCurrentIndex(5);
        SetEditDate(o.dtDateFrom, EncodeDate(2025, 2, 1));
        o.btnOKClick();
        return d.result();
    });
    TDateTime date = 0;
    EXPECT_TRUE(GetOccurrenceDate(code, date));
    EXPECT_EQ(code, "06");
    EXPECT_EQ(date, EncodeDate(2025, 2, 1));
}

TEST(InstitutionalCodeDialogsTest, ProcedureTypeAndDate)
{
    OnModal([](QDialog &d) {
        static_cast<TfmProcedureCodeType &>(d).btnICD9->click();
        return d.result();
    });
    EXPECT_EQ(GetProcedureCodeType(), "ICD9");
    OnModal([](QDialog &d) {
        static_cast<TfmProcedureCodeType &>(d).btnCancel->click();
        return d.result();
    });
    EXPECT_EQ(GetProcedureCodeType(), "");

    TDateTime date = EncodeDate(2025, 3, 10) + 0.75;
    OnModal([](QDialog &d) {
        auto &p = static_cast<TfmProcDate &>(d);
        EXPECT_EQ(p.lbProcedure->text(), "0DTJ4ZZ: Appendectomy");
        EXPECT_EQ(p.dtProcDate->date(), QDate(2025, 3, 10));
        p.dtProcDate->setDate(QDate(2025, 3, 11));
        p.btnOK->click();
        return d.result();
    });
    EXPECT_TRUE(ChooseProcedureDate("0DTJ4ZZ: Appendectomy", date));
    EXPECT_EQ(date, EncodeDate(2025, 3, 11));
    OnModal([](QDialog &d) {
        static_cast<TfmProcDate &>(d).dtProcDate->setDate(QDate(2020, 1, 1));
        return int(mrCancel);
    });
    EXPECT_FALSE(ChooseProcedureDate("x", date));
    EXPECT_EQ(date, EncodeDate(2025, 3, 11));
}

TEST(InstitutionalCodeDialogsTest, PresentOnAdmissionStartsAtYesAndNeedsAChoice)
{
    OnModal([](QDialog &d) {
        auto &p = static_cast<TfmPOA &>(d);
        EXPECT_EQ(p.cbPOA->currentText(), "Yes");
        p.cbPOA->setCurrentIndex(-1);
        p.btnOK->click();
        p.cbPOA->setCurrentIndex(3);
        p.btnOK->click();
        return d.result();
    });
    QString poa;
    EXPECT_TRUE(TfmPOA::AskPresentOnAdmission(poa));
    EXPECT_EQ(poa, "W");
    EXPECT_EQ(ShownTexts(), QStringList{"You must select an option from the list."});
}
