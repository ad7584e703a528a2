#pragma once
// The editors of one CODESET row of a family of codes: "CPT Detail" (code type 1), "ICD9 Edit" (2), "Drug Edit"
// (3, by NDC) and "Item Edit" (5). The row is edited in cdsRecord and written back to CODESET by applying it; a new
// row's key is drawn from the key service before the apply and kept when the apply is refused, so a second OK
// writes the same key.
//
//   TfmDrugEdit dlg(nullptr, -1, false);     // -1 (or a key without a row): a new code
//   if (ShowModal(dlg) == mrOk) list->Refresh(), list->Locate("CODESETPK", dlg.NewRecordPK());

#include "TfmSingleRecordEdit.h"

#include <functional>

class QLineEdit;
class QToolButton;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;

class TfmCodeSetEdit : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmCodeSetEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    // A new CODESET key from the key service.
    static int AllocateCodesetPK();

    // Every REVENUECODE row by CODE, with DISPLAY = CODE + ": " + DESCRIPT (the CPT, drug and item editors).
    TClientDataSet *cdsRevenueCode = nullptr;

protected:
    // Sets the row query: the CODESET row of "PK" with the editors' columns and AExtraColumns.
    void SetRecordQuery(const QString &AExtraColumns = QString());
    void OpenRevenueCodes();
    // Opens the row of the key for editing, or appends a new one and runs ADefaults on it.
    void LoadRecord(int ARecordPK, const std::function<void()> &ADefaults);
    bool HasStoredRow() const { return FStoredRow; }
    // Draws a key for a new row, then applies with the "Apply Updates?" question; the key, or -1.
    int ApplyCodeSet();
    // Shows the text in an error box; -1, the result of a refused save.
    int Refuse(const char *AText);
    // A masked box of the detail group, read-only with the dialog.
    QLineEdit *AddMaskedBox(class QFormLayout *AForm, const QString &ACaption, const QString &AMask, bool ARequired);

private:
    bool FStoredRow = false;
};

class TfmCPTEdit : public TfmCodeSetEdit
{
    Q_OBJECT
public:
    TfmCPTEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TDBEdit *edCODEID;
    TDBLookupComboBox *cbREVENUECODEPK;
    TDBEdit *edSHORTDESC;
    TDBLookupComboBox *cbMEASUREMENTCODE;
    TDBEdit *edMOD1, *edMOD2, *edMOD3, *edMOD4;
    TDBEdit *edLONGDESC;
    TDBCheckBox *cbTAXABLE;
    QLineEdit *meICD9Proc;       // "99.90": the dot is not stored
    QToolButton *btnICD9Proc;    // the ICD-9 surgical code list

    int SaveRecord() override;
    // Picks an ICD-9 surgical code into meICD9Proc.
    void PickICD9Proc();
};

class TfmICD9Edit : public TfmCodeSetEdit
{
    Q_OBJECT
public:
    TfmICD9Edit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    QLineEdit *meCode;           // "N99.00": the dot is not stored
    TDBEdit *edSHORTDESC;
    TDBEdit *edLONGDESC;

    int SaveRecord() override;
};

class TfmDrugEdit : public TfmCodeSetEdit
{
    Q_OBJECT
public:
    TfmDrugEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    QLineEdit *meCode;           // the NDC "99999-9999-99": the hyphens are not stored
    TDBEdit *edSHORTDESC;
    TDBLookupComboBox *cbREVENUECODEPK;
    TDBLookupComboBox *cbMEASUREMENTCODE;
    TDBEdit *edLONGDESC;
    TDBEdit *edAWP;
    TDBEdit *edHCPCS;

    int SaveRecord() override;
};

class TfmItemEdit : public TfmCodeSetEdit
{
    Q_OBJECT
public:
    TfmItemEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TDBEdit *edCODEID;
    TDBEdit *edSHORTDESC;
    TDBLookupComboBox *cbREVENUECODEPK;
    TDBEdit *edLONGDESC;
    TDBLookupComboBox *cbMEASUREMENTCODE;
    TDBEdit *edAWP;
    TDBEdit *edHCPCS;

    int SaveRecord() override;
};
