#pragma once
// The boundary between the explorer's chart windows and the chart and print libraries. Those live in a module of
// their own beside the program, opened when a chart window is first made, so the explorer loads neither at start.
// The windows, their queries and their settings stay the program's; the module only draws and prints.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

struct TKestaChartBars
{
    QString SetName;   // the bars' legend and series name
    QStringList Categories;
    QList<int> Counts;
    QString XTitle, YTitle;
};

struct TKestaChartSlices
{
    QStringList Labels;   // shown beside each slice
    QList<double> Values;
};

extern "C" {
// An antialiased view of an empty chart with an empty title, as a child of AParent.
QWidget *VelmoraKestaChartView(QWidget *AParent);
void VelmoraKestaChartTitle(QWidget *AView, const QString &ATitle);
void VelmoraKestaChartHideLegend(QWidget *AView);
// Replaces the chart's series and axes with one bar series over the categories (labels on, whole numbers).
void VelmoraKestaChartBars(QWidget *AView, const TKestaChartBars &ABars);
// Replaces the chart's series with one pie of the slices (their labels on); the legend hidden.
void VelmoraKestaChartPie(QWidget *AView, const TKestaChartSlices &ASlices);
// The print preview of the view, titled and named ADocName; AShow runs the dialog modally.
void VelmoraKestaChartPrint(QWidget *AView, const QString &ADocName, const std::function<void(QDialog &)> &AShow);
}
#define VELMORA_KESTA_CHART_FUNCTIONS(X)                                                                            \
    X(VelmoraKestaChartView) X(VelmoraKestaChartTitle) X(VelmoraKestaChartHideLegend) X(VelmoraKestaChartBars)      \
    X(VelmoraKestaChartPie) X(VelmoraKestaChartPrint)
