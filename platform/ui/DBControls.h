#pragma once
// Data-aware controls: each shows one field of a TClientDataSet's current row and writes what the user types
// straight into that field, so the row set always holds what the window shows.
//
//   auto *ebName = new TDBEdit(gbDetail);
//   ebName->Bind(cdsRecord, "LNAME");
//   auto *dtBirth = new TDBDateEdit(gbDetail);         // NULL shows empty; emptying it stores NULL
//   dtBirth->Bind(cdsRecord, "DOB");
//   auto *cbActive = new TDBCheckBox("Active", gbDetail);
//   cbActive->Bind(cdsRecord, "ACTIVE");
//   cbActive->SetValues("T", "F");                     // or "-1", "0"; "Y;T" reads either, writes "Y"
//   auto *lcbPayer = new TDBLookupComboBox(gbDetail);
//   lcbPayer->SetListSource(cdsPayers, "PAYERPK", "NAME");   // or AddItem("Male", "M") ...
//   lcbPayer->Bind(cdsRecord, "PAYERFK");
//   auto *ebSSN = new TDBMaskEdit("999-99-9999", gbDetail);  // stores "123456789": literals are not stored
//   ebSSN->Bind(cdsRecord, "SSN");
//
// Rules shared by every control:
// - The control follows the dataset: a move to another row, a post, a cancel, a field set in code or by another
//   control shows at once. A closed dataset or an unknown field shows empty and takes no input.
// - The first change a user makes puts the dataset in edit state (insert state when it has no rows); each
//   further change is written to the field at once. Posting, applying and cancelling stay the window's work.
// - Emptied text is stored as NULL (text, numbers, dates, masks alike).
// - A field that is ReadOnly, or a control set read-only (SetReadOnly, SetDataControlsReadOnly), takes no input.
// - A value the field refuses (a letter in a number, text longer than the column) is not written; the user sees
//   the database layer's message and the control shows the field's value again.

#include "ClientDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVariant>
#include <functional>

class QToolButton;

// The binding of one control to one field. Controls own one; a custom control may use it the same way:
// ask it for the field when the dataset tells of a change (OnDataChange) and Write through it.
class TFieldDataLink : public QObject
{
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject *parent = nullptr);

    void Bind(TClientDataSet *dataSet, const QString &fieldName);
    TClientDataSet *DataSet() const { return FDataSet; }
    QString FieldName() const { return FFieldName; }
    // The bound field of the open dataset; null when unbound, closed or not found. Fields are looked up each
    // time: a dataset that reopens makes new ones.
    TField *Field() const;
    // The dataset is in edit or insert state.
    bool Editing() const;
    // A user may change the field: bound, open, found, not read-only (field or link).
    bool CanModify() const;
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool ReadOnly() const { return FReadOnly; }

    // Puts the dataset in edit state (insert when empty) and sets the field. A refusal of the dataset is shown to
    // the user and the control is told to show the field again; false then.
    bool Write(const std::function<void(TField &)> &setter);
    // Writes a value (converted to the field's type; invalid = NULL). A value equal to the field's leaves a
    // dataset in browse state alone.
    bool WriteValue(const QVariant &value);

    // True while the link writes: the change notification that follows is the control's own.
    bool Writing() const { return FWriting; }

    std::function<void()> OnDataChange;   // the row, the state or the field changed: show the field's value

private:
    void Changed();
    QPointer<TClientDataSet> FDataSet;
    QString FFieldName;
    bool FReadOnly = false;
    bool FWriting = false;
};

// What every data-aware control offers.
class TDataAwareControl
{
public:
    virtual ~TDataAwareControl() = default;
    void Bind(TClientDataSet *dataSet, const QString &fieldName) { FLink.Bind(dataSet, fieldName); }
    TClientDataSet *DataSet() const { return FLink.DataSet(); }
    QString DataField() const { return FLink.FieldName(); }
    TField *Field() const { return FLink.Field(); }
    TFieldDataLink &DataLink() { return FLink; }
    // Read-only controls show the field but take no input.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return FLink.ReadOnly(); }

protected:
    TDataAwareControl();
    virtual void DataChange() = 0;   // show the field's value (the link is not writing)
    virtual void UpdateReadOnly() = 0;
    TFieldDataLink FLink;
};

// Sets every data-aware control inside `root` read-only (a dialog opened read-only).
void SetDataControlsReadOnly(QWidget *root, bool readOnly);
// A window opened read-only says so: its data-aware controls are read-only and shown disabled, and its title
// ends in " (Read Only)" once it is shown.
void ShowReadOnly(QWidget *window);
extern const char *const ReadOnlyTitleSuffix;   // " (Read Only)"

// A one-line edit of a text or number field. Numbers show without grouping and with the user's decimal
// separator; only what reads as a number is written. Read-only, an amount or a field with its own display text
// shows as a grid shows it. Date-time fields show their text read-only (TDBDateEdit
// edits dates); text fields limit the length to the column's size.
class TDBEdit : public QLineEdit, public TDataAwareControl
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);

protected:
    void DataChange() override;
    void UpdateReadOnly() override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void UserEdited(const QString &text);
    void ShowValue();
    TFieldType FShownType = ftUnknown;
};

// A multi-line plain-text edit of a text or memo field. Tab moves to the next control; Enter starts a new line.
class TDBMemo : public QPlainTextEdit, public TDataAwareControl
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);
    QString Text() const { return toPlainText(); }

protected:
    void DataChange() override;
    void UpdateReadOnly() override;

private:
    bool FLoading = false;
};

// A date edit with an empty state: NULL shows "__/__/____", a complete valid date is written as the date (no
// time of day), emptying the edit stores NULL. The button beside it opens a calendar. Text that is not a date
// when the edit loses focus is refused with a message and the field's value shown again.
class TDBDateEdit : public QWidget, public TDataAwareControl
{
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget *parent = nullptr);
    // Day, month and year order and separator: the locale's with two-digit days and months (default, as
    // "MM/dd/yyyy" or "dd.MM.yyyy"), "yyyy-MM-dd" ... Typed text reads in the locale's order, a two-digit year too.
    void SetDisplayFormat(const QString &format);
    QString DisplayFormat() const { return FFormat; }
    QLineEdit *Editor() const { return FEdit; }
    QString Text() const;                // as shown; empty when empty
    // The date the text holds; false when the text is empty or no valid date.
    bool TryGetDate(TDateTime &date) const;
    void ShowCalendar();                 // the drop-down calendar

protected:
    void DataChange() override;
    void UpdateReadOnly() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UserEdited();
    void EditingDone();
    QString FormatDate(TDateTime date) const;
    QLineEdit *FEdit;
    QToolButton *FButton;
    QString FFormat;
};

// A check box over a flag column. Checked and unchecked are stored as the values given: the first of a
// ";"-separated list is written, any of them is read ("T;Y" reads "T" and "Y", writes "T"); text compares
// without regard to case. Defaults: Boolean fields true/false, number fields -1/0, text fields "T"/"F".
// NULL shows unchecked; a value that is neither shows partly checked and is left as it is until clicked.
class TDBCheckBox : public QCheckBox, public TDataAwareControl
{
    Q_OBJECT
public:
    explicit TDBCheckBox(const QString &caption = QString(), QWidget *parent = nullptr);
    void SetValues(const QString &valueChecked, const QString &valueUnchecked);
    QString ValueChecked() const;
    QString ValueUnchecked() const;

protected:
    void DataChange() override;
    void UpdateReadOnly() override;
    void nextCheckState() override;

private:
    QString FChecked, FUnchecked;   // empty: the field type's default
};

// A drop-down list that shows a text and stores the value behind it: the rows of a list dataset (key field and
// shown field) or fixed items. A stored value without an item shows empty. Delete or Backspace clears the
// field (stores NULL) unless the field is Required.
class TDBLookupComboBox : public QComboBox, public TDataAwareControl
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);
    // Items from a list dataset, kept in step with it (its order is the list's order).
    void SetListSource(TClientDataSet *list, const QString &keyField, const QString &listField);
    // Fixed items (instead of a list dataset).
    void AddItem(const QString &text, const QVariant &value);
    void ClearItems();
    QVariant KeyValue() const;           // the stored value of the shown item; invalid when none

protected:
    void DataChange() override;
    void UpdateReadOnly() override;
    void keyPressEvent(QKeyEvent *event) override;
    void showPopup() override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void LoadList();
    void UserChose(int index);
    QPointer<TClientDataSet> FList;
    QString FKeyField, FListField;
    bool FLoading = false;
};

// A masked edit in Qt's input-mask syntax ("999-99-9999", "(999) 000-0000", ">AAA"). The literal characters of
// the mask are not stored unless SetSaveLiterals(true): "123-45-6789" is stored "123456789". Stored values with
// or without their literals are shown in the mask.
class TDBMaskEdit : public QLineEdit, public TDataAwareControl
{
    Q_OBJECT
public:
    explicit TDBMaskEdit(const QString &mask = QString(), QWidget *parent = nullptr);
    void SetEditMask(const QString &mask);
    void SetSaveLiterals(bool save) { FSaveLiterals = save; }
    bool SaveLiterals() const { return FSaveLiterals; }
    QString StoredText() const;          // what the field receives for the text shown

protected:
    void DataChange() override;
    void UpdateReadOnly() override;

private:
    void UserEdited();
    std::vector<bool> FInputPositions;   // per shown character: typed (true) or a literal of the mask
    QChar FBlank = ' ';
    bool FSaveLiterals = false;
};

// The typed characters of `shown`, the text a QLineEdit with the input mask `mask` displays: the mask's literals
// and the blank character are dropped.
QString StripMaskLiterals(const QString &mask, const QString &shown);
