#pragma once
// "Specialty": the provider specialties with their taxonomy codes (table SPECIALTY), listed by code or
// description; New and Delete need DBMaintain above 1, and below 2 a specialty opens read-only.
//
//   TfmSpecialty specialties(nullptr, 1);   // browse mode
//   ShowModal(specialties);

#include "TfmSingleRecordEdit.h"
#include "TfmSingleTableLookup.h"

class TfmSpecialty : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    TfmSpecialty(QWidget *AOwner, int AFormMode);
    ~TfmSpecialty() override;   // remembers the order ("Specialty"/"OrderBy")

    int FSpecialtyPK = -1;

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
};

// "Specialty Detail": one specialty.
class TfmSpecialtyDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmSpecialtyDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

protected:
    int SaveRecord() override;
};

// The specialties window in a form mode; the service ShowSpecialties.
void ShowSpecialtyList(int AFormMode);
