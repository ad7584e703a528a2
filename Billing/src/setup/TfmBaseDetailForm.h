#pragma once
// The base of the payer contact and plan dialogs: a one-record dialog that remembers whether it saved.

#include "TfmSingleRecordEdit.h"

class TfmBaseDetailForm : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmBaseDetailForm(QWidget *AOwner, int ARecordPK) : TfmSingleRecordEdit(AOwner, ARecordPK, false) {}

    bool bContinue = false;   // true once a save went through
};
