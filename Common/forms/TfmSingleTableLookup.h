#pragma once
// The base of the small master-data windows that list one table by code and description: the user finds a row
// by typing its code or its description and either picks it (mode 0) or maintains the table with New, Edit and
// Delete (any other mode).
//
//   class TfmSpecialties : public TfmSingleTableLookup {
//   public:
//       TfmSpecialties(QWidget *o, int mode)
//           : TfmSingleTableLookup(o, mode, "SELECT SPECIALTYPK, CODE, DESCRIPT FROM SPECIALTY") {
//           FCodeField = "CODE";
//           FDescriptField = "DESCRIPT";
//           rgSearch->SetItemIndex(ReadIntegerSetting("TfmSpecialties", "Order"));
//           rgSearchClick();
//           connect(btnOK, &QPushButton::clicked, this, [this] { ...pick the current row...; done(mrOk); });
//       }
//       void NewRecord() override;  void EditRecord() override;  void DeleteRecord() override;
//   };
//
// The look-up query runs on the main connection and opens in the constructor (an error to open it reaches the
// caller); it closes with the window. Pick mode shows OK and labels the closing button "&Cancel"; browse mode
// hides OK and labels it "&Close". OK has no handler in the base.
// Keys, whatever control has the focus: Enter clicks OK while it is shown, Esc clicks the closing button;
// Insert, F2 and Delete reach NewRecord, EditRecord and DeleteRecord even when their buttons are hidden (Delete
// keeps its editing meaning inside the search boxes). The grid's context menu offers "New", "Edit" and
// "Delete"; a double click on it clicks OK while OK is shown. Up and Down in a search box move through the rows.
// The font follows the preference "AllForms"/"FontSize".

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TClientDataSet;
class TDBGrid;
class TFormKeys;
class TRadioGroup;

class TfmSingleTableLookup : public QDialog
{
    Q_OBJECT
public:
    // ALookUpSQL: the look-up query (empty: the descendant sets cdsLookUp's text and opens it).
    TfmSingleTableLookup(QWidget *AOwner, int AFormMode, const QString &ALookUpSQL = QString());
    ~TfmSingleTableLookup() override;

    TRadioGroup *rgSearch;        // "Order By": "Code", "Description"
    QGroupBox *gbSearch;
    QLineEdit *ebID;
    QLineEdit *ebDescription;
    QGroupBox *gbLookUp;
    TDBGrid *gLookUp;
    TDBGrid *tvLookUp;            // the grid's table view: the same widget as gLookUp
    TClientDataSet *cdsLookUp;
    QMenu *ppmSingleTable;
    QAction *ppmiNew;
    QAction *ppmiEdit;
    QAction *miDelete;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnOK;
    QPushButton *btnClose;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick();
    void ebIDChange();
    void ebDescriptionChange();
    // Orders the rows by the chosen item of rgSearch and shows its search box (descendants call it once the
    // column names are set).
    void rgSearchClick();

protected:
    virtual void NewRecord() = 0;
    virtual void EditRecord() = 0;
    virtual void DeleteRecord() = 0;
    void reject() override;
    void showEvent(QShowEvent *event) override;

    QString FCodeField;
    QString FDescriptField;
    int FFormMode;
    TFormKeys *FKeys;
};
