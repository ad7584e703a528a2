#include "TfmReportPicker.h"

#include "Dialogs.h"
#include "LibraryApplication.h"
#include "TfmBaseSelectionForm.h"
#include "TfmInfectionControlByPhysician.h"
#include "TfmInfectionControlSumary.h"

namespace Caremonprint {

namespace {

template <class TDialog> void RunSummary(bool AEdit)
{
    TDialog period(ApplicationHandle());
    if (ShowModal(period) != mrOk) return;
    TfmBillingTypeSelect billingType(ApplicationHandle());
    if (ShowModal(billingType) != mrOk) return;
    TfmInfectionControlSumary report(nullptr, period.StartDate(), period.EndDate(), period.ProviderPK(),
                                     billingType.InvoiceTypePK());
    EndTemplateReport(report, AEdit);
}

} // namespace

TfmReportPicker::TfmReportPicker(QWidget *AOwner) : TfmBaseReportPicker(AOwner, ReportPickerItems(), CaremonReportsLevel) {}

const QStringList &ReportPickerItems()
{
    static const QStringList items = {"Infection Control Report", "Monthly Infection Control Summary",
                                      "Quaterly Infection Control Summary", "Yearly Infection Control Summary"};
    return items;
}

void RunSelectedEntry(int AIndex, bool AEdit)
{
    switch (AIndex) {
    case 0: {
        TfmSelectPhysicianDateRange range(ApplicationHandle());
        if (ShowModal(range) != mrOk) return;
        TfmInfectionControlByPhysician report(nullptr, range.ProviderPK(), range.DateFrom(), range.DateTo());
        EndTemplateReport(report, AEdit);
        return;
    }
    case 1: return RunSummary<TfmSelectPhysicianMonth>(AEdit);
    case 2: return RunSummary<TfmSelectPhysicianQuater>(AEdit);
    case 3: return RunSummary<TfmSelectPhysicianYear>(AEdit);
    default: return;
    }
}

} // namespace Caremonprint
