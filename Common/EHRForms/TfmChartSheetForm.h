#pragma once
// A chart window of check boxes (the nursing care plans, the standing physician orders): its controls are built
// from a TChartSheet inside the chart form base's data area, with a bottom bar holding "Save". The controls
// mirror a TChartFormState, which holds the values and runs the check-box rules.
//
// TfmChartRecordForm<TList> ties such a window to its one record per admission:
//   class TfmPostOpNursingCarePlan : public TfmChartRecordForm<TNursingCarePlanPostOpList> { ... };
// Opening reads the admission's row (a new record without one; refused when the admission has several);
// "Save" (or Ctrl+S in the main window) copies the controls into the record and writes it, then shows the
// success text; a failed save writes the error text to the log, shows the error and keeps the window and its
// edits. Closing with unsaved edits asks "Discard changes to record?".

#include "ChartSheet.h"
#include "TfmBaseChartForm.h"

#include <QLineEdit>
#include <QMap>

class QCheckBox;
class QPushButton;
class QSpinBox;

// A chart window's error text ("Error Saving ... for %s: %s") filled with the account number and the error's own
// message.
QString FillChartErrorText(const QString &AFormat, const QString &AAccountNumber, const std::exception &AError);

class TfmChartSheetForm : public TfmBaseChartForm
{
    Q_OBJECT
public:
    TfmChartSheetForm(QWidget *AOwner, const TAdmission &AAdmission, const TChartSheet &ASheet,
                      const QString &ASuccessText, const QString &AErrorText);

    QPushButton *btnSave;
    TChartFormState &State() { return FState; }
    QCheckBox *CheckBox(const QString &AColumn) const;   // by column; null when the sheet has none
    QLineEdit *TextEdit(const QString &AColumn) const;
    QSpinBox *NumberEdit(const QString &AColumn) const;

    // The Save button: record, write, "Record Saved"; a failure is logged as the window's error text filled
    // with the account number and the error, then raised for the caller to show. A record another workstation
    // saved meanwhile is not written: the message is shown, the edits stay, and the window offers to reload.
    void btnSaveClick();
    virtual void LoadFromRecord() = 0;
    virtual void SaveToRecord() = 0;

protected:
    virtual void SaveRecord() = 0;
    // Reads the stored record again and shows it (the user chose it over their edits).
    virtual void ReloadRecord() {}
    // What a save does before its logged part (checking typed values, writing what is not the record); a
    // failure here is shown, not logged, and nothing of the record is written.
    virtual void BeforeSave() {}
    // Every box, edit and memo of the sheet shows its value and takes no input (a completed record).
    void SetControlsReadOnly();
    QWidget *Control(const QString &AName) const { return FControls.value(AName); }
    // Every control shows the state again (after a window added rules of its own).
    void RefreshAll();
    void closeEvent(QCloseEvent *AEvent) override;
    QStringList FColumns;
    TChartFormState FState;

private:
    void Build(const TChartSheet &ASheet);
    void Refresh(const QString &AName);
    QMap<QString, QWidget *> FControls;   // by column
    QString FSuccessText, FErrorText;
    bool FRefreshing = false;
};

template <class TList> class TfmChartRecordForm : public TfmChartSheetForm
{
public:
    using TRecord = typename TList::TItem;
    TfmChartRecordForm(QWidget *AOwner, const TAdmission &AAdmission, const TChartSheet &ASheet,
                       const QString &ASuccessText, const QString &AErrorText)
        : TfmChartSheetForm(AOwner, AAdmission, ASheet, ASuccessText, AErrorText),
          FRecord(OpenAdmissionRecord<TList>(*FAdmission))
    {
        // An edit takes no more than its column holds.
        for (const auto &c : TRecord::Columns())
            if (QLineEdit *edit = c.Width > 0 ? TextEdit(c.Name) : nullptr) edit->setMaxLength(c.Width);
        LoadFromRecord();
    }
    const TRecord &Record() const { return *FRecord; }
    void LoadFromRecord() override { LoadStateFromRecord(FState, *FRecord, FColumns); }
    void SaveToRecord() override { SaveStateToRecord(FState, *FRecord, FColumns); }

protected:
    void SaveRecord() override { FRecord->Save(); }
    void ReloadRecord() override
    {
        FRecord = OpenAdmissionRecord<TList>(*FAdmission);
        LoadFromRecord();
    }
    std::unique_ptr<TRecord> FRecord;
};
