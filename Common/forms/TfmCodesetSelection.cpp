#include "TfmCodesetSelection.h"

#include "Preferences.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TfmCodesetSelection::TfmCodesetSelection(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Codeset Selection");
    gbModal->setTitle("Select Codeset");
    auto *group = new QVBoxLayout(gbModal);
    rbCPT = new QRadioButton("CPT/ICD9", gbModal);
    rbICD10 = new QRadioButton("ICD10", gbModal);
    group->addWidget(rbCPT);
    group->addWidget(rbICD10);

    bool ok = false;
    const int last = ReadSetting("CodesetSelection", "LastSelection").trimmed().toInt(&ok);
    (ok && last == 1 ? rbICD10 : rbCPT)->setChecked(true);
}

bool TfmCodesetSelection::ValidateAndSave()
{
    FICD9 = rbCPT->isChecked();
    FICD10 = rbICD10->isChecked();
    WriteSetting("CodesetSelection", "LastSelection", FICD9 ? "0" : "1");
    return true;
}
