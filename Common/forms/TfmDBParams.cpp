#include "TfmDBParams.h"

#include "DialogButtons.h"
#include "Dialogs.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfmDBParams::TfmDBParams(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle("Database Server Login");
    auto *group = new QGroupBox("Database Parameters", this);
    auto *form = new QFormLayout(group);
    ebUserName = new QLineEdit(group);
    ebPassword = new QLineEdit(group);
    ebPassword->setEchoMode(QLineEdit::Password);
    ebPassword->setStyleSheet("lineedit-password-character: 42");   // "*"
    ebDatabase = new QLineEdit(group);
    ebHost = new QLineEdit(group);
    form->addRow("User Name", ebUserName);
    form->addRow("Password", ebPassword);
    form->addRow("Database", ebDatabase);
    form->addRow("Host", ebHost);

    QHBoxLayout *buttons = AddOkCancelButtons(*this, btnOK, btnCancel);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    adjustSize();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool ShowDBParamsDialog(QString &AUserName, QString &APassword, QString &ADatabase, QString &AHost)
{
    TfmDBParams dlg;
    dlg.ebUserName->setText(AUserName);
    dlg.ebPassword->setText(APassword);
    dlg.ebDatabase->setText(ADatabase);
    dlg.ebHost->setText(AHost);
    const bool ok = ShowModal(dlg) == mrOk;
    if (ok) {
        AUserName = dlg.ebUserName->text();
        APassword = dlg.ebPassword->text();
        ADatabase = dlg.ebDatabase->text();
        AHost = dlg.ebHost->text();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return ok;
}
