#pragma once
// "SCIP Floor": the ward section of the surgical care protocol. The Foley's removal is one moment edited in two
// entries, its date and its time.

#include "TfmSCIPBase.h"

class TDBEdit;
class TDBRadioGroup;

class TfmSCIPFloor : public TfmSCIPBase
{
    Q_OBJECT
public:
    TfmSCIPFloor(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK);

    TDBEdit *ebAntibioticChangedTo, *ebDVTVTE;
    TDBRadioGroup *rgMRSA;
    QLineEdit *ebFoleyRemovedDate, *ebFoleyRemovedTime;

protected:
    void LoadSection() override;
    QString SectionName() const override { return "Floor"; }
};
