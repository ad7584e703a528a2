#pragma once
// The spell checkers' dictionaries (DICTIONARY): the list "Dictionaries" and the dialog "Dictionary", which stores
// a spelling (.dic) file and an optional grammar (.aff) file chosen on the user's computer. The other programs
// write the stored files out when a spell-checking window opens.
//
//   TfmDictionaries list(nullptr, true, dmMain->MySecurity.DBMaintain);   // New, Edit and Delete need level 2
//   ShowModal(list);

#include "TfmSingleRecordEdit.h"
#include "TfmSingleRecordSelect.h"

class TButtonEdit;
class TDBEdit;
class TDBLookupComboBox;

class TfmDictionaries : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    // AEditing shows New, Edit and Delete; ASecurity is the level they need 2 of.
    TfmDictionaries(QWidget *AOwner, bool AEditing, int ASecurity);

protected:
    void NewRecord() override;
    void EditRecord() override;
    bool AcceptRecord() override;
};

class TfmDictionaryDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // ARecordPK -1: a new dictionary.
    TfmDictionaryDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TDBEdit *edDESCRIPT;
    TDBLookupComboBox *cbDICTIONARYTYPE;
    TButtonEdit *beSpelling;   // paths on the user's computer; empty keeps the stored file
    TButtonEdit *beGrammer;

    int SaveRecord() override;
};

// The list with New, Edit and Delete, modally.
void ShowDictionaries(int ASecurity);
