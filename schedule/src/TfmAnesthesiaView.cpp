#include "TfmAnesthesiaView.h"

#include "CommonRoutines.h"
#include "ScheduleWindows.h"
#include "TdmMain.h"

TfmAnesthesiaView::TfmAnesthesiaView(QWidget *AOwner) : TfmView(AOwner)
{
    setObjectName("fmAnesthesiaView");
    setWindowTitle("Anesthesia");
    cdsAnesthesiologists.SetConnection(dmMain->dbMain());
    cdsAnesthesiologists.SetCommandText(
        "SELECT ANESTHESIOLOGIST.ANESTHESIOLOGISTPK ANESTHESIOLOGISTPK, ANESTHESIOLOGIST.CODE CODE, ANESTHESIOLOGIST.LNAME "
        "LNAME, ANESTHESIOLOGIST.FNAME FNAME, ANESTHESIOLOGIST.SCHEDULECOLOR SCHEDULECOLOR FROM ANESTHESIOLOGIST WHERE "
        "ANESTHESIOLOGIST.DELETED <> 'T' ORDER BY LNAME");
    qAppointmentAnesthesiologist = std::make_unique<TSQLQuery>(*dmMain->dbMain());
    qAppointmentAnesthesiologist->SetSQL(
        "SELECT APPOINTMENTGROUP.ANESTHESIOLOGISTPK ANESTHESIOLOGISTPK, ANESTHESIOLOGIST.SCHEDULECOLOR SCHEDULECOLOR "
        "FROM APPOINTMENTGROUP,ANESTHESIOLOGIST WHERE APPOINTMENTGROUP.ANESTHESIOLOGISTPK="
        "ANESTHESIOLOGIST.ANESTHESIOLOGISTPK AND APPOINTMENTGROUP.APPOINTMENTPK=:PK");
    btnPATWorksheet = AddButtonBeforeClose("btnPATWorksheet", "PAT Worksheet", [] { ScheduleWindows().ShowPATWorksheet(); });
    FormCreate();
}

TfmAnesthesiaView::~TfmAnesthesiaView()
{
    WriteLastView("A");
    FormDestroy();
}

void TfmAnesthesiaView::LoadResources()
{
    cdsAnesthesiologists.Close();
    cdsAnesthesiologists.Open();
    Resources.clear();
    for (cdsAnesthesiologists.First(); !cdsAnesthesiologists.Eof(); cdsAnesthesiologists.Next()) {
        TSchedulerResource r;
        r.ID = cdsAnesthesiologists.FieldByName("ANESTHESIOLOGISTPK").AsInteger();
        r.Name = FormatPersonName(cdsAnesthesiologists.FieldByName("LNAME").AsString().trimmed(),
                                  cdsAnesthesiologists.FieldByName("FNAME").AsString().trimmed(), QString());
        const TField &colour = cdsAnesthesiologists.FieldByName("SCHEDULECOLOR");
        r.Color = colour.IsNull() ? clDefault : TColorValue(colour.AsLargeInt());
        Resources.push_back(r);
    }
    Storage.SetResources(Resources);
}

void TfmAnesthesiaView::FillResourceList() { scMain->FillResourceChecks(); }
void TfmAnesthesiaView::SaveVisibleResources() { WriteVisibleResources("AnesthesiaResources"); }
void TfmAnesthesiaView::ApplyVisibleResources() { ReadVisibleResources("AnesthesiaResources", false); }
void TfmAnesthesiaView::LoadViewSettings() { ReadViewSettings("AnesthesiaView", true); }
void TfmAnesthesiaView::SaveViewSettings() { WriteViewSettings("AnesthesiaView"); }

void TfmAnesthesiaView::EventMoved(const TSchedulerEvent &AEvent)
{
    // Appointments keep their place here; only the patient's notifications show.
    if (AEvent.Custom.value("RELATEDPATIENT").toString() == "T" && AEvent.Custom.value("GRP").toString() != "T") {
        QString name, last, first;
        int patient = -1;
        GetEventPatient(AEvent.ID.toInt(), name, last, first, patient);
        if (patient > 0) ShowNotificationsOf(patient);
    }
}

void TfmAnesthesiaView::CalcViewFields(TClientDataSet &ADataSet)
{
    if (ADataSet.FieldByName("RELATEDPATIENT").AsString() != "T" || ADataSet.FieldByName("GRP").AsString() != "F")
        return;
    TSQLQuery &q = *qAppointmentAnesthesiologist;
    q.Close();
    q.ParamByName("PK").SetAsInteger(ADataSet.FieldByName("APPOINTMENTPK").AsInteger());
    q.Open();
    int rows = 0, key = 0;
    QVariant colour;
    for (; !q.Eof(); q.Next()) {
        if (++rows > 1) break;
        key = q.FieldByName("ANESTHESIOLOGISTPK").AsInteger();
        colour = q.FieldByName("SCHEDULECOLOR").Value();
    }
    q.Close();
    if (rows != 1 || key <= 0) return;
    ADataSet.FieldByName("AnesthesiologistPK").SetAsInteger(key);
    ADataSet.FieldByName("ApptColour")
        .SetValue(colour.isValid() ? colour : ADataSet.FieldByName("LABELCOLOR").Value());
}
