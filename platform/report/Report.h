#pragma once
// A report: a template, the data it runs over, and its outputs. Programs hand in row sets by pipeline name
// (the main one is usually "MainReportData"), set parameters, and print:
//
//   TReport report;
//   report.LoadTemplate(blob);
//   report.SetDataPipeline("MainReportData", rows);
//   report.Print();   // the template's device: preview, printer or PDF file

#include "Format.h"
#include "ReportDocument.h"
#include "ReportPipeline.h"
#include "ReportTemplate.h"

#include <QMap>
#include <QSqlDatabase>
#include <QVariantMap>
#include <memory>

class TReport
{
public:
    TReport();

    TReportTemplate Template;

    // The TEMPLATE blob: throws EReportError for a layout that is not one of our templates.
    void LoadTemplate(const QByteArray &blob);
    QByteArray SaveTemplate() const { return Template.ToJson(); }

    void SetDataPipeline(const QString &name, TReportPipelinePtr pipeline);
    TReportPipelinePtr DataPipeline(const QString &name) const;
    void ClearDataPipelines() { FPipelines.clear(); }
    QStringList DataPipelineNames() const { return FPipelines.keys(); }
    // The main connection that the template's SQL pipelines run on.
    void SetConnection(const QSqlDatabase &db) { FDatabase = db; }
    QSqlDatabase Connection() const { return FDatabase; }
    // A value for a template parameter (or any :NAME of the SQL pipelines); overrides the template's value.
    void SetParameter(const QString &name, const QVariant &value) { FParameters[name] = value; }
    QVariantMap Parameters() const { return FParameters; }
    // Display formats; the user's separators by default.
    void SetFormatSettings(const TFormatSettings &fs) { FFormatSettings = fs; }

    // Throws EReportError (EReportScriptError when a script fails: the message names the script and line). In a
    // program with windows, a report that takes more than half a second shows its progress with Cancel; cancelled,
    // it throws EReportCancelled (the preview and printing then end quietly).
    std::shared_ptr<TReportDocument> Generate();

    // Generates and sends the report to the template's device: the preview window, the printer (with the
    // print dialog when the template asks for it) or its PDF file. Returns false when nothing was printed
    // (no data, a cancelled dialog, a preview closed without printing or saving as PDF). Throws EReportError.
    bool Print();
    int Preview();   // the preview window's modal result
    bool PrintToPrinter(bool showDialog);
    void ExportToPdf(const QString &fileName);
    void ExportToXlsx(const QString &fileName);

private:
    bool CheckData(const TReportDocument &doc) const;
    int ShowPreview(bool *APrinted);
    QMap<QString, TReportPipelinePtr> FPipelines;
    QSqlDatabase FDatabase;
    QVariantMap FParameters;
    TFormatSettings FFormatSettings;
};

// Shared by the report's printing and the preview's print button. Returns false when the dialog was
// cancelled; throws EReportError when printing fails.
bool PrintDocument(const TReportDocument &doc, bool showDialog, QWidget *parent = nullptr);

extern const char *const NoDataText;   // "There is no data for this report."
