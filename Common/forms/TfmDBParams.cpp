#include "TfmDBParams.h"

#include "ConnectionProfile.h"
#include "Dialogs.h"
#include "FormRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TfmDBParams::TfmDBParams(QWidget *AOwner, bool AEmbedded) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Database Server Login");
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    frame.Box->setTitle("Database Parameters");
    auto *form = new QFormLayout(frame.Box);
    ebUserName = new QLineEdit(frame.Box);
    ebPassword = new QLineEdit(frame.Box);
    ebPassword->setEchoMode(QLineEdit::Password);
    ebPassword->setStyleSheet("lineedit-password-character: 42");   // "*"
    ebDatabase = new QLineEdit(frame.Box);
    ebHost = new QLineEdit(frame.Box);
    form->addRow("User Name", ebUserName);
    form->addRow("Password", ebPassword);
    form->addRow("Database", ebDatabase);
    form->addRow("Host", ebHost);
    cbSslMode = new QComboBox(frame.Box);
    cbSslMode->addItem(QString());
    for (const char *mode : SslModes) cbSslMode->addItem(mode);
    form->addRow("TLS", cbSslMode);
    for (QWidget *serverOnly : std::initializer_list<QWidget *>{ebUserName, ebPassword, ebHost, cbSslMode})
        form->setRowVisible(serverOnly, !AEmbedded);
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfmDBParams::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreOnWindow(this, nullptr);   // on the screen
}

bool ShowDBParamsDialog(QString &AUserName, QString &APassword, QString &ADatabase, QString &AHost, bool AEmbedded,
                        QString *ASslMode)
{
    TfmDBParams dlg(nullptr, AEmbedded);
    dlg.ebUserName->setText(AUserName);
    dlg.ebPassword->setText(APassword);
    dlg.ebDatabase->setText(ADatabase);
    dlg.ebHost->setText(AHost);
    if (ASslMode) {
        // A mode the list does not know stays as it is, so the connection attempt names it.
        const QString mode = ASslMode->trimmed().toLower();
        if (dlg.cbSslMode->findText(mode) < 0) dlg.cbSslMode->addItem(mode);
        dlg.cbSslMode->setCurrentIndex(dlg.cbSslMode->findText(mode));
    } else {
        qobject_cast<QFormLayout *>(dlg.cbSslMode->parentWidget()->layout())->setRowVisible(dlg.cbSslMode, false);
    }
    const bool ok = ShowModal(dlg) == mrOk;
    if (ok) {
        AUserName = dlg.ebUserName->text();
        APassword = dlg.ebPassword->text();
        ADatabase = dlg.ebDatabase->text();
        AHost = dlg.ebHost->text();
        if (ASslMode) *ASslMode = dlg.cbSslMode->currentText();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return ok;
}
