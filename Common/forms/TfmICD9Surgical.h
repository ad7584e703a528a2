#pragma once
// "ICD9 Surgical Codes": the ICD-9-CM procedure codes of ICD9PROC, searched by code or description, with New,
// Edit and Delete; also the picker of the CPT editor's ICD-9 equivalent. "ICD9 Surgical Code" edits one code.
//
//   TfmICD9Surgical codes(this, dmMain->MySecurity.BillingModule);   // New, Edit and Delete need level 2
//   if (ShowModal(codes) == mrOk && codes.ICD9ProcPK() >= 0) use(codes.Code());   // "8154", as stored
//
// The list stays empty until something is typed; the chosen order is kept in "SurgicalCodes"/"OrderBy".

#include "Guard.h"
#include "TfmSingleRecordEdit.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBEdit;
class TDBGrid;
class TRadioGroup;

class TfmICD9Surgical : public QDialog
{
    Q_OBJECT
public:
    // ASecurity: the user's code maintenance level (New, Edit and Delete are refused below 2).
    TfmICD9Surgical(QWidget *AOwner, int ASecurity);
    ~TfmICD9Surgical() override;   // keeps the order in the user's preferences

    int ICD9ProcPK() const { return FICD9ProcPK; }
    QString Code() const { return FCode; }
    QString Description() const { return FDescription; }

    // Re-reads the list for the visible search box (its text as a pattern, or contained with "Contains").
    void Search();
    // "Order By" 0 code, 1 description: shows that search box and searches again when the list is open.
    void SetOrderBy(int AIndex);
    void btnOKClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

    QLineEdit *ebCode;
    QLineEdit *ebDescription;
    QCheckBox *cbContains;
    TRadioGroup *rgOrderBy;
    TDBGrid *gCodes;
    TClientDataSet *cdsCodes;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;

protected:
    void reject() override;

private:
    TRepeatGuard FSearchGuard;   // a search as typed that fails says so once
    bool HasRow() const;
    bool MayChange();
    // There is a current row (else "You must select a code to edit.") and the level allows a change.
    bool RowToChange();

    int FSecurity;
    QString FBaseQuery;
    int FICD9ProcPK = -1;
    QString FCode;
    QString FDescription;
};

class TfmICD9SurgicalDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // ARecordPK -1 (or a key without a row) edits a new code.
    TfmICD9SurgicalDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    QLineEdit *meCode;        // "99.99": the dot is not stored
    TDBEdit *edDESCRIPT;

    // The saved ICD9PROCPK; 0 or less (the dialog stays open) when the code is not four digits or the apply failed.
    int SaveRecord() override;
};

// The display form of an ICD-9 procedure code: the first two characters, ".", the third and fourth (8154 as 81.54).
QString ICD9SurgicalDisplay(const QString &ACode);
// The typed characters of a masked box, without the mask's literals and blanks.
QString MaskedValue(const QLineEdit &AEdit);
