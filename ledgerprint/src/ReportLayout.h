#pragma once
// Building blocks of the library's fixed report layouts (the reports whose layout is part of their window):
// letter paper, quarter-inch margins, previewed maximised at page width, money as "$#,0.00;($#,0.00)".
//
//   TReportTemplate t = FixedReport("Unsent Claims", "pipeClaims");
//   AddLabel(t.PageHeader, "lbTitle", "Unsent Claims", 0, 2, 200, 14, true).Align = THAlign::Center;
//   AddField(t.Body.Detail, "dbPatient", "PATIENTNAME", 0, 0, 60);

#include "ReportTemplate.h"
#include "TDateTime.h"

extern const char *const MoneyFormat;   // "$#,0.00;($#,0.00)"

// An empty layout over a program pipeline of that name.
TReportTemplate FixedReport(const QString &AName, const QString &APipeline);
// A program pipeline, optionally the detail of a master pipeline linked by one field.
void AddPipeline(TReportTemplate &ATemplate, const QString &AName, const QString &AMaster = QString(),
                 const QString &ALinkField = QString());

TReportComponent &AddLabel(TReportBand &ABand, const QString &AName, const QString &AText, double ALeft, double ATop,
                           double AWidth, double AFontSize = 10, bool ABold = false);
TReportComponent &AddField(TReportBand &ABand, const QString &AName, const QString &AField, double ALeft, double ATop,
                           double AWidth, const QString &AFormat = QString());
TReportComponent &AddMoney(TReportBand &ABand, const QString &AName, const QString &AField, double ALeft, double ATop,
                           double AWidth);
// The sum of a money field; reset for each group of that name (empty: over the whole report).
TReportComponent &AddSum(TReportBand &ABand, const QString &AName, const QString &AField, double ALeft, double ATop,
                         double AWidth, const QString &AResetGroup = QString());
TReportComponent &AddLine(TReportBand &ABand, const QString &AName, double ATop, double AWidth);
// "Page N of M" at the right of a band.
TReportComponent &AddPageNumber(TReportBand &ABand, double ATop);
// A sub-report over a pipeline as the band's last component; its body, to be laid out before anything else is
// added to the band.
TReportBody &AddSubReport(TReportBand &ABand, const QString &AName, const QString &APipeline);
TReportGroup &AddGroup(TReportBody &ABody, const QString &AName, const QString &ABreakField);

// Sets the text of the label of that name, wherever it lies in the layout.
void SetLabelText(TReportTemplate &ATemplate, const QString &AName, const QString &AText);
// A date as the short date format shows it, with the time in the long time format unless it is midnight.
QString DateTimeText(TDateTime AValue);
QString ShortDateText(TDateTime AValue);
// Trimmed last name, ", ", trimmed first name.
QString PatientNameText(const QString &ALastName, const QString &AFirstName);
