#pragma once
// The base of searchable look-ups whose grid the descendant fills itself (no dataset): the user types in
// ebSearchString and the grid focuses the first row whose text in the first sort column (the first column shown
// while none is sorted) begins with it; Up and
// Down in the search box move through the grid. OK takes GetSelectedPK's key.
//
//   class TfmICD10Lookup : public TfmSingleRecordLookupUnbound {
//       TfmICD10Lookup(QWidget *o) : TfmSingleRecordLookupUnbound(o, 0, false, security) {
//           tvData->SetColumns({"Code", "Description"});
//           for (...) tvData->AddRow({code, text}, pk);
//           RestoreGridSort(tvData, "ICD10Lookup");
//       }
//       ~TfmICD10Lookup() override { SaveGridSort(tvData, "ICD10Lookup"); }
//       int GetSelectedPK() override { return tvData->FocusedRecord() < 0 ? (tell(), -1) : key; }
//   };
//
// Mode 0 (pick) labels the closing button "&Cancel", any other mode (browse) "&Close". New, Edit and Delete
// (pnNewEditDelete) are shown only when asked for; the base gives them no handlers.
// Keys, whatever control has the focus: Enter clicks OK, Esc clicks the closing button; Insert, Delete and F2
// click New, Delete and Edit while pnNewEditDelete is shown. The window is sizeable, centred on its owner, and
// keeps the designed font (no font size rule).

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TDBGrid;
class TFormKeys;

class TfmSingleRecordLookupUnbound : public QDialog
{
    Q_OBJECT
public:
    TfmSingleRecordLookupUnbound(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity);

    int PrimaryKey() const { return FPrimaryKey; }

    QGroupBox *gbSearchString;
    QLineEdit *ebSearchString;
    QGroupBox *gbGrid;
    TDBGrid *gLookUp;
    TDBGrid *tvData;              // the grid's table view: the same widget as gLookUp
    QWidget *pnNewEditDelete;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnOK;
    QPushButton *btnClose;

    void btnOKClick();
    void btnCloseClick();
    void ebSearchStringChange();
    void RestoreGridSort(TDBGrid *view, const QString &section);
    void SaveGridSort(TDBGrid *view, const QString &section);

protected:
    // The key of the focused row; -1 after telling the user "You must select a record." when none is focused.
    virtual int GetSelectedPK() = 0;
    void reject() override;
    void showEvent(QShowEvent *event) override;

    int FPrimaryKey = -1;
    TFormKeys *FKeys;
};

extern const char *const MustSelectRecordText;   // "You must select a record."
