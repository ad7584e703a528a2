#pragma once
// Generation: runs a template over its pipelines and produces the pages.

#include "Format.h"
#include "ReportDocument.h"
#include "ReportPipeline.h"
#include "ReportTemplate.h"

#include <QMap>
#include <QSqlDatabase>
#include <QVariantMap>

struct TGenerateInput
{
    const TReportTemplate *Template = nullptr;
    QMap<QString, TReportPipelinePtr> Pipelines;   // row sets handed in, by name
    QSqlDatabase Database;                         // for SQL pipelines
    QVariantMap Parameters;                        // values set by the program (override the template's)
    TFormatSettings FormatSettings;
};

// Throws EReportError (EReportScriptError for a failing script).
TReportDocument GenerateReport(const TGenerateInput &input);
