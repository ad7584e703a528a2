#include "TfmUnscheduledAdmissions.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "PatientFormRoutines.h"
#include "SQLQuery.h"
#include "TDBGrid.h"
#include "TDataServices.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>

TfmUnscheduledAdmissions::TfmUnscheduledAdmissions(QWidget *AOwner, TDateTime ADate) : QDialog(AOwner), FDate(ADate)
{
    setObjectName("fmUnscheduledAdmissions");
    setWindowTitle("Unscheduled Admissions");
    ApplyDesignedFont(this);
    TSQLConnection &conn = *MainConnection;
    const TDialect d(conn);
    cdsAdmissions = new TClientDataSet(&conn, this);
    cdsAdmissions->SetCommandText(
        "SELECT " + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " PatientName, ADMISSION.ADMITDATE ADMITDATE, "
        + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"})
        + " ProviderName, CODESET.CODEID ProcCode, CODESET.SHORTDESC ProcDescription, ADMISSION.ADMISSIONPK ADMISSIONPK, "
          "ADMISSION.PATIENTPK PATIENTPK, PATIENT.FNAME FirstName, PROVIDER.PROVIDERPK PROVIDERPK, "
          "PROVIDER.PROVIDERPK APPOINTMENTGROUPPK, ADMISSION.ADMITDATE AppointmentTime "
          "FROM ADMISSION INNER JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
          "INNER JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
          "INNER JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK "
          "WHERE ADMISSION.ADMITTYPE = 2 AND ADMISSION.ADMITDATE >= :FROMDATE AND ADMISSION.CANCELLED <> 1 AND "
          "ADMISSION.POSTPONED <> 1 AND ADMISSION.ADMISSIONPK NOT IN (SELECT "
        + d.IsNull("APPOINTMENTGROUP.ADMISSIONPK", "0")
        + " FROM APPOINTMENTGROUP INNER JOIN APPOINTMENT ON APPOINTMENT.APPOINTMENTPK = APPOINTMENTGROUP.APPOINTMENTPK "
          "WHERE APPOINTMENTGROUP.PATIENTPK = ADMISSION.PATIENTPK AND APPOINTMENT.GRP = 'F' AND APPOINTMENT.CANCELED IS "
          "NULL) ORDER BY ADMISSION.ADMITDATE");
    DeclareColumns(*cdsAdmissions, {{"AccNo", "AccNo", ftString, 30, true}});
    cdsAdmissions->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("AccNo").SetAsString(MakeRecordNumber(
            ds.FieldByName("PATIENTPK").AsInteger(), ds.FieldByName("FirstName").AsString(), ds.FieldByName("ADMISSIONPK").AsInteger()));
    };

    auto *filter = new QGroupBox("Filter", this);
    deFilter = new QDateEdit(ToQDate(ADate), filter);
    deFilter->setCalendarPopup(true);
    btnShow = DialogButton("S&how", filter);
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->addWidget(new QLabel("Show Patient Admitted After", filter));
    filterRow->addWidget(deFilter);
    filterRow->addWidget(btnShow);
    filterRow->addStretch();
    grdAdmissions = new TDBGrid(this);
    grdAdmissions->setObjectName("grdAdmissions");
    grdAdmissions->setContextMenuPolicy(Qt::ActionsContextMenu);
    miAssociate = new QAction("Asscociate Appointment With Admission", grdAdmissions);
    grdAdmissions->addAction(miAssociate);
    auto *info = new QLabel("Shows patients registered with  pending Admissions which do not have appointments on the same "
                            "date associated with them (though the patient may still have an appointment).Right click on "
                            "the grid record to associate the Admission with an Appointment if there is one.",
                            this);
    info->setWordWrap(true);
    btnSchedule = DialogButton("&Schedule", this);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(grdAdmissions, 1);
    layout->addWidget(info);
    layout->addLayout(ButtonRow({}, {btnSchedule, btnClose}));
    ConnectGuarded(btnShow, [this] { btnShowClick(); });
    ConnectGuarded(btnSchedule, [this] { btnScheduleClick(); });
    connect(btnClose, &QPushButton::clicked, this, &TfmUnscheduledAdmissions::reject);
    connect(miAssociate, &QAction::triggered, this, [this] { RunGuarded([this] { AssociateAppointment(); }); });
    connect(grdAdmissions, &TDBGrid::RecordActivated, this, [this] { RunGuarded([this] { btnScheduleClick(); }); });
    resize(900, 480);
    grdAdmissions->SetAllowSorting(false);   // in admit date order
    grdAdmissions->viewport()->installEventFilter(this);

    LoadAdmissions();
    ShowColumns(*cdsAdmissions, {{"PatientName", "PatientName"},
                                 {"ADMITDATE", "Admit Date"},
                                 {"ProviderName", "Physician"},
                                 {"ProcCode", "Code"},
                                 {"ProcDescription", "Procedure"},
                                 {"AppointmentTime", "Appointment?"}});
    cdsAdmissions->FieldByName("ADMITDATE").DisplayFormat = "ddddd hh:nn AM/PM";
    cdsAdmissions->FieldByName("AppointmentTime").DisplayFormat = "ddddd hh:nn AM/PM";
    grdAdmissions->SetDataSet(cdsAdmissions);
    MatchAppointments();
}

void TfmUnscheduledAdmissions::LoadAdmissions()
{
    cdsAdmissions->Close();
    cdsAdmissions->ParamByName("FROMDATE").SetAsDateTime(DateOf(FDate));
    cdsAdmissions->Open();
    cdsAdmissions->First();
    FAdmissionCount = cdsAdmissions->RecordCount();
}

void TfmUnscheduledAdmissions::MatchAppointments()
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT APPOINTMENT.APPOINTMENTTIME, APPOINTMENTGROUP.APPOINTMENTGROUPPK FROM APPOINTMENT INNER JOIN "
             "APPOINTMENTGROUP ON APPOINTMENTGROUP.APPOINTMENTPK = APPOINTMENT.APPOINTMENTPK WHERE "
             "APPOINTMENT.PROVIDERPK = :PROVIDER AND APPOINTMENTGROUP.PATIENTPK = :PATIENT AND "
             "APPOINTMENTGROUP.ADMISSIONPK IS NULL AND APPOINTMENT.APPOINTMENTTIME >= :FROMTIME AND "
             "APPOINTMENT.APPOINTMENTTIME < :TOTIME ORDER BY APPOINTMENT.APPOINTMENTTIME");
    TClientDataSet &a = *cdsAdmissions;
    a.DisableControls();
    for (a.First(); !a.Eof(); a.Next()) {
        const TDateTime day = DateOf(a.FieldByName("ADMITDATE").AsDateTime());
        q.Close();
        q.ParamByName("PROVIDER").SetAsInteger(a.FieldByName("PROVIDERPK").AsInteger());
        q.ParamByName("PATIENT").SetAsInteger(a.FieldByName("PATIENTPK").AsInteger());
        q.ParamByName("FROMTIME").SetAsDateTime(day);
        q.ParamByName("TOTIME").SetAsDateTime(day + 1.0);
        q.Open();
        a.Edit();
        if (q.Eof()) {
            a.FieldByName("AppointmentTime").Clear();
            a.FieldByName("APPOINTMENTGROUPPK").Clear();
        } else {
            a.FieldByName("AppointmentTime").SetAsDateTime(q.FieldByName("APPOINTMENTTIME").AsDateTime());
            a.FieldByName("APPOINTMENTGROUPPK").SetAsInteger(q.FieldByName("APPOINTMENTGROUPPK").AsInteger());
        }
        a.Post();
    }
    a.MergeChangeLog();   // the window's own values: nothing to write
    a.First();
    a.EnableControls();
}

void TfmUnscheduledAdmissions::btnShowClick()
{
    FDate = FromQDate(deFilter->date());
    LoadAdmissions();
    MatchAppointments();
}

void TfmUnscheduledAdmissions::AssociateAppointment()
{
    if (cdsAdmissions->IsEmpty() || cdsAdmissions->FieldByName("APPOINTMENTGROUPPK").IsNull()) return;
    TBusyCursor busy;
    MainConnection->ExecSQL("UPDATE APPOINTMENTGROUP SET ADMISSIONPK = :ADMISSION WHERE APPOINTMENTGROUPPK = :MEMBER",
                            {{"ADMISSION", cdsAdmissions->FieldByName("ADMISSIONPK").AsInteger()},
                             {"MEMBER", cdsAdmissions->FieldByName("APPOINTMENTGROUPPK").AsInteger()}});
    MatchAppointments();
}

void TfmUnscheduledAdmissions::btnScheduleClick()
{
    if (cdsAdmissions->IsEmpty()) {
        MessageDlg("You must select an Admission", mtError, mbOK, this);
        return;
    }
    FProviderPK = cdsAdmissions->FieldByName("PROVIDERPK").AsInteger();
    FPatientPK = cdsAdmissions->FieldByName("PATIENTPK").AsInteger();
    FAdmissionPK = cdsAdmissions->FieldByName("ADMISSIONPK").AsInteger();
    done(mrOk);
}

void TfmUnscheduledAdmissions::reject() { done(mrCancel); }

QString TfmUnscheduledAdmissions::PatientHint(int ARecord) const
{
    const QString accNo = cdsAdmissions->RowValue(ARecord, cdsAdmissions->FieldByName("AccNo").Index()).toString();
    return accNo.isEmpty() ? QString() : "Acc No: " + accNo;
}

bool TfmUnscheduledAdmissions::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::ToolTip && AWatched == grdAdmissions->viewport()) {
        const auto *help = static_cast<QHelpEvent *>(AEvent);
        const QModelIndex index = grdAdmissions->indexAt(help->pos());
        if (index.isValid() && index.column() == grdAdmissions->ColumnOf("PatientName")) {
            const QString hint = PatientHint(index.row());   // unsorted: a row is its record
            if (!hint.isEmpty()) QToolTip::showText(help->globalPos(), hint, grdAdmissions);
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}
