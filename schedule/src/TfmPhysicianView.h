#pragma once
// The provider view: one column per internal active provider, shown once ticked in the resource list (none at
// first use); new appointments start with the provider of the selected column. Its own toolbar row holds
// "Patient Appointment", "Group Appointment" and "Physician Event", and "PAT Worksheet" before "Close".

#include "TfmView.h"

class TfmPhysicianView : public TfmView
{
    Q_OBJECT
public:
    explicit TfmPhysicianView(QWidget *AOwner = nullptr);
    ~TfmPhysicianView() override;   // "Main"/"LastView" = "P", then the settings

    QToolBar *tbProvider;
    QAction *btnPatientAppointment, *btnGroupAppointment, *btnPhysicianEvent, *btnPATWorksheet;

    void LoadResources() override;
    void FillResourceList() override;
    void SaveVisibleResources() override;
    void ApplyVisibleResources() override;
    void LoadViewSettings() override;
    void SaveViewSettings() override;
    int GetNewEventResource() override;
    void EventMoved(const TSchedulerEvent &AEvent) override;

    // Admissions of every type (cancelled ones too) of the provider from AFrom to ATo (exclusive).
    int GetProviderAdmissionCount(int AProviderPK, TDateTime AFrom, TDateTime ATo);

protected:
    QString ResourceField() const override { return "PROVIDERPK"; }
    QStringList CustomFields() const override { return {"SUBLOCATIONPK", "GRP", "RELATEDPATIENT"}; }
    void CalcViewFields(TClientDataSet &ADataSet) override;
};
