#pragma once
// The detail dialogs of the code-table lists: they edit the list's current row (or a row appended to the list
// for New) in the list's own dataset, and write it with the list's apply.
//
//   TfmRaceDetail detail(this, *cdsLookUp, true);      // appends a row
//   if (ShowModal(detail) == mrOk) cdsLookUp->Refresh();   // Continue() is true then
//
// OK checks the row (Validate, which tells the user what is missing) and then applies it ("Apply Updates?");
// it closes only when the row was written. Cancel, Esc and the title bar's close button ask "Discard changes to
// record?" while the row holds changes; No keeps the dialog open. Enter clicks OK, Esc Cancel.

#include <QDialog>

class QFormLayout;
class QGroupBox;
class QPushButton;
class TClientDataSet;

class TfmListRowDetail : public QDialog
{
    Q_OBJECT
public:
    TfmListRowDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord, const QString &ACaption);

    QGroupBox *gbDetail;
    QFormLayout *flDetail;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    bool Continue() const { return bContinue; }
    bool NewRecord() const { return bNewRecord; }
    void btnOKClick();

protected:
    // Checks the row before it is written; false (after telling the user) keeps the dialog open.
    virtual bool Validate() = 0;
    // A check of Validate: false, after telling the user, when the field of the row is NULL.
    bool CheckNotNull(const QString &AField, const QString &AMessage);
    void done(int AResult) override;
    void showEvent(QShowEvent *AEvent) override;

    TClientDataSet &FList;
    bool bContinue = false;
    bool bNewRecord;
};

// Runs a detail dialog modally; whether it saved.
bool ExecuteDetailDialog(TfmListRowDetail &ADetail);
