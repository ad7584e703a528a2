#pragma once
// Small pieces the claim windows and their line dialogs share: drop-down lists of fixed entries that store a value
// behind the text shown, money and quantity edits, and the hh:mm time text of the anesthesia edits.

#include "Currency.h"
#include "FormRoutines.h"
#include "TDateTime.h"

#include <QString>
#include <functional>
#include <vector>

class QBoxLayout;
class QFormLayout;
class TClientDataSet;
class TDBCheckBox;
class TDBLookupComboBox;
class QComboBox;
class QDialog;
class QPushButton;
class TFormKeys;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;

// A pick-only list of the entries (shown text, stored value) that starts with no choice.
QComboBox *ValueCombo(QWidget *AParent, const QString &AName, const std::vector<TComboEntry> &AEntries);
// Chooses the entry whose stored value equals the value; no entry when none does.
void ChooseValue(QComboBox *ABox, const QString &AValue);
// The stored value of the chosen entry; empty when none is chosen.
QString ChosenValue(const QComboBox *ABox);

// A money edit shown as "$#0.00"; an edit with decimals ("#0.00"); a whole-number edit.
QDoubleSpinBox *MoneyEdit(QWidget *AParent, const QString &AName);
QDoubleSpinBox *DecimalEdit(QWidget *AParent, const QString &AName);
QSpinBox *WholeNumberEdit(QWidget *AParent, const QString &AName);
// The edit's value as money, to four decimals.
Currency EditMoney(const QDoubleSpinBox *AEdit);

// "hh:mm" of a time of day; empty for a negative (unset) value.
QString AnesthesiaTimeText(TDateTime AValue);
// Reads "h:mm", "hh:mm" or "hhmm"; false for anything else.
bool ReadTimeText(const QString &AText, TDateTime &AValue);

// A look-up combo of the entries bound to a field, and a check box with its stored values bound to a field.
TDBLookupComboBox *FieldCombo(QWidget *AParent, const char *AName, TClientDataSet *AData, const char *AField,
                              const std::vector<TComboEntry> &AItems);
TDBCheckBox *FieldCheck(QWidget *AParent, const char *ACaption, const char *AName, TClientDataSet *AData,
                        const char *AField, const char *AChecked, const char *AUnchecked);

// The assignment and signature codes of a claim row, added to a form in their order.
struct TClaimAuthorisationControls
{
    TDBCheckBox *ProviderSignature, *PatientAssignedBenifits;
    TDBLookupComboBox *ProviderAcceptCode, *InfoRelease, *SignatureSource;
};
TClaimAuthorisationControls AddAuthorisationControls(QWidget *AParent, QFormLayout *AForm, TClientDataSet *AClaim);

// The note types of a claim note and of a line note.
const std::vector<TComboEntry> &ClaimNoteTypes();
// The special program codes (CLM12) behind their captions, after a first entry that stores nothing.
std::vector<TComboEntry> SpecialProgramCodes(const char *ANone);
// Keeps only the choices whose value is empty or one of AValues (the codes a version's guide knows); the stored
// value stays on the row and is shown when it is still offered.
void KeepChoices(TDBLookupComboBox *ABox, const QStringList &AValues);

class QDateEdit;
// A date edit that can be empty (an unset date shows blank).
QDateEdit *PlainDateEdit(QWidget *AParent, const QString &AName);
void SetEditDate(QDateEdit *AEdit, TDateTime AValue);   // a date up to 1 January 1900 shows empty
TDateTime EditDate(const QDateEdit *AEdit);             // UnsetDate (-1.0) when empty

// "&OK" and "&Cancel" at the bottom right of the layout, with Enter and Esc clicking them from any control. OK's
// handler runs guarded (an error is shown, the dialog stays open).
TFormKeys *AddOKCancel(QDialog *ADialog, QBoxLayout *ALayout, QPushButton *&AOK, QPushButton *&ACancel,
                       const std::function<void()> &AOKClick, const std::function<void()> &ACancelClick);
