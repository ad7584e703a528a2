#include "TfmPreferencesINIFolder.h"

#include "Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <filesystem>
#include <system_error>

TfmPreferencesINIFolder::TfmPreferencesINIFolder(QWidget *AOwner, const QString &APreferencesINIFolder)
    : TfmBaseModalForm(AOwner), FPreferencesINIFolder(APreferencesINIFolder)
{
    setWindowTitle("Preferences INI Folder");
    gbModal->setTitle("Select Folder");
    ebDirectory = new QLineEdit(gbModal);
    ebDirectory->setObjectName("ebDirectory");
    ebDirectory->setMinimumWidth(360);
    btnDirectory = new QToolButton(gbModal);
    btnDirectory->setObjectName("btnDirectory");
    btnDirectory->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto *layout = new QHBoxLayout(gbModal);
    layout->addWidget(ebDirectory, 1);
    layout->addWidget(btnDirectory);
    ebDirectory->setText(FPreferencesINIFolder);
    connect(btnDirectory, &QToolButton::clicked, this, &TfmPreferencesINIFolder::ebDirectoryButtonClick);
}

void TfmPreferencesINIFolder::ebDirectoryButtonClick()
{
    QFileDialog dialog(this, "Preferences INI Folder", FPreferencesINIFolder);
    dialog.setFileMode(QFileDialog::Directory);
    if (ShowModal(dialog) != mrOk) return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty()) ebDirectory->setText(QDir::toNativeSeparators(chosen.first()));
}

bool TfmPreferencesINIFolder::ValidateAndSave()
{
    const QString folder = ebDirectory->text();
    if (folder.trimmed().isEmpty()) {
        FPreferencesINIFolder.clear();
        return true;
    }
    if (!QFileInfo(folder).isDir()) {
        if (MessageDlg(folder + " does not exist. Create It?", mtConfirmation, mbYesNo, this) != mrYes) return false;
        std::error_code error;
        if (!std::filesystem::create_directory(std::filesystem::path(folder.toStdWString()), error) || error) {
            MessageDlg("Could not create directory: " + QString::fromLocal8Bit(error.message().c_str()), mtError,
                       mbNo | mbOK, this);
            return false;
        }
    }
    FPreferencesINIFolder = folder;
    return true;
}
