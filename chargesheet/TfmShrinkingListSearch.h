#pragma once
// A searchable list that shrinks as the user types: a search box, "Description (Contains)" or "Code (Starts
// With)", a read-only grid, New / Edit / Delete on one panel (descendants add to it) and OK / Cancel. The
// descendant builds the query (RunSearch) and says whether the current row may be taken (AcceptRecord); its
// constructor ends with FinishCreate.
//
// Pick mode (0) shows OK and "&Cancel"; browse mode (1) hides OK and shows "&Close". A read-only list hides the
// panel. The search mode is kept under the window's caption, key "SearchBy" (1 code, 0 description).
// Keys: Enter clicks OK (also while hidden), Esc the cancel button, Insert New and F2 Edit while the panel shows;
// Up and Down in the search box move through the rows.

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TClientDataSet;
class TDBGrid;
class TFormKeys;

class TfmShrinkingListSearch : public QDialog
{
    Q_OBJECT
public:
    TfmShrinkingListSearch(QWidget *AOwner, int AFormMode, bool AReadOnly);
    ~TfmShrinkingListSearch() override;

    QLineEdit *ebSearch;
    QRadioButton *rbDescription;   // "Description (Contains)"
    QRadioButton *rbCode;          // "Code (Starts With)"
    TClientDataSet *cdsGrid;
    TDBGrid *tvGrid;
    QWidget *pnButtons;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    bool ReadOnly() const { return FReadOnly; }
    int FormMode() const { return FFormMode; }

    virtual void RunSearch(const QString &ASearchText) = 0;
    virtual bool AcceptRecord() = 0;

    void ebSearchChange();
    void btnOKClick();
    void btnCancelClick();
    void btnDeleteClick();

protected:
    // The search mode from the settings and the first search; the caption must be set by then.
    void FinishCreate();
    void reject() override;
    void showEvent(QShowEvent *AEvent) override;

    bool FReadOnly;
    int FFormMode;
    TFormKeys *FKeys;
};
