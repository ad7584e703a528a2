#pragma once
// The anesthesia view: one column per anesthesiologist; a single-patient appointment stands in the column of
// its member's anesthesiologist, in that anesthesiologist's colour. Appointments are not moved here: a drag
// changes nothing (the patient's notifications still show).

#include "TfmView.h"

class TfmAnesthesiaView : public TfmView
{
    Q_OBJECT
public:
    explicit TfmAnesthesiaView(QWidget *AOwner = nullptr);
    ~TfmAnesthesiaView() override;   // "Main"/"LastView" = "A", then the settings

    TClientDataSet cdsAnesthesiologists;
    std::unique_ptr<TSQLQuery> qAppointmentAnesthesiologist;
    QAction *btnPATWorksheet;

    void LoadResources() override;
    void FillResourceList() override;
    void SaveVisibleResources() override;
    void ApplyVisibleResources() override;
    void LoadViewSettings() override;
    void SaveViewSettings() override;
    int GetNewEventResource() override { return -1; }
    void EventMoved(const TSchedulerEvent &AEvent) override;

protected:
    QString ResourceField() const override { return "AnesthesiologistPK"; }
    QStringList CustomFields() const override { return {"LOCATIONPK", "GRP", "RELATEDPATIENT"}; }
    void CalcViewFields(TClientDataSet &ADataSet) override;
};
