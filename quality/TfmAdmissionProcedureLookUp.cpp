#include "TfmAdmissionProcedureLookUp.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QPushButton>
#include <QVBoxLayout>

TfmAdmissionProcedureLookUp::TfmAdmissionProcedureLookUp(QWidget *AOwner, int AAdmissionPK)
    : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Procedure Look Up");
    cdsProcedures = new TClientDataSet(MainConnection, this);
    cdsProcedures->SetCommandText(
        "SELECT CODESETPK, CODEID, SHORTDESC FROM CODESET "
        "WHERE CODESETPK IN (SELECT PRINCIPALPROCEDUREPK FROM ADMISSION WHERE ADMISSIONPK=:PRINCIPAL) "
        "OR CODESETPK IN (SELECT CODESETPK FROM ADDLPROC WHERE ADMISSIONPK=:ADDITIONAL) ORDER BY CODEID");
    cdsProcedures->ParamByName("PRINCIPAL").SetAsInteger(AAdmissionPK);
    cdsProcedures->ParamByName("ADDITIONAL").SetAsInteger(AAdmissionPK);
    cdsProcedures->Open();
    ShowColumns(*cdsProcedures, {{"CODEID", "Code", ftString, 15}, {"SHORTDESC", "Description", ftString, 60}});
    gProcedures = new TDBGrid(this);
    gProcedures->setObjectName("gProcedures");
    gProcedures->SetDataSet(cdsProcedures);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gProcedures, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TfmAdmissionProcedureLookUp::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(gProcedures, &TDBGrid::RecordActivated, this, &TfmAdmissionProcedureLookUp::btnOKClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
    resize(560, 320);
}

void TfmAdmissionProcedureLookUp::btnOKClick()
{
    if (cdsProcedures->IsEmpty()) {
        MessageDlg("You must select a procedure", mtError, mbOK, this);
        return;
    }
    FCodesetPK = cdsProcedures->FieldByName("CODESETPK").AsInteger();
    FCode = cdsProcedures->FieldByName("CODEID").AsString();
    FDescription = cdsProcedures->FieldByName("SHORTDESC").AsString();
    done(mrOk);
}
