#pragma once
// "Preferences INI Folder": the folder whose settings file holds the user's preferences (empty: the user's
// settings branch). A folder that does not exist is created, one level, when the user agrees.

#include "TfmBaseModalForm.h"

#include <QString>

class QLineEdit;
class QToolButton;

class TfmPreferencesINIFolder : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmPreferencesINIFolder(QWidget *AOwner, const QString &APreferencesINIFolder);

    QLineEdit *ebDirectory;
    QToolButton *btnDirectory;   // the edit's folder button

    // The chosen folder after OK.
    QString PreferencesINIFolder() const { return FPreferencesINIFolder; }

    // The folder selection, starting at the folder handed in (not at the edited text).
    void ebDirectoryButtonClick();
    bool ValidateAndSave() override;

private:
    QString FPreferencesINIFolder;
};
