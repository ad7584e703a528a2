#include "TfmSCIPPACU.h"

#include "DBControls.h"

#include <QFormLayout>
#include <QGroupBox>

namespace {
const char *const Fields[] = {"PACUPostOpTemp", "PACUWarmingMethod", "PACUPostOpBlodoSugar", "PACUCoverage", "PACUDischargeTemp"};
}

TfmSCIPPACU::TfmSCIPPACU(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK)
    : TfmSCIPBase(AOwner, ASCIPPRotocolPK, AAdmissionPK)
{
    setWindowTitle("SCIP PACU");
    gbModal->setTitle("PACU");
    TDBEdit **edits[] = {&ebPostOpTemp, &ebWarmingMethod, &ebPostOpBloodSugar, &ebCoverage, &ebDischargeTemp};
    for (int i = 0; i < 5; ++i) *edits[i] = AddEdit(Fields[i], gbModal);
    auto *form = new QFormLayout(gbModal);
    form->addRow("Post-op temperature: ", ebPostOpTemp);
    form->addRow("Warming method used (if applicable) ", ebWarmingMethod);
    form->addRow("Post-op blood sugar", ebPostOpBloodSugar);
    form->addRow("Coverage given", ebCoverage);
    form->addRow("Discharge temperature\n(If postop temp was less than 97 degrees)", ebDischargeTemp);
    Load();
}

void TfmSCIPPACU::LoadSection()
{
    FUpdateType = 0;
    for (const char *field : Fields)
        if (!cdsSCIPProtocol->FieldByName(field).IsNull()) FUpdateType = 1;
}
