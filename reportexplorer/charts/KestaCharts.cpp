#include "KestaChartModule.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPainter>
#include <QPieSeries>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QValueAxis>

#define VELMORA_KESTA_CHART_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QChart *ChartOf(QWidget *AView) { return static_cast<QChartView *>(AView)->chart(); }

} // namespace

VELMORA_KESTA_CHART_EXPORT QWidget *VelmoraKestaChartView(QWidget *AParent)
{
    auto *chart = new QChart;
    chart->setTitle(QString());
    auto *view = new QChartView(chart, AParent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

VELMORA_KESTA_CHART_EXPORT void VelmoraKestaChartTitle(QWidget *AView, const QString &ATitle)
{
    ChartOf(AView)->setTitle(ATitle);
}

VELMORA_KESTA_CHART_EXPORT void VelmoraKestaChartHideLegend(QWidget *AView) { ChartOf(AView)->legend()->hide(); }

VELMORA_KESTA_CHART_EXPORT void VelmoraKestaChartBars(QWidget *AView, const TKestaChartBars &ABars)
{
    QChart *chart = ChartOf(AView);
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);   // hands the axis back to be freed
        delete axis;
    }
    auto *set = new QBarSet(ABars.SetName);
    for (int count : ABars.Counts) *set << count;
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(ABars.Categories);
    x->setTitleText(ABars.XTitle);
    auto *y = new QValueAxis;
    y->setTitleText(ABars.YTitle);
    y->setLabelFormat("%d");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

VELMORA_KESTA_CHART_EXPORT void VelmoraKestaChartPie(QWidget *AView, const TKestaChartSlices &ASlices)
{
    QChart *chart = ChartOf(AView);
    chart->removeAllSeries();
    auto *pie = new QPieSeries;
    for (qsizetype i = 0; i < ASlices.Labels.size() && i < ASlices.Values.size(); ++i)
        pie->append(ASlices.Labels[i], ASlices.Values[i])->setLabelVisible(true);
    chart->addSeries(pie);
    chart->legend()->hide();
}

VELMORA_KESTA_CHART_EXPORT void VelmoraKestaChartPrint(QWidget *AView, const QString &ADocName,
                                                       const std::function<void(QDialog &)> &AShow)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ADocName);
    QPrintPreviewDialog preview(&printer, AView->window());
    preview.setWindowTitle(ADocName);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, AView, [AView](QPrinter *p) {
        QPainter painter(p);
        AView->render(&painter);
    });
    AShow(preview);
}
