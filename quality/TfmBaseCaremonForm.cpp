#include "TfmBaseCaremonForm.h"

#include "CaremonRoutines.h"
#include "CommonRoutines.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmBaseCaremonForm::TfmBaseCaremonForm(QWidget *AOwner, int AAdmissionPK) : QWidget(AOwner), FAdmissionPK(AAdmissionPK)
{
    ApplyDesignedFont(this);
    setAttribute(Qt::WA_DeleteOnClose);

    cdsAdmission = new TClientDataSet(MainConnection, this);
    // Every part of the header is joined as optional: a missing diagnosis, procedure or doctor leaves its own
    // line empty, not the whole header.
    cdsAdmission->SetCommandText(
        "SELECT ADMISSION.ADMISSIONPK, ADMISSION.ADMITDATE, ADMISSION.DISCHARGEDATE, ADMISSION.PRINCIPALPROCDATE, "
        "PATIENT.LNAME PATLNAME, PATIENT.FNAME PATFNAME, PATIENT.DOB, PATIENT.DOD, PATIENT.PHONEHM, PATIENT.PHONEWK, "
        "PATIENT.PHONEMBL, PATIENT.CANCALLWORK, ADC.CODEID ADCODEID, ADC.SHORTDESC ADDESCRIPT, PDC.CODEID PDCODEID, "
        "PDC.SHORTDESC PDDESCRIPT, PPC.CODEID PPCODEID, PPC.SHORTDESC PPDESCRIPT, AP.LASTORGNAME APLNAME, "
        "AP.FNAME APFNAME, RP.LASTORGNAME RPLNAME, RP.FNAME RPFNAME "
        "FROM ADMISSION INNER JOIN PATIENT ON ADMISSION.PATIENTPK=PATIENT.PATIENTPK "
        "LEFT JOIN CODESET ADC ON ADMISSION.ADMDIAGPK=ADC.CODESETPK "
        "LEFT JOIN CODESET PDC ON ADMISSION.CODESETPK=PDC.CODESETPK "
        "LEFT JOIN CODESET PPC ON ADMISSION.PRINCIPALPROCEDUREPK=PPC.CODESETPK "
        "LEFT JOIN PROVIDER AP ON ADMISSION.PROVIDERPK=AP.PROVIDERPK "
        "LEFT JOIN PROVIDER RP ON ADMISSION.RENDERINGPROVIDERPK=RP.PROVIDERPK "
        "WHERE ADMISSION.ADMISSIONPK=:ADMISSIONPK");
    cdsAdmission->AddCalcField("PatientName", ftString, 100);
    cdsAdmission->AddCalcField("AttendingProvider", ftString, 100);
    cdsAdmission->AddCalcField("RenderingProvider", ftString, 100);
    cdsAdmission->AddCalcField("AdmittingDiagnosis", ftString, 50);
    cdsAdmission->AddCalcField("PrimaryDiagnosis", ftString, 50);
    cdsAdmission->AddCalcField("PrimaryProcedure", ftString, 100);
    cdsAdmission->OnCalcFields = [](TClientDataSet &ds) {
        const auto text = [&](const char *field) { return ds.FieldByName(field).AsString(); };
        ds.FieldByName("PatientName").SetAsString(FormatPersonName(text("PATLNAME"), text("PATFNAME"), QString()));
        ds.FieldByName("AttendingProvider").SetAsString(FormatPersonName(text("APLNAME"), text("APFNAME"), QString()));
        ds.FieldByName("RenderingProvider").SetAsString(FormatPersonName(text("RPLNAME"), text("RPFNAME"), QString()));
        ds.FieldByName("AdmittingDiagnosis").SetAsString(DiagnosisText(text("ADCODEID"), text("ADDESCRIPT")).left(50));
        ds.FieldByName("PrimaryDiagnosis").SetAsString(DiagnosisText(text("PDCODEID"), text("PDDESCRIPT")).left(50));
        const QString procedure = text("PPCODEID");
        ds.FieldByName("PrimaryProcedure")
            .SetAsString(procedure.isEmpty() ? QString()
                                             : (procedure + ": " + text("PPDESCRIPT").trimmed() + " ("
                                                + ShortDateText(ds.FieldByName("PRINCIPALPROCDATE")) + ")")
                                                   .left(100));
    };

    const auto value = [](QWidget *parent) {
        auto *label = new QLabel(parent);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    gbPatient = new QGroupBox("Patient", this);
    lblPatientName = value(gbPatient);
    QFont bold = lblPatientName->font();
    bold.setBold(true);
    lblPatientName->setFont(bold);
    lblDOB = value(gbPatient);
    lblDOD = value(gbPatient);
    lblPhoneHm = value(gbPatient);
    lblPhoneWkCaption = new QLabel("Phone (Wk)", gbPatient);
    lblPhoneWk = value(gbPatient);
    lblPhoneMbl = value(gbPatient);
    auto *patient = new QFormLayout(gbPatient);
    patient->addRow(lblPatientName);
    patient->addRow("DOB:", lblDOB);
    patient->addRow("DOD:", lblDOD);
    patient->addRow("Phone (Hm)", lblPhoneHm);
    patient->addRow(lblPhoneWkCaption, lblPhoneWk);
    patient->addRow("Phone (Mbl)", lblPhoneMbl);

    gbAdmission = new QGroupBox("Admission", this);
    lblAdmitted = value(gbAdmission);
    lblDischarged = value(gbAdmission);
    lblAttending = value(gbAdmission);
    lblSurgeon = value(gbAdmission);
    lblAdmittingDiagnosis = value(gbAdmission);
    lblPrimaryDiagnosis = value(gbAdmission);
    lblPrimaryProcedure = value(gbAdmission);
    auto *admission = new QFormLayout(gbAdmission);
    admission->addRow("Admitted:", lblAdmitted);
    admission->addRow("Discharged:", lblDischarged);
    admission->addRow("Attending:", lblAttending);
    admission->addRow("Surgeon:", lblSurgeon);
    admission->addRow("Admitting Diagnosis:", lblAdmittingDiagnosis);
    admission->addRow("Primary Diagnosis:", lblPrimaryDiagnosis);
    admission->addRow("Primary Procedure:", lblPrimaryProcedure);

    pnDetail = new QWidget(this);
    DetailLayout = new QVBoxLayout(pnDetail);
    DetailLayout->setContentsMargins(0, 0, 0, 0);

    btnNew = new QPushButton("&New", this);
    btnEdit = new QPushButton("&Edit", this);
    btnDelete = new QPushButton("&Delete", this);
    ConnectGuarded(btnNew, [this] { NewClick(); });
    ConnectGuarded(btnEdit, [this] { EditClick(); });
    ConnectGuarded(btnDelete, [this] { DeleteClick(); });

    auto *header = new QHBoxLayout;
    header->addWidget(gbPatient, 1);
    header->addWidget(gbAdmission, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(pnDetail, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {}));

    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Insert, btnNew);
    FKeys->Bind(Qt::Key_Delete, btnDelete);
    FKeys->Bind(Qt::Key_F2, btnEdit);

    LoadHeader();
}

QString TfmBaseCaremonForm::DiagnosisText(const QString &ACode, const QString &ADescription)
{
    if (ACode.trimmed().isEmpty()) return {};
    return FormatICD9DiagnosisCode(ACode) + ":" + ADescription.trimmed();
}

void TfmBaseCaremonForm::RefreshData() { LoadHeader(); }

void TfmBaseCaremonForm::LoadHeader()
{
    cdsAdmission->Close();
    cdsAdmission->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsAdmission->Open();
    const auto text = [this](const char *field) { return cdsAdmission->FieldByName(field).AsString(); };
    lblPatientName->setText(text("PatientName"));
    lblDOB->setText(ShortDateText(cdsAdmission->FieldByName("DOB")));
    lblDOD->setText(ShortDateText(cdsAdmission->FieldByName("DOD")));
    lblPhoneHm->setText(text("PHONEHM"));
    lblPhoneWk->setText(text("PHONEWK"));
    lblPhoneMbl->setText(text("PHONEMBL"));
    lblAdmitted->setText(ShortDateText(cdsAdmission->FieldByName("ADMITDATE")));
    lblDischarged->setText(ShortDateText(cdsAdmission->FieldByName("DISCHARGEDATE")));
    lblAttending->setText(text("AttendingProvider"));
    lblSurgeon->setText(text("RenderingProvider"));
    lblAdmittingDiagnosis->setText(text("AdmittingDiagnosis"));
    lblPrimaryDiagnosis->setText(text("PrimaryDiagnosis"));
    lblPrimaryProcedure->setText(text("PrimaryProcedure"));
    // A patient who must not be called at work: the caption is struck out and the number hidden.
    const bool canCall = text("CANCALLWORK") == "T";
    QFont font = lblPhoneWkCaption->font();
    font.setBold(true);
    font.setStrikeOut(!canCall);
    lblPhoneWkCaption->setFont(font);
    lblPhoneWk->setVisible(canCall);
}
