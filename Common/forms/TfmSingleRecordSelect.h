#pragma once
// The base of dialogs that pick one row from a grid (cdsRecords, shown in gRecords), optionally with New, Edit
// and Delete. The descendant gives cdsRecords its query and opens it, stores the picked key in FPK before OK
// closes (AcceptRecord), and supplies the record steps.
//
//   TfmPhysicianSelect dlg(this, true, Security.PhysicianAccess);
//   if (ShowModal(dlg) == mrOk) pk = dlg.RecordPK();   // -1 until a descendant stores a pick
//
// New and Delete need the rights level 2: below it they show "Permission Denied. Insuficient Privileges." and
// nothing is created or deleted. Delete asks "Are you sure you wish to delete this record?", deletes the current
// row in the database and reads the list again.
// Keys, whatever control has the focus: Enter clicks OK, Esc clicks Cancel; Insert, Delete and F2 click New,
// Delete and Edit while those buttons are shown. The font follows the preference "AllForms"/"FontSize".
// Creating one turns off the empty-grid text of every grid from then on.

#include <QDialog>

class QGroupBox;
class QPushButton;
class TClientDataSet;
class TDBGrid;
class TFormKeys;

class TfmSingleRecordSelect : public QDialog
{
    Q_OBJECT
public:
    TfmSingleRecordSelect(QWidget *AOwner, bool AEditing, int ASecurity);

    int RecordPK() const { return FPK; }

    TClientDataSet *cdsRecords;   // query on the main connection
    QGroupBox *gbRecords;
    TDBGrid *gRecords;
    TDBGrid *tvRecords;           // the grid's table view: the same widget as gRecords
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnOKClick();
    void btnCancelClick();

protected:
    // The record steps behind the buttons; New and Delete run only for level 2 and above.
    virtual void NewRecord() {}
    virtual void EditRecord() {}
    // Default: confirm, delete the current row of cdsRecords in the database and refresh the list.
    virtual void DeleteRecord();
    // Before OK closes: store the picked key in FPK, or tell the user and return false to stay open.
    virtual bool AcceptRecord() { return true; }
    bool CanModify() const { return FSecurity >= 2; }
    void reject() override;
    void showEvent(QShowEvent *event) override;

    int FSecurity;
    int FPK = -1;
    TFormKeys *FKeys;
};
