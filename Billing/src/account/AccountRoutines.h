#pragma once
// What the invoice and account dialogs share besides AccountEntryRoutines.h: the signed-in user's rights, money as
// the user types it, item display codes, the clearing keys of optional drop-down lists, the save of a header row
// with its lines in one transaction, and the grid columns and controls they build alike.
//
//   if (!CheckAccess(UserRights().BillingModule, anEdit)) return false;
//   if (!CheckPeriodStart(date, this)) return false;   // (AccountEntryRoutines.h) shows the period message

#include "Currency.h"
#include "TDateTime.h"
#include "TSecurityControl.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <Qt>
#include <functional>

class QComboBox;
class QObject;
class QPushButton;
class QWidget;
class QGridLayout;
class TDBEdit;
class TDBLookupComboBox;
class TClientDataSet;
class TField;

// The signed-in user's rights record; all zero while no main data module exists.
const TSecurityControl &UserRights();
// Money typed in the user's number format ("1,234.5" or "1.234,5"), exact to four decimals; false for other text.
bool TryParseMoney(const QString &AText, Currency &AValue);

// The code of an item by line item type: the code with its modifiers, each after the separator (0 service), the
// code (1 hospital item) or the NDC in 5-4-2 form (2 drug); empty for another type.
QString ItemCodeText(int ALineItemType, const QString &ACodeID, const QStringList &AModifiers, const QString &AModSeparator);
// The display code of a service event: its ItemCodeText, ":" and the short description.
QString ServiceDisplayCode(int ALineItemType, const QString &ACodeID, const QStringList &AModifiers,
                           const QString &AModSeparator, const QString &AShortDesc);

// A key with these modifiers plus Delete empties the combo's data field (an optional provider or account).
void ClearFieldOnDelete(QComboBox *ACombo, Qt::KeyboardModifiers AModifiers);

// Sets a field to another field's value, converted by its amount (money stays money, not ten-thousandths).
void CopyFieldValue(TField &ADest, const TField &ASource);

// The data fields of the current row, to tell later whether the window's row was changed.
QVariantList RowSnapshot(const TClientDataSet &ADataSet);
// For the closing paths of a window over a header row and its lines: asks "Discard changes to record?" when the
// header differs from the row as opened (AOpenedHeader, its RowSnapshot) or the lines hold changes. True when the
// window must stay open (No); otherwise header and lines drop their changes.
bool KeepOpenForUnsaved(TClientDataSet &AHeader, const QVariantList &AOpenedHeader, TClientDataSet &ALines);

// Runs AWrite in one transaction on the main connection: all of it is written or none. AWrite returns false after
// telling the user why it stops; a database error is shown. True when committed.
bool WriteInOneTransaction(const std::function<bool()> &AWrite);
// Applies the row set's changes; a refused row throws its message (EDatabaseError).
void ApplyOrThrow(TClientDataSet &ADataSet);

// The end of a save of a header row and its lines: the header is posted, AStampLine fills each line in turn (the
// line in edit state; false deletes it), "Apply Updates?" is asked when anything changed, and AWrite runs in one
// transaction. Declined or failed, the header goes back into edit state; true when written.
bool SaveHeaderAndLines(TClientDataSet &AHeader, TClientDataSet &ALines, const std::function<bool()> &AStampLine,
                        const std::function<bool()> &AWrite);

// Only these fields (in their declared order) become grid columns when the row set opens.
void ShowOnlyFields(TClientDataSet &ADataSet, const QStringList &AFields);
// A grid column of dates ("mm/dd/yyyy") under its caption.
TField &AddDateField(TClientDataSet &ADataSet, const QString &AName, const QString &ALabel);
// A grid column of money ("#,##0.00") under its caption; ACalculated for a calculated field.
TField &AddMoneyField(TClientDataSet &ADataSet, const QString &AName, const QString &ALabel, bool ACalculated = false);

// A row set of the window on the main connection, and a drop-down list of a list row set bound to a field.
TClientDataSet *NewScreenDataSet(QObject *AOwner, const QString &ASql);
TDBLookupComboBox *NewLookupCombo(QWidget *AParent, const char *AName, TClientDataSet *AList, const QString &AKeyField,
                                  const QString &AListField, TClientDataSet *ADataSet, const QString &AField);
TDBEdit *NewDBEdit(QWidget *AParent, const char *AName, TClientDataSet *ADataSet, const QString &AField,
                   bool AReadOnly = false);
// A caption, its control and an optional button in column pair AColumn (0, 1, ...) of a row of the form grid.
void AddFormRow(QGridLayout *AGrid, int ARow, int AColumn, const QString &ACaption, QWidget *AControl,
                QWidget *AButton = nullptr);
// The small button beside a field ("+" adds to its list, "..." finds a value).
QPushButton *NewFieldButton(QWidget *AParent, const char *AName, const QString &ACaption);
