#pragma once
// "Infection Report Summary": per physician, the findings of the follow-ups of the hospital admissions of a period
// (the last day included), in last-name order; limited to one physician and one invoice type when those are above
// 0. A period without follow-ups prints one row with an empty name and zero counts.
//
//   TfmInfectionControlSumary report(nullptr, start, end, providerPK, invoiceTypePK);
//   EndTemplateReport(report, edit);

#include "TDateTime.h"
#include "TfmBaseReportForm.h"

#include <memory>

class TClientDataSet;
class TMemoryPipeline;

namespace Caremonprint {

class TfmInfectionControlSumary : public TfmBaseReportForm
{
    Q_OBJECT
public:
    TfmInfectionControlSumary(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo, int AProviderPK, int AInvoiceTypePK);
    ~TfmInfectionControlSumary() override;

    std::unique_ptr<TClientDataSet> cdsFollowUps;   // the query's rows, filtered
    std::shared_ptr<TMemoryPipeline> cdsInfectionControlSummary;
};

} // namespace Caremonprint
