#pragma once
// What the billing program's start-up and main window tests share: users to sign in as, and the login dialog's
// answer.

#include "PasswordHash.h"
#include "SQLConnection.h"
#include "TestSupport.h"
#include "TfmUserLogin.h"

#include <QLineEdit>
#include <QPushButton>

inline const QString Denied = "Permission Denied. Insuficient Privileges.";

// A user whose password is "pw-" and the name.
inline void AddSystemUser(TSQLConnection &conn, int id, const QString &name, int billingModule)
{
    conn.ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, Password, BILLINGMODULE) VALUES (:ID, :N, :P, :B)",
                 {{"ID", id}, {"N", name}, {"P", HashPassword("pw-" + name, 1000)}, {"B", billingModule}});
}

// The next login dialog is answered with the name and password, then OK.
inline void AnswerLogin(const QString &name, const QString &password)
{
    testsupport::OnModal([=](QDialog &d) {
        auto &login = dynamic_cast<TfmUserLogin &>(d);
        login.ebUserID->setText(name);
        login.ebPassword->setText(password);
        login.btnOK->click();
        return login.result();
    });
}
