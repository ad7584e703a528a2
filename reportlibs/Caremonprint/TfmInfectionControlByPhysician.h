#pragma once
// "Physician Infection Report": every hospital admission of one physician admitted in a date range (the last day
// included), newest first, with its follow-ups' findings (an admission without one is listed with its principal
// procedure and empty findings), and the totals of each finding. The template is found by its report name in the
// "One Offs" folder (created on first use).
//
//   TfmInfectionControlByPhysician report(nullptr, providerPK, from, to);
//   EndTemplateReport(report, edit);

#include "TDateTime.h"
#include "TfmBaseReportForm.h"

#include <memory>

class TClientDataSet;
class TMemoryPipeline;

namespace Caremonprint {

// The seven findings of a follow-up: the flag column and the name of its total.
struct TFinding
{
    const char *Flag;
    const char *Total;        // the physician report's "Totals"
    const char *Summary;      // the summary's column
    const char *Shown;        // the physician report's Boolean field
};
const std::vector<TFinding> &Findings();

class TfmInfectionControlByPhysician : public TfmBaseReportForm
{
    Q_OBJECT
public:
    TfmInfectionControlByPhysician(QWidget *AOwner, int AProviderPK, TDateTime ADateFrom, TDateTime ADateTo);
    ~TfmInfectionControlByPhysician() override;

    std::unique_ptr<TClientDataSet> cdsInfections;
    std::shared_ptr<TMemoryPipeline> cdsTotals;   // one row: the counts of each finding

private:
    int FProviderPK;
    TDateTime FDateFrom, FDateTo;
};

// The design level of the library's reports: CaremonReports1 of the caller's rights.
int CaremonReportsLevel();

} // namespace Caremonprint
