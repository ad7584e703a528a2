#pragma once
// The chart print library's reports, each a template report of the one-off folder over one dataset:
// "Patient Hospital Notes" and "Patient Consultant Notes" (the notes of an admission), the orders of an admission
// in one category ("Anesthesia Orders", "Physician Orders", "Verbal And Telephone Orders") and one operative report
// ("OpReport"). Notes are stored as rich text; the reports print them as text (NOTETEXT, REPORTTEXT).

#include "TfmBaseReportForm.h"

namespace Wardprint {

// The design right of the chart's reports: ReportAccess of the caller's rights.
int ReportDesignLevel();
// "K40.90: Inguinal hernia": the stored code with a point after its third character when it is longer than three
// (its trimmed length), then the description.
QString DiagnosisDisplay(const QString &ACode, const QString &ADescription);
// The text of a stored note (rich-text HTML or plain text).
QString NoteText(const QString &AStored);

class TfmNotesReport : public TfmBaseReportForm
{
    Q_OBJECT
public:
    // AConsultations: the consultation notes ("Consultant Notes Print"), else the progress notes.
    TfmNotesReport(QWidget *AOwner, int AdmissionPK, bool AConsultations);
    ~TfmNotesReport() override;
    std::unique_ptr<TClientDataSet> cdsNotes;
};

class TfmOrdersReport : public TfmBaseReportForm
{
    Q_OBJECT
public:
    TfmOrdersReport(QWidget *AOwner, int AdmissionPK, const QString &Category, const QString &Filter);
    ~TfmOrdersReport() override;
    std::unique_ptr<TClientDataSet> cdsOrders;
};

class TfmOpReport : public TfmBaseReportForm
{
    Q_OBJECT
public:
    TfmOpReport(QWidget *AOwner, int OpReportPK);
    ~TfmOpReport() override;
    std::unique_ptr<TClientDataSet> cdsOpReport;
};

} // namespace Wardprint
