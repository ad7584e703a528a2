#include "TfmLocationMaintanence.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"
#include "TfmLocationEdit.h"
#include "TfmSublocationEdit.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

TfmLocationMaintanence::TfmLocationMaintanence(QWidget *AOwner, int AFormMode, bool AEditing)
    : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Locations");

    cdsLocations = new TClientDataSet(MainConnection, this);
    cdsLocations->SetCommandText(
        "SELECT LOCATION.LOCATIONPK LOCATIONPK, LOCATION.LOCATIONID LOCATIONID, LOCATION.DESCRIPT DESCRIPT, "
        "LOCATION.SALESTAX SALESTAX, LOCATION.FACILITYCODE FACILITYCODE, LOCATION.BILLINGPROVIDERPK BILLINGPROVIDERPK, "
        "LOCATION.APPTCOLOUR APPTCOLOUR, LOCATION.ACTIVE ACTIVE, BILLINGPROVIDER.LASTORGNAME LASTORGNAME, "
        "BILLINGPROVIDER.FNAME FNAME FROM LOCATION LEFT OUTER JOIN BILLINGPROVIDER "
        "ON LOCATION.BILLINGPROVIDERPK=BILLINGPROVIDER.BILLINGPROVIDERPK");
    cdsLocations->SetUpdateTableName("LOCATION");
    cdsLocations->SetKeyFields("LOCATIONPK");
    // Declared in the grid's order; the rest is carried but not shown.
    cdsLocations->AddField("LOCATIONID", ftString, 20).DisplayLabel = "Code";
    cdsLocations->AddField("DESCRIPT", ftString, 100).DisplayLabel = "Description";
    cdsLocations->AddCalcField("BillingProvider", ftString, 100).DisplayLabel = "Billing Provider";
    cdsLocations->AddField("ACTIVE", ftInteger).DisplayLabel = "Active";
    cdsLocations->AddField("LOCATIONPK", ftInteger).Visible = false;
    cdsLocations->AddField("SALESTAX", ftFloat).Visible = false;
    cdsLocations->AddField("FACILITYCODE", ftString, 2).Visible = false;
    for (const char *name : {"BILLINGPROVIDERPK", "APPTCOLOUR"}) cdsLocations->AddField(name, ftInteger).Visible = false;
    for (const char *name : {"LASTORGNAME", "FNAME"}) cdsLocations->AddField(name, ftString, 100).Visible = false;
    cdsLocations->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("BillingProvider")
            .SetAsString(FormatPersonName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString(), QString()));
    };

    cdsSubLocations = new TClientDataSet(MainConnection, this);
    cdsSubLocations->SetCommandText(
        "SELECT SUBLOCATION.SUBLOCATIONPK SUBLOCATIONPK, SUBLOCATION.LOCATIONPK LOCATIONPK, SUBLOCATION.CODE CODE, "
        "SUBLOCATION.DESCRIPT DESCRIPT, SUBLOCATION.APPTCOLOUR APPTCOLOUR, SUBLOCATION.DELETED DELETED "
        "FROM SUBLOCATION ORDER BY LOCATIONPK");
    cdsSubLocations->SetUpdateTableName("SUBLOCATION");
    cdsSubLocations->SetKeyFields("SUBLOCATIONPK");
    cdsSubLocations->AddField("CODE", ftString, 10).DisplayLabel = "Code";
    cdsSubLocations->AddField("DESCRIPT", ftString, 100).DisplayLabel = "Description";
    for (const char *name : {"SUBLOCATIONPK", "LOCATIONPK", "APPTCOLOUR"}) cdsSubLocations->AddField(name, ftInteger).Visible = false;
    cdsSubLocations->AddField("DELETED", ftString, 1).Visible = false;
    cdsSubLocations->SetMasterSource(cdsLocations, "LOCATIONPK", "LOCATIONPK");

    rgSearch = new TRadioGroup("Order By", {"Code", "Description"}, this);
    rgSearch->setObjectName("rgSearch");
    gbSearch = new QGroupBox("Enter Search String", this);
    ebID = new QLineEdit(gbSearch);
    ebID->setObjectName("ebID");
    ebDescription = new QLineEdit(gbSearch);
    ebDescription->setObjectName("ebDescription");
    // Both edits lie on the same place of the group; only the one of the current order shows.
    for (QLineEdit *edit : {ebID, ebDescription}) edit->move(8, 24);
    gbSearch->setMinimumHeight(24 + ebID->sizeHint().height() + 8);
    auto *top = new QHBoxLayout;
    top->addWidget(rgSearch);
    top->addWidget(gbSearch, 1);

    gbLocations = new QGroupBox("Locations", this);
    tvLocations = new TDBGrid(gbLocations);
    tvLocations->setObjectName("tvLocations");
    tvLocations->SetAllowSorting(false);
    tvLocations->SetDataSet(cdsLocations);
    tvLocations->SetCheckColumn(tvLocations->ColumnOf("ACTIVE"), "-1", "0");
    tvSubLocations = new TDBGrid(gbLocations);
    tvSubLocations->setObjectName("tvSubLocations");
    tvSubLocations->SetAllowSorting(false);
    tvSubLocations->SetDataSet(cdsSubLocations);
    tvSubLocations->SetRowStyle([this](int ARecord) {
        TRowStyle style;
        const TField *deleted = cdsSubLocations->FindField("DELETED");
        style.StrikeOut = deleted && cdsSubLocations->RowValue(ARecord, deleted->Index()).toString() == "T";
        return style;
    });
    auto *grids = new QVBoxLayout(gbLocations);
    grids->addWidget(tvLocations, 3);
    grids->addWidget(new QLabel("Sub-Locations", gbLocations));
    grids->addWidget(tvSubLocations, 2);
    for (TDBGrid *grid : {tvLocations, tvSubLocations}) grid->installEventFilter(this);

    pnEditButtons = new QWidget(this);
    pnEditButtons->setObjectName("pnEditButtons");
    btnNew = DialogButton("&New", pnEditButtons);
    btnEdit = DialogButton("&Edit", pnEditButtons);
    btnDelete = DialogButton("&Delete", pnEditButtons);
    auto *editButtons = new QHBoxLayout(pnEditButtons);
    editButtons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) editButtons->addWidget(b);
    pnEditButtons->setVisible(AEditing);
    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton(AFormMode == 1 ? "&Close" : "&Cancel", this);
    btnClose->setObjectName("btnClose");
    btnClose->setIcon(style()->standardIcon(AFormMode == 1 ? QStyle::SP_DialogCloseButton : QStyle::SP_DialogCancelButton));
    btnOK->setVisible(AFormMode != 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbLocations, 1);
    layout->addLayout(ButtonRow({pnEditButtons}, {btnOK, btnClose}));
    resize(640, 560);

    connect(btnNew, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnDeleteClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(rgSearch, &TRadioGroup::Clicked, this, [this] { RunGuarded([this] { rgSearchClick(); }); });
    connect(ebID, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { LocateSearchText(); }); });
    connect(ebDescription, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { LocateSearchText(); }); });
    MoveGridWithArrowKeys(ebID, tvLocations);
    MoveGridWithArrowKeys(ebDescription, tvLocations);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);

    cdsLocations->Open();
    cdsSubLocations->Open();
    bool ok = false;
    const int order = ReadSetting("Location", "OrderBy").trimmed().toInt(&ok);
    rgSearch->SetItemIndex(ok ? order : 0);
    rgSearchClick();
}

TfmLocationMaintanence::~TfmLocationMaintanence()
{
    WriteSetting("Location", "OrderBy", QString::number(rgSearch->ItemIndex()));
    // The grids let go of the datasets before they go.
    delete tvSubLocations;
    delete tvLocations;
}

void TfmLocationMaintanence::rgSearchClick()
{
    const bool byCode = rgSearch->ItemIndex() != 1;
    ebID->setVisible(byCode);
    ebDescription->setVisible(!byCode);
    cdsLocations->SetIndexFieldNames(byCode ? "LOCATIONID" : "DESCRIPT");
    cdsLocations->First();
    LocateSearchText();
}

void TfmLocationMaintanence::LocateSearchText()
{
    const bool byCode = rgSearch->ItemIndex() != 1;
    IncrementalLocate(byCode ? "LOCATIONID" : "DESCRIPT", (byCode ? ebID : ebDescription)->text(), *cdsLocations);
}

TClientDataSet *TfmLocationMaintanence::LevelDataSet() const
{
    return FFocusedLevel == lvLocations ? cdsLocations : cdsSubLocations;
}

const char *TfmLocationMaintanence::LevelKey() const
{
    return FFocusedLevel == lvLocations ? "LOCATIONPK" : "SUBLOCATIONPK";
}

void TfmLocationMaintanence::EditRow(int AKey)
{
    // A new sub-location is not tied to the focused location: the user chooses its location.
    std::unique_ptr<QDialog> dialog;
    if (FFocusedLevel == lvLocations) dialog = std::make_unique<TfmLocationEdit>(nullptr, AKey, false);
    else dialog = std::make_unique<TfmSublocationEdit>(nullptr, AKey, false);
    if (ShowModal(*dialog) != mrOk) return;
    // The list of the level edited is read again.
    LevelDataSet()->Refresh();
}

void TfmLocationMaintanence::btnNewClick() { EditRow(-1); }

void TfmLocationMaintanence::btnEditClick()
{
    TClientDataSet *ds = LevelDataSet();
    if (!ds->Active() || ds->IsEmpty() || ds->FieldByName(LevelKey()).IsNull()) return;
    EditRow(ds->FieldByName(LevelKey()).AsInteger());
}

void TfmLocationMaintanence::btnDeleteClick()
{
    TClientDataSet *ds = LevelDataSet();
    if (!ds->Active() || ds->IsEmpty() || ds->FieldByName(LevelKey()).IsNull()) return;
    if (ConfirmDeleteRecord(*ds)) cdsLocations->Refresh();
}

bool TfmLocationMaintanence::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::FocusIn) {
        if (AWatched == tvLocations) FFocusedLevel = lvLocations;
        else if (AWatched == tvSubLocations) FFocusedLevel = lvSubLocations;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfmLocationMaintanence::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (AEvent->spontaneous()) return;
    // The search edits fill the group's width, less 8 pixels on either side.
    for (QLineEdit *edit : {ebID, ebDescription}) edit->resize(gbSearch->contentsRect().width() - 16, edit->height());
    CentreOnWindow(this, MainWindow());
}
