#pragma once
// "Colour Picker": the three colours of the admission windows' charge-line grid (drugs, items, services). The
// colours are the stored colour numbers (blue, green, red bytes from high to low; 536870912 is "no colour of
// its own").
//
//   int drug = ..., item = ..., services = ...;
//   if (PickGridColours(drug, item, services)) restyle();

#include <QDialog>

class QGroupBox;
class QPushButton;

// The colour number of "no colour of its own" (the grid's style).
constexpr int DefaultColourNumber = 536870912;   // 0x20000000
QColor ColourFromNumber(int AColour);             // invalid for the default
int NumberFromColour(const QColor &AColour);

class TfmColorPicker : public QDialog
{
    Q_OBJECT
public:
    TfmColorPicker(QWidget *AOwner, int ADrugColour, int AItemColour, int AServicesColour);

    QGroupBox *gbColours;
    QPushButton *cbDrugColour;
    QPushButton *cbItemColour;
    QPushButton *cbServicesColour;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    bool Continue() const { return FContinue; }
    int DrugColour() const { return FColours[0]; }
    int ItemColour() const { return FColours[1]; }
    int ServicesColour() const { return FColours[2]; }
    void SetColour(int AIndex, int AColour);   // 0 drug, 1 item, 2 services
    // A colour box: the colour dialog, preset with the box's colour.
    void ChooseColour(int AIndex);

private:
    void ShowColours();
    int FColours[3];
    bool FContinue = false;
};

// Shows the picker preset with the three colours; on OK writes them back and returns true.
bool PickGridColours(int &ADrugColour, int &AItemColour, int &AServicesColour);
