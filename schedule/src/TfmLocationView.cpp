#include "TfmLocationView.h"

#include "FormRoutines.h"
#include "Preferences.h"
#include "ScheduleWindows.h"
#include "TdmMain.h"

#include <QCheckBox>
#include <QToolBar>

TfmLocationView::TfmLocationView(QWidget *AOwner) : TfmView(AOwner)
{
    setObjectName("fmLocationView");
    setWindowTitle("Location View");
    cdsSubLocations.SetConnection(dmMain->dbMain());
    btnPATWorksheet = AddButtonBeforeClose("btnPATWorksheet", "PAT Worksheet", [] { ScheduleWindows().ShowPATWorksheet(); });
    cbShowPhysicianNames = new QCheckBox("Show Physician Names", this);
    cbShowPhysicianNames->setObjectName("cbShowPhysicianNames");
    tbMain->addWidget(cbShowPhysicianNames);
    connect(cbShowPhysicianNames, &QCheckBox::toggled, this, [this] {
        if (!FLoadingSettings) RunGuarded([this] { NavigatorRangeLoad(); });
    });
    FormCreate();
}

TfmLocationView::~TfmLocationView()
{
    WriteLastView("L");
    FormDestroy();
}

void TfmLocationView::LoadResources()
{
    cdsSubLocations.Close();
    QString sql = "SELECT SUBLOCATION.SUBLOCATIONPK SUBLOCATIONPK, SUBLOCATION.DESCRIPT DESCRIPT, SUBLOCATION.APPTCOLOUR "
                  "APPTCOLOR, LOCATION.LOCATIONID LOCATIONID FROM SUBLOCATION, LOCATION WHERE "
                  "SUBLOCATION.LOCATIONPK = LOCATION.LOCATIONPK AND SUBLOCATION.DELETED <> 'T'";
    const bool all = dmMain->MySecurity.AppointmentAccess == 2;
    if (!all)
        sql += " AND SUBLOCATION.LOCATIONPK IN (SELECT USERLOCATIONLINK.LOCATIONPK FROM USERLOCATIONLINK WHERE "
               "USERLOCATIONLINK.UserID = :USERID)";
    cdsSubLocations.SetCommandText(sql + " ORDER BY SUBLOCATION.DESCRIPT");
    if (!all) cdsSubLocations.ParamByName("USERID").SetAsInteger(dmMain->MySecurity.UserID);
    cdsSubLocations.Open();
    Resources.clear();
    for (cdsSubLocations.First(); !cdsSubLocations.Eof(); cdsSubLocations.Next()) {
        TSchedulerResource r;
        r.ID = cdsSubLocations.FieldByName("SUBLOCATIONPK").AsInteger();
        r.Name = cdsSubLocations.FieldByName("DESCRIPT").AsString().trimmed() + "(" +
                 cdsSubLocations.FieldByName("LOCATIONID").AsString().trimmed() + ")";
        const TField &colour = cdsSubLocations.FieldByName("APPTCOLOR");
        r.Color = colour.IsNull() ? clDefault : TColorValue(colour.AsLargeInt());
        Resources.push_back(r);
    }
    Storage.SetResources(Resources);
}

void TfmLocationView::FillResourceList() { scMain->FillResourceChecks(); }
void TfmLocationView::SaveVisibleResources() { WriteVisibleResources("LocationResources"); }
void TfmLocationView::ApplyVisibleResources() { ReadVisibleResources("LocationResources", false); }

void TfmLocationView::LoadViewSettings()
{
    FLoadingSettings = true;
    cbShowPhysicianNames->setChecked(ReadSetting("PhysicianView", "Names") == "Physician");
    FLoadingSettings = false;
    ReadViewSettings("LocationView", false);
}

void TfmLocationView::SaveViewSettings()
{
    WriteViewSettings("LocationView");
    WriteSetting("PhysicianView", "Names", cbShowPhysicianNames->isChecked() ? "Physician" : "None");
}

int TfmLocationView::GetNewEventLocation()
{
    const QVariant room = scMain->SelectionResourceID();
    return room.isValid() ? room.toInt() : -1;
}

void TfmLocationView::EventMoved(const TSchedulerEvent &AEvent) { WriteMovedEvent(AEvent, "SUBLOCATIONPK"); }

void TfmLocationView::CalcViewFields(TClientDataSet &ADataSet)
{
    ADataSet.FieldByName("ApptColour").SetValue(ADataSet.FieldByName("APPTCOLOR").Value());
    if (cbShowPhysicianNames->isChecked())
        ADataSet.FieldByName("DisplayCaption")
            .SetAsString(ADataSet.FieldByName("ProviderName").AsString() + "\r\n" +
                         ADataSet.FieldByName("DisplayCaption").AsString());
}
