#pragma once
// "Select Period": the month dialog with the number of days past due (30, 60, 90 or 120; 90 at first).

#include "TfmSelectMonth.h"

class TfmSelectPeriod : public TfmSelectMonth
{
    Q_OBJECT
public:
    explicit TfmSelectPeriod(QWidget *AOwner = nullptr);

    // 30, 60, 90 or 120; 0 when nothing is selected.
    int Days() const;

    QComboBox *cbDays;
};
