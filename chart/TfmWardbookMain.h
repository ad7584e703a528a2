#pragma once
// The chart program's main window: a multiple-document frame that holds the current admission and opens the
// chart windows of that admission, one at a time and maximised. The user's last admission is kept between runs
// (section "MainForm": "AdmissionPK", "PatientPK").
//
// A chart command opens the admission search when no admission is current (and stops silently when it is
// cancelled), closes every open child window (a window with unsaved edits may keep itself, and the command
// stops), then opens its window for the current admission. An error while opening is shown and no window opens.

#include "TAdmission.h"
#include "TPatient.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QToolBar;
class QToolButton;
class TfmBaseChartForm;

class TfmWardbookMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmWardbookMain(QWidget *AParent = nullptr);
    ~TfmWardbookMain() override;   // stores the current admission for the next run

    int PatientPK() const { return FPatientPK; }
    int AdmissionPK() const { return FAdmissionPK; }
    const TAdmission *CurrentAdmission() const { return FAdmission.get(); }
    const TPatient *CurrentPatient() const { return FPatient.get(); }
    QMdiArea *mdiArea() const { return FArea; }

    QToolBar *tbMain, *tbNavigate;
    QAction *miOpen, *miSave, *miClose, *miDBSettings, *miExit;
    QAction *ppmiNursingCarePreOp, *ppmiNursingCarePeriOP, *ppmiNursingCarePostPp, *ppmiNursingCareDishcarge;
    QAction *btnStandingPhysicianOrders, *btnMAR;
    QToolButton *btnNursingCarePlan;
    QAction *btnMedReconcilliation, *btnMedHistory, *btnPreAdmCheckList, *ppmiPerioperative;
    QToolButton *btnRiskAssessments;

    // Open: the admission search; true when an admission was chosen (it is current then).
    bool BtnOpenClick();
    void miDBSettingsClick();
    void miSaveClick();    // saves the active chart window
    void miCloseClick();   // closes the active chart window
    void ppmiNursingCarePreOpClick();
    void ppmiNursingCarePeriOPClick();
    void ppmiNursingCarePostPpClick();
    void ppmiNursingCareDishcargeClick();
    void btnStandingPhysicianOrdersClick();
    void btnMARClick();
    void btnMedReconcilliationClick();
    void btnMedHistoryClick();
    void btnPreAdmCheckListClick();
    void ppmiPerioperativeClick();

    // The chart command with the window `ACreate` makes for the current admission.
    void OpenChartWindow(const std::function<QWidget *(const TAdmission &)> &ACreate);

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void BuildWindow();
    void SetCaption();
    void SetCurrent(int APatientPK, int AAdmissionPK);

    QMdiArea *FArea;
    int FPatientPK = 0;
    int FAdmissionPK = 0;
    std::unique_ptr<TPatient> FPatient;
    std::unique_ptr<TAdmission> FAdmission;
};
