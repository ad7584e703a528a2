#include "TfmOfficeAdmission.h"

#include "CommonRoutines.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "TButtonEdit.h"
#include "TCodeSetFunctions.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TNextPK.h"
#include "TdmMain.h"
#include "TfmInventorySearchBasic.h"
#include "PendingEdits.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
const char *const AutoFillQuestion = "Primary Procedure is not filled in. Attempt to auto fill field now?";
}

TfmOfficeAdmission::TfmOfficeAdmission(QWidget *AOwner, int AAdmissionPK, int APatientPK)
    : TfmBaseAdmission(AOwner, AAdmissionPK, APatientPK, 0)
{
    setWindowTitle("Office Visit");
    dtAdmitDate = new TDBDateEdit;
    dtAdmitDate->Bind(cdsAdmission, "ADMITDATE");
    dtDischargeDate = new TDBDateEdit;
    dtDischargeDate->Bind(cdsAdmission, "DISCHARGEDATE");
    beDiagnosis = new TButtonEdit;
    beDiagnosis->setObjectName("beDiagnosis");
    bePrimaryProcedure = new TButtonEdit;
    bePrimaryProcedure->setObjectName("bePrimaryProcedure");
    auto *invoiceType = new QWidget;
    auto *invoiceLayout = new QHBoxLayout(invoiceType);
    invoiceLayout->setContentsMargins(0, 0, 0, 0);
    invoiceLayout->addWidget(lcbInvoiceType, 1);
    invoiceLayout->addWidget(btnAddInvoiceType);

    AddField(0, 0, "Date", dtAdmitDate, true);
    AddField(1, 0, "Provider", lcbProvider, true);
    AddField(2, 0, "Insurance", lcbInsurance, true);
    AddField(3, 0, "Secondary Insurance", lcbSecondaryInsurance);
    AddField(4, 0, "Location", lcbLocation, true);
    AddField(5, 0, "Diagnosis", beDiagnosis, true);
    AddField(6, 0, "Referral", beReferral);
    AddField(7, 0, "Discharge Date", dtDischargeDate);
    AddField(0, 1, "Billing Status", lcbBillingStatus);
    AddField(1, 1, "Invoice Type", invoiceType);
    VisitFields->addWidget(cbHideFromPending, 2, 3);
    lblPrimaryProcedure = AddField(3, 1, "Primary Procedure", bePrimaryProcedure, true);
    AddField(4, 1, "Plan #", ebPlanNo);
    AddField(5, 1, "Deductible", ebDeductible);
    AddField(6, 1, "Out Of Pocket Max", ebOutOfPocketMax);
    AddField(7, 1, "Co-Insurance (%)", ebCoInsurance);
    // The primary procedure is optional for users allowed to leave it out.
    if (PrimaryProcedureOptional()) lblPrimaryProcedure->setStyleSheet(QString());

    btnNew = DialogButton("&New", pnServiceButtons);
    static_cast<QHBoxLayout *>(pnServiceButtons->layout())->insertWidget(0, btnNew);
    miMakePrimary = ppmServices->addAction("Make Primary");

    connect(btnNew, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewClick(); }); });
    connect(beDiagnosis, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { beDiagnosisButtonClick(); }); });
    connect(bePrimaryProcedure, &TButtonEdit::ButtonClicked, this,
            [this] { RunGuarded([this] { bePrimaryProcedureButtonClick(); }); });
    connect(bePrimaryProcedure, &TButtonEdit::DeletePressed, this, [this] { RunGuarded([this] { ClearPrimaryProcedure(); }); });
    connect(miMakePrimary, &QAction::triggered, this, [this] { RunGuarded([this] { miMakePrimaryClick(); }); });
    FKeys->Bind(Qt::Key_Insert, btnNew);
}

bool TfmOfficeAdmission::PrimaryProcedureOptional() const
{
    return dmMain && int(dmMain->MySecurity.OmitPrimaryProcedure) == 2;
}

void TfmOfficeAdmission::FormShow()
{
    FShown = true;
    OpenCoverages();
    OpenAdmission(FAdmissionPK);
    RestrictBillingStatuses(lcbBillingStatus);
    TClientDataSet &a = *cdsAdmission;
    if (a.State() == dsInsert) {
        a.FieldByName("ADMITDATE").SetAsDateTime(Date());
        a.FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
        a.FieldByName("ADMITTYPE").SetAsInteger(0);
    } else {
        FInitializing = true;
        QString description;
        beDiagnosis->SetText(TCodeSetFunctions::GetDiagnosisCode(a.FieldByName("CODESETPK").AsInteger(), description));
        beDiagnosis->SetHint(description);
        beReferral->SetText(ReferralText(a.FieldByName("REFERRALPK").AsInteger()));
        if (!a.FieldByName("PRINCIPALPROCEDUREPK").IsNull())
            SetPrimaryProcedure(a.FieldByName("PRINCIPALPROCEDUREPK").AsInteger());
        FInitializing = false;
        if (a.FieldByName("PRINCIPALPROCEDUREPK").IsNull() && !FReadOnly
            && MessageDlg(AutoFillQuestion, mtConfirmation, mbYesNo, this) == mrYes)
            AutoFillPrimaryProcedure();
    }
    if (FReadOnly) {
        SetDataControlsReadOnly(gbVisitDetail, true);
        btnSaveAdmission->setEnabled(false);
    }
}

void TfmOfficeAdmission::EnableServices() { SetServicesEnabled(true, {btnNew, btnEdit, btnDelete}); }
void TfmOfficeAdmission::DisableServices() { SetServicesEnabled(false, {btnNew, btnEdit, btnDelete}); }
bool TfmOfficeAdmission::HasChanges() { return DataSetsHaveChanges({cdsAdmission, cdsDiags}); }

void TfmOfficeAdmission::btnNewClick() { AddChargeLine(0); }

void TfmOfficeAdmission::beDiagnosisButtonClick()
{
    PickDiagnosisInto(beDiagnosis, "CODESETPK", "DIAGTYPE", "ABK", "BK", false);
}

void TfmOfficeAdmission::bePrimaryProcedureButtonClick()
{
    if (FReadOnly) return;
    TCodeChoice choice;
    if (PickProcedure(choice) && choice.CodeSetPK > 0) SetPrimaryProcedure(choice.CodeSetPK);
}

void TfmOfficeAdmission::miMakePrimaryClick()
{
    if (FReadOnly || !cdsServices->Active() || cdsServices->IsEmpty()) return;
    const TField &code = cdsServices->FieldByName("CODESETPK");
    if (!code.IsNull()) SetPrimaryProcedure(code.AsInteger());
}

void TfmOfficeAdmission::ClearPrimaryProcedure()
{
    if (FReadOnly) return;
    EnsureEditing();
    cdsAdmission->FieldByName("PRINCIPALPROCEDUREPK").Clear();
    cdsAdmission->FieldByName("PROCTYPE").Clear();
    bePrimaryProcedure->SetText(QString());
    bePrimaryProcedure->SetHint(QString());
}

void TfmOfficeAdmission::SetPrimaryProcedure(int ACodeSetPK)
{
    if (ACodeSetPK <= 0) return;
    // While opening the stored procedure is only shown.
    if (!FInitializing) {
        EnsureEditing();
        SetInteger("PRINCIPALPROCEDUREPK", ACodeSetPK);
        SetText("PROCTYPE", FUseICD10 ? "BP" : "ABP");
    }
    QString description;
    bePrimaryProcedure->SetText(ProcedureText(ACodeSetPK, true, description));
    bePrimaryProcedure->SetHint(description);
}

int TfmOfficeAdmission::FindHospitalProcedure()
{
    const TClientDataSet &a = *cdsAdmission;
    if (a.FieldByName("ADMITDATE").IsNull() || a.FieldByName("PROVIDERPK").IsNull()) return -1;
    const TDateTime start = a.FieldByName("ADMITDATE").AsDateTime();
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT PRINCIPALPROCEDUREPK FROM ADMISSION WHERE PROVIDERPK=:PK AND PATIENTPK=:PATIENTPK "
             "AND ADMITDATE>=:START AND ADMITDATE<:END AND ADMITTYPE=1");
    q.ParamByName("PK").SetAsInteger(a.FieldByName("PROVIDERPK").AsInteger());
    q.ParamByName("PATIENTPK").SetAsInteger(FPatientPK);
    q.ParamByName("START").SetAsDateTime(start);
    q.ParamByName("END").SetAsDateTime(start + 1.0);
    q.Open();
    if (q.Eof() || q.Fields(0).IsNull()) return -1;
    return q.Fields(0).AsInteger();
}

void TfmOfficeAdmission::AutoFillPrimaryProcedure()
{
    const int procedure = FindHospitalProcedure();
    if (procedure > 0) SetPrimaryProcedure(procedure);
}

void TfmOfficeAdmission::btnSaveAdmissionClick()
{
    if (!CommitPendingEdits(this)) return;
    if (!CheckEditRight()) return;
    if (cdsAdmission->FieldByName("PRINCIPALPROCEDUREPK").IsNull()
        && MessageDlg(AutoFillQuestion, mtConfirmation, mbYesNo, this) == mrYes)
        AutoFillPrimaryProcedure();
    TfmBaseAdmission::btnSaveAdmissionClick();
}

bool TfmOfficeAdmission::SaveAdmission()
{
    TClientDataSet &a = *cdsAdmission;
    DrawAdmissionKey();
    if (a.FieldByName("ADMITDATE").IsNull()) return Refuse("You must enter a Date.");
    if (a.FieldByName("PROVIDERPK").IsNull()) return Refuse("You must select a Provider.");
    SetInteger("RENDERINGPROVIDERPK", a.FieldByName("PROVIDERPK").AsInteger());
    if (a.FieldByName("INSURANCEHISTORYPK").IsNull()) return Refuse("You must select a Primary Insurance.");
    if (a.FieldByName("LOCATIONPK").IsNull()) return Refuse("You must select a Location.");
    if (a.FieldByName("CODESETPK").IsNull()) return Refuse("You must select a Diagnosis.");
    SetText("DIAGTYPE", "BK");
    StampCreation();
    if (!PrimaryProcedureOptional() && a.FieldByName("PRINCIPALPROCEDUREPK").IsNull())
        return Refuse("You must select a Primary Procedure.");
    return ApplyAdmission({cdsDiags});
}

int EditOfficeVisitWindow(int AAdmissionPK, int APatientPK)
{
    TfmOfficeAdmission form(nullptr, AAdmissionPK, APatientPK);
    return form.Execute();
}
