#include "TfmOrderTemplates.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "SQLConnection.h"
#include "SQLQuery.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TfmPrgressNoteTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int KeyRole = Qt::UserRole;

// The new-item drop-down of the item lists: "Drug" and the nursing/test entry.
QToolButton *NewItemButton(QWidget *parent, const QString &caption, const QString &nursingCaption, QAction *&drug,
                           QAction *&nursing)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    drug = menu->addAction("Drug");
    nursing = menu->addAction(nursingCaption);
    button->setMenu(menu);
    return button;
}

// The item dialog on an item; true when it was written.
bool EditItem(QWidget *owner, int itemPK, int templatePK, int kind)
{
    TfmTemplateItemDetail dialog(owner, itemPK, false, templatePK, kind);
    return ShowModal(dialog) == mrOk;
}

bool HasCurrentItem(const TClientDataSet &items)
{
    return items.Active() && !items.IsEmpty() && !items.FieldByName("ORDERTEMPLATEDETAILPK").IsNull();
}

} // namespace

TClientDataSet *OrderTemplateItems(QObject *AOwner)
{
    auto *cds = new TClientDataSet(MainConnection, AOwner);
    cds->SetCommandText("SELECT ORDERTEMPLATEDETAILPK, ORDERTEMPLATEPK, ORDERTYPE, ORDERBODY, DRUG, DOSE, ROUTE, "
                        "FREQUENCY, DURATION, DRUGSTART, DRUGORDERCOMMENT, PRN FROM TBL_ORDERTEMPLATEDETAIL "
                        "WHERE ORDERTEMPLATEPK = :PK ORDER BY ORDERTYPE");
    cds->SetUpdateTableName("TBL_ORDERTEMPLATEDETAIL");
    cds->SetKeyFields("ORDERTEMPLATEDETAILPK");
    DeclareColumns(*cds, {{"ORDERTYPE", "Type", ftString, 100}, {"OrderDisplay", "Order", ftString, 255, true}});
    cds->OnCalcFields = [](TClientDataSet &ds) {
        const auto text = [&](const char *f) { return ds.FieldByName(f).AsString(); };
        ds.FieldByName("OrderDisplay")
            .SetAsString(OrderDisplayText(text("ORDERTYPE"), text("ORDERBODY"), text("DRUG"), text("DOSE"), text("ROUTE"),
                                          text("FREQUENCY"), ds.FieldByName("PRN").AsInteger() != 0,
                                          text("DRUGORDERCOMMENT"))
                            .left(255));
    };
    return cds;
}

// ---- the tree

TfmOrderTemplates::TfmOrderTemplates(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Order Templates");
    tvTemplates = new QTreeWidget(this);
    tvTemplates->setHeaderHidden(true);
    btnNew = DialogButton("New", this);
    btnEdit = DialogButton("Edit", this);
    btnDelete = DialogButton("Delete", this);
    cdsItems = OrderTemplateItems(this);
    tvItems = new TDBGrid(this);
    tvItems->SetDataSet(cdsItems);
    btnNewItem = NewItemButton(this, "New Item", "Nursing/Test", miNewDrug, miNewNursing);
    btnEditItem = DialogButton("Edit Item", this);
    btnDeleteItem = DialogButton("Delete Item", this);
    btnClose = DialogButton("&Close", this);

    auto *left = new QVBoxLayout;
    left->addWidget(tvTemplates, 1);
    left->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {}));
    auto *right = new QVBoxLayout;
    right->addWidget(tvItems, 1);
    auto *itemButtons = ButtonRow({btnEditItem, btnDeleteItem}, {});
    itemButtons->insertWidget(0, btnNewItem);
    right->addLayout(itemButtons);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    resize(900, 560);

    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    connect(miNewDrug, &QAction::triggered, this, [this] { RunGuarded([this] { NewItem(0); }); });
    connect(miNewNursing, &QAction::triggered, this, [this] { RunGuarded([this] { NewItem(1); }); });
    ConnectGuarded(btnEditItem, [this] { btnEditItemClick(); });
    ConnectGuarded(btnDeleteItem, [this] { btnDeleteItemClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(tvTemplates, &QTreeWidget::currentItemChanged, this, [this] { RunGuarded([this] { LoadItems(); }); });
    (new TFormKeys(this))->Bind(Qt::Key_Escape, btnClose);
    LoadTemplateTree();
    SelectTemplateNode(-1);
}

void TfmOrderTemplates::LoadTemplateTree()
{
    const QSignalBlocker block(tvTemplates);
    tvTemplates->clear();
    std::vector<QVariantList> rows;
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT ORDERTEMPLATEPK, ORDERTEMPLATENAME, ORDERTEMPLATECATEGORY, ORDERTEMPLATESTAGE FROM TBL_ORDERTEMPLATE "
             "ORDER BY ORDERTEMPLATECATEGORY, ORDERTEMPLATESTAGE, ORDERTEMPLATENAME");
    for (q.Open(); !q.Eof(); q.Next())
        rows.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString()});
    const std::vector<std::pair<QString, QString>> groups{{"Anesthesia", "ANESTHESIA"}, {"Physician", "PHYSICIAN"}};
    const std::vector<std::pair<QString, QString>> stages{{"Pre Op", "PREOP"}, {"Intra Op", "INTRAOP"}, {"Post Op", "POSTOP"}};
    for (const auto &[caption, category] : groups) {
        auto *top = new QTreeWidgetItem(tvTemplates, {caption});
        top->setData(0, KeyRole, -1);
        for (const auto &[stageCaption, stage] : stages) {
            auto *node = new QTreeWidgetItem(top, {stageCaption});
            node->setData(0, KeyRole, -1);
            for (const QVariantList &row : rows)
                if (row[2].toString() == category && row[3].toString() == stage) {
                    auto *t = new QTreeWidgetItem(node, {row[1].toString()});
                    t->setData(0, KeyRole, row[0].toInt());
                }
        }
    }
    tvTemplates->expandAll();
}

void TfmOrderTemplates::SelectTemplateNode(int AKey)
{
    QTreeWidgetItemIterator it(tvTemplates);
    QTreeWidgetItem *found = nullptr;
    for (; *it; ++it)
        if ((*it)->data(0, KeyRole).toInt() == AKey) {
            found = *it;
            break;
        }
    tvTemplates->setCurrentItem(found ? found : tvTemplates->topLevelItem(0));
    LoadItems();
}

int TfmOrderTemplates::SelectedKey() const
{
    const QTreeWidgetItem *node = tvTemplates->currentItem();
    return node ? node->data(0, KeyRole).toInt() : -2;
}

void TfmOrderTemplates::LoadItems()
{
    if (cdsItems->Active()) cdsItems->Close();
    cdsItems->ParamByName("PK").SetAsInteger(std::max(SelectedKey(), -1));
    cdsItems->Open();
    ShowColumns(*cdsItems, {{"ORDERTYPE", "Type"}, {"OrderDisplay", "Order"}});
}

void TfmOrderTemplates::btnNewClick()
{
    if (SelectedKey() == -2 || !CanChangeTemplates(this)) return;
    int key = -1;
    {
        TfmOrderTemplateEdit editor(nullptr, -1);
        ShowModal(editor);
        key = editor.FOrderTemplatePK;
    }
    LoadTemplateTree();
    SelectTemplateNode(key);
}

void TfmOrderTemplates::btnEditClick()
{
    const int key = SelectedKey();
    if (key <= 0 || !CanChangeTemplates(this)) return;
    {
        TfmOrderTemplateEdit editor(nullptr, key);
        ShowModal(editor);
    }
    LoadTemplateTree();
    SelectTemplateNode(key);
}

void TfmOrderTemplates::btnDeleteClick()
{
    const int key = SelectedKey();
    if (key <= 0 || !CanChangeTemplates(this)) return;
    if (MessageDlg("Delete Record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    try {
        // The template goes with its items, so no item is left without its template.
        TDBTransaction tx(*MainConnection);
        MainConnection->ExecSQL("DELETE FROM TBL_ORDERTEMPLATEDETAIL WHERE ORDERTEMPLATEPK = :PK", {{"PK", key}});
        MainConnection->ExecSQL("DELETE FROM TBL_ORDERTEMPLATE WHERE ORDERTEMPLATEPK = :PK", {{"PK", key}});
        tx.Commit();
    } catch (const std::exception &) {
        MessageDlg("Record in use by database or changed by another user.", mtError, mbOK, this);
    }
    LoadTemplateTree();
    SelectTemplateNode(-1);
}

void TfmOrderTemplates::NewItem(int AKind)
{
    const int key = SelectedKey();
    if (key < 0 || !CanChangeTemplates(this)) return;
    if (EditItem(this, -1, key, AKind)) LoadItems();
}

void TfmOrderTemplates::btnEditItemClick()
{
    if (!HasCurrentItem(*cdsItems)) return;
    if (EditItem(this, cdsItems->FieldByName("ORDERTEMPLATEDETAILPK").AsInteger(), SelectedKey(),
                 OrderItemKind(cdsItems->FieldByName("ORDERTYPE").AsString())))
        LoadItems();
}

void TfmOrderTemplates::btnDeleteItemClick()
{
    if (!HasCurrentItem(*cdsItems) || !CanChangeTemplates(this)) return;
    ConfirmDeleteRecord(*cdsItems);
}

// ---- the template editor

TfmOrderTemplateEdit::TfmOrderTemplateEdit(QWidget *AOwner, int AOrderTemplatePK)
    : QDialog(AOwner, FixedDialogFlags), FOrderTemplatePK(AOrderTemplatePK)
{
    ApplyDesignedFont(this);
    setWindowTitle("Order Template Editor");
    cdsTemplate = new TClientDataSet(MainConnection, this);
    cdsTemplate->SetCommandText("SELECT ORDERTEMPLATEPK, ORDERTEMPLATENAME, ORDERTEMPLATECREATOR, ORDERTEMPLATECATEGORY, "
                                "ORDERTEMPLATESTAGE FROM TBL_ORDERTEMPLATE WHERE ORDERTEMPLATEPK = :PK");
    cdsTemplate->SetUpdateTableName("TBL_ORDERTEMPLATE");
    cdsTemplate->SetKeyFields("ORDERTEMPLATEPK");
    cdsItems = OrderTemplateItems(this);

    auto *detail = new QGroupBox("Template Detail", this);
    auto *form = new QFormLayout(detail);
    cbCategory = new QComboBox(detail);
    cbCategory->setEditable(true);
    cbCategory->addItems({"ANESTHESIA", "PHYSICIAN"});
    cbStage = new QComboBox(detail);
    cbStage->setEditable(true);
    cbStage->addItems({"POSTOP", "INTRAOP", "PREOP"});
    ebName = new QLineEdit(detail);
    ebName->setMaxLength(150);
    form->addRow("Category", cbCategory);
    form->addRow("Stage", cbStage);
    form->addRow("Name", ebName);
    auto *items = new QGroupBox("Template Items", this);
    tvItems = new TDBGrid(items);
    tvItems->SetDataSet(cdsItems);
    btnNewItem = NewItemButton(items, "New", "Nursing/Testing", miNewDrug, miNewNursing);
    btnEditItem = DialogButton("Edit", items);
    btnDeleteItem = DialogButton("Delete", items);
    auto *itemLayout = new QVBoxLayout(items);
    itemLayout->addWidget(tvItems, 1);
    auto *itemButtons = ButtonRow({btnEditItem, btnDeleteItem}, {});
    itemButtons->insertWidget(0, btnNewItem);
    itemLayout->addLayout(itemButtons);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(detail);
    layout->addWidget(items, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    resize(760, 520);

    connect(miNewDrug, &QAction::triggered, this, [this] { RunGuarded([this] { NewItem(0); }); });
    connect(miNewNursing, &QAction::triggered, this, [this] { RunGuarded([this] { NewItem(1); }); });
    ConnectGuarded(btnEditItem, [this] { btnEditItemClick(); });
    ConnectGuarded(btnDeleteItem, [this] { btnDeleteItemClick(); });
    ConnectGuarded(btnOK, [this] {
        if (SaveTemplate()) done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    (new TFormKeys(this))->Bind(Qt::Key_Escape, btnCancel);
    LoadTemplate();
}

void TfmOrderTemplateEdit::LoadTemplate()
{
    if (cdsTemplate->Active()) cdsTemplate->Close();
    cdsTemplate->ParamByName("PK").SetAsInteger(FOrderTemplatePK);
    cdsTemplate->Open();
    if (cdsTemplate->IsEmpty()) {
        cdsTemplate->Append();
        cdsTemplate->FieldByName("ORDERTEMPLATECREATOR").SetAsString(CurrentUserName.left(100));
        cbCategory->setCurrentText(QString());
        cbStage->setCurrentText(QString());
    } else {
        cdsTemplate->Edit();
        cbCategory->setCurrentText(cdsTemplate->FieldByName("ORDERTEMPLATECATEGORY").AsString());
        cbStage->setCurrentText(cdsTemplate->FieldByName("ORDERTEMPLATESTAGE").AsString());
        ebName->setText(cdsTemplate->FieldByName("ORDERTEMPLATENAME").AsString());
    }
    if (cdsItems->Active()) cdsItems->Close();
    cdsItems->ParamByName("PK").SetAsInteger(FOrderTemplatePK);
    cdsItems->Open();
    ShowColumns(*cdsItems, {{"ORDERTYPE", "Type"}, {"OrderDisplay", "Order"}});
}

bool TfmOrderTemplateEdit::SaveTemplate()
{
    tvItems->setFocus();
    if (!CanChangeTemplates(this)) return false;
    const QString category = cbCategory->currentText().trimmed(), stage = cbStage->currentText().trimmed(),
                  name = ebName->text().trimmed();
    if (category.isEmpty()) return MessageDlg("You must select a Category.", mtError, mbOK, this), false;
    if (stage.isEmpty()) return MessageDlg("You must select a Stage.", mtError, mbOK, this), false;
    if (name.isEmpty()) return MessageDlg("You must enter a Name.", mtError, mbOK, this), false;
    const auto set = [this](const char *field, const QString &value) {
        if (cdsTemplate->FieldByName(field).AsString() != value) cdsTemplate->FieldByName(field).SetAsString(value);
    };
    set("ORDERTEMPLATECATEGORY", category.left(100));
    set("ORDERTEMPLATESTAGE", stage.left(100));
    set("ORDERTEMPLATENAME", name.left(150));
    cdsTemplate->Post();
    if (cdsTemplate->ChangeCount() > 0) {
        if (MessageDlg("Save Template Detail?", mtConfirmation, mbYesNo, this) != mrYes) {
            cdsTemplate->Edit();
            return false;
        }
        // A refused write is shown and keeps the editor open with what was typed.
        if (!ConfirmApplyUpdates(*cdsTemplate)) {
            if (cdsTemplate->State() == dsBrowse) cdsTemplate->Edit();
            return false;
        }
    }
    FOrderTemplatePK = cdsTemplate->FieldByName("ORDERTEMPLATEPK").AsInteger();
    LoadTemplate();
    return true;
}

void TfmOrderTemplateEdit::NewItem(int AKind)
{
    if (!SaveTemplate()) return;
    if (EditItem(this, -1, FOrderTemplatePK, AKind)) cdsItems->Refresh();
}

void TfmOrderTemplateEdit::btnEditItemClick()
{
    if (!HasCurrentItem(*cdsItems)) return;
    if (EditItem(this, cdsItems->FieldByName("ORDERTEMPLATEDETAILPK").AsInteger(), FOrderTemplatePK,
                 OrderItemKind(cdsItems->FieldByName("ORDERTYPE").AsString())))
        cdsItems->Refresh();
}

void TfmOrderTemplateEdit::btnDeleteItemClick()
{
    if (!HasCurrentItem(*cdsItems) || !CanChangeTemplates(this)) return;
    ConfirmDeleteRecord(*cdsItems);
}

void TfmOrderTemplateEdit::done(int AResult)
{
    if (AResult != mrOk) {
        // What was typed but not saved counts as a change as well.
        const bool typed = cbCategory->currentText() != cdsTemplate->FieldByName("ORDERTEMPLATECATEGORY").AsString() ||
                           cbStage->currentText() != cdsTemplate->FieldByName("ORDERTEMPLATESTAGE").AsString() ||
                           ebName->text() != cdsTemplate->FieldByName("ORDERTEMPLATENAME").AsString();
        if (typed && MessageDlg(DiscardChangesText, mtConfirmation, mbYesNo, this) != mrYes) return;
        cdsTemplate->CancelUpdates();
    }
    QDialog::done(AResult);
}

// ---- the item dialog

TfmTemplateItemDetail::TfmTemplateItemDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int AOrderTemplatePK,
                                             int AOrderType)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FKind(AOrderType)
{
    setWindowTitle(AOrderType == 0 ? "Medication Order" : "Order Detail");
    cdsRecord->SetCommandText("SELECT ORDERTEMPLATEDETAILPK, ORDERTEMPLATEPK, ORDERTYPE, ORDERBODY, DRUG, DOSE, ROUTE, "
                              "FREQUENCY, DURATION, DRUGSTART, DRUGORDERCOMMENT, PRN FROM TBL_ORDERTEMPLATEDETAIL "
                              "WHERE ORDERTEMPLATEDETAILPK = :PK");
    cdsRecord->SetUpdateTableName("TBL_ORDERTEMPLATEDETAIL");
    cdsRecord->SetKeyFields("ORDERTEMPLATEDETAILPK");
    OpenRecordForEdit(*cdsRecord, ARecordPK, [this, AOrderTemplatePK] {
        cdsRecord->FieldByName("ORDERTEMPLATEPK").SetAsInteger(AOrderTemplatePK);
        cdsRecord->FieldByName("PRN").SetAsInteger(0);
    });
    gbDetail->setTitle(QString());
    auto *layout = new QVBoxLayout(gbDetail);
    gbNursing = new QGroupBox("Detail", gbDetail);
    auto *nursing = new QFormLayout(gbNursing);
    cbOrderType = new QComboBox(gbNursing);
    cbOrderType->setEditable(true);
    cbOrderType->addItems({"NURSING", "TESTING"});
    cbOrderType->setCurrentText(cdsRecord->FieldByName("ORDERTYPE").AsString());
    mmOrder = new QPlainTextEdit(cdsRecord->FieldByName("ORDERBODY").AsString(), gbNursing);
    nursing->addRow("Type", cbOrderType);
    nursing->addRow("Order", mmOrder);
    gbMedication = new QGroupBox("Medication Order", gbDetail);
    auto *med = new QFormLayout(gbMedication);
    ebDrug = new QLineEdit(cdsRecord->FieldByName("DRUG").AsString(), gbMedication);
    ebDose = new QLineEdit(cdsRecord->FieldByName("DOSE").AsString(), gbMedication);
    cbFrequency = new QComboBox(gbMedication);
    cbFrequency->setEditable(true);
    cbFrequency->addItems({"QD", "BID", "TID", "QID", "Q24", "Q12", "Q8", "Q6", "Q4", "Q2", "Q1", "HS", "30MIN PREOP",
                           "1HR PREOP", "OTHER (SEE NOTE)"});
    cbFrequency->setCurrentText(cdsRecord->FieldByName("FREQUENCY").AsString());
    cbRoute = new QComboBox(gbMedication);
    cbRoute->setEditable(true);
    cbRoute->addItems({"PO", "IV", "IM", "SQ", "SL", "PR"});
    cbRoute->setCurrentText(cdsRecord->FieldByName("ROUTE").AsString());
    ckPRN = new QCheckBox("PRN", gbMedication);
    ckPRN->setChecked(cdsRecord->FieldByName("PRN").AsInteger() != 0);
    ebComment = new QLineEdit(cdsRecord->FieldByName("DRUGORDERCOMMENT").AsString(), gbMedication);
    ebComment->setMaxLength(510);
    for (QLineEdit *e : {ebDrug, ebDose}) e->setMaxLength(100);
    med->addRow("Drug", ebDrug);
    med->addRow("Dose", ebDose);
    med->addRow("Frequency", cbFrequency);
    med->addRow("Route", cbRoute);
    med->addRow(QString(), ckPRN);
    med->addRow("Comment", ebComment);
    layout->addWidget(gbNursing);
    layout->addWidget(gbMedication);
    gbNursing->setVisible(FKind == 1);
    gbMedication->setVisible(FKind == 0);
}

int TfmTemplateItemDetail::SaveRecord()
{
    if (!CanChangeTemplates(this)) return -1;
    TClientDataSet &r = *cdsRecord;
    const auto set = [&r](const char *field, const QString &value) {
        if (r.FieldByName(field).AsString() != value) r.FieldByName(field).SetAsString(value);
    };
    if (r.State() == dsBrowse) r.Edit();
    if (FKind == 1) {
        if (cbOrderType->currentText().trimmed().isEmpty())
            return MessageDlg("You must select an Order Type.", mtError, mbOK, this), -1;
        if (mmOrder->toPlainText().trimmed().isEmpty()) return MessageDlg("You must enter an Order.", mtError, mbOK, this), -1;
        set("ORDERTYPE", cbOrderType->currentText().trimmed().left(100));
        set("ORDERBODY", mmOrder->toPlainText());
    } else {
        if (ebDrug->text().trimmed().isEmpty()) return MessageDlg("You must enter a Drug.", mtError, mbOK, this), -1;
        if (ebDose->text().trimmed().isEmpty()) return MessageDlg("You must enter a Dose.", mtError, mbOK, this), -1;
        if (cbRoute->currentText().trimmed().isEmpty()) return MessageDlg("You must select a Route.", mtError, mbOK, this), -1;
        if (cbFrequency->currentText().trimmed().isEmpty())
            return MessageDlg("You must select a Frequency.", mtError, mbOK, this), -1;
        set("DRUG", ebDrug->text());
        set("DOSE", ebDose->text());
        set("ROUTE", cbRoute->currentText().left(100));
        set("FREQUENCY", cbFrequency->currentText().left(100));
        set("DRUGORDERCOMMENT", ebComment->text());
        if (r.FieldByName("PRN").AsInteger() != (ckPRN->isChecked() ? -1 : 0))
            r.FieldByName("PRN").SetAsInteger(ckPRN->isChecked() ? -1 : 0);
        set("ORDERTYPE", "MEDICATION");
    }
    if (!ConfirmApplyUpdates(r)) return -1;
    return r.FieldByName("ORDERTEMPLATEDETAILPK").AsInteger();
}

void ShowOrderTemplates()
{
    TfmOrderTemplates templates(nullptr);
    ShowModal(templates);
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
