/*
 * Edits one caregiver type that the form owns: the constructor loads it or starts an empty one,
 * and ValidateAndSave copies the two boxes back, insists on a code and saves.
 */
#include "TfmCaregiverTypeDetail.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "TCaregiverType.h"

#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>

TfmCaregiverTypeDetail::TfmCaregiverTypeDetail(QWidget *AOwner, int ACaregiverTypePK) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Caregiver Type Detail");
    FCaregiverType = TCaregiverTypeList::GetSingleRecord(ACaregiverTypePK);
    if (!FCaregiverType) FCaregiverType = std::make_unique<TCaregiverType>();
    FCaregiverTypePK = FCaregiverType->CaregiverTypePK();
    ebCode = new QLineEdit(FCaregiverType->Code(), gbModal);
    ebCode->setMaxLength(10);
    ebDescription = new QLineEdit(FCaregiverType->Descript(), gbModal);
    ebDescription->setMaxLength(50);
    ebDescription->setMinimumWidth(300);
    auto *form = new QFormLayout(gbModal);
    form->addRow(EntryCaption("Code", true), ebCode);
    form->addRow("Description", ebDescription);
}

// Placed here because deleting the TCaregiverType needs its full definition, which the header
// lacks.
TfmCaregiverTypeDetail::~TfmCaregiverTypeDetail() = default;

bool TfmCaregiverTypeDetail::ValidateAndSave()
{
    FCaregiverType->SetCode(ebCode->text().trimmed());
    FCaregiverType->SetDescript(ebDescription->text().trimmed());
    // Tested after trimming, so a code of blanks is refused too; returning false signals that
    // nothing was saved.
    if (FCaregiverType->Code().isEmpty()) {
        MessageDlg("You must enter a Code.", mtError, mbOK, this);
        ebCode->setFocus();
        return false;
    }
    FCaregiverType->Save();
    // Read again after Save so that CaregiverTypePK() gives the key the object holds from then on.
    FCaregiverTypePK = FCaregiverType->CaregiverTypePK();
    return true;
}
