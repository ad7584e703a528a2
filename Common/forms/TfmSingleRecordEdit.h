#pragma once
// The base of the editors of one database row. The caller hands in the row's key (0 or less: a new row) and
// whether the dialog is read-only; the descendant reads the row into cdsRecord, binds its data-aware controls
// in gbDetail to it and writes SaveRecord; after OK, NewRecordPK is the saved row's key.
//
//   TfmSpecialtyEdit dlg(this, pk, security < 2);
//   if (ShowModal(dlg) == mrOk) cdsLookUp->Refresh(), cdsLookUp->Locate("SPECIALTYPK", dlg.NewRecordPK());
//
// OK saves (read-only: just closes) and closes only when SaveRecord returns a key above 0; a failed save keeps
// the dialog open with the key handed in. Every other way out (Cancel, Esc, the title bar's close button) asks
// "Discard changes to record?" when cdsRecord holds unsaved changes; No keeps the dialog open.
// Keys, whatever control has the focus: Enter clicks OK while it is enabled, Esc clicks Cancel.
// A read-only dialog has OK disabled and its data-aware controls read-only. The font follows the preference
// "AllForms"/"FontSize".

#include <QDialog>

class QGroupBox;
class QPushButton;
class TClientDataSet;
class TFormKeys;

class TfmSingleRecordEdit : public QDialog
{
    Q_OBJECT
public:
    TfmSingleRecordEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);
    // The report explorer's form: always editable, and the designed font whatever the preference.
    TfmSingleRecordEdit(QWidget *AOwner, int ARecordPK);

    int NewRecordPK() const { return FPK; }
    bool ReadOnly() const { return FReadOnly; }

    // The row; its query runs on the main connection (the descendant gives the text and opens it).
    TClientDataSet *cdsRecord;
    QWidget *pnDetail;
    QGroupBox *gbDetail;
    QWidget *pnBottom;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void btnCancelClick();

protected:
    TfmSingleRecordEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly, bool AFontSizeRule);
    // Saves the row; the saved row's key, or 0 or less when nothing was saved (the descendant told the user why).
    virtual int SaveRecord() = 0;
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

    int FPK;
    bool FReadOnly;
    TFormKeys *FKeys;
};
