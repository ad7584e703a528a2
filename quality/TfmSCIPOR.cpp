#include "TfmSCIPOR.h"

#include "DBControls.h"
#include "Dialogs.h"
#include "TRadioGroup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

TfmSCIPOR::TfmSCIPOR(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK) : TfmSCIPBase(AOwner, ASCIPPRotocolPK, AAdmissionPK)
{
    setWindowTitle("SCIP OR");
    gbModal->setTitle("OR");
    ebAntibioticRedosed = AddTime("ORAntibioticRedosed", gbModal);
    ebIntraOpTemp = AddEdit("ORItraOpTemp", gbModal);
    ebIncisionStartTime = AddTime("ORIncisionStartTime", gbModal);
    TRadioGroup *redosed = AddAnswer("If patient did not take beta blocker, did they get re-dosed ?", "ORBetaBlockerRedosed", true, gbModal);
    TRadioGroup *foley = AddAnswer("Foley?", "ORFoley", false, gbModal);
    ebFoleyInserted = AddTime("ORFoleyInserted", gbModal);
    connect(foley, &TRadioGroup::Clicked, this, [this](int index) {
        if (index != 1) return;
        ebFoleyInserted->clear();
        if (!cdsSCIPProtocol->FieldByName("ORFoleyInserted").IsNull()) cdsSCIPProtocol->FieldByName("ORFoleyInserted").Clear();
    });
    auto *form = new QFormLayout(gbModal);
    form->addRow("If antibiotic was re-dosed, what time? ", ebAntibioticRedosed);
    form->addRow("Intraop temperature: (if over 60 minutes)     ", ebIntraOpTemp);
    form->addRow("Incision or start time: ", ebIncisionStartTime);
    form->addRow(redosed);
    form->addRow(foley);
    form->addRow("Time inserted:", ebFoleyInserted);
    Load();
}

void TfmSCIPOR::LoadSection()
{
    if (!cdsSCIPProtocol->FieldByName("ORBetaBlockerRedosed").IsNull()) {
        FUpdateType = 1;
        return;
    }
    FUpdateType = 0;
    SetAnswer("ORBetaBlockerRedosed", 1);
    SetAnswer("ORFoley", 0);
}

bool TfmSCIPOR::CheckSection()
{
    if (AnswerGroup("ORFoley")->ItemIndex() == 0 && cdsSCIPProtocol->FieldByName("ORFoleyInserted").IsNull()) {
        MessageDlg("You must indicate the time the Foley was inserted.", mtError, mbOK, this);
        return false;
    }
    return true;
}
