#include "TfmOrderSheetTemplates.h"

#include "BusyCursor.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool MayChange(QWidget *parent, int level)
{
    if (level >= 2) return true;
    ShowPermissionDenied(parent);
    return false;
}

// Rebinds a list grid to a freshly read list, with the wait cursor and the painting held on every path.
template <class TSource> void Rebind(TDBGrid *grid, std::unique_ptr<TSource> &source, std::unique_ptr<TSource> fresh)
{
    const TBusyCursor busy(grid);
    grid->SetSourceModel(nullptr);
    source = std::move(fresh);
    grid->SetSourceModel(source.get());
    grid->setColumnHidden(0, true);
}

// The hidden key of the focused row; -1 after telling the user when no row is focused.
int FocusedKey(QWidget *parent, TDBGrid *grid)
{
    const int row = grid->FocusedRecord();
    if (row < 0) {
        MessageDlg(MustSelectRecordText, mtError, mbOK, parent);
        return -1;
    }
    return grid->Value(row, 0).toInt();
}

bool ConfirmApply(QWidget *parent) { return MessageDlg("Apply Changes?", mtConfirmation, mbOKCancel, parent) == mrOk; }

} // namespace

// ---- templates list

TfmOrderSheetTemplates::TfmOrderSheetTemplates(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity)
    : TfmSingleRecordLookupUnbound(AOwner, AFormMode, AShowNewEditDelete, ASecurity), FSecurity(ASecurity)
{
    setWindowTitle("Order Sheet Templates");
    gbGrid->setTitle("Templates");
    btnItems = DialogButton("Items", pnNewEditDelete);
    pnNewEditDelete->layout()->addWidget(btnItems);
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    ConnectGuarded(btnItems, [this] { btnItemsClick(); });
    LoadGrid();
    RestoreGridSort(tvData, "OrderSheetTemplates");
}

TfmOrderSheetTemplates::~TfmOrderSheetTemplates()
{
    SaveGridSort(tvData, "OrderSheetTemplates");
    tvData->SetSourceModel(nullptr);
}

void TfmOrderSheetTemplates::LoadGrid()
{
    Rebind(tvData, FSource,
           std::make_unique<TListDataSource<TOrderSheetTemplateList>>(
               TOrderSheetTemplateList::GetAll(), QStringList{"PK", "Code", "Description"},
               [](const TOrderSheetTemplate &t, int column) -> QVariant {
                   return column == 0 ? QVariant(t.OrderSheetTemplatePK()) : column == 1 ? t.Code() : t.Descript();
               }));
}

int TfmOrderSheetTemplates::GetSelectedPK() { return FocusedKey(this, tvData); }

void TfmOrderSheetTemplates::btnNewClick()
{
    if (!MayChange(this, FSecurity)) return;
    TfmOrderSheetTemplateDetail detail(nullptr, -1);
    if (ShowModal(detail) == mrOk) LoadGrid();
}

void TfmOrderSheetTemplates::btnEditClick()
{
    const int key = GetSelectedPK();
    if (key < 0 || !MayChange(this, FSecurity)) return;
    TfmOrderSheetTemplateDetail detail(nullptr, key);
    if (ShowModal(detail) == mrOk) LoadGrid();
}

void TfmOrderSheetTemplates::btnDeleteClick()
{
    const int key = GetSelectedPK();
    if (key < 0 || !MayChange(this, FSecurity)) return;
    if (MessageDlg("Delete Record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    const TOrderSheetTemplate *found =
        FSource->List().FindFirst([&](const TOrderSheetTemplate &t) { return t.OrderSheetTemplatePK() == key; });
    if (!found) return;
    // The row leaves the list only once the database has let it go; either way the list shows what is stored.
    struct TReload
    {
        TfmOrderSheetTemplates *Form;
        ~TReload() { Form->LoadGrid(); }
    } reload{this};
    found->Delete();
}

void TfmOrderSheetTemplates::btnItemsClick()
{
    const int key = GetSelectedPK();
    if (key < 0) return;
    TfmOrderSheetTemplateItems items(nullptr, key, 1, true, FSecurity);
    ShowModal(items);
}

// ---- lines list

TfmOrderSheetTemplateItems::TfmOrderSheetTemplateItems(QWidget *AOwner, int AOrderSheetTemplatePK, int AFormMode,
                                                       bool AShowNewEditDelete, int ASecurity)
    : TfmSingleRecordLookupUnbound(AOwner, AFormMode, AShowNewEditDelete, ASecurity),
      FOrderSheetTemplatePK(AOrderSheetTemplatePK), FSecurity(ASecurity)
{
    setWindowTitle("Template Items");
    gbGrid->setTitle("Template Items");
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    LoadGrid();
    RestoreGridSort(tvData, "OrderSheetTemplateItems");
}

TfmOrderSheetTemplateItems::~TfmOrderSheetTemplateItems()
{
    SaveGridSort(tvData, "OrderSheetTemplateItems");
    tvData->SetSourceModel(nullptr);
}

void TfmOrderSheetTemplateItems::LoadGrid()
{
    Rebind(tvData, FSource,
           std::make_unique<TListDataSource<TOrderSheetTemplateItemList>>(
               TOrderSheetTemplateItemList::GetAllForTemplate(FOrderSheetTemplatePK),
               QStringList{"", "Item Text", "Has Amount", "Units Name"},
               [](const TOrderSheetTemplateItem &t, int column) -> QVariant {
                   switch (column) {
                   case 0: return t.OrderSheetTemplateItemPK();
                   case 1: return t.ItemText();
                   case 2: return t.HasAmount();
                   default: return t.AmountUnits();
                   }
               }));
    tvData->SetCheckColumn(2, "true", "false");
}

int TfmOrderSheetTemplateItems::GetSelectedPK() { return FocusedKey(this, tvData); }

void TfmOrderSheetTemplateItems::btnNewClick()
{
    if (!MayChange(this, FSecurity)) return;
    TfmOrderSheetTemplateItemDetail detail(nullptr, -1, FOrderSheetTemplatePK);
    if (ShowModal(detail) == mrOk) LoadGrid();
}

void TfmOrderSheetTemplateItems::btnEditClick()
{
    const int key = GetSelectedPK();
    if (key < 0 || !MayChange(this, FSecurity)) return;
    TfmOrderSheetTemplateItemDetail detail(nullptr, key, FOrderSheetTemplatePK);
    if (ShowModal(detail) == mrOk) LoadGrid();
}

void TfmOrderSheetTemplateItems::btnDeleteClick()
{
    const int key = GetSelectedPK();
    if (key < 0 || !MayChange(this, FSecurity)) return;
    if (MessageDlg("Delete Record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    const TOrderSheetTemplateItem *found =
        FSource->List().FindFirst([&](const TOrderSheetTemplateItem &t) { return t.OrderSheetTemplateItemPK() == key; });
    if (!found) return;
    struct TReload
    {
        TfmOrderSheetTemplateItems *Form;
        ~TReload() { Form->LoadGrid(); }
    } reload{this};
    found->Delete();
}

// ---- dialogs

TfmOrderSheetTemplateDetail::TfmOrderSheetTemplateDetail(QWidget *AOwner, int AOrderSheetTemplatePK)
    : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Order Sheet Template Detail");
    gbModal->setTitle("Details");
    FOrderSheetTemplate = TOrderSheetTemplateList::GetSingleOrderSheetTemplate(AOrderSheetTemplatePK);
    if (!FOrderSheetTemplate) FOrderSheetTemplate = std::make_unique<TOrderSheetTemplate>();
    ebCode = new QLineEdit(gbModal);
    ebCode->setObjectName("ebCode");
    ebCode->setMaxLength(10);
    ebDescript = new QLineEdit(gbModal);
    ebDescript->setObjectName("ebDescript");
    ebDescript->setMaxLength(50);
    ebDescript->setMinimumWidth(300);
    auto *form = new QFormLayout(gbModal);
    form->addRow(EntryCaption("Code", true), ebCode);
    form->addRow("Description", ebDescript);
    btnOK->setEnabled(false);
    connect(ebCode, &QLineEdit::textChanged, this, [this] { btnOK->setEnabled(true); });
    connect(ebDescript, &QLineEdit::textChanged, this, [this] { btnOK->setEnabled(true); });
    ebCode->setText(FOrderSheetTemplate->Code());
    ebDescript->setText(FOrderSheetTemplate->Descript());
}

bool TfmOrderSheetTemplateDetail::ValidateAndSave()
{
    FOrderSheetTemplate->SetCode(ebCode->text().trimmed());
    FOrderSheetTemplate->SetDescript(ebDescript->text().trimmed());
    if (FOrderSheetTemplate->Code().isEmpty()) {
        MessageDlg("You mest enter a code", mtError, mbOK, this);
        return false;
    }
    if (!ConfirmApply(this)) return false;
    FOrderSheetTemplate->Save();
    return true;
}

TfmOrderSheetTemplateItemDetail::TfmOrderSheetTemplateItemDetail(QWidget *AOwner, int AOrderSheetTemplateItemPK,
                                                                 int AOrderSheetTemplatePK)
    : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Item Detail");
    gbModal->setTitle("Detail");
    FOrderSheetTemplateItem = TOrderSheetTemplateItemList::GetSingleOrderSheetTemplateItem(AOrderSheetTemplateItemPK);
    if (!FOrderSheetTemplateItem) {
        FOrderSheetTemplateItem = std::make_unique<TOrderSheetTemplateItem>();
        FOrderSheetTemplateItem->SetOrderSheetTemplatePK(AOrderSheetTemplatePK);
    }
    ebItemText = new QLineEdit(FOrderSheetTemplateItem->ItemText(), gbModal);
    ebItemText->setObjectName("ebItemText");
    ebItemText->setMaxLength(150);
    ebItemText->setMinimumWidth(360);
    ckbHasAmount = new QCheckBox("Has Amount", gbModal);
    ckbHasAmount->setObjectName("ckbHasAmount");
    ckbHasAmount->setChecked(FOrderSheetTemplateItem->HasAmount());
    ebUnitsName = new QLineEdit(FOrderSheetTemplateItem->AmountUnits(), gbModal);
    ebUnitsName->setObjectName("ebUnitsName");
    ebUnitsName->setMaxLength(UnitNameWidth);
    auto *form = new QFormLayout(gbModal);
    form->addRow(EntryCaption("Item Text", true), ebItemText);
    form->addRow(QString(), ckbHasAmount);
    form->addRow("Units Name", ebUnitsName);
}

bool TfmOrderSheetTemplateItemDetail::ValidateAndSave()
{
    TOrderSheetTemplateItem &item = *FOrderSheetTemplateItem;
    item.SetItemText(ebItemText->text().trimmed());
    item.SetHasAmount(ckbHasAmount->isChecked());
    item.SetAmountUnits(ebUnitsName->text().trimmed());
    if (item.ItemText().isEmpty()) {
        MessageDlg("You mest enter an Item Text.", mtError, mbOK, this);
        return false;
    }
    if (item.HasAmount() && item.AmountUnits().isEmpty()) {
        MessageDlg("You mest enter a Units Name.", mtError, mbOK, this);
        return false;
    }
    if (!ConfirmApply(this)) return false;
    item.Save();
    return true;
}
