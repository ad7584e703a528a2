#include "TfmPOA.h"

#include "ClaimFormControls.h"
#include "Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
const std::vector<TComboEntry> POAChoices = {{"Yes", "Y"},
                                             {"No", "N"},
                                             {"Insufficient Documentation", "U"},
                                             {"Physician Unable To Determine", "W"},
                                             {"Exempt From POA Reporting", "1"}};
} // namespace

TfmPOA::TfmPOA(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setObjectName("fmPOA");
    setWindowTitle("Present On Admission");
    gbModal->setTitle("Was This Diagnosis Present On Admission?");
    cbPOA = ValueCombo(gbModal, "cbPOA", POAChoices);
    cbPOA->setCurrentIndex(0);
    cbPOA->setMinimumWidth(260);
    (new QVBoxLayout(gbModal))->addWidget(cbPOA);
}

bool TfmPOA::ValidateAndSave()
{
    if (cbPOA->currentIndex() < 0) {
        MessageDlg("You must select an option from the list.", mtError, mbOK, this);
        return false;
    }
    FPOA = ChosenValue(cbPOA);
    return true;
}

bool TfmPOA::AskPresentOnAdmission(QString &APOA)
{
    bool result = false;
    {
        TfmPOA dlg;
        result = ShowModal(dlg) == mrOk;
        if (result) APOA = dlg.POA();
    }
    QApplication::restoreOverrideCursor();
    return result;
}
