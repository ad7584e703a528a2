#pragma once
// The location view: one column per room (sub-location) of the locations the user may see (all of them with
// AppointmentAccess 2, else those linked to the user), coloured by the room; "Show Physician Names" puts each
// appointment's provider on the first line of its caption.

#include "TfmView.h"

class QCheckBox;

class TfmLocationView : public TfmView
{
    Q_OBJECT
public:
    explicit TfmLocationView(QWidget *AOwner = nullptr);
    ~TfmLocationView() override;   // "Main"/"LastView" = "L", then the settings

    TClientDataSet cdsSubLocations;
    QCheckBox *cbShowPhysicianNames;
    QAction *btnPATWorksheet;

    void LoadResources() override;
    void FillResourceList() override;
    void SaveVisibleResources() override;
    void ApplyVisibleResources() override;
    void LoadViewSettings() override;
    void SaveViewSettings() override;
    int GetNewEventResource() override { return -1; }
    int GetNewEventLocation() override;
    void EventMoved(const TSchedulerEvent &AEvent) override;

protected:
    QString ResourceField() const override { return "SUBLOCATIONPK"; }
    QStringList CustomFields() const override { return {"PROVIDERPK", "GRP", "RELATEDPATIENT"}; }
    void CalcViewFields(TClientDataSet &ADataSet) override;
};
