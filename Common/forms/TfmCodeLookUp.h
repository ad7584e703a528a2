#pragma once
// What the CPT and ICD-9 pickers share: every code of the kind as the window opens, re-read from the database on
// every keystroke with a starts-with condition on the code or the short description, ordered on the client by the
// same column, and the chosen order kept in the user's preferences. The pickers (TfmLookUpCPT, TfmLookUpICD9) give the rows, the
// caption and the code's display form. A search that fails (the database is gone, the text cannot be searched
// for) empties the list and says why once, not on every key; the window stays open and usable.
//
//   TfmLookUpCPT dlg(this, 0);
//   if (ShowModal(dlg) == mrOk) use(dlg.CodeSetPK(), dlg.FormattedCode(), dlg.Description());

#include "ClientDataSet.h"
#include "Guard.h"

#include <QDialog>

class QHBoxLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDBGrid;
class TRadioGroup;

class TfmCodeLookUp : public QDialog
{
    Q_OBJECT
public:
    ~TfmCodeLookUp() override;   // keeps the order in the user's preferences

    // The chosen row, set by OK: the key (-1 until then), the code as stored, its display form, the description.
    int CodeSetPK() const { return FCodeSetPK; }
    QString Code() const { return FCode; }
    QString FormattedCode() const { return FFormattedCode; }
    QString Description() const { return FDescription; }

    // "Order By": 0 orders by code and shows the code box, 1 by description and shows the description box.
    int OrderBy() const;
    void SetOrderBy(int AIndex);
    // Re-reads the list for the text of the visible search box; throws what the database raises.
    void Search();
    // Search as typing and the order choice run it: a failure empties the list and is shown once.
    void SearchAsTyped();
    // The row of buttons under the grid (OK and the closing button on its right).
    QHBoxLayout *ButtonLayout() const { return FButtons; }
    // OK: takes the current row and closes with OK; does nothing without a row.
    virtual void SelectCurrent();

    // Keys, whatever control has the focus: Enter clicks OK while it is shown, Esc the closing button; Up and
    // Down in a search box move through the list.
    TRadioGroup *rgOrderBy;
    QRadioButton *rbOrderByCode;          // the group's two buttons
    QRadioButton *rbOrderByDescription;
    QLineEdit *ebCode;
    QLineEdit *ebDescription;
    QGroupBox *gbSearch;   // holds the two search edits; untitled unless a look-up names it
    TDBGrid *gCodes;
    QPushButton *btnOK;
    QPushButton *btnClose;
    TClientDataSet *cdsCodes;

protected:
    struct TLookUpKind
    {
        QString Caption;
        QString PreferenceSection;
        QString Condition;                      // the rows the picker lists, before the search condition
        bool WithICD9Proc;                      // the CPT list carries ICD9PROC
        QString (*DisplayForm)(TClientDataSet &);   // the code as the grid shows it and OK returns it
        // The drug and item lists join REVENUECODE (a code without one is not listed) for REVENUECODEPK and
        // REVCODE, show a "Revenue Code" column from this field, and the item list carries NONDIMINISH.
        QString RevenueColumn = QString();
        bool WithNonDiminish = false;
    };
    TfmCodeLookUp(QWidget *AOwner, int AFormMode, const TLookUpKind &AKind);

    void reject() override;
    void Accept(int ACodeSetPK) { FCodeSetPK = ACodeSetPK; done(1); }

private:
    TLookUpKind FKind;
    QString FBaseQuery;
    TRepeatGuard FSearchGuard;
    bool FSearching = false;   // the list follows the search boxes (from the end of construction on)
    QHBoxLayout *FButtons;
    int FCodeSetPK = -1;
    QString FCode;
    QString FFormattedCode;
    QString FDescription;
};
