#pragma once
// The administration program's ICD-10-CM windows (code type 9 of CODESET): the look-up "ICD 10 Codes", which
// searches by code or description as the user types; its maintenance form "ICD10 Codes" with New, Edit and
// Delete; and the one-code editor "ICD10 Edit".
//
//   ShowICD10Codes(dmMain->MySecurity.DBMaintain);   // Codes > ICD 10 Codes: New, Edit and Delete need level 2
//
// The editor takes a code as typed (e11.9, E119) and stores it in upper case without its point.

#include "TfmCodeMaintanence.h"
#include "TfmCodeSetEdit.h"

class TDBEdit;

class TfmLookUpICD10 : public TfmCodeLookUp
{
    Q_OBJECT
public:
    // Mode 1 browses (no OK, "&Close"); any other mode picks.
    TfmLookUpICD10(QWidget *AOwner, int AFormMode);
};

class TfmICD10Maintanence : public TfmLookUpICD10, public TCodeMaintenance
{
    Q_OBJECT
public:
    // ASecurity: the user's DBMaintain level.
    TfmICD10Maintanence(QWidget *AOwner, int AFormMode, int ASecurity);
};

class TfmICD10Edit : public TfmCodeSetEdit
{
    Q_OBJECT
public:
    // ARecordPK -1 (or a key without a row): a new code.
    TfmICD10Edit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    QLineEdit *ebCode;   // the code as the grid shows it (E11.9); filled for a stored code
    TDBEdit *edSHORTDESC;
    TDBEdit *edLONGDESC;

    int SaveRecord() override;
};

// The maintenance form, modally.
void ShowICD10Codes(int ASecurity);
