// The report parameter dialogs on the demo data: what each remembers, the checks of OK and the answers it gives.

#include "ClientDataSet.h"
#include "ReportScriptingFixture.h"
#include "CommonRoutines.h"
#include "Demo.h"
#include "Format.h"
#include "Preferences.h"
#include "ReportChoiceDialogs.h"
#include "TButtonEdit.h"
#include "TRadioGroup.h"
#include "TDataServices.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmDateRange.h"
#include "TfmLookUpCPT.h"
#include "TfmPeriod.h"
#include "TfmSelectEntity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

class ReportParameterDialogsDbTest : public scripting::TDemoDbTest
{
protected:
    // The next pick list takes the row of the key; a key below 0 cancels it.
    static void QueuePick(int AKey)
    {
        OnModal([AKey](QDialog &d) {
            auto &list = dynamic_cast<TfmSelectEntity &>(d);
            if (AKey < 0) {
                list.btnCancel->click();
                return list.result();
            }
            EXPECT_TRUE(list.cdsLookUp->Locate("PK", TValue(AKey)));
            list.btnOK->click();
            return list.result();
        });
    }
    // Clicks OK; true when the dialog closed with OK.
    static bool ClickOK(TfmReportParameterDialog &ADialog)
    {
        ADialog.setResult(0);
        ADialog.btnOK->click();
        return ADialog.result() == mrOk;
    }
    static void SetPeriod(TfmPeriod &ADialog, int AYear, int AMonth)
    {
        ADialog.spYear->setValue(AYear);
        ADialog.cbMonth->setCurrentIndex(AMonth - 1);
    }
};

} // namespace

TEST_F(ReportParameterDialogsDbTest, EveryDateRangeSharesTheRangeItShowedLast)
{
    WriteSetting("DateRange", "FromYear", "2024");
    WriteSetting("DateRange", "FromMonth", "2");
    WriteSetting("DateRange", "FromDay", "31");   // no such date: today
    WriteSetting("DateRange", "ToYear", "2024");
    WriteSetting("DateRange", "ToMonth", "3");
    WriteSetting("DateRange", "ToDay", "15");
    {
        TfmDateRange range(nullptr);
        EXPECT_EQ(range.windowTitle(), "Date Range");
        EXPECT_EQ(range.FromDate(), Date());
        EXPECT_EQ(range.ToDate(), D(2024, 3, 15));
        SetDateEditValue(range.dtFrom, D(2024, 1, 10));
        range.btnCancel->click();   // a cancelled range is remembered all the same
    }
    QueuePick(-1);
    TfmBillingProviderDateRange provider(nullptr);
    EXPECT_EQ(provider.FromDate(), D(2024, 1, 10));
    EXPECT_EQ(provider.ToDate(), D(2024, 3, 15));
    // The pick list was cancelled: OK insists, the find button picks again.
    EXPECT_FALSE(ClickOK(provider));
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a Provider"});
    QueuePick(1);
    provider.btnebProvider->Click();
    EXPECT_EQ(provider.btnebProvider->Text(), "Velmora Demo Surgical Center");
    EXPECT_TRUE(ClickOK(provider));
    EXPECT_EQ(provider.BillingProviderPK(), 1);
    // A later Cancel of the find button keeps the choice.
    QueuePick(-1);
    provider.btnebProvider->Click();
    EXPECT_EQ(provider.BillingProviderPK(), 1);
}

TEST_F(ReportParameterDialogsDbTest, APeriodStartsOnTheMonthBeforeTheBillingPeriodAndEndsOnItsLastDay)
{
    SetPeriodStart(D(2025, 1, 1));
    TfmPeriod period(nullptr);
    EXPECT_EQ(period.cbMonth->currentText(), "December");
    EXPECT_EQ(period.spYear->value(), 2024);
    SetPeriod(period, 2024, 2);
    ASSERT_TRUE(ClickOK(period));
    EXPECT_EQ(period.PeriodStart(), D(2024, 2, 1));
    EXPECT_EQ(period.PeriodEnd(), D(2024, 2, 29));
    period.cbMonth->setCurrentIndex(-1);
    EXPECT_FALSE(ClickOK(period));
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a period."});
    testsupport::ClearShown();
    SetPeriod(period, 0, 5);   // no date in year 0: the error is shown and the dialog stays
    EXPECT_FALSE(ClickOK(period));
    EXPECT_EQ(testsupport::Shown().size(), 1u);
}

TEST_F(ReportParameterDialogsDbTest, PickListsSearchByCodeOrDescriptionAndInsistOnARow)
{
    TfmSelectProvider list(nullptr);
    EXPECT_EQ(list.windowTitle(), "Select Provider");
    EXPECT_EQ(list.cdsLookUp->RecordCount(), 3);   // internal providers only
    list.rgSearch->SetItemIndex(1);
    list.rgSearchClick();
    EXPECT_TRUE(list.ebDescription->isVisibleTo(&list));
    EXPECT_FALSE(list.ebCode->isVisibleTo(&list));
    QTest::keyClicks(list.ebDescription, "okA");
    EXPECT_EQ(list.cdsLookUp->FieldByName("LNAME").AsString(), "Okafor");
    QTest::keyClick(list.ebDescription, Qt::Key_Up);
    EXPECT_EQ(list.cdsLookUp->FieldByName("LNAME").AsString(), "Lindqvist");
    QTest::keyClick(list.ebDescription, Qt::Key_Return);
    EXPECT_EQ(list.result(), int(mrOk));
    EXPECT_EQ(list.PrimaryKeyValue(), 3);
    EXPECT_EQ(list.FullName(), "Lindqvist, Mara");
    // Back to the code order: its own box searches again with the text it kept.
    list.ebCode->setText("har");
    list.rgSearch->SetItemIndex(0);
    list.rgSearchClick();
    EXPECT_EQ(list.cdsLookUp->FieldByName("CODE").AsString(), "HARLOW");

    TfmSelectPayer payers(nullptr);
    ASSERT_TRUE(payers.cdsLookUp->Locate("PK", TValue(3)));
    ASSERT_TRUE(ClickOK(payers));
    EXPECT_EQ(payers.PayerName(), "Lakeside Health Plan");

    Conn().ExecSQL("UPDATE PROVIDER SET INTERNAL = 'F'");
    TfmSelectProvider empty(nullptr);
    QTest::keyClick(empty.ebCode, Qt::Key_Return);
    EXPECT_NE(empty.result(), int(mrOk));
    EXPECT_EQ(ShownTexts().last(), "You must select a record.");
    EXPECT_EQ(empty.PrimaryKeyValue(), -1);
}

TEST_F(ReportParameterDialogsDbTest, BillingProviderPeriodsCheckTheirOwnDatesAfterThePeriod)
{
    QueuePick(-1);
    TfmBillingProviderPeriod plain(nullptr);
    EXPECT_EQ(plain.cbMonth->currentText(), "March");   // the period start is 1 April 2024
    EXPECT_FALSE(ClickOK(plain));
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a Billing Provider."});

    QueuePick(1);
    {
        TfmBillingProviderPeriodExcludeBefore exclude(nullptr);
        EXPECT_FALSE(exclude.ebdtBefore->isEnabled());
        exclude.ckbdbExclude->click();
        EXPECT_TRUE(exclude.ebdtBefore->isEnabled());
        SetDateEditValue(exclude.ebdtBefore, D(2024, 4, 1));
        testsupport::ClearShown();
        EXPECT_FALSE(ClickOK(exclude));
        EXPECT_EQ(ShownTexts(), QStringList{"Exclude before date must be prior or equal to the Period End Date of "
                                            + FormatDateTime("ddddd", D(2024, 3, 31), LocaleFormatSettings())});
        SetDateEditValue(exclude.ebdtBefore, D(2024, 3, 31));
        ASSERT_TRUE(ClickOK(exclude));
        EXPECT_EQ(exclude.StartDate(), D(2024, 3, 31));
        EXPECT_EQ(exclude.EndDate(), D(2024, 3, 31));
        EXPECT_EQ(exclude.PeriodEnd(), D(2024, 3, 31));
    }
    EXPECT_EQ(ReadSetting("BillProvPeriodExclude", "Exclude"), "T");
    EXPECT_EQ(ReadSetting("BillProvPeriodExclude", "ExcludeDay"), "31");
    QueuePick(1);
    {
        TfmBillingProviderPeriodExcludeBefore again(nullptr);
        EXPECT_TRUE(again.ckbdbExclude->isChecked());
        EXPECT_EQ(DateEditValue(again.ebdtBefore), D(2024, 3, 31));
        again.ckbdbExclude->click();
        ASSERT_TRUE(ClickOK(again));
        EXPECT_EQ(again.StartDate(), 0.0);   // no lower bound
    }
    EXPECT_EQ(ReadSetting("BillProvPeriodExclude", "Exclude"), "N");

    QueuePick(1);
    TfmBillingProviderPeriodRange range(nullptr);
    SetDateEditValue(range.dtFrom, D(2024, 3, 5));
    SetDateEditValue(range.dtTo, D(2024, 4, 1));
    testsupport::ClearShown();
    EXPECT_FALSE(ClickOK(range));
    SetDateEditValue(range.dtTo, D(2024, 3, 1));
    EXPECT_FALSE(ClickOK(range));
    EXPECT_EQ(ShownTexts(), QStringList({"To Date cannot be after Period End.", "From Date must be before To Date"}));
    EXPECT_TRUE(ReadSetting("BillProvPeriodRange", "ToDay").isEmpty());   // written only with OK
    SetDateEditValue(range.dtTo, D(2024, 3, 31));
    ASSERT_TRUE(ClickOK(range));
    EXPECT_EQ(range.DateFrom(), D(2024, 3, 5));
    EXPECT_EQ(range.DateTo(), D(2024, 3, 31));
    EXPECT_EQ(ReadSetting("BillProvPeriodRange", "ToDay"), "31");
    EXPECT_EQ(ReadSetting("BillProvPeriodRange", "FromMonth"), "3");
}

TEST_F(ReportParameterDialogsDbTest, PayersAreAddedToAllAndAllComesBackWhenTheLastGoes)
{
    QueuePick(1);
    TfmBillingProviderPeriodPayers payers(nullptr);
    ASSERT_TRUE(ClickOK(payers));
    EXPECT_EQ(payers.PayerList(), "All");
    payers.btnDeleteClick();   // nothing selected
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a Payer"});
    payers.lbPayers->setCurrentRow(0);
    payers.btnDeleteClick();   // "All" itself stays
    EXPECT_EQ(payers.Keys(), QStringList{"All"});
    QueuePick(2);
    payers.btnAdd->click();
    EXPECT_EQ(payers.lbPayers->item(0)->text(), "Medicare Part B (demo)");
    ASSERT_TRUE(ClickOK(payers));
    EXPECT_EQ(payers.PayerList(), "2");
    QueuePick(4);
    payers.btnAdd->click();
    ASSERT_TRUE(ClickOK(payers));
    EXPECT_EQ(payers.PayerList(), "2,4");
    for (int i = 0; i < 2; ++i) {
        payers.lbPayers->setCurrentRow(0);
        payers.btnDelete->click();
    }
    EXPECT_EQ(payers.Keys(), QStringList{"All"});
    EXPECT_EQ(payers.lbPayers->item(0)->text(), "All");
}

TEST_F(ReportParameterDialogsDbTest, PhysicianAndInvoiceTypeChoicesOfAPeriod)
{
    QueuePick(1);
    {
        TfmBPPeriodPysician physician(nullptr);
        EXPECT_EQ(physician.cbdbPhysician->currentText(), "Harlow, Evelyn");   // nothing kept: the first
        physician.cbdbPhysician->setCurrentIndex(1);
        ASSERT_TRUE(ClickOK(physician));
        EXPECT_EQ(physician.ProviderPK(), 3);
        EXPECT_EQ(physician.PhysicianFullName(), "Lindqvist, Mara");
        EXPECT_EQ(physician.PhysicianFirstName(), "Mara");
    }
    QueuePick(1);
    TfmBPPeriodPysician kept(nullptr);
    EXPECT_EQ(kept.cbdbPhysician->Key(), 3);

    TfmPeriodInvoiceType types(nullptr);
    EXPECT_EQ(types.cbdbInvoiceType->currentText(), "[All]");
    EXPECT_FALSE(ClickOK(types));
    EXPECT_EQ(ShownTexts().last(), "You must select a Billing Provider");
    types.cbdbBillingProvider->setCurrentIndex(0);
    ASSERT_TRUE(ClickOK(types));
    EXPECT_EQ(types.InvoiceTypePK(), 0);
    EXPECT_EQ(types.BillingProvider(), "Velmora Demo Surgical Center");
    types.cbdbInvoiceType->setCurrentIndex(2);
    ASSERT_TRUE(ClickOK(types));
    EXPECT_EQ(types.InvoiceTypePK(), 2);
    EXPECT_EQ(types.InvoiceType(), "Self Pay Invoice");
}

TEST_F(ReportParameterDialogsDbTest, YearsAndTheEndOfTheDataPeriod)
{
    {
        TfmSelectYear year(nullptr);
        EXPECT_EQ(year.spYear->value(), YearOf(Date()));
        year.spYear->setValue(2024);
        ASSERT_TRUE(ClickOK(year));
        EXPECT_EQ(year.YearStart(), D(2024, 1, 1));
        EXPECT_EQ(year.YearEnd(), D(2024, 12, 31));
    }
    {
        TfmSelectBillProvYear provider(nullptr);
        EXPECT_EQ(provider.spYear->value(), 2024);   // the year is shared
        EXPECT_EQ(provider.cbdbBillingProvider->Key(), 1);
        ASSERT_TRUE(ClickOK(provider));
        EXPECT_EQ(provider.BillingProviderName(), "Velmora Demo Surgical Center");
    }
    EXPECT_EQ(ReadSetting("BillProvYear", "BillingProviderPK"), "1");

    TfmRestrictData fixed(nullptr, 2023);
    EXPECT_FALSE(fixed.seYear->isVisibleTo(&fixed));
    EXPECT_EQ(fixed.lbYear->text(), "2023");
    EXPECT_EQ(fixed.cbMonth->currentText(), "January");
    fixed.cbMonth->setCurrentIndex(11);
    EXPECT_EQ(fixed.PeriodEnding(), D(2023, 12, 31));
    fixed.cbMonth->setCurrentIndex(1);
    EXPECT_EQ(fixed.PeriodEnding(), D(2023, 2, 28));
    fixed.cbMonth->setCurrentIndex(-1);
    EXPECT_EQ(fixed.PeriodEnding(), D(2022, 12, 31));
    SetPeriodStart(D(2024, 3, 1));
    TfmRestrictData open(nullptr, 0);
    EXPECT_TRUE(open.seYear->isVisibleTo(&open));
    EXPECT_FALSE(open.lbYear->isVisibleTo(&open));
    EXPECT_EQ(open.cbMonth->currentText(), "February");
    EXPECT_EQ(open.seYear->value(), 2024);
    EXPECT_EQ(open.PeriodEnding(), D(2024, 2, 29));

    TfmBillingProviderPayerYearSelect payerYear(nullptr);
    EXPECT_FALSE(ClickOK(payerYear));
    payerYear.cbdbBillingProvider->setCurrentIndex(0);
    EXPECT_FALSE(ClickOK(payerYear));
    EXPECT_EQ(ShownTexts().mid(ShownTexts().size() - 2),
              QStringList({"You must select a Billing Provider", "You must select a Payer"}));
    payerYear.cbdbPayer->SetKey(3);
    ASSERT_TRUE(ClickOK(payerYear));
    EXPECT_EQ(payerYear.InsuranceName(), "Lakeside Health Plan");
    // A remembered billing provider that no longer exists leaves the choice open.
    WriteSetting("BPYearSelect", "BillingProvider", "77");
    TfmBillingProviderPayerYearSelect gone(nullptr);
    EXPECT_FALSE(gone.cbdbBillingProvider->HasChoice());
    EXPECT_EQ(gone.cbdbPayer->Key(), 3);
}

TEST_F(ReportParameterDialogsDbTest, InvoiceTypesTickAgainstAllAndAnEmptyListIsRefused)
{
    TfmInvoiceTypeDateRange types(nullptr);
    ASSERT_EQ(types.clInvoiceType->count(), 3);
    EXPECT_EQ(types.PKList(), "0");
    types.clInvoiceType->item(2)->setCheckState(Qt::Checked);   // "Self Pay Invoice" unticks "All"
    EXPECT_EQ(types.clInvoiceType->item(0)->checkState(), Qt::Unchecked);
    types.clInvoiceType->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(types.PKList(), "1,2");
    types.clInvoiceType->item(0)->setCheckState(Qt::Checked);   // "All" unticks the rest
    EXPECT_EQ(types.PKList(), "0");
    types.clInvoiceType->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(types.PKList(), "");
    EXPECT_FALSE(ClickOK(types));
    EXPECT_EQ(ShownTexts(), QStringList{"You must select an invoice type"});

    QueuePick(1);
    TfmBillingProviderInvoiceType billed(nullptr);
    EXPECT_FALSE(ClickOK(billed));
    EXPECT_EQ(ShownTexts().last(), "You must select an invoice type.");
    billed.cbdbInvoiceType->setCurrentIndex(0);
    ASSERT_TRUE(ClickOK(billed));
    EXPECT_EQ(billed.InvoiceTypePK(), 1);
    EXPECT_EQ(billed.Description(), "Claim Invoice");
}

TEST_F(ReportParameterDialogsDbTest, PhysiciansOrAllOfThem)
{
    QueuePick(1);
    Answer(mrYes);
    TfmBillingProviderPhysicianDateRange all(nullptr, true);
    EXPECT_EQ(ShownTexts(), QStringList{"Run report for all Physicians?"});
    EXPECT_TRUE(all.ckbAll->isChecked());
    EXPECT_FALSE(all.btnebPhysician->isEnabled());
    ASSERT_TRUE(ClickOK(all));
    EXPECT_EQ(all.PhysicianPK(), -1);
    EXPECT_EQ(all.ProviderName(), "");

    QueuePick(1);
    Answer(mrNo);
    QueuePick(-1);
    TfmBillingProviderPhysicianDateRange one(nullptr, true);
    EXPECT_FALSE(ClickOK(one));
    EXPECT_EQ(ShownTexts().last(), "You must select a Physician");
    QueuePick(2);
    one.btnebPhysician->Click();
    ASSERT_TRUE(ClickOK(one));
    EXPECT_EQ(one.PhysicianPK(), 2);
    EXPECT_EQ(one.ProviderName(), "Okafor, Daniel");
    one.ckbAll->click();   // ticking "All" drops the physician
    EXPECT_EQ(one.PhysicianPK(), -1);

    QueuePick(1);
    QueuePick(3);
    TfmBillingProviderPhysicianDateRange noQuestion(nullptr, false);
    EXPECT_FALSE(noQuestion.ckbAll->isVisibleTo(&noQuestion));
    EXPECT_EQ(noQuestion.PhysicianPK(), 3);
}

TEST_F(ReportParameterDialogsDbTest, ProcedureCodesChosenAtCreationOrByPrefix)
{
    OnModal([](QDialog &d) { return dynamic_cast<TfmLookUpCPT &>(d).btnClose->click(), int(mrCancel); });
    {
        TfmCPTDateRange none(nullptr, true);
        ASSERT_TRUE(ClickOK(none));   // no check: the caller sees -1
        EXPECT_EQ(none.CodeSetPK(), -1);
    }
    OnModal([](QDialog &d) {
        auto &search = dynamic_cast<TfmLookUpCPT &>(d);
        EXPECT_TRUE(search.btnAll->isVisibleTo(&search));
        search.btnAll->click();
        return search.result();
    });
    TfmCPTDateRange all(nullptr, true);
    EXPECT_TRUE(all.UseAllCodes());
    EXPECT_EQ(all.CodeSetPK(), 0);
    EXPECT_EQ(all.btnebCPT->text(), "All");

    OnModal([](QDialog &d) {
        auto &search = dynamic_cast<TfmLookUpCPT &>(d);
        EXPECT_FALSE(search.btnAll->isVisibleTo(&search));
        search.ebCode->setText("A455");
        search.btnOK->click();
        return search.result();
    });
    TfmCPTLocationDateRange located(nullptr, false);
    EXPECT_EQ(located.btnebCPT->text(), "A4550: Surgical trays");
    EXPECT_EQ(located.cbdbLocation->currentText(), "All");
    ASSERT_TRUE(ClickOK(located));
    EXPECT_EQ(located.LocationPK(), 0);
    located.cbdbLocation->SetKey(2);
    ASSERT_TRUE(ClickOK(located));
    EXPECT_EQ(located.Location(), "Outpatient Clinic");

    QueuePick(1);
    TfmCPTFilter filter(nullptr);
    EXPECT_FALSE(ClickOK(filter));
    EXPECT_EQ(ShownTexts().last(), "You must select a CPT Code");
    filter.ckbPartial->click();
    EXPECT_FALSE(filter.btnebCPTCode->Edit()->isReadOnly());
    EXPECT_FALSE(ClickOK(filter));
    EXPECT_EQ(ShownTexts().last(), "You must enter a CPT Code");
    filter.btnebCPTCode->Edit()->setText("  J2 ");
    ASSERT_TRUE(ClickOK(filter));
    EXPECT_TRUE(filter.Partial());
    EXPECT_EQ(filter.CPTCode(), "J2");
    EXPECT_EQ(filter.CodeSetPK(), -1);
}

TEST_F(ReportParameterDialogsDbTest, PayersLocationsPlansAndWhatEachRemembers)
{
    {
        TfmPayerDateRange payer(nullptr);
        EXPECT_EQ(payer.cbPayer->currentText(), "[All]");
        EXPECT_FALSE(payer.cbdbBillingProvider->HasChoice());
        EXPECT_FALSE(ClickOK(payer));
        EXPECT_EQ(ShownTexts(), QStringList{"You must select a Billing Provider."});
        payer.cbdbBillingProvider->setCurrentIndex(0);
        payer.cbPayer->SetPayerKey(4);
        ASSERT_TRUE(ClickOK(payer));
        EXPECT_EQ(payer.PayerPK(), 4);
        EXPECT_EQ(payer.Payer(), "Prairie Mutual Insurance");
        EXPECT_EQ(payer.BillingProvider(), "Velmora Demo Surgical Center");
    }
    TfmPayerDateRange kept(nullptr);
    EXPECT_EQ(kept.cbPayer->currentText(), "Prairie Mutual Insurance");
    EXPECT_EQ(kept.cbdbBillingProvider->Key(), 1);

    {
        TfmLocationDateRange location(nullptr);
        EXPECT_FALSE(ClickOK(location));
        EXPECT_EQ(ShownTexts().last(), "You must select a Location.");
        location.cbdbLocation->SetKey(2);
        ASSERT_TRUE(ClickOK(location));
        EXPECT_EQ(location.Location(), "Outpatient Clinic");
    }
    {
        TfmLocationDateRange cancelled(nullptr);
        EXPECT_EQ(cancelled.cbdbLocation->Key(), 2);
        cancelled.cbdbLocation->SetKey(1);
        cancelled.btnCancel->click();
    }
    EXPECT_EQ(ReadSetting("LocationDateRange", "LocationPK"), "2");

    {
        TfmInsurancePlanSelect plans(nullptr);
        EXPECT_FALSE(ClickOK(plans));
        EXPECT_EQ(ShownTexts().last(), "You must select a plan.");
        QueuePick(3);
        plans.btnebPayer->Click();
        EXPECT_EQ(plans.btnebPayer->Text(), "LAKESIDE - Lakeside Health Plan");
        EXPECT_EQ(plans.cdsPlans->RecordCount(), 2);
        plans.cdsPlans->Last();
        ASSERT_TRUE(ClickOK(plans));
        EXPECT_EQ(plans.PlanCode(), "LHPPPO");
        EXPECT_EQ(plans.PlanDescription(), "Lakeside PPO");
        EXPECT_EQ(plans.InsurancePK(), 3);
        EXPECT_EQ(plans.BillingProviderPK(), -1);   // not needed
        plans.btnCancel->click();   // remembered whatever the result
    }
    TfmInsurancePlanSelect again(nullptr);
    EXPECT_EQ(again.InsurancePK(), 3);
    EXPECT_EQ(again.cdsPlans->RecordCount(), 2);
}

TEST_F(ReportParameterDialogsDbTest, TheAdmissionIndicatorAndInvoiceTypeChoices)
{
    {
        TfmAdmissionIndicator indicator(nullptr);
        EXPECT_EQ(indicator.Indicator(), -1);
        indicator.cbIndicator->setCurrentIndex(3);
        indicator.btnCancel->click();
    }
    TfmAdmissionIndicator kept(nullptr);
    EXPECT_EQ(kept.cbIndicator->currentText(), "Collections");
    ASSERT_TRUE(ClickOK(kept));
    EXPECT_EQ(kept.Indicator(), 3);

    TfmSelectInvoiceType types(nullptr);
    EXPECT_FALSE(types.cbdbInvoiceType->HasChoice());
    ASSERT_TRUE(ClickOK(types));   // nothing chosen: the list's first row
    EXPECT_EQ(types.Code(), "CLAIM");
    types.cbdbInvoiceType->setCurrentIndex(1);
    ASSERT_TRUE(ClickOK(types));
    EXPECT_EQ(types.InvoiceTypePK(), 2);
    EXPECT_EQ(types.Description(), "Self Pay Invoice");
}
