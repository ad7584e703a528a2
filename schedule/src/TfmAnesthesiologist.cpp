#include "TfmAnesthesiologist.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TNextPK.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"
#include "TfmColorPicker.h"
#include "UserRights.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char *const OrderSection = "Anesthesiologist";
}

TfmAnesthesiologist::TfmAnesthesiologist(QWidget *AOwner, int AFormMode, bool AReadOnly)
    : TfmSingleTableLookup(AOwner, AFormMode, QString()), FReadOnly(AReadOnly)
{
    setObjectName("fmAnesthesiologist");
    setWindowTitle("Anesthesiologists");
    gbLookUp->setTitle("Anesthesiologists");
    gbSearch->setTitle("Enter Search String");
    FCodeField = "CODE";
    FDescriptField = "LNAME";
    cdsLookUp->SetCommandText("SELECT ANESTHESIOLOGISTPK, CODE, LNAME, FNAME, SCHEDULECOLOR, DELETED FROM ANESTHESIOLOGIST");
    DeclareColumns(*cdsLookUp, {{"Name", "Name", ftString, 102, true}});
    cdsLookUp->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("Name").SetAsString(
            FormatPersonName(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString(), QString()));
    };
    cdsLookUp->Open();
    ShowColumns(*cdsLookUp, {{"CODE", "Code"}, {"Name", "Name"}});
    gLookUp->SetDataSet(cdsLookUp);
    gLookUp->SetRowStyle([this](int record) {
        TRowStyle style;
        style.StrikeOut = cdsLookUp->RowValue(record, cdsLookUp->FieldByName("DELETED").Index()).toString() == "T";
        return style;
    });
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) b->setVisible(!AReadOnly);
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    rgSearch->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "OrderBy"), 0));
    rgSearchClick();
}

TfmAnesthesiologist::~TfmAnesthesiologist() { WriteSetting(OrderSection, "OrderBy", QString::number(rgSearch->ItemIndex())); }

void TfmAnesthesiologist::btnOKClick()
{
    if (cdsLookUp->IsEmpty()) {
        MessageDlg("You must select a record.", mtError, mbOK, this);
        return;
    }
    FAnesthesiologistPK = cdsLookUp->FieldByName("ANESTHESIOLOGISTPK").AsInteger();
    done(mrOk);
}

void TfmAnesthesiologist::NewRecord()
{
    if (FReadOnly) return;
    TfmAnesthesiologistEdit edit(this, -1, UserRights().Scheduler < 2);
    if (ShowModal(edit) != mrOk) return;
    cdsLookUp->Refresh();
    cdsLookUp->Locate("ANESTHESIOLOGISTPK", TValue(edit.NewRecordPK()));
}

void TfmAnesthesiologist::EditRecord()
{
    if (FReadOnly || cdsLookUp->IsEmpty()) return;
    TfmAnesthesiologistEdit edit(this, cdsLookUp->FieldByName("ANESTHESIOLOGISTPK").AsInteger(), UserRights().Scheduler < 2);
    if (ShowModal(edit) == mrOk) cdsLookUp->Refresh();
}

void TfmAnesthesiologist::DeleteRecord()
{
    if (FReadOnly || cdsLookUp->IsEmpty()) return;
    if (UserRights().Scheduler != 2) {
        ShowPermissionDenied(this);
        return;
    }
    ConfirmDeleteRecord(*cdsLookUp);
}

TfmAnesthesiologistEdit::TfmAnesthesiologistEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setObjectName("fmAnesthesiologistEdit");
    setWindowTitle("Anesthesiologist");
    gbDetail->setTitle("Detail");
    auto *form = new QFormLayout(gbDetail);
    AddDBEdit(form, "Code", cdsRecord, "CODE", true);
    AddDBEdit(form, "Last Name", cdsRecord, "LNAME", true);
    AddDBEdit(form, "First Name", cdsRecord, "FNAME");
    btnColor = new QPushButton(gbDetail);
    btnNoColor = new QPushButton("None", gbDetail);
    auto *colour = new QHBoxLayout;
    colour->addWidget(btnColor, 1);
    colour->addWidget(btnNoColor);
    form->addRow("Color", colour);
    AddDBCheck(form, "Deleted", cdsRecord, "DELETED");
    connect(btnColor, &QPushButton::clicked, this, [this] { ChooseColour(); });
    connect(btnNoColor, &QPushButton::clicked, this, [this] { SetColour(-1); });
    btnColor->setEnabled(!AReadOnly);
    btnNoColor->setEnabled(!AReadOnly);
    cdsRecord->SetCommandText("SELECT * FROM ANESTHESIOLOGIST WHERE ANESTHESIOLOGISTPK = :PK");
    cdsRecord->SetUpdateTableName("ANESTHESIOLOGIST");
    OpenRecordForEdit(*cdsRecord, ARecordPK, [this] { cdsRecord->FieldByName("DELETED").SetAsString("F"); });
    const TField &stored = cdsRecord->FieldByName("SCHEDULECOLOR");
    SetColour(stored.IsNull() ? -1 : stored.AsInteger());
}

void TfmAnesthesiologistEdit::SetColour(int AColour)
{
    FColour = AColour;
    const QColor colour = AColour < 0 ? QColor() : ColourFromNumber(AColour);
    btnColor->setText(colour.isValid() ? colour.name() : QString("None"));
    btnColor->setStyleSheet(colour.isValid() ? "background-color: " + colour.name() : QString());
}

void TfmAnesthesiologistEdit::ChooseColour()
{
    QColorDialog dialog(FColour < 0 ? QColor(Qt::white) : ColourFromNumber(FColour), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ShowModal(dialog) == mrOk) SetColour(NumberFromColour(dialog.selectedColor()));
}

int TfmAnesthesiologistEdit::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireFields(r, {{"CODE", "You must enter a Code"}, {"LNAME", "You must enter a Last Name"}}, this)) return -1;
    if (FColour < 0) r.FieldByName("SCHEDULECOLOR").Clear();
    else r.FieldByName("SCHEDULECOLOR").SetAsInteger(FColour);
    TField &key = r.FieldByName("ANESTHESIOLOGISTPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextAnesthesiologistPK());
    return ConfirmApplyUpdates(r) ? key.AsInteger() : -1;
}
