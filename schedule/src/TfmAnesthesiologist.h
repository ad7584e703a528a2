#pragma once
// "Anesthesiologists": every anesthesiologist (retired ones struck through), by code or last name, with New,
// Edit and Delete; and the one-record editor "Anesthesiologist" (code and last name required, first name, the
// colour of the anesthesia view's column or "None", retired). Editing needs the Scheduler right 2.
//
//   TfmAnesthesiologist list(nullptr, 1, security.Scheduler < 2);   // browse mode, read-only below 2
//   ShowModal(list);

#include "TfmSingleRecordEdit.h"
#include "TfmSingleTableLookup.h"

class TfmAnesthesiologist : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    // AFormMode other than 0 hides OK ("&Close"); AReadOnly hides New, Edit and Delete.
    TfmAnesthesiologist(QWidget *AOwner, int AFormMode, bool AReadOnly);
    ~TfmAnesthesiologist() override;   // remembers the order ("Anesthesiologist"/"OrderBy")

    int FAnesthesiologistPK = -1;
    void btnOKClick();

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;

private:
    bool FReadOnly;
};

class TfmAnesthesiologistEdit : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmAnesthesiologistEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    QPushButton *btnColor, *btnNoColor;   // the colour dialog; "None"
    int Colour() const { return FColour; }   // -1: none
    void SetColour(int AColour);
    void ChooseColour();

protected:
    int SaveRecord() override;

private:
    int FColour = -1;
};
