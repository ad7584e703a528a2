#pragma once
// "SCIP Pre Op": the pre-operative section of the surgical care protocol. Its first save creates the admission's
// protocol row with the seven prophylactic antibiotics' names. A beta blocker taken before surgery needs an answer
// for the 24 hours before it ("N/A" is refused).

#include "TfmSCIPBase.h"

class QLabel;
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;

class TfmSCIPPreOp : public TfmSCIPBase
{
    Q_OBJECT
public:
    TfmSCIPPreOp(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK);

    // The antibiotics' names of a new protocol, in order.
    static const QStringList &AntibioticNames();

    TDBEdit *ebPreOpTemp, *ebA1CResults, *ebBloodSugar, *ebCoverageGiven;
    TDBRadioGroup *rgMRSA;
    QLabel *lblDrugName[7];
    QLineEdit *ebTimeGiven[7];
    TDBCheckBox *cbTEDHose, *cbFootPumps, *cbSCDs, *cbMedication;

protected:
    void LoadSection() override;
    bool CheckSection() override;
    QString SectionName() const override { return "PreOp"; }
};
