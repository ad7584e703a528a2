#include "TfmPatientDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>

TfmPatientDetail::TfmPatientDetail(QWidget *AOwner, int APatientPK) : QDialog(AOwner, FixedDialogFlags)
{
    setObjectName("fmPatientDetail");
    setWindowTitle("Patient Detail");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbDetail = frame.Box;
    gbDetail->setTitle("Detail");
    btnOK = frame.OK;
    btnCancel = frame.Cancel;

    cdsPatient = new TClientDataSet(MainConnection, this);
    cdsPatient->SetCommandText("SELECT PATIENTPK, LNAME, FNAME, COLLECTIONS, DOD, BANKRUPT,\n"
                               "Coalesce(PAYMENTPLAN, 0) PAYMENTPLAN\n"
                               "FROM PATIENT\n"
                               "WHERE PATIENTPK=:PATIENTPK");
    cdsPatient->AddField("PAYMENTPLAN", ftInteger);
    cdsPatient->SetUpdateTableName("PATIENT");
    cdsPatient->SetKeyFields("PATIENTPK");
    cdsPatient->ParamByName("PATIENTPK").SetAsInteger(APatientPK);

    dtDeceased = new TDBDateEdit(gbDetail);
    dtDeceased->setObjectName("dtDeceased");
    dtDeceased->Bind(cdsPatient, "DOD");
    cbBankrupt = new TDBCheckBox("Bankrupt", gbDetail);
    cbBankrupt->setObjectName("cbBankrupt");
    cbBankrupt->Bind(cdsPatient, "BANKRUPT");
    cbBankrupt->SetValues("T", "F");
    cbCollections = new TDBCheckBox("Collections", gbDetail);
    cbCollections->setObjectName("cbCollections");
    cbCollections->Bind(cdsPatient, "COLLECTIONS");
    cbCollections->SetValues("T", "F");
    cbPaymentPlan = new TDBCheckBox("Payment Plan", gbDetail);
    cbPaymentPlan->setObjectName("cbPaymentPlan");
    cbPaymentPlan->Bind(cdsPatient, "PAYMENTPLAN");
    cbPaymentPlan->SetValues("-1", "0");
    auto *form = new QFormLayout(gbDetail);
    form->addRow("Deceased", dtDeceased);
    form->addRow(cbBankrupt);
    form->addRow(cbCollections);
    form->addRow(cbPaymentPlan);

    // The two account flags are the users' with their rights; the others are every billing user's.
    const TSecurityControl &security = dmMain->MySecurity;
    cbCollections->setEnabled(int(security.SetCollections) == 2);
    cbPaymentPlan->setEnabled(int(security.SetPaymentPlan) == 2);

    connect(btnOK, &QPushButton::clicked, this, &TfmPatientDetail::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmPatientDetail::btnCancelClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);

    cdsPatient->Open();
    if (!cdsPatient->IsEmpty()) cdsPatient->Edit();
}

bool TfmPatientDetail::SavePatient()
{
    if (cdsPatient->State() == dsEdit || cdsPatient->State() == dsInsert) cdsPatient->Post();
    if (cdsPatient->ChangeCount() == 0) return true;
    if (cdsPatient->ApplyUpdates(0) == 0) return true;
    if (cdsPatient->ApplyErrors().empty()) MessageDlg(QString(), mtError, mbOK, this);
    ShowApplyRefusal(*cdsPatient, this);
    if (!cdsPatient->IsEmpty()) cdsPatient->Edit();
    return false;
}

void TfmPatientDetail::btnOKClick()
{
    RunGuarded([this] {
        if (SavePatient()) done(mrOk);
    });
}

void TfmPatientDetail::btnCancelClick()
{
    if (cdsPatient->Active()) {
        cdsPatient->Cancel();
        cdsPatient->CancelUpdates();
    }
    done(mrCancel);
}

// The close box asks before edits are dropped.
void TfmPatientDetail::reject()
{
    if (cdsPatient->Active() && KeepOpenForChanges(*cdsPatient)) return;
    done(mrCancel);
}

void TfmPatientDetail::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, MainWindow());
}
