#include "TfmColorPicker.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TFormKeys.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

QColor ColourFromNumber(int AColour)
{
    if (AColour == DefaultColourNumber || AColour < 0) return QColor();
    return QColor(AColour & 0xFF, (AColour >> 8) & 0xFF, (AColour >> 16) & 0xFF);
}

int NumberFromColour(const QColor &AColour)
{
    if (!AColour.isValid()) return DefaultColourNumber;
    return AColour.red() | (AColour.green() << 8) | (AColour.blue() << 16);
}

TfmColorPicker::TfmColorPicker(QWidget *AOwner, int ADrugColour, int AItemColour, int AServicesColour)
    : QDialog(AOwner, FixedDialogFlags), FColours{ADrugColour, AItemColour, AServicesColour}
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Colour Picker");
    gbColours = new QGroupBox("Colours", this);
    auto *form = new QFormLayout(gbColours);
    QPushButton **boxes[] = {&cbDrugColour, &cbItemColour, &cbServicesColour};
    const char *captions[] = {"Drug Colour", "Item Colour", "Services Colour"};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QPushButton(gbColours);
        (*boxes[i])->setMinimumWidth(120);
        form->addRow(captions[i], *boxes[i]);
        connect(*boxes[i], &QPushButton::clicked, this, [this, i] { ChooseColour(i); });
    }
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbColours);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, [this] {
        FContinue = true;
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
    ShowColours();
}

void TfmColorPicker::SetColour(int AIndex, int AColour)
{
    FColours[AIndex] = AColour;
    ShowColours();
}

void TfmColorPicker::ChooseColour(int AIndex)
{
    QColorDialog dialog(ColourFromNumber(FColours[AIndex]), this);
    if (ShowModal(dialog) == mrOk) SetColour(AIndex, NumberFromColour(dialog.selectedColor()));
}

void TfmColorPicker::ShowColours()
{
    QPushButton *boxes[] = {cbDrugColour, cbItemColour, cbServicesColour};
    for (int i = 0; i < 3; ++i) {
        const QColor colour = ColourFromNumber(FColours[i]);
        boxes[i]->setText(colour.isValid() ? colour.name() : QString("Default"));
        boxes[i]->setStyleSheet(colour.isValid() ? QString("background-color: %1").arg(colour.name()) : QString());
    }
}

bool PickGridColours(int &ADrugColour, int &AItemColour, int &AServicesColour)
{
    TfmColorPicker picker(nullptr, ADrugColour, AItemColour, AServicesColour);
    ShowModal(picker);
    const bool ok = picker.Continue();
    if (ok) {
        ADrugColour = picker.DrugColour();
        AItemColour = picker.ItemColour();
        AServicesColour = picker.ServicesColour();
    }
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return ok;
}
