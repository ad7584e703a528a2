#pragma once
// "CPT Search": picks one billable procedure code (CPT/HCPCS). Mode 1 browses (no OK, "&Close"); any other mode
// picks. The report explorer's build offers "&All" (ACanSelectAll) and lists only codes without modifiers
// (ANoModifiers).

#include "TfmCodeLookUp.h"

class TfmLookUpCPT : public TfmCodeLookUp
{
    Q_OBJECT
public:
    TfmLookUpCPT(QWidget *AOwner, int AFormMode, bool ACanSelectAll = false, bool ANoModifiers = false);

    // True after "&All": CodeSetPK is then 0 and the texts are empty.
    bool UseAll() const { return FUseAll; }

    QPushButton *btnAll;

private:
    bool FUseAll = false;
};
