#pragma once
// The standing physician orders sheet of an admission (navigation bar, "Standing Orders"). No choice excludes
// another; the two "Other" boxes drive their texts.

#include "StandingPhysicianOrders.h"
#include "TfmChartSheetForm.h"

class TfmStandingPhysicianOrdersSheet : public TfmChartRecordForm<TStandingPhysicianOrdersList>
{
public:
    TfmStandingPhysicianOrdersSheet(QWidget *AOwner, const TAdmission &AAdmission);
    static const TChartSheet &Sheet();
};
