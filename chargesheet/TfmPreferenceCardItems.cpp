#include "TfmPreferenceCardItems.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmPreferenceCardDetailEdit.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

const std::array<TfmPreferenceCardItems::TPage, 6> TfmPreferenceCardItems::Pages = {{
    {"Positioning Devices", "Positioning", "You must select a Positioning Item.", "You must select a Positioning Item."},
    {"Instruments", "Instruments", "You must select an Instrument.", "You must select an Instrument."},
    {"Gloves", "Gloves", "You must select a Glove.", "You must select a Glove."},
    {"Sutures", "Sutures", "You must select a Suture.", "You must select a Suture."},
    {"Supplies", "Supplies", "You must select a Supply.", "You must select a Supply."},
    {"Equipment", "Equipment", "You must select an Equipment.", "You must select an Equpiment."},
}};

TfmPreferenceCardItems::TfmPreferenceCardItems(QWidget *AOwner, int APreferenceCardPK)
    : QDialog(AOwner, FixedDialogFlags), FPreferenceCardPK(APreferenceCardPK)
{
    setWindowTitle("Preference Card Items");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    pcItems = new QTabWidget(this);
    const std::vector<TGridColumn> columns = {{"CODEID", "Code", ftString, 15},
                                              {"SHORTDESC", "Description", ftString, 60},
                                              {"Qty", "Qty", ftInteger},
                                              {"Comment", "Note", ftString, 100}};
    for (int i = 0; i < int(Pages.size()); ++i) {
        TClientDataSet *ds = cdsPages[i] = new TClientDataSet(MainConnection, this);
        ds->SetCommandText("SELECT PreferenceCardDetail.PreferenceCardDetailPK, PreferenceCardDetail.PreferenceCardPK, "
                           "PreferenceCardDetail.CodesetPK, PreferenceCardDetail.Qty, PreferenceCardDetail.Comment, "
                           "CODESET.CODEID, CODESET.SHORTDESC, CODESET.MAINROOMLOCATION, CODESET.CODETYPEPK "
                           "FROM PreferenceCardDetail, CODESET WHERE PreferenceCardDetail.CodesetPK=CODESET.CODESETPK "
                           "AND PreferenceCardDetail.PreferenceCardPK=:PK AND PreferenceCardDetail.DetailType=:DETAILTYPE "
                           "ORDER BY CODESET.SHORTDESC");
        ds->SetUpdateTableName("PreferenceCardDetail");
        ds->SetKeyFields("PreferenceCardDetailPK");
        DeclareColumns(*ds, columns);
        ds->ParamByName("PK").SetAsInteger(APreferenceCardPK);
        ds->ParamByName("DETAILTYPE").SetAsString(Pages[i].DetailType);
        ds->Open();
        for (const char *joined : {"CODEID", "SHORTDESC", "MAINROOMLOCATION", "CODETYPEPK"}) ds->FieldByName(joined).InUpdate = false;
        ShowColumns(*ds, columns);
        TDBGrid *grid = tvPages[i] = new TDBGrid(pcItems);
        grid->SetDataSet(ds);
        // Lines of deleted codes in red (the style of deleted items).
        grid->SetRowStyle([ds](int record) {
            TRowStyle style;
            const int type = ds->RowValue(record, ds->FieldByName("CODETYPEPK").Index()).toInt();
            if (type == 6 || type == 7) style.Text = QColor(Qt::red);
            return style;
        });
        pcItems->addTab(grid, Pages[i].Caption);
    }
    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnClose = DialogButton("&Close", this);
    const bool mayChange = dmMain && dmMain->MySecurity.PreferenceCards > 1;
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) b->setVisible(mayChange);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcItems, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnClose}));
    resize(720, 480);
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    connect(btnClose, &QPushButton::clicked, this, &TfmPreferenceCardItems::btnCloseClick);
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Escape, btnClose);
    FKeys->Bind(Qt::Key_Insert, btnNew, TFormKeys::WhileShown(btnNew));
    FKeys->Bind(Qt::Key_F2, btnEdit, TFormKeys::WhileShown(btnEdit));
    FKeys->Bind(Qt::Key_Delete, btnDelete, TFormKeys::WhileShown(btnDelete));

    const int page = StrToIntDef(ReadSetting("PreferenceCardItems", "PageIndex"), 0);
    pcItems->setCurrentIndex(page >= 0 && page < pcItems->count() ? page : 0);
}

TfmPreferenceCardItems::~TfmPreferenceCardItems()
{
    WriteSetting("PreferenceCardItems", "PageIndex", QString::number(pcItems->currentIndex()));
}

int TfmPreferenceCardItems::ActivePage() const
{
    const int page = pcItems->currentIndex();
    return page >= 0 && page < 5 ? page : 5;
}

void TfmPreferenceCardItems::btnNewClick()
{
    const int page = ActivePage();
    TfmPreferenceCardDetailEdit line(nullptr, -1, FPreferenceCardPK, Pages[page].DetailType, false);
    if (ShowModal(line) != mrOk) return;
    cdsPages[page]->Refresh();
    cdsPages[page]->Locate("PreferenceCardDetailPK", TValue(line.NewRecordPK()));
}

void TfmPreferenceCardItems::btnEditClick()
{
    const int page = ActivePage();
    TClientDataSet &ds = *cdsPages[page];
    if (ds.IsEmpty()) {
        MessageDlg(Pages[page].NoRowOnEdit, mtError, mbOK, this);
        return;
    }
    TfmPreferenceCardDetailEdit line(nullptr, ds.FieldByName("PreferenceCardDetailPK").AsInteger(), FPreferenceCardPK,
                                     Pages[page].DetailType, false);
    if (ShowModal(line) == mrOk) ds.Refresh();
}

void TfmPreferenceCardItems::btnDeleteClick()
{
    const int page = ActivePage();
    TClientDataSet &ds = *cdsPages[page];
    if (ds.IsEmpty()) {
        MessageDlg(Pages[page].NoRowOnDelete, mtError, mbOK, this);
        return;
    }
    ConfirmDeleteRecord(ds);
}

void TfmPreferenceCardItems::btnCloseClick() { done(mrCancel); }
