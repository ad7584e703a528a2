#pragma once
// What the chart program's tests share: machine settings of the test databases, users with chosen rights, the
// login dialog's answers and the admission search's choice.

#include "ChartTestHelpers.h"
#include "PasswordHash.h"
#include "Preferences.h"
#include "StartupTestHelpers.h"
#include "TDBGrid.h"
#include "TfmAdmissionSearch.h"
#include "TfmUserLogin.h"

#include <QLineEdit>
#include <QPushButton>
#include <map>

inline const QString Denied = "Permission Denied. Insuficient Privileges.";

// A user whose password is "pw-" and the name, with the rights given (column, level).
inline void AddChartUser(TSQLConnection &conn, int id, const QString &name, const std::map<QString, int> &rights = {})
{
    conn.ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, FullName, Password) VALUES (:ID, :N, :F, :P)",
                 {{"ID", id}, {"N", name}, {"F", name + " Full"}, {"P", HashPassword("pw-" + name, 1000)}});
    for (const auto &[column, level] : rights)
        conn.ExecSQL(QString("UPDATE TBL_SYSTEMUSERS SET %1 = :L WHERE UserID = :ID").arg(column), {{"L", level}, {"ID", id}});
}

// The login dialog's answer: the name and password, then OK; Cancel when the name is empty.
inline void AnswerChartLogin(const QString &name, const QString &password = QString())
{
    testsupport::OnModal([=](QDialog &d) {
        auto &f = dynamic_cast<TfmUserLogin &>(d);
        if (name.isEmpty()) {
            f.btnCancel->click();
        } else {
            f.ebUserID->setText(name);
            f.ebPassword->setText(password.isEmpty() ? "pw-" + name : password);
            f.btnOK->click();
        }
        return f.result();
    });
}

// The admission search's answer: the row whose "Acc #" is the account number, then OK; Cancel when empty.
inline void ChooseAdmission(const QString &accountNumber)
{
    testsupport::OnModal([=](QDialog &d) {
        auto &f = dynamic_cast<TfmAdmissionSearch &>(d);
        if (accountNumber.isEmpty()) {
            f.btnCancel->click();
            return f.result();
        }
        const int record = f.tvAdmissions->FindRecord(8, accountNumber);
        EXPECT_GE(record, 0) << accountNumber.toStdString();
        f.tvAdmissions->SetFocusedRecord(record);
        f.btnOK->click();
        return f.result();
    });
}

// The chart program's database tests: signed-in state cleared before and after each test.
class TWardbookDbTest : public TChartDbTest
{
protected:
    void SetUp() override
    {
        TChartDbTest::SetUp();
        ResetStartupState();
        SetApplicationName("Wardbook");
        WriteMachineSettingsFor(Db().Profile());
    }
    void TearDown() override
    {
        ResetStartupState();
        TAdmission::SetEarlierForm(false);
        TChartDbTest::TearDown();
    }
};
