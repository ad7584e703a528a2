#pragma once
// What the report parameter dialogs share (the date-range, period, year and choice dialogs that report scripts,
// the report explorer's standard reports and its workbooks open): the remembered choices in the user's
// preferences, the billing period start, date edits, and the two kinds of drop-down list the dialogs pick from.
//
// Conventions of the family: a key of -1 means nothing is chosen, 0 means "all" where a list offers an all-entry;
// names are shown as FormatPersonName gives them; every check shows its message in an error box and keeps the
// dialog open. The lists read the main connection; no dialog writes to the database.

#include "TDateTime.h"

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <QVariant>
#include <QStringList>

class QDateEdit;
class QFormLayout;
class QGroupBox;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TClientDataSet;

// The frame every parameter dialog shares: its groups one under the other, "&OK" and "&Cancel" below; Enter clicks
// OK and Esc Cancel, whatever has the focus. OK closes with OK only when ValidateSelection passes; a check that
// fails shows its message (Refuse) and the dialog stays open; an error raised on the way is shown the same way.
class TfmReportParameterDialog : public QDialog
{
    Q_OBJECT
public:
    QPushButton *btnOK;
    QPushButton *btnCancel;
    virtual void btnOKClick();
    void btnCancelClick();
    // The checks of OK in their order, then taking the answers.
    virtual bool ValidateSelection() { return true; }

protected:
    TfmReportParameterDialog(QWidget *AOwner, const QString &ACaption);
    // A group with a form layout, placed below the others.
    QGroupBox *AddGroup(const QString &ACaption, QFormLayout *&AForm);
    void AddSection(QWidget *ASection, int AStretch = 0);
    // Shows the check's message in an error box; false.
    bool Refuse(const QString &AText);

private:
    QVBoxLayout *FBody;
};

// ---- remembered choices: one preferences section per dialog

// An integer kept as decimal text; the default when the key is missing or holds no number.
int ReadParameterInteger(const QString &ASection, const QString &AKey, int ADefault);
void WriteParameterInteger(const QString &ASection, const QString &AKey, int AValue);
// A flag kept as "T" (set) or "N"; any other value reads as clear.
bool ReadParameterFlag(const QString &ASection, const QString &AKey);
void WriteParameterFlag(const QString &ASection, const QString &AKey, bool AValue);
// A date kept as three keys (year, month, day); false when they form no valid date.
bool ReadParameterDate(const QString &ASection, const QString &AYearKey, const QString &AMonthKey,
                       const QString &ADayKey, TDateTime &ADate);
void WriteParameterDate(const QString &ASection, const QString &AYearKey, const QString &AMonthKey,
                        const QString &ADayKey, TDateTime ADate);

// ---- the practice

// The billing period start (PERIODSTART of PRACTICE_SYSTEM), read afresh on the main connection; -1 when NULL or
// when there is no practice row.
TDateTime ReportPeriodStart();
// The twelve month names, "January" first.
QStringList MonthNames();

// ---- controls

// A date-only edit with a calendar drop-down.
QDateEdit *NewParameterDateEdit(QWidget *AParent);
TDateTime DateEditValue(const QDateEdit *AEdit);   // the shown date at midnight
void SetDateEditValue(QDateEdit *AEdit, TDateTime AValue);

// The drop-down list over a list dataset ("lookup combo"): one entry per row, the key kept with it. Choosing an
// entry moves the list onto its row, so the dialog reads the other columns of the choice from the list's current
// row. Nothing is chosen until the user or the dialog picks an entry.
class TListCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TListCombo(QWidget *AParent = nullptr);
    // Loads the entries from the open list (its current order); nothing is chosen afterwards.
    void SetList(TClientDataSet *AList, const QString &AKeyField, const QString &AShownField);
    void Reload();
    // Chooses the entry of the key (a number, or a text for lists keyed by text) and moves the list onto its row;
    // false (nothing chosen) when no row has it.
    bool SetKey(const QVariant &AKey);
    bool HasChoice() const { return currentIndex() >= 0; }
    int Key() const;          // -1 when nothing is chosen
    QString KeyText() const;  // empty when nothing is chosen
    // The list on the chosen row (the list as it is when nothing is chosen).
    TClientDataSet *List() const { return FList; }

private:
    void Chosen(int AIndex);
    TClientDataSet *FList = nullptr;
    QString FKeyField, FShownField;
};

// The payer drop-down with its keys alongside ("payer list with parallel keys"): "[All]" (key 0) and then every
// payer's description by description.
class TPayerCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TPayerCombo(QWidget *AParent = nullptr);
    void Fill();
    // Chooses the payer of the key; a key not among them leaves the payer unchosen.
    void SetPayerKey(int AKey);
    bool HasChoice() const { return currentIndex() >= 0; }
    int PayerKey() const;   // 0 for "[All]", -1 when nothing is chosen
    QStringList Keys() const { return FKeys; }

private:
    QStringList FKeys;
};

// The query of the billing-provider pick list, which the drop-downs of billing providers share.
extern const char *const BillingProviderListSQL;
// Adds to a list, before it opens, the calculated field AField: FormatPersonName of the two name fields.
void AddPersonNameField(TClientDataSet &AList, const QString &AField, const QString &ALastField, const QString &AFirstField);
// Opens a list dataset of BillingProviderListSQL with the calculated "Description" (the formatted name).
void OpenBillingProviderList(TClientDataSet &AList);
// The formatted name of the list's current row: FormatPersonName of its last-name and first-name fields.
QString RowPersonName(const TClientDataSet &AList, const QString &ALastField = "LNAME", const QString &AFirstField = "FNAME");
// Puts the row of key 0 with the text (an "All" entry) at the top of an open list; it stays out of the change log.
void AddAllRow(TClientDataSet &AList, const QString &AKeyField, const QString &ATextField, const QString &AText);
