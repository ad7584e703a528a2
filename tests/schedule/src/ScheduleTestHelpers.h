#pragma once
// What the scheduling program's tests share: a connected main data module on the test database, users with
// chosen rights, the scheduling data module, a small facility (providers, rooms, patients) and the login
// dialog's answers.

#include "PasswordHash.h"
#include "ScheduleWindows.h"
#include "StartupTestHelpers.h"
#include "TdmMain.h"
#include "TdmSchedule.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmUserLogin.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>

inline const QString Denied = "Permission Denied. Insuficient Privileges.";

class TScheduleDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        ResetScheduleWindows();
        SetApplicationName("Schedule");
        FMain = StartMainModule(Db().Profile());
        ASSERT_FALSE(FMain->Terminated());
    }
    void TearDown() override
    {
        FSchedule.reset();
        FMain.reset();
        ResetScheduleWindows();
        ResetStartupState();
        TDbTest::TearDown();
    }
    // A user whose password is "pw-" and the name, with the rights given (column, level).
    void AddUser(int id, const QString &name, const std::map<QString, int> &rights = {})
    {
        Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, FullName, Password) VALUES (:ID, :N, :F, :P)",
                       {{"ID", id}, {"N", name}, {"F", name + " Full"}, {"P", HashPassword("pw-" + name, 1000)}});
        for (const auto &[column, level] : rights)
            Conn().ExecSQL(QString("UPDATE TBL_SYSTEMUSERS SET %1 = :L WHERE UserID = :ID").arg(column),
                           {{"L", level}, {"ID", id}});
    }
    // Signs the user in as the program would have (name, rights) and creates the scheduling data module.
    void SignIn(const QString &name)
    {
        CurrentUserName = name;
        FMain->LoadUserSecurity();
        if (!FSchedule) FSchedule = std::make_unique<TdmSchedule>(*FMain);
    }
    static void AnswerLogin(const QString &name, const QString &password = QString())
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
    // Two internal providers, two rooms of one location, a deleted room, and three patients (Hale has a comment).
    void AddFacility()
    {
        Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT, LOCATIONID) VALUES (1, 'Main', 'MAIN')");
        Conn().ExecSQL("INSERT INTO SUBLOCATION (SUBLOCATIONPK, LOCATIONPK, CODE, DESCRIPT, APPTCOLOUR, DELETED) VALUES "
                       "(1, 1, 'OR1', 'OR 1', 255, 'F'), (2, 1, 'OR2', 'OR 2', 65280, 'F'), (3, 1, 'OLD', 'Old', 0, 'T')");
        Conn().ExecSQL("INSERT INTO PROVIDER (PROVIDERPK, LASTORGNAME, FNAME, INTERNAL, ISACTIVE, SCHEDULECOLOR) VALUES "
                       "(1, 'Harlow', 'Evelyn', 'T', 'T', 100), (2, 'Okafor', 'Daniel', 'T', 'T', 200), "
                       "(3, 'Gone', 'Old', 'T', 'F', 0)");
        Conn().ExecSQL("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME, COMMENTS) VALUES (1, 'Hale', 'Ann', 'Allergic to "
                       "latex'), (2, 'Iver', 'Bo', NULL), (3, 'Jonas', 'Cy', NULL)");
    }
    // An appointment with its member row (patient -1: a provider event without one).
    void AddAppointment(int pk, const QString &start, const QString &finish, int provider, int room, int patient,
                        const QString &grp = "F", const QString &caption = "Surgery")
    {
        Conn().ExecSQL("INSERT INTO APPOINTMENT (APPOINTMENTPK, APPOINTMENTTIME, ENDTIME, PROVIDERPK, SUBLOCATIONPK, "
                       "CAPTION, RELATEDPATIENT, GRP, APPOINTMENTSTATE) VALUES (:PK, :S, :E, :P, :R, :C, :RP, :G, 2)",
                       {{"PK", pk}, {"S", Stamp(start)}, {"E", Stamp(finish)}, {"P", provider}, {"R", room},
                        {"C", caption}, {"RP", patient > 0 ? "T" : "F"}, {"G", grp}});
        if (patient > 0)
            Conn().ExecSQL("INSERT INTO APPOINTMENTGROUP (APPOINTMENTPK, PATIENTPK) VALUES (:A, :P)",
                           {{"A", pk}, {"P", patient}});
    }
    void AddAdmission(int pk, int patient, const QString &admitDate, int type, int cancelled = 0)
    {
        Conn().ExecSQL("INSERT INTO ADMISSION (ADMISSIONPK, PATIENTPK, ADMITDATE, ADMITTYPE, CANCELLED) VALUES (:PK, :P, "
                       ":D, :T, :C)",
                       {{"PK", pk}, {"P", patient}, {"D", Stamp(admitDate)}, {"T", type}, {"C", cancelled}});
    }
    // Appointment types (1 "Surgery", 2 cash "Cash Visit") and an anesthesiologist (1 Brandt).
    void AddTypes()
    {
        Conn().ExecSQL("INSERT INTO SERVICEGROUP (SERVICEGROUPPK, CODE, DESCRIPT, MAXNUM, CASH) VALUES (1, 'SURG', 'Surgery', "
                       "1, 'F'), (2, 'CASH', 'Cash Visit', 1, 'T')");
        Conn().ExecSQL("INSERT INTO ANESTHESIOLOGIST (ANESTHESIOLOGISTPK, CODE, LNAME, FNAME, DELETED) VALUES (1, 'BR', "
                       "'Brandt', 'Oskar', 'F')");
    }
    // Inserts into the table fail with "refused" until DropRefusal.
    void RefuseInserts(const QString &table)
    {
        if (Engine() == TEngine::SQLite) {
            Conn().ExecSQL("CREATE TRIGGER REFUSE_" + table + " BEFORE INSERT ON " + table +
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else {
            Conn().ExecSQL("CREATE FUNCTION refuse_" + table.toLower() +
                           "() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
            Conn().ExecSQL("CREATE TRIGGER REFUSE_" + table + " BEFORE INSERT ON " + table +
                           " FOR EACH ROW EXECUTE FUNCTION refuse_" + table.toLower() + "()");
        }
    }
    void DropRefusal(const QString &table)
    {
        Conn().ExecSQL("DROP TRIGGER REFUSE_" + table + QString(Engine() == TEngine::SQLite ? "" : " ON " + table));
    }
    static TValue Stamp(const QString &text)
    {
        // The wall time as written, also one the clocks skip where the test runs.
        return DateTimeValue(FromQDate(QDate::fromString(text.left(10), "yyyy-MM-dd")) +
                             FromQTime(QTime::fromString(text.mid(11), "hh:mm")));
    }
    QVariant Value(const QString &sql, const TParamValues &params = {})
    {
        TSQLQuery q(Conn());
        q.SetSQL(sql);
        for (const auto &[name, value] : params) q.ParamByName(name).SetValue(value);
        q.Open();
        return q.Eof() ? QVariant() : q.Fields(0).Value();
    }

    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TdmSchedule> FSchedule;
};
