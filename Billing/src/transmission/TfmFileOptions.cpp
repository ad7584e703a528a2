#include "TfmFileOptions.h"

#include "Preferences.h"

#include "Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *BlueLabel(const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setStyleSheet("color: blue");
    return l;
}

} // namespace

TfmFileOptions::TfmFileOptions(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle("File Options");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont f("Calibri");
    f.setPixelSize(15);
    setFont(f);

    gbFileOptions = new QGroupBox("Options", this);
    Label1 = BlueLabel("File Directory", gbFileOptions);
    ebFileDir = new QLineEdit(gbFileOptions);
    btnFileDir = new QToolButton(gbFileOptions);
    btnFileDir->setText("...");
    ebFileDir->setToolTip("Select Directory");
    Label2 = BlueLabel("File Name", gbFileOptions);
    ebFileName = new QLineEdit(gbFileOptions);
    ckbLineBreaks = new QCheckBox("Line Breaks", gbFileOptions);
    btnOK = new QPushButton("&OK", this);
    btnCancel = new QPushButton("&Cancel", this);
    btnOK->setDefault(true);

    auto *grid = new QGridLayout(gbFileOptions);
    auto *dirRow = new QHBoxLayout;
    dirRow->setSpacing(0);
    dirRow->addWidget(ebFileDir);
    dirRow->addWidget(btnFileDir);
    grid->addWidget(Label1, 0, 0);
    grid->addLayout(dirRow, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ebFileName, 1, 1);
    grid->addWidget(ckbLineBreaks, 2, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addWidget(gbFileOptions, 1);
    main->addLayout(buttons);
    setFixedSize(441, 123);

    connect(btnFileDir, &QToolButton::clicked, this, [this] { ebFileDirButtonClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfmFileOptions::FormShow()
{
    if (ebFileDir->text().trimmed().isEmpty()) {
        const QString dir = ReadSetting("FileOptions", "FileDir").trimmed();
        FFolderStart = dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
        ebFileDir->setText(dir);
    }
    if (ebFileName->text().trimmed().isEmpty()) {
        const QString name = ReadSetting("FileOptions", "FileName").trimmed();
        if (!name.isEmpty()) ebFileName->setText(name);
    }
}

void TfmFileOptions::ebFileDirButtonClick()
{
    QFileDialog dlgFileFolder(this, "Select Directory", FFolderStart);
    dlgFileFolder.setFileMode(QFileDialog::Directory);
    dlgFileFolder.setOption(QFileDialog::ShowDirsOnly);
    if (ShowModal(dlgFileFolder) != mrOk) return;
    const QStringList chosen = dlgFileFolder.selectedFiles();
    if (!chosen.isEmpty()) ebFileDir->setText(QDir::toNativeSeparators(chosen.first()));
}

void TfmFileOptions::btnOKClick()
{
    WriteSetting("FileOptions", "FileDir", ebFileDir->text().trimmed());
    WriteSetting("FileOptions", "FileName", ebFileName->text().trimmed());
    const QString dir = ebFileDir->text();
    const bool separated = dir.endsWith('\\') || dir.endsWith('/');
    sFileName = dir + (separated ? QString() : QString(QDir::separator())) + ebFileName->text();
    bLineBreaks = ckbLineBreaks->isChecked();
    bContinue = true;
    done(mrOk);
}

bool ShowFileOptions(QString &AFileName, bool &ALineBreaks)
{
    TfmFileOptions dialog;
    dialog.FormShow();
    ShowModal(dialog);
    AFileName = dialog.FileName();
    ALineBreaks = dialog.LineBreaks();
    const bool result = dialog.Continue();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return result;
}
