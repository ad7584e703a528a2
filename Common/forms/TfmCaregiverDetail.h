#pragma once
// "Caregiver/Contact Detail": one contact of a patient (a relative, guardian, emergency contact ...), with its
// caregiver type and relationship. The caregiver types can be maintained from here ("+").
//
//   TfmCaregiverDetail dlg(this, caregiverPK, patientPK);   // a key without a contact: a new one
//   if (ShowModal(dlg) == mrOk) ...                          // saved
//
// The SSN is typed with or without hyphens, stored as nine digits (encrypted by the data class) and shown with
// hyphens.

#include "TfmBaseModalForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TCaregiver;

class TfmCaregiverDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmCaregiverDetail(QWidget *AOwner, int ACaregiverPK, int APAtientPK);
    // Edits a copy of the contact; saves it on OK only with ASaveOnOK.
    TfmCaregiverDetail(QWidget *AOwner, const TCaregiver &ACaregiver, bool ASaveOnOK);
    ~TfmCaregiverDetail() override;

    int CaregiverPK() const;
    TCaregiver &Caregiver() { return *FCaregiver; }

    QLineEdit *ebLName, *ebFName;
    QComboBox *cbType;
    QPushButton *btnAddType;      // "+"
    QComboBox *cbRelationship;
    QCheckBox *cbEmergencyContact;
    QCheckBox *cbCanDiscuss;
    QLineEdit *ebSSN;
    QLineEdit *ebPhoneHm, *ebPhoneWk, *ebPhoneMbl;
    QLineEdit *ebAdd1, *ebAdd2, *ebCity, *ebState, *ebZip;
    QLineEdit *ebEmployer, *ebEmpAdd1, *ebEmpAdd2, *ebEmpCity, *ebEmpState, *ebEmpZip;
    QDateEdit *deDOB;

    // "+": the caregiver types; the "Type" list is read again and the contact's type chosen again.
    void btnAddTypeClick();
    void FillTypes();
    bool ValidateAndSave() override;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void Build();
    void ShowCaregiver();
    std::unique_ptr<TCaregiver> FCaregiver;
    bool FSaveOnOK = true;
};
