#pragma once
// The order sheet template windows: "Order Sheet Templates" (the templates; maintenance from the Database menu,
// and the picker of a new intra-operative order sheet), "Template Items" (the lines of one template), and the
// dialogs "Order Sheet Template Detail" and "Item Detail". Changing templates needs NoteTemplateAccess 2.
//
//   TfmOrderSheetTemplates picker(nullptr, 0, true, level);
//   if (ShowModal(picker) == mrOk) useTemplate(picker.PrimaryKey());

#include "OrderSheetTemplate.h"
#include "TListDataSource.h"
#include "TfmBaseModalForm.h"
#include "TfmSingleRecordLookupUnbound.h"

class QCheckBox;
class QLineEdit;

class TfmOrderSheetTemplates : public TfmSingleRecordLookupUnbound
{
    Q_OBJECT
public:
    TfmOrderSheetTemplates(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity);
    ~TfmOrderSheetTemplates() override;   // keeps the grid's sort

    QPushButton *btnItems;
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnItemsClick();
    void LoadGrid();

protected:
    int GetSelectedPK() override;

private:
    std::unique_ptr<TListDataSource<TOrderSheetTemplateList>> FSource;
    int FSecurity;
};

class TfmOrderSheetTemplateItems : public TfmSingleRecordLookupUnbound
{
    Q_OBJECT
public:
    TfmOrderSheetTemplateItems(QWidget *AOwner, int AOrderSheetTemplatePK, int AFormMode, bool AShowNewEditDelete,
                               int ASecurity);
    ~TfmOrderSheetTemplateItems() override;

    int FOrderSheetTemplatePK;
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void LoadGrid();

protected:
    int GetSelectedPK() override;

private:
    std::unique_ptr<TListDataSource<TOrderSheetTemplateItemList>> FSource;
    int FSecurity;
};

class TfmOrderSheetTemplateDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmOrderSheetTemplateDetail(QWidget *AOwner, int AOrderSheetTemplatePK);

    QLineEdit *ebCode, *ebDescript;
    std::unique_ptr<TOrderSheetTemplate> FOrderSheetTemplate;

protected:
    bool ValidateAndSave() override;
};

class TfmOrderSheetTemplateItemDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmOrderSheetTemplateItemDetail(QWidget *AOwner, int AOrderSheetTemplateItemPK, int AOrderSheetTemplatePK);

    QLineEdit *ebItemText, *ebUnitsName;
    QCheckBox *ckbHasAmount;
    std::unique_ptr<TOrderSheetTemplateItem> FOrderSheetTemplateItem;

protected:
    bool ValidateAndSave() override;
};
