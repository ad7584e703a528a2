#pragma once
// "SCIP PACU": the recovery section of the surgical care protocol: five entries, no checks. It counts as filled
// once one of them holds a value.

#include "TfmSCIPBase.h"

class TDBEdit;

class TfmSCIPPACU : public TfmSCIPBase
{
    Q_OBJECT
public:
    TfmSCIPPACU(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK);

    TDBEdit *ebPostOpTemp, *ebWarmingMethod, *ebPostOpBloodSugar, *ebCoverage, *ebDischargeTemp;

protected:
    void LoadSection() override;
    QString SectionName() const override { return "PACU"; }
};
