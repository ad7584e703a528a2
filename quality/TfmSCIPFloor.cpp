#include "TfmSCIPFloor.h"

#include "DBControls.h"
#include "DateEditText.h"
#include "TDBRadioGroup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

TfmSCIPFloor::TfmSCIPFloor(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK)
    : TfmSCIPBase(AOwner, ASCIPPRotocolPK, AAdmissionPK)
{
    setWindowTitle("SCIP Floor");
    gbModal->setTitle("Floor");
    ebAntibioticChangedTo = AddEdit("FloorAntibioticChangedTo", gbModal);
    ebDVTVTE = AddEdit("FloorDVTVTE", gbModal);
    rgMRSA = AddMRSA({"Positive", "Negative", "Still Pending", "N/A"}, "FloorMSRA", gbModal);
    ebFoleyRemovedDate = NewDateEdit();
    ebFoleyRemovedDate->setObjectName("ebFoleyRemovedDate");
    ebFoleyRemovedTime = AddTime("FloorFoleyRemoved", gbModal, ebFoleyRemovedDate);
    auto *removed = new QHBoxLayout;
    removed->addWidget(ebFoleyRemovedDate);
    removed->addWidget(ebFoleyRemovedTime);
    removed->addStretch(1);

    auto *form = new QFormLayout(gbModal);
    form->addRow(AddAnswer("If inpatient, was antibiotic discontinued within 24 hours?", "FloorAntibioticDisc24Hrs", false, gbModal));
    form->addRow("If no, what was it changed to?", ebAntibioticChangedTo);
    form->addRow(AddAnswer("Was the patient ordered DVT/VTE prophylaxis?", "FloorOrderedDVTVTE", false, gbModal));
    form->addRow("If so what? ", ebDVTVTE);
    form->addRow(AddAnswer("If yes, did we comply?", "FloorOrderedDVTVTEComply", false, gbModal));
    form->addRow(rgMRSA);
    form->addRow(AddAnswer("If MRSA results pending did result come before patient was discharged? ", "FloorMSRABeforeDischarge", true, gbModal));
    form->addRow(AddAnswer("Was MRSA protocol followed? ", "FloorMSRAFollowed", true, gbModal));
    form->addRow(AddAnswer("Did the patient have a Foley? ", "FloorFoley", false, gbModal));
    form->addRow("When was it removed?   ", removed);
    Load();
}

void TfmSCIPFloor::LoadSection()
{
    if (!cdsSCIPProtocol->FieldByName("FloorAntibioticDisc24Hrs").IsNull()) {
        FUpdateType = 1;
        return;
    }
    FUpdateType = 0;
    cdsSCIPProtocol->FieldByName("FloorMSRA").SetAsString("N/A");
    for (const char *field : {"FloorAntibioticDisc24Hrs", "FloorOrderedDVTVTE", "FloorOrderedDVTVTEComply", "FloorFoley"})
        SetAnswer(field, 0);
    SetAnswer("FloorMSRABeforeDischarge", 1);
    SetAnswer("FloorMSRAFollowed", 1);
}
