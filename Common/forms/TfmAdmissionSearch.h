#pragma once
// The chart's admission search: a modal dialog listing the admissions of the chosen kind (hospital admissions,
// office visits or both) in a read-only grid, sortable by any column, with search as you type on the first sort
// column. OK takes the focused admission:
//
//   TfmAdmissionSearch search(nullptr);
//   if (ShowModal(search) == mrOk && search.AdmissionPK() > 0) open(search.AdmissionPK(), search.PatientPK());
//
// The kind and the sort are kept per user (section "AdmissionSearch": "AdmitType", "LastSort",
// "LastSortOrder"). "Facesheet" is shown only once a program installs the face-sheet flow.

#include "TAdmission.h"
#include "TListDataSource.h"
#include "TfmBaseModalForm.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class TDBGrid;
class TRadioGroup;

using TAdmsDataSource = TListDataSource<TAdmissionList>;

class TfmAdmissionSearch : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmAdmissionSearch(QWidget *AOwner);
    ~TfmAdmissionSearch() override;   // saves the kind and the sort

    int AdmissionPK() const { return FAdmissionPK; }
    int PatientPK() const { return FPatientPK; }
    int AdmissionType() const { return FAdmissionType; }

    QLabel *lbSearch;
    QLineEdit *ebSearch;
    TRadioGroup *rgAdmissionType;
    TDBGrid *tvAdmissions;
    QPushButton *btnFaceSheet;

    void ebSearchChange();
    void rgAdmissionTypeClick();
    void tvAdmissionsDataControllerSortingChanged();
    void btnFaceSheetClick();
    // The admission of the focused row; null when none is focused.
    const TAdmission *FocusedAdmission() const;

    // The face-sheet flow of an admission, installed by the program that has it.
    static std::function<void(const TAdmission &)> FaceSheetFlow;

protected:
    bool ValidateAndSave() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void LoadList();
    std::unique_ptr<TAdmsDataSource> FSource;
    int FAdmissionPK = -1;
    int FPatientPK = -1;
    int FAdmissionType = 0;
};

// The grid's cell texts of an admission, by column position (0 "Patient ID" ... 8 "Acc #", 9 the hidden key).
QVariant AdmissionSearchCell(const TAdmission &AAdmission, int AColumn);
