#pragma once
// The pre-admission checklist window of an admission (navigation bar, "Pre Adm. Checklist"). "Mark As
// Completed" saves the checklist completed by the signed-in user; from then on it is read-only.

#include "PreAdmissionCheckListRules.h"
#include "TfmChartSheetForm.h"

class QLabel;

class TfmPreAdmChkListForm : public TfmChartRecordForm<TPreAdmissionCheckListList>
{
public:
    TfmPreAdmChkListForm(QWidget *AOwner, const TAdmission &AAdmission);
    static const TChartSheet &Sheet();

    QPushButton *btnCompleted = nullptr;
    QLabel *lbCompleted, *lbCompletedDisplay, *lbCompletedBy, *lbCompletedByDisplay;

    void btnCompletedClick();
    void LoadFromRecord() override;

protected:
    void SaveRecord() override;

private:
    bool FMarking = false;
};
