#pragma once
// "SCIP OR": the operating-room section of the surgical care protocol. A Foley catheter needs the time it was
// inserted; answering "No" clears that time at once.

#include "TfmSCIPBase.h"

class TDBEdit;

class TfmSCIPOR : public TfmSCIPBase
{
    Q_OBJECT
public:
    TfmSCIPOR(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK);

    QLineEdit *ebAntibioticRedosed, *ebIncisionStartTime, *ebFoleyInserted;
    TDBEdit *ebIntraOpTemp;

protected:
    void LoadSection() override;
    bool CheckSection() override;
    QString SectionName() const override { return "OR"; }
};
