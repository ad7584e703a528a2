#pragma once
// The base of the scheduler's patient list windows (TfmPatientEncounters): the patient's name with the middle
// initial, the account number of an admission, the facility's physicians (those the patient was admitted with
// first), a "Details" box for the derived window's grid, "&New", "&Edit", "&Delete" on the left and "&OK"
// (hidden) and "&Close" on the right. Enter, Esc, Insert, Delete and F2 press those buttons whatever control has
// the focus. The caption is the window's own, " - ", the patient, and " (<account number>)" with an admission.

#include <QDialog>

class QGroupBox;
class QPushButton;
class TClientDataSet;

class TfmBasePatientData : public QDialog
{
    Q_OBJECT
public:
    ~TfmBasePatientData() override;

    TClientDataSet *cdsPhysicians;   // PROVIDERPK, ProviderName, AdmitDate, ...
    QGroupBox *gbDetails;
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnOK, *btnClose;

    QString PatientName() const { return FPatientName; }
    QString MRN() const { return FMRN; }

    // A new sign-in in the login dialog: true, with the name typed, for a medical administrator; otherwise the
    // refusal was shown.
    bool RequestUserLogin(QString &AUserName);

protected:
    TfmBasePatientData(QWidget *AOwner, int APatientPK, int AAdmissionPK, const QString &ACaption);
    // The steps after the window is built; the most derived constructor calls it (it calls LoadData).
    void FormCreate();
    virtual void LoadData() = 0;

    int FPatientPK;
    int FAdmissionPK;
    bool FHasAdmission;
    QString FLast, FFirst, FMiddleInitial, FPatientName, FID, FMRN;
};
