#pragma once
// Generation: runs a template over its pipelines and produces the pages.

#include "Format.h"
#include "ReportDocument.h"
#include "ReportPipeline.h"
#include "ReportTemplate.h"

#include <QMap>
#include <QSqlDatabase>
#include <QVariantMap>
#include <functional>

struct TGenerateInput
{
    const TReportTemplate *Template = nullptr;
    QMap<QString, TReportPipelinePtr> Pipelines;   // row sets handed in, by name
    QSqlDatabase Database;                         // for SQL pipelines
    QVariantMap Parameters;                        // values set by the program (override the template's)
    TFormatSettings FormatSettings;
    // Told the pages made so far as each page starts and as the rows go by; false cancels (EReportCancelled).
    std::function<bool(int pages)> Progress;
};

// Throws EReportError (EReportScriptError for a failing script, EReportCancelled when Progress said so).
TReportDocument GenerateReport(const TGenerateInput &input);
