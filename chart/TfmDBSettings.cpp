#include "TfmDBSettings.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TSettings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmDBSettings::TfmDBSettings(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    setWindowTitle("DB Settings");
    ApplyDesignedFont(this);
    auto *layout = new QVBoxLayout(this);
    auto group = [&](const QString &caption, const QString &prefix, QLineEdit *&user, QLineEdit *&password,
                     QLineEdit *&database, QLineEdit *&host) {
        auto *box = new QGroupBox(caption, this);
        auto *form = new QFormLayout(box);
        auto edit = [&](const QString &label, const QString &name) {
            auto *e = new QLineEdit(box);
            e->setObjectName("eb" + prefix + name);
            e->setMinimumWidth(300);
            form->addRow(label, e);
            return e;
        };
        user = edit("User Name", "UserName");
        password = edit("Password", "Password");
        password->setEchoMode(QLineEdit::Password);
        password->setPlaceholderText("(unchanged)");
        database = edit("Database", "Database");
        host = edit("Host", "Host");
        layout->addWidget(box);
    };
    group("DB Settings", "", ebUserName, ebPassword, ebDatabase, ebHost);
    group("Patient Data DB Settings", "PatientData", ebPatientDataUserName, ebPatientDataPassword,
          ebPatientDataDatabase, ebPatientDataHost);
    group("Temp Data DB Settings", "TempData", ebTempDataUserName, ebTempDataPassword, ebTempDataDatabase,
          ebTempDataHost);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &TfmDBSettings::btnCancelClick);

    TSettings settings{QString()};
    settings.Load();
    ebUserName->setText(settings.UserName());
    ebDatabase->setText(settings.Database());
    ebHost->setText(settings.Host());
    ebPatientDataUserName->setText(settings.PatientDataUserName());
    ebPatientDataDatabase->setText(settings.PatientDataDatabase());
    ebPatientDataHost->setText(settings.PatientDataHost());
}

void TfmDBSettings::btnOKClick()
{
    TSettings settings{QString()};
    // The stored values come first, so an empty password and the engines stay as they are.
    settings.Load();
    settings.SetUserName(ebUserName->text());
    if (!ebPassword->text().isEmpty()) settings.SetPassword(ebPassword->text());
    settings.SetDatabase(ebDatabase->text());
    settings.SetHost(ebHost->text());
    settings.SetPatientDataUserName(ebPatientDataUserName->text());
    if (!ebPatientDataPassword->text().isEmpty()) settings.SetPatientDataPassword(ebPatientDataPassword->text());
    settings.SetPatientDataDatabase(ebPatientDataDatabase->text());
    settings.SetPatientDataHost(ebPatientDataHost->text());
    if (!settings.Save()) {
        MessageDlg("The database settings could not be saved.", mtError, mbOK, this);
        return;
    }
    done(mrOk);
}

void TfmDBSettings::btnCancelClick() { done(mrCancel); }
