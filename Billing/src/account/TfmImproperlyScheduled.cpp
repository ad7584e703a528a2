#include "TfmImproperlyScheduled.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QPushButton>
#include <QVBoxLayout>

TfmImproperlyScheduled::TfmImproperlyScheduled(QWidget *AOwner) : QDialog(AOwner)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Improperly Scheduled");
    cdsAppointments = new TClientDataSet(MainConnection, this);
    const TDialect dialect(*MainConnection);
    cdsAppointments->SetCommandText(
        "SELECT PATIENT.LNAME, PATIENT.FNAME, PATIENT.MNAME, PATIENT.COLLECTIONS, PATIENT.LAWSUIT, "
        "APPOINTMENT.APPOINTMENTTIME, APPOINTMENTGROUP.CANCELLED, "
        + dialect.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"})
        + " Providername FROM PATIENT, APPOINTMENT, APPOINTMENTGROUP, PROVIDER "
          "WHERE APPOINTMENTGROUP.APPOINTMENTPK=APPOINTMENT.APPOINTMENTPK AND APPOINTMENTGROUP.PATIENTPK=PATIENT.PATIENTPK "
          "AND APPOINTMENT.PROVIDERPK=PROVIDER.PROVIDERPK AND APPOINTMENT.CANCELED IS NULL "
          "AND ((PATIENT.LAWSUIT=1) OR (PATIENT.COLLECTIONS='T')) AND APPOINTMENT.APPOINTMENTTIME>=:AT "
          "ORDER BY APPOINTMENT.APPOINTMENTTIME");
    // Declared in the grid's order; the name fields only feed the patient's name.
    cdsAppointments->AddCalcField("PatientName", ftString, 100).DisplayLabel = "Patient";
    cdsAppointments->AddField("APPOINTMENTTIME", ftDateTime).DisplayLabel = "Appointment";
    cdsAppointments->AddField("Providername", ftString, 101).DisplayLabel = "Provider";
    cdsAppointments->AddField("LAWSUIT", ftInteger).DisplayLabel = "Lawsuit";
    cdsAppointments->AddField("COLLECTIONS", ftString, 1).DisplayLabel = "Collections";
    for (const char *name : {"LNAME", "FNAME", "MNAME"}) cdsAppointments->AddField(name, ftString, 50).Visible = false;
    cdsAppointments->AddField("CANCELLED", ftString, 255).Visible = false;
    cdsAppointments->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PatientName")
            .SetAsString(FormatPersonName(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString(),
                                          ds.FieldByName("MNAME").AsString())
                             .left(100));
    };

    tvAppointments = new TDBGrid(this);
    tvAppointments->setObjectName("tvAppointments");
    tvAppointments->SetDataSet(cdsAppointments);
    tvAppointments->SetCheckColumn(tvAppointments->ColumnOf("LAWSUIT"), "1", "0");
    tvAppointments->SetCheckColumn(tvAppointments->ColumnOf("COLLECTIONS"), "T", "F");
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tvAppointments, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    resize(720, 420);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);
}

TfmImproperlyScheduled::~TfmImproperlyScheduled() { delete tvAppointments; }

int TfmImproperlyScheduled::GetRecords(TDateTime ADateTime)
{
    cdsAppointments->Close();
    cdsAppointments->ParamByName("AT").SetAsDateTime(ADateTime);
    cdsAppointments->Open();
    return cdsAppointments->RecordCount();
}
