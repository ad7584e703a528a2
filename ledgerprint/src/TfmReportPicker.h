#pragma once
// "Report Selection": the list of the library's template reports behind the billing program's "Selected..."
// entry. The last choice comes back on the next call (RptSelector/LastSelected); OK with Ctrl held asks for the
// designer, for a user whose BillingReports level is exactly 2.
//
//   TfmReportPicker picker;
//   if (ShowModal(picker) == mrOk) RunSelectedRunner(picker.ReportIndex(), picker.EditRpt());

#include "TfmBaseReportPicker.h"

class TfmReportPicker : public TfmBaseReportPicker
{
    Q_OBJECT
public:
    explicit TfmReportPicker(QWidget *AOwner = nullptr);
};

// The signed-in user's level of BillingReports (the library's copy of the caller's rights).
int BillingReportsLevel();

// The texts of the picker's list, in order.
const QStringList &ReportPickerItems();

// The runner of a list item: asks for the report's values and prints it (or opens its designer when AEdit);
// its result is RunSelectedReport's. An item whose report is not part of this build has an empty runner.
using TReportRunner = std::function<int(bool AEdit)>;
TReportRunner &SelectedReportRunner(int AIndex);
// Runs the item's runner; 0 for an index without one.
int RunSelectedRunner(int AIndex, bool AEdit);
