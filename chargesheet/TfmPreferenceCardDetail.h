#pragma once
// "Preference Card Detail": one card's code, description, physician and note. The card's procedure is kept as
// it is.
//
//   TfmPreferenceCardDetail detail(nullptr, cardPK, false);   // -1: a new card
//   if (ShowModal(detail) == mrOk) key = detail.NewRecordPK();

#include "TfmSingleRecordEdit.h"

class QLineEdit;
class TButtonEdit;
class TDBEdit;
class TDBMemo;

class TfmPreferenceCardDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmPreferenceCardDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TDBEdit *edCode;
    TDBEdit *edDescript;
    TButtonEdit *ebPhysician;   // read-only; its button picks
    QLineEdit *ebProcedure;     // hidden
    TDBMemo *mmNote;

    // The physician list in pick mode; the chosen physician becomes the card's.
    void btnebPhysicianButtonClick();

protected:
    // Code and description are required; a new card draws its key. The card's key, or 0 or less when not saved.
    int SaveRecord() override;
};
