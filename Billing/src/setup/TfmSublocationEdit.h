#pragma once
// "Edit Sublocation": one SUBLOCATION row (a room of a location) with its appointment colour and its
// operating-room flag. Colours are stored as the suite's colour numbers: red in the low byte, then green, then
// blue (0x00BBGGRR), as the scheduling program reads them.

#include "TfmSingleRecordEdit.h"

#include <QColor>

class QComboBox;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;

// The stored colour number of a colour and back.
int ColourNumber(const QColor &AColour);
QColor ColourOfNumber(int ANumber);

class TfmSublocationEdit : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // ARecordPK -1 (or a key without a row) starts a new sub-location.
    TfmSublocationEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TClientDataSet *cdsLocations;   // LOCATIONPK, DESCRIPT
    TDBEdit *edCODE;
    TDBEdit *edDESCRIPT;
    TDBLookupComboBox *cbLOCATIONPK;
    QComboBox *cbApptColour;        // the colour picker: named colours and "Other.."
    TDBCheckBox *ckbDELETED;
    TDBCheckBox *ckbOperatingRoom;

    QColor SelectedColour() const { return FColour; }
    void SetSelectedColour(const QColor &AColour);
    // "Other..": the colour dialog with sixteen custom colour slots, all white.
    void ChooseOtherColour();

    // The saved SUBLOCATIONPK; -1 when a check failed or the apply was refused or failed.
    int SaveRecord() override;

private:
    void ColourChosen(int AIndex);
    QColor FColour = Qt::black;
    bool FSettingColour = false;
};
