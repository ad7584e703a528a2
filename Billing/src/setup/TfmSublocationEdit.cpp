#include "TfmSublocationEdit.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TNextPK.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

namespace {

const struct
{
    const char *Name;
    QRgb Rgb;
} NamedColours[] = {
    {"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};
const int CustomColourEntry = int(std::size(NamedColours));

QIcon Swatch(const QColor &colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

int ColourNumber(const QColor &AColour) { return AColour.red() | (AColour.green() << 8) | (AColour.blue() << 16); }

QColor ColourOfNumber(int ANumber) { return QColor(ANumber & 0xFF, (ANumber >> 8) & 0xFF, (ANumber >> 16) & 0xFF); }

TfmSublocationEdit::TfmSublocationEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Edit Sublocation");
    gbDetail->setTitle("Sublocation Detail");
    cdsRecord->SetCommandText("SELECT SUBLOCATIONPK, LOCATIONPK, CODE, DESCRIPT, APPTCOLOUR, DELETED, OperatingRoom "
                              "FROM SUBLOCATION WHERE SUBLOCATIONPK=:PK");
    cdsRecord->SetUpdateTableName("SUBLOCATION");
    cdsRecord->SetKeyFields("SUBLOCATIONPK");
    cdsLocations = new TClientDataSet(MainConnection, this);
    cdsLocations->SetCommandText("SELECT LOCATIONPK, DESCRIPT FROM LOCATION ORDER BY DESCRIPT");
    cdsLocations->Open();

    auto *form = new QFormLayout(gbDetail);
    edCODE = AddFieldEdit(form, "Code", cdsRecord, "CODE", true);
    edDESCRIPT = AddFieldEdit(form, "Description", cdsRecord, "DESCRIPT");
    cbLOCATIONPK = AddFieldLookup(form, "Location", cdsRecord, "LOCATIONPK", cdsLocations, "LOCATIONPK", "DESCRIPT", true);
    cbApptColour = new QComboBox;
    cbApptColour->setObjectName("cbApptColour");
    for (const auto &c : NamedColours) cbApptColour->addItem(Swatch(QColor(c.Rgb)), c.Name, QColor(c.Rgb));
    cbApptColour->addItem("Other..");
    form->addRow("Appointment Colour", cbApptColour);
    ckbDELETED = new TDBCheckBox("Deleted");
    ckbDELETED->setObjectName("ckbDELETED");
    ckbDELETED->SetValues("T", "F");
    ckbDELETED->Bind(cdsRecord, "DELETED");
    form->addRow(QString(), ckbDELETED);
    ckbOperatingRoom = new TDBCheckBox("Operating Room");
    ckbOperatingRoom->setObjectName("ckbOperatingRoom");
    ckbOperatingRoom->SetValues("-1", "0");
    ckbOperatingRoom->Bind(cdsRecord, "OperatingRoom");
    form->addRow(QString(), ckbOperatingRoom);
    gbDetail->setMinimumWidth(380);
    if (AReadOnly) {
        ShowReadOnly(this);
        cbApptColour->setEnabled(false);
    }
    SetSelectedColour(FColour);
    connect(cbApptColour, &QComboBox::activated, this, &TfmSublocationEdit::ColourChosen);

    OpenRecordForEdit(*cdsRecord, ARecordPK, [this] { cdsRecord->FieldByName("DELETED").SetAsString("F"); });
    const TField &colour = cdsRecord->FieldByName("APPTCOLOUR");
    if (!colour.AsString().isEmpty()) SetSelectedColour(ColourOfNumber(colour.AsInteger()));
}

void TfmSublocationEdit::SetSelectedColour(const QColor &AColour)
{
    FColour = AColour;
    FSettingColour = true;
    int index = cbApptColour->findData(AColour);
    if (index < 0) {
        // A colour of its own shows on the "Other.." entry.
        index = CustomColourEntry;
        cbApptColour->setItemIcon(index, Swatch(AColour));
    }
    cbApptColour->setCurrentIndex(index);
    FSettingColour = false;
}

void TfmSublocationEdit::ColourChosen(int AIndex)
{
    if (FSettingColour) return;
    if (AIndex == CustomColourEntry) ChooseOtherColour();
    else SetSelectedColour(cbApptColour->itemData(AIndex).value<QColor>());
}

void TfmSublocationEdit::ChooseOtherColour()
{
    for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
    QColorDialog dialog(FColour, this);
    if (ShowModal(dialog) == mrOk) SetSelectedColour(dialog.currentColor());
    else SetSelectedColour(FColour);
}

int TfmSublocationEdit::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"CODE", "You must enter a Code."}, {"LOCATIONPK", "You must select a Location."}}))
        return -1;
    cdsRecord->FieldByName("APPTCOLOUR").SetAsInteger(ColourNumber(FColour));
    return ApplyRecordWithNewKey(*cdsRecord, "SUBLOCATIONPK", &TNextPK::GetNextSubLocationPK);
}
