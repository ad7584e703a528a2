#pragma once
// The record dialogs every screen uses on its client datasets, and the look-up windows' incremental search.
// Their questions and messages go through platform/ui's message seam.

#include "ClientDataSet.h"

#include <QString>
#include <functional>

class QWidget;

// What a window does when its close event ends (the window's close action).
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Asks "Are you sure you wish to delete this record?" and deletes the current row in the database. When the
// database refuses, tells "The record is in use by the database or has been deleted by another user." and
// reads the rows again. True when the row was deleted.
bool ConfirmDeleteRecord(TClientDataSet &dataSet);
// The same, and `alsoWrite` runs after the row was deleted, in the delete's transaction: both land or neither (an
// error of `alsoWrite` passes on, the row stays). It runs only after a Yes.
bool ConfirmDeleteRecord(TClientDataSet &dataSet, const std::function<void()> &alsoWrite);
// For a window's close event: with pending changes asks "Discard changes to record?"; No keeps the window open
// (action caNone, the dataset back in edit mode) and returns true. Otherwise discards the changes, false.
bool ConfirmCancelChanges(TClientDataSet &dataSet, TCloseAction &action);
// Asks "Apply Updates?" when there are changes and writes them: true when all were written. A refused write is
// shown and leaves the dataset in edit mode; an exception passes on after the same. A row changed by another user
// meanwhile is shown, then ReloadChangedText asks whether to read the rows again (dropping the edits) or keep them.
bool ConfirmApplyUpdates(TClientDataSet &dataSet);
// The same, and `alsoWrite` runs after the rows were written, in their transaction: both land or neither. It runs
// only after a Yes (no transaction is held while the question is open).
bool ConfirmApplyUpdates(TClientDataSet &dataSet, const std::function<void()> &alsoWrite);
// A save refused because another user changed the row meanwhile: shows the message, then asks ReloadChangedText.
// True when the user takes the stored row (the caller reads it again); false keeps the edits on screen.
bool AskReloadChanged(const QString &message, QWidget *owner = nullptr);
// After an apply that wrote nothing: shows its first error; for a row changed by another user, asks instead as
// AskReloadChanged, and Yes drops the dataset's edits and reads its rows again (true; the dataset is in browse).
bool ShowApplyRefusal(TClientDataSet &dataSet, QWidget *owner = nullptr);
// Moves to the first row whose field begins with the text, without regard to case; stays put when none does.
void IncrementalLocate(const QString &fieldName, const QString &text, TClientDataSet &dataSet);

extern const char *const ConfirmDeleteText;       // "Are you sure you wish to delete this record?"
extern const char *const RecordInUseText;         // "The record is in use by the database or has been deleted by another user."
extern const char *const DiscardChangesText;      // "Discard changes to record?"
extern const char *const ApplyUpdatesText;        // "Apply Updates?"
extern const char *const ReloadChangedText;       // "Reload the record as it is stored now? ..."
