#include "TfmShiftPlan.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "StoredProc.h"
#include "TDataServices.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

TfmShiftPlan::TfmShiftPlan(QWidget *AOwner, int AOldPayerPK, int APlanPK)
    : TfmBaseModalForm(AOwner), FOldPayerPK(AOldPayerPK), FPlanPK(APlanPK)
{
    setWindowTitle("Shift Plan");
    gbModal->setTitle("Detials");
    lcbInsurance = new QComboBox(gbModal);
    lcbInsurance->setMinimumWidth(300);
    auto *layout = new QVBoxLayout(gbModal);
    layout->addWidget(lcbInsurance);
    cdsInsurance = new TClientDataSet(MainConnection, this);
    cdsInsurance->SetCommandText("SELECT INSURANCEPK, INSURANCEID, DESCRIPT FROM INSURANCE ORDER BY INSURANCEID");
    cdsInsurance->Open();
    for (cdsInsurance->First(); !cdsInsurance->Eof(); cdsInsurance->Next())
        lcbInsurance->addItem(cdsInsurance->FieldByName("INSURANCEID").AsString().trimmed() + "  "
                                  + cdsInsurance->FieldByName("DESCRIPT").AsString().trimmed(),
                              cdsInsurance->FieldByName("INSURANCEPK").AsInteger());
    lcbInsurance->setCurrentIndex(lcbInsurance->count() > 0 ? 0 : -1);
}

int TfmShiftPlan::ChosenPayerPK() const
{
    return lcbInsurance->currentIndex() >= 0 ? lcbInsurance->currentData().toInt() : -1;
}

bool TfmShiftPlan::ValidateAndSave()
{
    if (ChosenPayerPK() < 0) {
        MessageDlg("You must select an Insurance Co.", mtError, mbOK, this);
        return false;
    }
    TSQLStoredProc proc(*MainConnection, "SHIFTPLAN");
    proc.Params().Add("@OldInsurancePK", ftInteger).SetAsInteger(FOldPayerPK);
    proc.Params().Add("@NewInsurancePK", ftInteger).SetAsInteger(ChosenPayerPK());
    proc.Params().Add("@InsurancePlanPK", ftInteger).SetAsInteger(FPlanPK);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        proc.ExecProc();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return true;
}
