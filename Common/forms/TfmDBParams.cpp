#include "TfmDBParams.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TFormKeys.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmDBParams::TfmDBParams(QWidget *AOwner) : QDialog(AOwner)
{
    ApplyDesignedFont(this);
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

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    adjustSize();
}

void TfmDBParams::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreOnWindow(this, nullptr);   // on the screen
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
