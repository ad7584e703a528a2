#pragma once
// The one-record edit dialog of the receiver windows: one row of one table on the main connection, edits bound to
// its fields, OK saving through SaveRecord, and every other way out asking before changes are dropped.
// It stands in for the UI kit's TfmSingleRecordEdit (same component names and steps) until the kit is on main.
//
//   class TfmX : public TRecordEditDialog {
//       TfmX(QWidget *AOwner, int ARecordPK, bool AReadOnly) : TRecordEditDialog(AOwner, ARecordPK, AReadOnly)
//       {
//           AddEdit(form, "Name", "NAME", 35, true);
//           LoadRecord("SELECT * FROM X WHERE XPK=:PK", "X");
//       }
//       int SaveRecord() override { return CheckRequired({{"NAME", "You must enter a Name."}}) ... }
//   };
//
// The dialog works on MainConnection (the program's main connection).

#include "ClientDataSet.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The connection the windows' row sets read and write: MainConnection. Throws when the program is not connected.
TSQLConnection &ScreenConnection();

// A drop-down entry: the text shown and the value stored.
struct TComboEntry
{
    const char *Shown;
    const char *Stored;
};

class TRecordEditDialog : public QDialog
{
    Q_OBJECT
public:
    TRecordEditDialog(QWidget *AOwner, int ARecordPK, bool AReadOnly);
    ~TRecordEditDialog() override;

    TClientDataSet &cdsRecord() { return *FRecord; }
    int RecordPK() const { return FRecordPK; }
    bool ReadOnly() const { return FReadOnly; }
    // The result of the last SaveRecord (the key passed in until then).
    int NewRecordPK() const { return FNewRecordPK; }

    // 1 when the row was saved, -1 otherwise.
    virtual int SaveRecord() = 0;

    // OK: unless read-only, SaveRecord decides, and the dialog closes with OK only on a result above 0; a
    // database error is shown and the dialog stays open. Read-only: closes with OK.
    void btnOKClick();
    void btnCancelClick() { reject(); }
    // Every close but OK asks before unapplied changes are dropped; "No" keeps the dialog open.
    void done(int r) override;

    QWidget *pnDetail;
    QGroupBox *gbDetail;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    // Reads the row of the dialog's key (parameter PK) and puts it in edit state; with no row, appends one and
    // fills it with NewRecordDefaults.
    void LoadRecord(const QString &ASelectSql, const QString &ATable);
    virtual void NewRecordDefaults() = 0;
    // The first field of the list without a value shows its message (error box): false then.
    bool CheckRequired(const std::vector<std::pair<const char *, const char *>> &AFields);
    bool FieldEmpty(const QString &AFieldName) const;

    // A labelled edit or drop-down list bound to a field of the row. Required labels are drawn in blue.
    QLineEdit *AddEdit(QFormLayout *AForm, const QString &ACaption, const QString &AFieldName, int AMaxLength,
                       bool ARequired = false);
    QComboBox *AddCombo(QFormLayout *AForm, const QString &ACaption, const QString &AFieldName,
                        const std::vector<TComboEntry> &AEntries, bool ARequired = false);
    static QLabel *Caption(const QString &AText, bool ARequired);

    QVBoxLayout *DetailLayout;   // inside gbDetail

private:
    void ShowRecord();

    std::unique_ptr<TClientDataSet> FRecord;
    int FRecordPK;
    int FNewRecordPK;
    bool FReadOnly;
    std::vector<std::function<void()>> FShowFields;   // fill each bound control from the row
};
