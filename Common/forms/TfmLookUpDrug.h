#pragma once
// "Look Up Drug" and "Look Up Item": pick one billable drug (code type used for 5) or hospital item (used for 6)
// that has a revenue code. Mode 1 browses (no OK, "&Close"); any other mode picks. The drug's FormattedCode is its
// NDC in 5-4-2 groups (00002143380 as 00002-1433-80); the item tells whether it is non-diminishing.

#include "TfmCodeLookUp.h"

class TfmLookUpDrug : public TfmCodeLookUp
{
    Q_OBJECT
public:
    TfmLookUpDrug(QWidget *AOwner, int AFormMode);
};

class TfmLookUpItem : public TfmCodeLookUp
{
    Q_OBJECT
public:
    TfmLookUpItem(QWidget *AOwner, int AFormMode);

    bool NonDiminishing() const { return FNonDiminishing; }
    void SelectCurrent() override;

private:
    bool FNonDiminishing = false;
};
