#pragma once
// The patient windows' database tests: a signed-in user with rights, patients to look at, and a medical
// administrator who can confirm removals in the login dialog.

#include "../units/DataModelFixture.h"
#include "CommonRoutines.h"
#include "FormsTestHelpers.h"
#include "PasswordHash.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TestSupport.h"
#include "TfmUserLogin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

class TPatientFormDbTest : public TFormDbTest
{
protected:
    void SetUp() override
    {
        TFormDbTest::SetUp();
        FModule = std::make_unique<TdmMain>(nullptr, true);
        Rights().UserID = 7;
        Rights().CaseManagerData = 2;
        CurrentUserName = "clerk";
    }
    void TearDown() override
    {
        FModule.reset();
        TFormDbTest::TearDown();
    }
    TSecurityControl &Rights() { return FModule->MySecurity; }

    int AddPatient(const QString &id, const QString &last, const QString &first, TDateTime dob = EncodeDate(1970, 5, 17))
    {
        return fixture::AddPatient(Conn(), id, last, first, dob);
    }
    void SetColumn(int patient, const QString &column, const TValue &value)
    {
        Conn().ExecSQL("UPDATE PATIENT SET " + column + " = :V WHERE PATIENTPK = :P", {{"V", value}, {"P", patient}});
    }
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }
    int Count(const QString &sql, const TParamValues &params = {}) { return Scalar(sql, params).toInt(); }

    // A user of the login dialog; a medical administrator unless AAdmin is false.
    void AddUser(const QString &name, const QString &password, bool admin = true)
    {
        const QString hash = HashPassword(password);
        Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserName, MEDICALADMIN, Password, Passwd) VALUES (:N, :A, :H, :H)",
                       {{"N", name}, {"A", admin ? "T" : "F"}, {"H", hash}});
    }
    // Answers the next login dialog with the name and password (pressing OK).
    static void SignInAs(const QString &name, const QString &password)
    {
        testsupport::OnModal([name, password](QDialog &d) {
            auto &login = dynamic_cast<TfmUserLogin &>(d);
            login.ebUserID->setText(name);
            login.ebPassword->setText(password);
            login.btnOK->click();
            return login.result() == mrOk ? int(mrOk) : int(mrCancel);
        });
    }

    // What a user's typing and choosing does to a data-aware control.
    static void Type(QLineEdit *AEdit, const QString &AText)
    {
        AEdit->setText(AText);
        emit AEdit->textEdited(AText);
    }
    static void Choose(QComboBox *ABox, int AIndex)
    {
        ABox->setCurrentIndex(AIndex);
        emit ABox->activated(AIndex);
    }

private:
    std::unique_ptr<TdmMain> FModule;
};
