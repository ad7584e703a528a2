#pragma once
// The library's report list ("Report Selection") and what each entry runs: the physician infection report with a
// physician and a date range, or the summary with a physician and a month, quarter or year and a billing type.
// OK with Ctrl held asks for the designer, for a user whose CaremonReports1 is 2.

#include "TfmBaseReportPicker.h"

namespace Caremonprint {

class TfmReportPicker : public TfmBaseReportPicker
{
    Q_OBJECT
public:
    explicit TfmReportPicker(QWidget *AOwner = nullptr);
};

// The texts of the picker's list, in order.
const QStringList &ReportPickerItems();
// Asks the entry's values and prints its report (AEdit: opens the designer instead); nothing for another index or
// a cancelled question.
void RunSelectedEntry(int AIndex, bool AEdit);

} // namespace Caremonprint
