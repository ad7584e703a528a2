#pragma once
// The base of the dialogs that enter or change one record of a quality list (a follow-up, a call): the record
// in cdsRecord (the descendant gives its query and fields), a group "Detail" the descendant fills, OK and Cancel.
// OK runs ValidateAndSave and closes only when it answers true; every other way out asks "Discard changes to
// record?" while the record holds unsaved changes (No keeps the dialog open). Enter presses OK, Esc Cancel.

#include "ClientDataSet.h"
#include "TfmBaseModalForm.h"

class TfmModalDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmModalDetail(QWidget *AOwner = nullptr);

    TClientDataSet *cdsRecord;

protected:
    void done(int AResult) override;
};
