#include "TfmItemGroups.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"
#include "TfmLookUpCPT.h"
#include "TfmLookUpDrug.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const OrderSection = "ItemGroups";
const char *const SelectCardText = "You must select a Preference Card.";
const char *const SelectLineText = "You must select an item.";

} // namespace

QString GroupItemCodeDisplay(const TClientDataSet &ds)
{
    QString code = ds.FieldByName("CODEID").AsString();
    const QString separator = ds.FieldByName("MODSEPARATOR").AsString();
    for (const char *mod : {"MOD1", "MOD2", "MOD3", "MOD4"}) {
        const QString m = ds.FieldByName(mod).AsString();
        if (!m.isEmpty()) code += separator + m;
    }
    return code;
}

namespace {

// The look-up of a line's kind; the chosen key, or -1.
int PickCode(TItemType AType)
{
    std::unique_ptr<TfmCodeLookUp> lookUp;
    if (AType == TITem) lookUp = std::make_unique<TfmLookUpItem>(nullptr, 0);
    else if (AType == TCPT) lookUp = std::make_unique<TfmLookUpCPT>(nullptr, 0);
    else lookUp = std::make_unique<TfmLookUpDrug>(nullptr, 0);
    return ShowModal(*lookUp) == mrOk ? lookUp->CodeSetPK() : -1;
}

} // namespace

// ---- TfmItemGroups

TfmItemGroups::TfmItemGroups(QWidget *AOwner, int AFormMode, int ASearchItem, int ASecurity)
    : TfmSingleTableLookup(AOwner, AFormMode), FSearchItem(ASearchItem), FSecurity(ASecurity)
{
    setWindowTitle("Preference Cards");
    gbLookUp->setTitle("Preference Cards");
    const TDialect d(*MainConnection);
    cdsLookUp->SetCommandText("SELECT ITEMGROUP.ITEMGROUPPK ITEMGROUPPK, ITEMGROUP.CODE, ITEMGROUP.DESCRIPT, ITEMGROUP.PROVIDERPK, "
                              "(SELECT " + d.Concat({"PROVIDER.LASTORGNAME", "' '", "PROVIDER.FNAME"}) +
                              " FROM PROVIDER WHERE PROVIDER.PROVIDERPK = ITEMGROUP.PROVIDERPK) Physician FROM ITEMGROUP");
    cdsLookUp->SetUpdateTableName("ITEMGROUP");
    cdsLookUp->SetKeyFields("ITEMGROUPPK");
    cdsLookUp->Open();
    cdsLookUp->FieldByName("Physician").InUpdate = false;
    ShowColumns(*cdsLookUp, {{"CODE", "Code"}, {"DESCRIPT", "Description"}, {"Physician", "Physician"}});
    gLookUp->SetDataSet(cdsLookUp);
    gLookUp->setContextMenuPolicy(Qt::NoContextMenu);   // the cards have no pop-up menu
    FCodeField = "CODE";
    FDescriptField = "DESCRIPT";

    cdsLines = new TClientDataSet(MainConnection, this);
    cdsLines->AddCalcField("CODEDISPLAY", ftString, 30).DisplayLabel = "Code";
    cdsLines->AddField("SHORTDESC", ftString, 60).DisplayLabel = "Description";
    cdsLines->AddField("QUANTITY", ftInteger).DisplayLabel = "Qty";
    for (const char *hidden : {"GROUPITEMPK", "ITEMGROUPPK", "CODESETPK"}) cdsLines->AddField(hidden, ftInteger).Visible = false;
    for (const char *joined : {"CODEID", "MOD1", "MOD2", "MOD3", "MOD4", "BILLINGCODE", "MODSEPARATOR"}) {
        TField &f = cdsLines->AddField(joined, ftString, 15);
        f.Visible = false;
        f.InUpdate = false;
    }
    TField &awp = cdsLines->AddField("AWP", ftCurrency);
    awp.Visible = false;
    awp.InUpdate = false;
    cdsLines->FieldByName("SHORTDESC").InUpdate = false;
    cdsLines->OnCalcFields = [](TClientDataSet &ds) { ds.FieldByName("CODEDISPLAY").SetAsString(GroupItemCodeDisplay(ds)); };
    cdsLines->SetCommandText(
        "SELECT GROUPITEMS.GROUPITEMPK, GROUPITEMS.ITEMGROUPPK, GROUPITEMS.CODESETPK, GROUPITEMS.QUANTITY, CODESET.CODEID, "
        "CODESET.SHORTDESC, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, CODESET.MOD4, CODESET.BILLINGCODE, CODESET.AWP, "
        "CODETYPE.MODSEPARATOR FROM GROUPITEMS INNER JOIN CODESET ON GROUPITEMS.CODESETPK = CODESET.CODESETPK "
        "LEFT JOIN CODETYPE ON CODESET.CODETYPEPK = CODETYPE.CODETYPEPK");
    cdsLines->SetUpdateTableName("GROUPITEMS");
    cdsLines->SetKeyFields("GROUPITEMPK");
    cdsLines->SetMasterSource(cdsLookUp, "ITEMGROUPPK", "ITEMGROUPPK");
    cdsLines->Open();
    auto *gbLines = new QGroupBox("Items", this);
    gLines = new TDBGrid(gbLines);
    gLines->SetMinimumRows(5);
    gLines->SetDataSet(cdsLines);
    (new QVBoxLayout(gbLines))->addWidget(gLines);
    static_cast<QBoxLayout *>(gbLookUp->layout())->addWidget(gbLines, 1);

    pmLines = new QMenu(this);
    QMenu *newLine = pmLines->addMenu("New");
    const std::pair<const char *, TItemType> kinds[] = {{"Item", TITem}, {"Drug", TDrug}, {"Procedure", TCPT}};
    for (const auto &[caption, kind] : kinds)
        connect(newLine->addAction(caption), &QAction::triggered, this, [this, kind = kind] { RunGuarded([this, kind] { NewLine(kind); }); });
    connect(pmLines->addAction("Edit"), &QAction::triggered, this, [this] { RunGuarded([this] { EditLine(); }); });
    connect(pmLines->addAction("Delete"), &QAction::triggered, this, [this] { RunGuarded([this] { DeleteLine(); }); });
    gLines->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gLines, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmLines->popup(gLines->viewport()->mapToGlobal(at)); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    resize(640, 600);

    rgSearch->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "Order"), 0) == 1 ? 1 : 0);
    rgSearchClick();
}

TfmItemGroups::~TfmItemGroups()
{
    WriteSetting(OrderSection, "Order", QString::number(rgSearch->ItemIndex()));
    delete gLines;
}

bool TfmItemGroups::MayChange() { return CheckAccess(FSecurity, anEdit, this); }

bool TfmItemGroups::LineToChange()
{
    if (!cdsLines->Active() || cdsLines->IsEmpty()) {
        MessageDlg(SelectLineText, mtError, mbOK, this);
        return false;
    }
    return MayChange();
}

bool TfmItemGroups::CardToChange()
{
    if (!HasCard()) {
        MessageDlg(SelectCardText, mtError, mbOK, this);
        return false;
    }
    return MayChange();
}

bool TfmItemGroups::HasCard() { return cdsLookUp->Active() && !cdsLookUp->IsEmpty(); }

void TfmItemGroups::RefreshLines()
{
    cdsLines->Close();
    cdsLines->Open();
}

void TfmItemGroups::btnOKClick()
{
    if (FFormMode == 0) {
        if (!HasCard()) {
            MessageDlg("You must select an Item Group.", mtError, mbOK, this);
            return;
        }
        FItemGroupPK = cdsLookUp->FieldByName("ITEMGROUPPK").AsInteger();
    }
    done(mrOk);
}

void TfmItemGroups::NewRecord()
{
    if (!MayChange()) return;
    TfmItemGroupDetail detail(nullptr, -1, false);
    if (ShowModal(detail) == mrOk) cdsLookUp->Refresh();
}

void TfmItemGroups::EditRecord()
{
    if (!CardToChange()) return;
    TfmItemGroupDetail detail(nullptr, cdsLookUp->FieldByName("ITEMGROUPPK").AsInteger(), false);
    if (ShowModal(detail) == mrOk) cdsLookUp->Refresh();
}

void TfmItemGroups::DeleteRecord()
{
    if (CardToChange()) ConfirmDeleteRecord(*cdsLookUp);
}

void TfmItemGroups::NewLine(TItemType AType)
{
    if (!HasCard() || !MayChange()) return;
    const int code = PickCode(AType);
    if (code <= 0) return;
    TfmPreferenceCardItemDetail detail(nullptr, -1, cdsLookUp->FieldByName("ITEMGROUPPK").AsInteger(), code, AType);
    if (ShowModal(detail) == mrOk) RefreshLines();
}

void TfmItemGroups::EditLine()
{
    if (!LineToChange()) return;
    TfmPreferenceCardItemDetail detail(nullptr, cdsLines->FieldByName("GROUPITEMPK").AsInteger(),
                                       cdsLookUp->FieldByName("ITEMGROUPPK").AsInteger(), -1, TDrug);
    if (ShowModal(detail) == mrOk) RefreshLines();
}

void TfmItemGroups::DeleteLine()
{
    if (!LineToChange()) return;
    ConfirmDeleteRecord(*cdsLines);
    RefreshLines();
}

// ---- TfmItemGroupDetail

TfmItemGroupDetail::TfmItemGroupDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Item Group Detail");
    gbDetail->setTitle("Detail");
    cdsPhysicians = new TClientDataSet(MainConnection, this);
    cdsPhysicians->SetCommandText("SELECT PROVIDERPK, " + TDialect(*MainConnection).Concat({"FNAME", "' '", "LASTORGNAME"}) +
                                  " Name\nFROM PROVIDER\nWHERE ISACTIVE='T'\nAND INTERNAL='T'\nORDER BY LASTORGNAME, FNAME");
    cdsPhysicians->Open();
    cdsRecord->SetCommandText("SELECT ITEMGROUPPK,\nCODE,\nDESCRIPT,\nPROVIDERPK\nFROM ITEMGROUP\nWHERE ITEMGROUPPK=:PK");
    cdsRecord->SetUpdateTableName("ITEMGROUP");
    cdsRecord->SetKeyFields("ITEMGROUPPK");
    auto *form = new QFormLayout(gbDetail);
    edCODE = AddFieldEdit(form, "Code", cdsRecord, "CODE", true);
    edDESCRIPT = AddFieldEdit(form, "Description", cdsRecord, "DESCRIPT");
    cbPROVIDERPK = AddFieldLookup(form, "Physician", cdsRecord, "PROVIDERPK", cdsPhysicians, "PROVIDERPK", "Name");
    gbDetail->setMinimumWidth(400);
    OpenRecordForEdit(*cdsRecord, ARecordPK, nullptr);
}

int TfmItemGroupDetail::SaveRecord()
{
    if (cdsRecord->FieldByName("CODE").AsString().trimmed().isEmpty()) {
        MessageDlg("You must enter a Code", mtError, mbOK, this);
        return -1;
    }
    return ConfirmApplyUpdates(*cdsRecord) ? 1 : -1;
}

// ---- TfmPreferenceCardItemDetail

TfmPreferenceCardItemDetail::TfmPreferenceCardItemDetail(QWidget *AOwner, int AGroupItemPK, int AItemGroupPK, int ACodeSetPK,
                                                         TItemType AItemType)
    : TfmSingleRecordEdit(AOwner, AGroupItemPK, false), FItemGroupPK(AItemGroupPK), FItemType(AItemType)
{
    setWindowTitle(AItemType == TITem ? "Prefernece Card Item" : AItemType == TCPT ? "Prefernece Card CPT" : "Prefernece Card Drug");
    gbDetail->setTitle("Detail");
    cdsRecord->SetCommandText("SELECT GROUPITEMPK, ITEMGROUPPK, CODESETPK, QUANTITY\nFROM GROUPITEMS\nWHERE GROUPITEMPK=:PK");
    cdsRecord->SetUpdateTableName("GROUPITEMS");
    cdsRecord->SetKeyFields("GROUPITEMPK");
    auto *form = new QFormLayout(gbDetail);
    ebCode = new TButtonEdit(gbDetail);
    form->addRow(EntryCaption("Code", true), ebCode);
    edQUANTITY = AddFieldEdit(form, "Qty", cdsRecord, "QUANTITY", true);
    gbDetail->setMinimumWidth(420);
    connect(ebCode, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnebCodeButtonClick(); }); });

    OpenRecordForEdit(*cdsRecord, AGroupItemPK, [this, ACodeSetPK] {
        cdsRecord->FieldByName("ITEMGROUPPK").SetAsInteger(FItemGroupPK);
        cdsRecord->FieldByName("CODESETPK").SetAsInteger(ACodeSetPK);
    });
    ShowCode(cdsRecord->FieldByName("CODESETPK").AsInteger());
}

void TfmPreferenceCardItemDetail::ShowCode(int ACodeSetPK)
{
    TClientDataSet code(MainConnection);
    code.SetCommandText("SELECT CODESETPK, CODEID, SHORTDESC \nFROM CODESET\nWHERE CODESETPK=:PK");
    code.ParamByName("PK").SetAsInteger(ACodeSetPK);
    code.Open();
    FCodeSetPK = code.IsEmpty() ? 0 : code.FieldByName("CODESETPK").AsInteger();
    ebCode->SetText(code.FieldByName("CODEID").AsString() + ": " + code.FieldByName("SHORTDESC").AsString());
}

void TfmPreferenceCardItemDetail::btnebCodeButtonClick()
{
    const int key = PickCode(FItemType);
    if (key < 0) return;
    ShowCode(key);
    cdsRecord->FieldByName("CODESETPK").SetAsInteger(FCodeSetPK);
}

int TfmPreferenceCardItemDetail::SaveRecord()
{
    if (cdsRecord->FieldByName("QUANTITY").IsNull()) {
        MessageDlg("You must enter a Quantity.", mtError, mbOK, this);
        return -1;
    }
    return ConfirmApplyUpdates(*cdsRecord) ? 1 : -1;
}

// ---- entry point

int ShowPreferenceCards(bool AEditing, int AFormMode, int ASearchItem, int ASecurity)
{
    int picked = -1;
    {
        TfmItemGroups cards(nullptr, AFormMode, ASearchItem, ASecurity);
        for (QPushButton *b : {cards.btnNew, cards.btnEdit, cards.btnDelete}) b->setVisible(AEditing);
        ShowModal(cards);
        picked = cards.ItemGroupPK();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return picked;
}
