#pragma once
// The base of the quality child windows that show one admission (infection control, courtesy calls): a header
// with the patient and the admission, a detail area the descendant fills with its list, and New, Edit and
// Delete, whose actions the descendant supplies. The main window hands it another admission when its focus
// moves (SetAdmissionPK, then RefreshData).
//
//   class TfmPhoneSurvey : public TfmBaseCaremonForm { ... RefreshData() { TfmBaseCaremonForm::RefreshData(); list... } };
//
// Keys, whatever control has the focus: Insert presses New, Delete presses Delete, F2 presses Edit.

#include "ClientDataSet.h"
#include "Dialogs.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TFormKeys;

class TfmBaseCaremonForm : public QWidget
{
    Q_OBJECT
public:
    TfmBaseCaremonForm(QWidget *AOwner, int AAdmissionPK);

    int AdmissionPK() const { return FAdmissionPK; }
    // Only stores the key; RefreshData loads it.
    void SetAdmissionPK(int AValue) { FAdmissionPK = AValue; }
    // Reloads the header; descendants reload their list after it.
    virtual void RefreshData();

    // The header of the admission (one row; the calculated texts are PatientName, AttendingProvider,
    // RenderingProvider, AdmittingDiagnosis, PrimaryDiagnosis, PrimaryProcedure).
    TClientDataSet *cdsAdmission;
    QGroupBox *gbPatient, *gbAdmission;
    QLabel *lblPatientName, *lblDOB, *lblDOD, *lblPhoneHm, *lblPhoneWkCaption, *lblPhoneWk, *lblPhoneMbl;
    QLabel *lblAdmitted, *lblDischarged, *lblAttending, *lblSurgeon, *lblAdmittingDiagnosis, *lblPrimaryDiagnosis,
        *lblPrimaryProcedure;
    QWidget *pnDetail;
    QVBoxLayout *DetailLayout;
    QPushButton *btnNew, *btnEdit, *btnDelete;

    // "<code with its point>:<description>" of a diagnosis; empty without a code.
    static QString DiagnosisText(const QString &ACode, const QString &ADescription);

protected:
    virtual void NewClick() {}
    virtual void EditClick() {}
    virtual void DeleteClick() {}
    void LoadHeader();
    // Shows the window's detail dialog for a record (-1: a new one) of the admission; the list is read again after OK.
    template <class TDetail> void OpenDetail(int ARecordPK)
    {
        TDetail detail(this, ARecordPK, FAdmissionPK);
        if (ShowModal(detail) == mrOk) RefreshData();
    }

    int FAdmissionPK;
    TFormKeys *FKeys;
};
