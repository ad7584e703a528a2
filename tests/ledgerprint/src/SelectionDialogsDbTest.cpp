#include "LedgerprintTestHelpers.h"
#include "ClientDataSet.h"
#include "LibraryApplication.h"
#include "Preferences.h"
#include "TRadioGroup.h"
#include "TfmBillingProviderLookUp.h"
#include "TfmDateRangeSelect.h"
#include "TfmReportPicker.h"
#include "TfmSelectMonth.h"
#include "TfmSelectPeriod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

extern "C" int32_t RunSelectedReport(void *AppHandle);
extern "C" int32_t PrintHCFA1500(void *AppHandle, int32_t, bool);

class SelectionDialogsTest : public TLedgerprintDbTest
{
};

TEST_F(SelectionDialogsTest, MonthDialogStartsAtTheSavedOrThePreviousMonth)
{
    int y, m, d;
    DecodeDate(IncMonth(Date(), -1), y, m, d);
    {
        TfmSelectMonth first;   // nothing saved
        EXPECT_EQ(first.cbMonth->currentIndex(), m - 1);
        EXPECT_EQ(first.speYear->value(), y);
    }
    WriteSetting("MonthSelect", "Month", "13");
    WriteSetting("MonthSelect", "Year", "2015");
    int ty, tm;
    DecodeDate(Date(), ty, tm, d);
    {
        TfmSelectMonth invalid;
        EXPECT_EQ(invalid.cbMonth->currentIndex(), tm - 1);
        EXPECT_EQ(invalid.speYear->value(), ty);
    }
    WriteSetting("MonthSelect", "Month", "5");
    WriteSetting("MonthSelect", "Year", "0");
    {
        TfmSelectMonth noYear;
        EXPECT_EQ(noYear.cbMonth->currentIndex(), m - 1);
    }
}

TEST_F(SelectionDialogsTest, MonthDialogGivesTheMonthsDaysAndRemembersOnlyAfterOK)
{
    {
        TfmSelectPeriod dlg;
        EXPECT_EQ(dlg.Days(), 90);
        dlg.cbMonth->setCurrentIndex(1);
        dlg.speYear->setValue(2016);
        dlg.cbDays->setCurrentIndex(3);
        dlg.btnOKClick();
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_EQ(dlg.Month(), 2);
        EXPECT_EQ(dlg.Year(), 2016);
        EXPECT_EQ(dlg.StartDate(), EncodeDate(2016, 2, 1));
        EXPECT_EQ(dlg.EndDate(), EncodeDate(2016, 2, 29));
        EXPECT_EQ(dlg.Days(), 120);
    }
    EXPECT_EQ(ReadSetting("MonthSelect", "Month"), "2");
    EXPECT_EQ(ReadSetting("MonthSelect", "Year"), "2016");
    {
        TfmSelectMonth dlg;
        EXPECT_EQ(dlg.cbMonth->currentIndex(), 1);
        dlg.cbMonth->setCurrentIndex(6);
        dlg.btnCancel->click();
    }
    EXPECT_EQ(ReadSetting("MonthSelect", "Month"), "2");
}

TEST_F(SelectionDialogsTest, YearThatFormsNoDateIsShownAndTheDialogStaysOpen)
{
    TfmSelectMonth dlg;
    dlg.speYear->setValue(0);
    dlg.btnOKClick();
    EXPECT_NE(dlg.result(), mrOk);
    EXPECT_EQ(testsupport::Shown().size(), 1u);
}

TEST_F(SelectionDialogsTest, DateRangeTakesBothDatesUncompared)
{
    TfmDateRangeSelect dlg(nullptr, EncodeDate(2016, 3, 1), EncodeDate(2016, 3, 31));
    EXPECT_EQ(FromQDate(dlg.dtFrom->date()), EncodeDate(2016, 3, 1));
    dlg.dtTo->setDate(QDate(2016, 2, 1));
    dlg.btnOKClick();
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.DateFrom(), EncodeDate(2016, 3, 1));
    EXPECT_EQ(dlg.DateTo(), EncodeDate(2016, 2, 1));
}

TEST_F(SelectionDialogsTest, ProviderListNeedsARowAndNamesOrganisationsWithoutComma)
{
    {
        TfmBillingProviderLookUp empty;
        empty.btnOKClick();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Billing Provider"});
        EXPECT_EQ(empty.BillingProviderPK(), -1);
    }
    const int org = AddProvider("B2", " Lakeside Surgery ");
    AddProvider("A1", "Smith", "John");
    TfmBillingProviderLookUp list;
    list.rgSearch->SetItemIndex(1);
    list.ebName->setText("lake");
    list.rgSearchClick();
    EXPECT_FALSE(list.ebName->isHidden());
    EXPECT_TRUE(list.ebID->isHidden());
    list.btnOKClick();
    EXPECT_EQ(list.BillingProviderPK(), org);
    EXPECT_EQ(list.BillingProviderName(), "Lakeside Surgery");
    list.rgSearch->SetItemIndex(0);
    list.ebID->setText("a");
    list.rgSearchClick();
    EXPECT_EQ(list.cdsData->FieldByName("FULLNAME").AsString(), "Smith, John");
}

TEST_F(SelectionDialogsTest, TheReportPeriodDialogRemembersItsChoicesOnlyAfterOK)
{
    {
        TfmInvoiceByPayerReportPeriod dlg;
        EXPECT_EQ(dlg.windowTitle(), "Select Report Period");
        EXPECT_EQ(dlg.ckbYear->text(), "Whole Year");
        EXPECT_EQ(dlg.ckbPeriodReceipts->text(), "Include Only Receipts For Selected Period");
        EXPECT_FALSE(dlg.ckbYear->isChecked());
        dlg.ckbYear->setChecked(true);
        dlg.cbMonth->setCurrentIndex(2);
        dlg.speYear->setValue(2026);
        dlg.btnOKClick();
        EXPECT_TRUE(dlg.WholeYear());
        EXPECT_FALSE(dlg.ReceiptsForPeriod());
        EXPECT_EQ(dlg.EndDate(), EncodeDate(2026, 3, 31));
    }
    EXPECT_EQ(ReadSetting("MonthSelect", "WholeYear"), "T");
    EXPECT_EQ(ReadSetting("MonthSelect", "PeriodReceipts"), "F");
    EXPECT_EQ(ReadSetting("MonthSelect", "Month"), "3");
    {
        TfmInvoiceByPayerReportPeriod cancelled;
        EXPECT_TRUE(cancelled.ckbYear->isChecked());
        cancelled.ckbYear->setChecked(false);
        cancelled.ckbPeriodReceipts->setChecked(true);
        cancelled.btnCancel->click();
    }
    EXPECT_EQ(ReadSetting("MonthSelect", "WholeYear"), "T");
    EXPECT_EQ(ReadSetting("MonthSelect", "PeriodReceipts"), "F");

    // The picker's first entry asks for its period with it.
    AddProvider("VDSC", "Velmora Demo Surgical Center");
    QString asked;
    testsupport::OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmReportPicker &>(d);
        picker.cbReports->setCurrentIndex(0);
        picker.btnOKClick();
        return int(mrOk);
    });
    testsupport::OnModal([](QDialog &d) {
        dynamic_cast<TfmBillingProviderLookUp &>(d).cdsData->First();
        dynamic_cast<TfmBillingProviderLookUp &>(d).btnOK->click();
        return d.result();
    });
    testsupport::OnModal([&](QDialog &d) {
        asked = d.windowTitle();
        return int(mrCancel);
    });
    EXPECT_EQ(RunSelectedReport(nullptr), 0);
    EXPECT_EQ(asked, "Select Report Period");
}

TEST_F(SelectionDialogsTest, ProviderListRemembersItsOrder)
{
    {
        TfmBillingProviderLookUp list;
        list.rgSearch->SetItemIndex(1);
    }
    EXPECT_EQ(ReadSetting("BillingProviderLookUp", "OrderBy"), "1");
    TfmBillingProviderLookUp again;
    EXPECT_EQ(again.rgSearch->ItemIndex(), 1);
    EXPECT_EQ(again.cdsData->IndexFieldNames(), "LASTORGNAME");
}

TEST_F(SelectionDialogsTest, PickerRemembersTheLastChoiceAlsoWhenCancelled)
{
    EXPECT_EQ(TfmReportPicker().cbReports->currentIndex(), 0);
    testsupport::OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmReportPicker &>(d);
        EXPECT_EQ(picker.windowTitle(), "Report Selection");
        EXPECT_EQ(picker.cbReports->count(), 14);
        picker.cbReports->setCurrentIndex(13);
        picker.btnCancel->click();
        return int(mrCancel);
    });
    EXPECT_EQ(RunSelectedReport(nullptr), 0);
    EXPECT_EQ(ReadSetting("RptSelector", "LastSelected"), "13");
    EXPECT_EQ(TfmReportPicker().cbReports->currentText(), "Physician Receipts And Invoices");
}

TEST_F(SelectionDialogsTest, PickerRunsTheChosenRunnerWithTheEditFlag)
{
    int ran = -1;
    bool edited = true;
    SelectedReportRunner(4) = [&](bool AEdit) {
        ran = 4;
        edited = AEdit;
        EXPECT_NE(ApplicationHandle(), nullptr);
        return 1;
    };
    QWidget caller;
    testsupport::OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmReportPicker &>(d);
        picker.cbReports->setCurrentIndex(4);
        picker.btnOKClick();
        return int(mrOk);
    });
    EXPECT_EQ(RunSelectedReport(&caller), 1);
    EXPECT_EQ(ran, 4);
    EXPECT_FALSE(edited);   // Ctrl is not held
    EXPECT_EQ(ApplicationHandle(), nullptr);
    SelectedReportRunner(4) = nullptr;

    // Item 13 has no runner.
    testsupport::OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmReportPicker &>(d);
        picker.cbReports->setCurrentIndex(13);
        picker.btnOKClick();
        return int(mrOk);
    });
    EXPECT_EQ(RunSelectedReport(nullptr), 0);
}

TEST_F(SelectionDialogsTest, ErrorOfARunnerIsShownAndTheHandleReset)
{
    SelectedReportRunner(2) = [](bool) -> int { throw std::runtime_error("The claims could not be read."); };
    QWidget caller;
    testsupport::OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmReportPicker &>(d);
        picker.cbReports->setCurrentIndex(2);
        picker.btnOKClick();
        return int(mrOk);
    });
    EXPECT_EQ(RunSelectedReport(&caller), 0);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"The claims could not be read."});
    EXPECT_EQ(ApplicationHandle(), nullptr);
    SelectedReportRunner(2) = nullptr;
    EXPECT_EQ(PrintHCFA1500(nullptr, 5, true), 1);
    EXPECT_EQ(ApplicationHandle(), nullptr);
}
