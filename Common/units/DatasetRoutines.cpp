#include "DatasetRoutines.h"

#include "DbError.h"
#include "Dialogs.h"
#include "TDataServices.h"

#include <QGuiApplication>
#include <optional>

const char *const ConfirmDeleteText = "Are you sure you wish to delete this record?";
const char *const RecordInUseText = "The record is in use by the database or has been deleted by another user.";
const char *const DiscardChangesText = "Discard changes to record?";
const char *const ApplyUpdatesText = "Apply Updates?";
const char *const ReloadChangedText = "Reload the record as it is stored now? Your changes to it are discarded.";

namespace {
void DefaultCursor()
{
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void BackToEdit(TClientDataSet &ds)
{
    if (ds.Active() && !ds.IsEmpty()) ds.Edit();
}
} // namespace

bool ConfirmDeleteRecord(TClientDataSet &dataSet) { return ConfirmDeleteRecord(dataSet, {}); }

bool ConfirmDeleteRecord(TClientDataSet &dataSet, const std::function<void()> &alsoWrite)
{
    if (!dataSet.Active()) return false;
    dataSet.CheckBrowseMode();
    if (MessageDlg(ConfirmDeleteText, mtConfirmation, mbYesNo) != mrYes) return false;
    std::optional<TDBTransaction> tx;
    if (alsoWrite) {
        if (!dataSet.Connection()) throw EDatabaseError("The dataset has no connection");
        tx.emplace(*dataSet.Connection());
    }
    bool refused = false;
    try {
        dataSet.Delete();
        refused = dataSet.ApplyUpdates(0) != 0;
    } catch (const EDatabaseError &) {
        refused = true;
    }
    if (!refused) {
        if (!alsoWrite) return true;
        try {
            alsoWrite();
        } catch (...) {
            DefaultCursor();
            dataSet.CancelUpdates();   // rolled back with the delete: the row is still there
            throw;
        }
        tx->Commit();
        return true;
    }
    if (tx) tx->Rollback();
    DefaultCursor();
    MessageDlg(RecordInUseText, mtError, mbOK);
    dataSet.CancelUpdates();
    dataSet.Refresh();
    return false;
}

bool ConfirmCancelChanges(TClientDataSet &dataSet, TCloseAction &action)
{
    if (!dataSet.Active()) return false;
    dataSet.CheckBrowseMode();
    if (dataSet.ChangeCount() > 0 && MessageDlg(DiscardChangesText, mtConfirmation, mbYesNo) == mrNo) {
        action = caNone;
        BackToEdit(dataSet);
        return true;
    }
    dataSet.CancelUpdates();
    return false;
}

bool ConfirmApplyUpdates(TClientDataSet &dataSet) { return ConfirmApplyUpdates(dataSet, {}); }

bool ConfirmApplyUpdates(TClientDataSet &dataSet, const std::function<void()> &alsoWrite)
{
    CheckConnection();
    dataSet.CheckBrowseMode();
    if (dataSet.ChangeCount() > 0 && MessageDlg(ApplyUpdatesText, mtConfirmation, mbYesNo) != mrYes) {
        BackToEdit(dataSet);
        return false;
    }
    try {
        std::optional<TDBTransaction> tx;
        if (alsoWrite) {
            if (!dataSet.Connection()) throw EDatabaseError("The dataset has no connection");
            tx.emplace(*dataSet.Connection());
        }
        if (dataSet.ApplyUpdates(0) == 0) {
            if (alsoWrite) {
                alsoWrite();
                tx->Commit();
            }
            return true;
        }
    } catch (...) {
        DefaultCursor();
        BackToEdit(dataSet);
        throw;
    }
    // The user sees why nothing was written; the changes stay for another try.
    DefaultCursor();
    if (!ShowApplyRefusal(dataSet)) BackToEdit(dataSet);
    return false;
}

bool ShowApplyRefusal(TClientDataSet &dataSet, QWidget *owner)
{
    if (dataSet.ApplyErrors().empty()) return false;
    const TApplyError &error = dataSet.ApplyErrors().front();
    if (!error.Changed) {
        MessageDlg(error.Message, mtError, mbOK, owner);
        return false;
    }
    // Another user's change: the edits stay unless the user takes the stored row instead.
    if (!AskReloadChanged(error.Message, owner)) return false;
    dataSet.Cancel();
    dataSet.CancelUpdates();
    dataSet.Refresh();
    return true;
}

bool AskReloadChanged(const QString &message, QWidget *owner)
{
    MessageDlg(message, mtError, mbOK, owner);
    return MessageDlg(ReloadChangedText, mtConfirmation, mbYesNo, owner) == mrYes;
}

void IncrementalLocate(const QString &fieldName, const QString &text, TClientDataSet &dataSet)
{
    dataSet.Locate(fieldName, TValue(text), loCaseInsensitive | loPartialKey);
}
