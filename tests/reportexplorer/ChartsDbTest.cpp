// The explorer's chart windows on the demo: each draws what it read through the chart module the program opens
// when the first chart window is made, and prints through its preview.
#include "KestaviewDemoTest.h"
#include "TestSupport.h"
#include "TfmCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QPieSeries>
#include <QPrintPreviewDialog>
#include <QSpinBox>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using ChartsDbTest = TKestaviewStartedTest;

QChart *ChartOf(TfmChartBase &AWindow)
{
    auto *view = qobject_cast<QChartView *>(AWindow.chrtView);
    return view ? view->chart() : nullptr;
}

TEST_F(ChartsDbTest, TheReimbursementTimesAreBarsOfClaimsByMonthsToPayAndPrintInAPreview)
{
    TfmReimbursementTimes window(nullptr);
    QChart *chart = ChartOf(window);
    ASSERT_TRUE(chart);
    EXPECT_FALSE(chart->legend()->isVisible());
    window.deFrom->setDate(QDate::currentDate().addYears(-3));
    window.deTo->setDate(QDate::currentDate());
    // Getting the data twice keeps one series and one pair of axes.
    for (int i = 0; i < 2; ++i) window.OpenChartData();
    ASSERT_EQ(chart->series().size(), 1);
    ASSERT_EQ(chart->axes().size(), 2);
    auto *bars = qobject_cast<QBarSeries *>(chart->series().front());
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->count(), 1);
    QBarSet *set = bars->barSets().front();
    EXPECT_EQ(set->label(), "Number Of Claims");
    ASSERT_EQ(set->count(), qsizetype(window.Data.size()));
    auto *months = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(months);
    EXPECT_EQ(months->titleText(), "Months");
    for (size_t i = 0; i < window.Data.size(); ++i) {
        EXPECT_EQ(set->at(qsizetype(i)), window.Data[i].second);
        EXPECT_EQ(months->at(qsizetype(i)), QString::number(window.Data[i].first));
    }
    EXPECT_TRUE(chart->title().startsWith("Reimbursement Times ")) << qPrintable(chart->title());

    QString previewed;
    testsupport::OnModal([&](QDialog &d) {
        if (qobject_cast<QPrintPreviewDialog *>(&d)) previewed = d.windowTitle();
        return 0;
    });
    window.btnPrintClick();
    EXPECT_EQ(previewed, "Reimbursement Times");
}

TEST_F(ChartsDbTest, TheReceiptsArePieSlicesOfTheYearsTotalsByPhysicianAndByGroup)
{
    TfmReceiptsByPhysician physicians(nullptr);
    TfmReceiptsByPhysicianGroup groups(nullptr);
    for (TfmReceiptsByPhysician *window : {&physicians, static_cast<TfmReceiptsByPhysician *>(&groups)}) {
        QChart *chart = ChartOf(*window);
        ASSERT_TRUE(chart);
        window->seYear->setValue(QDate::currentDate().year());
        window->OpenChartData();
        window->OpenChartData();
        ASSERT_EQ(chart->series().size(), 1);
        auto *pie = qobject_cast<QPieSeries *>(chart->series().front());
        ASSERT_TRUE(pie);
        ASSERT_EQ(pie->count(), qsizetype(window->Data.size()));
        for (size_t i = 0; i < window->Data.size(); ++i) {
            const QPieSlice *slice = pie->slices().at(qsizetype(i));
            EXPECT_EQ(slice->label(), window->Data[i].SliceLabel);
            EXPECT_DOUBLE_EQ(slice->value(), std::fabs(window->Data[i].YearTotal.ToDouble()));
            EXPECT_TRUE(slice->isLabelVisible());
        }
        EXPECT_FALSE(chart->legend()->isVisible());
        EXPECT_TRUE(chart->title().contains(QString::number(QDate::currentDate().year()))) << qPrintable(chart->title());
    }
}

} // namespace
