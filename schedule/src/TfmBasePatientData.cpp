#include "TfmBasePatientData.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TfmBasePatientData::TfmBasePatientData(QWidget *AOwner, int APatientPK, int AAdmissionPK, const QString &ACaption)
    : QDialog(AOwner), FPatientPK(APatientPK), FAdmissionPK(AAdmissionPK), FHasAdmission(AAdmissionPK > 0)
{
    setWindowTitle(ACaption);
    ApplyDesignedFont(this);
    cdsPhysicians = new TClientDataSet(MainConnection, this);
    gbDetails = new QGroupBox("Details", this);
    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton("&Close", this);
    btnOK->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbDetails, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnOK, btnClose}));
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK, TFormKeys::WhileShown(btnOK));
    keys->Bind(Qt::Key_Escape, btnClose, TFormKeys::WhileShown(btnClose));
    keys->Bind(Qt::Key_Insert, btnNew);
    keys->Bind(Qt::Key_Delete, btnDelete);
    keys->Bind(Qt::Key_F2, btnEdit);
    resize(820, 520);
}

TfmBasePatientData::~TfmBasePatientData() = default;

void TfmBasePatientData::FormCreate()
{
    TSQLQuery patient(*MainConnection);
    patient.SetSQL("SELECT PATIENTPK, PATIENTID, LNAME, FNAME, MNAME FROM PATIENT WHERE PATIENTPK = :PK");
    patient.ParamByName("PK").SetAsInteger(FPatientPK);
    patient.Open();
    if (!patient.Eof()) {
        FLast = patient.FieldByName("LNAME").AsString();
        FFirst = patient.FieldByName("FNAME").AsString();
        FMiddleInitial = patient.FieldByName("MNAME").AsString().trimmed().left(1);
        FID = patient.FieldByName("PATIENTID").AsString();
        FPatientName = FLast + ", " + FFirst + (FMiddleInitial.isEmpty() ? QString() : " " + FMiddleInitial);
    }
    if (FHasAdmission) {
        TSQLQuery admission(*MainConnection);
        admission.SetSQL("SELECT ADMISSIONPK FROM ADMISSION WHERE ADMISSIONPK = :PK");
        admission.ParamByName("PK").SetAsInteger(FAdmissionPK);
        admission.Open();
        if (!admission.Eof()) FMRN = MakeRecordNumber(FPatientPK, FFirst, FAdmissionPK);
    }
    OpenPhysiciansOfPatient(*cdsPhysicians, FPatientPK);
    setWindowTitle(windowTitle() + " - " + FPatientName + (FHasAdmission ? " (" + FMRN + ")" : QString()));
    LoadData();
}

bool TfmBasePatientData::RequestUserLogin(QString &AUserName) { return ConfirmMedicalAdmin(AUserName, this); }
