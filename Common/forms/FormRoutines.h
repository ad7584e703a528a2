#pragma once
// What the suite's dialogs share: the designed look, the user's font size, centring, the closing question for
// unsaved edits, guarded button handlers, the saved sort of a grid, search boxes that browse a grid, and the
// labelled entries of the editors of one row.

#include "Guard.h"   // RunGuarded: a handler's error is shown and goes no further

#include <QList>
#include <QString>
#include <Qt>
#include <functional>
#include <utility>
#include <vector>

class QDialog;
class QFormLayout;
class QGroupBox;
class QObject;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TClientDataSet;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TFormKeys;

// The designed font of the forms: "Calibri" at 15 pixels (11.25 points at 96 dots per inch).
void ApplyDesignedFont(QWidget *form);
// The font size rule: when the preference "AllForms"/"FontSize" holds a whole number above 0, it becomes the
// form's font size in points; otherwise the font stays as it is. True when applied.
bool ApplyFontSizeSetting(QWidget *form);

// Centres a window on another (its owner or the main window); on the screen when there is none.
void CentreOnWindow(QWidget *form, const QWidget *on);
// The program's main window: the first visible top-level main window, else null.
QWidget *MainWindow();

// Window flags of the fixed dialogs: a dialog border with only the system menu.
extern const Qt::WindowFlags FixedDialogFlags;

// A dialog button of the house width ("&OK", "&Cancel", ...). Buttons never act as the dialog's default button:
// Enter and Esc are the form's keys (TFormKeys).
QPushButton *DialogButton(const QString &caption, QWidget *parent);
// A row of buttons (or panels of them): `left` on the left, `right` on the right.
QHBoxLayout *ButtonRow(const QList<QWidget *> &left, const QList<QWidget *> &right);

// The frame of the one-box dialogs: a panel holding a group box, over a panel with "&OK" and "&Cancel" on the
// right; the dialog keeps the size its contents need. Enter clicks OK (unless it is disabled) and Esc clicks
// Cancel, whatever control has the focus; the buttons' handlers are the dialog's.
struct TBoxDialogFrame
{
    QWidget *Panel;
    QGroupBox *Box;
    QWidget *Bottom;
    QPushButton *OK;
    QPushButton *Cancel;
    TFormKeys *Keys;
};
TBoxDialogFrame BuildBoxDialog(QDialog *dialog);

// For every path that closes a window holding `dataSet`: with unsaved changes asks "Discard changes to
// record?". True when the window must stay open (No; the row is back in edit state). Otherwise the changes are
// discarded. A row in edit that cannot even be posted counts as a change.
bool KeepOpenForChanges(TClientDataSet &dataSet);

// A button whose click runs the handler guarded.
void ConnectGuarded(QPushButton *button, const std::function<void()> &handler);
// Writes the dataset's changes; when the database refuses them, the row goes back to edit state and the reason is
// raised (the typed values stay).
void ApplyOrRaise(TClientDataSet &dataSet);

// The grid's sort in the preferences: keys "LastSort" and "LastSortOrder" of the section.
void RestoreGridSort(TDBGrid &grid, const QString &section);
void SaveGridSort(const TDBGrid &grid, const QString &section);

// Up and Down in a search box move the grid's focused row, so the user types and picks without leaving the box;
// a move past either end does nothing.
void MoveGridWithArrowKeys(QLineEdit *searchBox, TDBGrid *grid);

// Asks for an existing file in the open dialog. `filter` holds "Name|pattern" pairs ("Text Files (*.txt)|*.txt|
// All Files (*.*)|*.*"); the dialog starts in `folder` when that exists. False when cancelled.
bool ChooseFileToOpen(QWidget *parent, const QString &filter, const QString &folder, QString &fileName);

// ---- the editors of one row (descendants of TfmSingleRecordEdit)

// Opens the row of `key` (the query's parameter PK) and puts it in edit state; without a row, appends one and runs
// `defaults` on it.
void OpenRecordForEdit(TClientDataSet &dataSet, int key, const std::function<void()> &defaults);

// An entry's caption; the captions of the entries a save checks are drawn in blue.
QLabel *EntryCaption(const QString &text, bool required);
// A labelled edit of a field of the row, named "ed" + the field.
TDBEdit *AddFieldEdit(QFormLayout *form, const QString &caption, TClientDataSet *dataSet, const QString &field,
                      bool required = false);
// A drop-down entry: the text shown and the value stored (an empty one stores NULL).
struct TComboEntry
{
    const char *Shown;
    const char *Stored;
};
// A labelled drop-down list of fixed entries over a field of the row, named "cb" + the field.
TDBLookupComboBox *AddFieldCombo(QFormLayout *form, const QString &caption, TClientDataSet *dataSet, const QString &field,
                                 const std::vector<TComboEntry> &entries, bool required = false);
// A labelled drop-down list of the rows of a list dataset over a key field of the row, named "cb" + the field.
TDBLookupComboBox *AddFieldLookup(QFormLayout *form, const QString &caption, TClientDataSet *dataSet, const QString &field,
                                  TClientDataSet *list, const QString &listKeyField, const QString &listField,
                                  bool required = false);
// The billing providers by name for a drop-down list over a key field: BILLINGPROVIDERPK and BillProvName, open.
TClientDataSet *OpenBillingProviderNames(QObject *AOwner);
// The save of a row whose new key the window draws: a key from `nextKey` when the key field is empty, then
// ConfirmApplyUpdates. The row's key, or -1 when the apply was refused or failed.
int ApplyRecordWithNewKey(TClientDataSet &dataSet, const QString &keyField, const std::function<int()> &nextKey);
// The first field of the list whose trimmed text is empty shows its message in an error box; false then.
bool CheckRequiredFields(const TClientDataSet &dataSet, const std::vector<std::pair<const char *, const char *>> &fields);
