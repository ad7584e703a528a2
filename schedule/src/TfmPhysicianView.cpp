#include "TfmPhysicianView.h"

#include "CommonRoutines.h"
#include "Preferences.h"
#include "ScheduleWindows.h"
#include "TDateNavigator.h"
#include "TdmMain.h"

#include <QSet>
#include <QToolBar>

TfmPhysicianView::TfmPhysicianView(QWidget *AOwner) : TfmView(AOwner)
{
    setObjectName("fmPhysicianView");
    setWindowTitle("Provider View");
    tbProvider = new QToolBar("Provider", this);
    tbProvider->setObjectName("tbProvider");
    tbProvider->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, tbProvider);
    insertToolBarBreak(tbMain);   // two toolbar rows
    btnPatientAppointment = tbProvider->addAction("Patient Appointment");
    btnPatientAppointment->setObjectName("btnPatientAppointment");
    btnGroupAppointment = tbProvider->addAction("Group Appointment");
    btnGroupAppointment->setObjectName("btnGroupAppointment");
    btnPhysicianEvent = tbProvider->addAction("Physician Event");
    btnPhysicianEvent->setObjectName("btnPhysicianEvent");
    connect(btnPatientAppointment, &QAction::triggered, this, [this] { miNewPatientAppointment->trigger(); });
    connect(btnGroupAppointment, &QAction::triggered, this, [this] { miNewGroupAppointment->trigger(); });
    connect(btnPhysicianEvent, &QAction::triggered, this, [this] { miNewPhysicianEvent->trigger(); });
    btnPATWorksheet = AddButtonBeforeClose("btnPATWorksheet", "PAT Worksheet", [] { ScheduleWindows().ShowPATWorksheet(); });
    FormCreate();
}

TfmPhysicianView::~TfmPhysicianView()
{
    WriteLastView("P");
    FormDestroy();
}

int TfmPhysicianView::GetProviderAdmissionCount(int AProviderPK, TDateTime AFrom, TDateTime ATo)
{
    TSQLQuery q(*dmMain->dbMain());
    q.SetSQL("SELECT COUNT(ADMISSIONPK) AdmissionCount FROM ADMISSION WHERE PROVIDERPK=:PK AND ADMITDATE>=:FROMDATE "
             "AND ADMITDATE<:TODATE");
    q.ParamByName("PK").SetAsInteger(AProviderPK);
    q.ParamByName("FROMDATE").SetAsDateTime(AFrom);
    q.ParamByName("TODATE").SetAsDateTime(ATo);
    q.Open();
    return q.FieldByName("AdmissionCount").AsInteger();
}

void TfmPhysicianView::LoadResources()
{
    const bool filter = ReadSetting("ProviderView", "AdmisisonFilter") == "T";
    const TDateNavigator *n = scMain->DateNavigator();
    Resources.clear();
    cdsProviders.Close();
    cdsProviders.Open();
    for (cdsProviders.First(); !cdsProviders.Eof(); cdsProviders.Next()) {
        const int key = cdsProviders.FieldByName("PROVIDERPK").AsInteger();
        int count = 1;
        if (filter && n->HasSelection())
            count = GetProviderAdmissionCount(key, FromQDate(n->SelectionStart()), FromQDate(n->SelectionFinish()) + 1.0);
        if (filter && count <= 0) continue;
        TSchedulerResource r;
        r.ID = key;
        r.Name = FormatPersonName(cdsProviders.FieldByName("LASTORGNAME").AsString().trimmed(),
                                  cdsProviders.FieldByName("FNAME").AsString().trimmed(), QString());
        const TField &colour = cdsProviders.FieldByName("SCHEDULECOLOR");
        r.Color = colour.IsNull() ? clDefault : TColorValue(colour.AsLargeInt());
        Resources.push_back(r);
    }
    Storage.SetResources(Resources);
}

void TfmPhysicianView::FillResourceList() { scMain->FillResourceChecks(); }
void TfmPhysicianView::SaveVisibleResources() { WriteVisibleResources("PhysicianResources"); }
void TfmPhysicianView::ApplyVisibleResources()
{
    if (!ReadSetting("PhysicianResources", "Visible").trimmed().isEmpty()) {
        ReadVisibleResources("PhysicianResources", true);
        return;
    }
    // Nothing chosen yet: the user's own providers, or every provider for a user linked to none, so the first
    // look at the view is a calendar with its physicians.
    TSQLQuery q(*dmMain->dbMain());
    q.SetSQL("SELECT PROVIDERPK FROM PROVIDERUSERLINK WHERE UserID = :USERID");
    q.ParamByName("USERID").SetAsInteger(dmMain->MySecurity.UserID);
    QSet<int> own;
    for (q.Open(); !q.Eof(); q.Next()) own.insert(q.FieldByName("PROVIDERPK").AsInteger());
    for (int i = 0; i < Storage.ResourceCount(); ++i)
        Storage.SetResourceVisible(i, own.isEmpty() || own.contains(Storage.Resource(i).ID.toInt()));
}

void TfmPhysicianView::LoadViewSettings()
{
    ReadViewSettings("PhysicianView", false);
    ShowToday();
}
void TfmPhysicianView::SaveViewSettings() { WriteViewSettings("PhysicianView"); }

int TfmPhysicianView::GetNewEventResource()
{
    const QVariant resource = scMain->SelectionResourceID();
    return resource.isValid() ? resource.toInt() : -1;
}

void TfmPhysicianView::EventMoved(const TSchedulerEvent &AEvent) { WriteMovedEvent(AEvent, "PROVIDERPK"); }

void TfmPhysicianView::CalcViewFields(TClientDataSet &ADataSet)
{
    ADataSet.FieldByName("ApptColour").SetValue(ADataSet.FieldByName("LABELCOLOR").Value());
}
