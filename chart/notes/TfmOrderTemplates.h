#pragma once
// Order templates: "Order Templates" shows them in a tree by category (Anesthesia, Physician) and stage (Pre Op,
// Intra Op, Post Op) with the items of the selected one; "Order Template Editor" edits one template and its
// items; the item dialog edits one medication item (kind 0) or nursing/test item (kind 1). Changing anything
// needs NoteTemplateAccess 2.
//
//   ShowOrderTemplates();

#include "OrderDisplay.h"
#include "TfmSingleRecordEdit.h"

#include <QDialog>

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
class TDBGrid;

// The items of one template, with "OrderDisplay", ordered by type.
TClientDataSet *OrderTemplateItems(QObject *AOwner);

class TfmOrderTemplates : public QDialog
{
    Q_OBJECT
public:
    explicit TfmOrderTemplates(QWidget *AOwner);

    QTreeWidget *tvTemplates;
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnClose;
    QToolButton *btnNewItem;
    QAction *miNewDrug, *miNewNursing;
    QPushButton *btnEditItem, *btnDeleteItem;
    TDBGrid *tvItems;
    TClientDataSet *cdsItems;

    void LoadTemplateTree();
    void SelectTemplateNode(int AKey);
    int SelectedKey() const;   // -2 without a selected node
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void NewItem(int AKind);
    void btnEditItemClick();
    void btnDeleteItemClick();

private:
    void LoadItems();
};

class TfmOrderTemplateEdit : public QDialog
{
    Q_OBJECT
public:
    TfmOrderTemplateEdit(QWidget *AOwner, int AOrderTemplatePK);

    int FOrderTemplatePK;
    TClientDataSet *cdsTemplate, *cdsItems;
    QComboBox *cbCategory, *cbStage;
    QLineEdit *ebName;
    TDBGrid *tvItems;
    QToolButton *btnNewItem;
    QAction *miNewDrug, *miNewNursing;
    QPushButton *btnEditItem, *btnDeleteItem, *btnOK, *btnCancel;

    bool SaveTemplate();
    void NewItem(int AKind);
    void btnEditItemClick();
    void btnDeleteItemClick();

protected:
    void done(int AResult) override;

private:
    void LoadTemplate();
};

class TfmTemplateItemDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmTemplateItemDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int AOrderTemplatePK, int AOrderType);

    QGroupBox *gbNursing, *gbMedication;
    QComboBox *cbOrderType, *cbFrequency, *cbRoute;
    QPlainTextEdit *mmOrder;
    QLineEdit *ebDrug, *ebDose, *ebComment;
    QCheckBox *ckPRN;

protected:
    int SaveRecord() override;

private:
    int FKind;
};

void ShowOrderTemplates();
