#include "TfmCodesetSelection.h"

#include "DialogButtons.h"
#include "Dialogs.h"
#include "Preferences.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmCodesetSelection::TfmCodesetSelection(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle("Codeset Selection");
    auto *group = new QGroupBox("Select Codeset", this);
    auto *groupLayout = new QVBoxLayout(group);
    rbCPT = new QRadioButton("CPT/ICD9", group);
    rbICD10 = new QRadioButton("ICD10", group);
    groupLayout->addWidget(rbCPT);
    groupLayout->addWidget(rbICD10);
    QHBoxLayout *buttons = AddOkCancelButtons(*this, btnOK, btnCancel);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (ValidateAndSave()) done(mrOk);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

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
