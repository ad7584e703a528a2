// The medical administrator's approval: a user name and PIN checked against the user's stored hash, only a
// medical administrator approving, every answer recorded, a limit on failed tries, and the dialog's tries.

#include "FormsTestHelpers.h"
#include "PasswordHash.h"
#include "TestSupport.h"
#include "TfmPinNnumber.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class PinCheckTest : public TFormDbTest
{
protected:
    void SetUp() override
    {
        TFormDbTest::SetUp();
        CurrentUserName = "NURSE";
        AddUser(2, "Ward Chief", "T", HashPassword("2468", 1000));
        AddUser(3, "NURSE", "F", HashPassword("1357", 1000));
        AddUser(4, "OLDCHIEF", "T", "9753");   // kept in the clear by an older version
    }
    void TearDown() override
    {
        CurrentUserName.clear();
        TFormDbTest::TearDown();
    }
    void AddUser(int AID, const QString &AName, const QString &AAdmin, const QString &APin)
    {
        Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, MEDICALADMIN, PINNO) VALUES (:ID, :N, :A, :P)",
                       {{"ID", AID}, {"N", AName}, {"A", AAdmin}, {"P", APin}});
    }
    TPinCheck Check(const QString &AUser, const QString &APin, TDateTime ANow = Now())
    {
        QString approver;
        const TPinCheck result = CheckMedicalAdminPin(Conn(), AUser, APin, {"Sign And Seal", "ICFOLLOWUP", 7}, approver, ANow);
        EXPECT_EQ(approver.isEmpty(), result != TPinCheck::Approved);
        LastApprover = approver;
        return result;
    }
    int Recorded(const QString &AApproved)
    {
        return Conn().ExecScalar("SELECT COUNT(*) FROM MEDICALADMINAPPROVAL WHERE APPROVED = :A", {{"A", AApproved}}).toInt();
    }
    QString LastApprover;
};

} // namespace

TEST_F(PinCheckTest, OnlyAMedicalAdministratorsOwnPinApproves)
{
    struct TCase
    {
        const char *User;
        const char *Pin;
        TPinCheck Expected;
    };
    const TCase cases[] = {
        {"ward chief", " 2468 ", TPinCheck::Approved},   // the name in any case, blanks around the PIN
        {"Ward Chief", "2469", TPinCheck::Refused},
        {"Ward Chief", "24 68", TPinCheck::Refused},     // not a number
        {"Ward Chief", "", TPinCheck::Refused},
        {"NURSE", "1357", TPinCheck::Refused},           // right PIN, no medical administrator
        {"Nobody", "2468", TPinCheck::Refused},
        {"", "2468", TPinCheck::Refused},
    };
    for (const TCase &c : cases) EXPECT_EQ(Check(c.User, c.Pin), c.Expected) << c.User << " / " << c.Pin;
    EXPECT_EQ(Recorded("T"), 1);
    EXPECT_EQ(Recorded("F"), 6);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM MEDICALADMINAPPROVAL WHERE APPROVER = 'Ward Chief' AND APPROVED = 'T' "
                                "AND SIGNEDINUSER = 'NURSE' AND USERACTION = 'Sign And Seal' AND OBJECTNAME = 'ICFOLLOWUP' "
                                "AND OBJECTKEY = 7")
                  .toInt(),
              1);
}

TEST_F(PinCheckTest, APinKeptInTheClearIsCheckedOnceAndThenHashed)
{
    EXPECT_EQ(Check("OLDCHIEF", "9753"), TPinCheck::Approved);
    EXPECT_EQ(LastApprover, "OLDCHIEF");
    const QString stored = Conn().ExecScalar("SELECT PINNO FROM TBL_SYSTEMUSERS WHERE UserID = 4").toString();
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword("9753", stored));
}

TEST_F(PinCheckTest, FailedTriesInARowLockTheNameForAWhile)
{
    const TDateTime start = Now();
    for (int i = 0; i < MaxFailedPinTries; ++i) EXPECT_EQ(Check("Ward Chief", "0000", start), TPinCheck::Refused);
    // Locked: even the right PIN is refused without a look-up, and nothing more is recorded.
    EXPECT_EQ(Check("WARD CHIEF", "2468", start), TPinCheck::Locked);
    EXPECT_EQ(Recorded("F"), MaxFailedPinTries);
    // Other names are not locked; the lock ends with its period.
    EXPECT_EQ(Check("OLDCHIEF", "9753", start), TPinCheck::Approved);
    EXPECT_EQ(Check("Ward Chief", "2468", IncMinute(start, PinLockMinutes + 1)), TPinCheck::Approved);
    // An approval starts the count again.
    for (int i = 0; i < MaxFailedPinTries - 1; ++i) Check("Ward Chief", "0000", IncMinute(start, PinLockMinutes + 2));
    EXPECT_EQ(Check("Ward Chief", "2468", IncMinute(start, PinLockMinutes + 2)), TPinCheck::Approved);
}

TEST_F(PinCheckTest, TheDialogAllowsThreeTriesAndCancelApprovesNothing)
{
    int tries = 0;
    testsupport::OnModal([&](QDialog &d) {
        auto &pin = dynamic_cast<TfmPinNnumber &>(d);
        EXPECT_EQ(pin.windowTitle(), "Pin Number");
        EXPECT_EQ(pin.ebPin->echoMode(), QLineEdit::Password);
        pin.ebUserName->setText("Ward Chief");
        for (const char *wrong : {"1", "2", "3"}) {
            EXPECT_EQ(pin.result(), 0) << "still open before try " << wrong;
            pin.ebPin->setText(wrong);
            pin.btnOK->click();
            ++tries;
            EXPECT_TRUE(pin.ebPin->text().isEmpty());
        }
        return pin.result();
    });
    QString approver = "unchanged";
    EXPECT_FALSE(AskMedicalAdminPin(approver, {"Remove", "ICFOLLOWUP", 9}));
    EXPECT_TRUE(approver.isEmpty());
    EXPECT_EQ(tries, MaxPinTries);
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{InvalidPinText, InvalidPinText, InvalidPinText}));

    testsupport::OnModal([](QDialog &d) {
        auto &pin = dynamic_cast<TfmPinNnumber &>(d);
        pin.ebUserName->setText("Ward Chief");
        pin.ebPin->setText("2468");
        pin.btnCancel->click();
        return pin.result();
    });
    EXPECT_FALSE(AskMedicalAdminPin(approver, {"Remove", "ICFOLLOWUP", 9}));
    EXPECT_EQ(Recorded("T") + Recorded("F"), MaxPinTries);

    testsupport::OnModal([](QDialog &d) {
        auto &pin = dynamic_cast<TfmPinNnumber &>(d);
        pin.ebUserName->setText("Ward Chief");
        pin.ebPin->setText("2468");
        pin.btnOK->click();
        return pin.result();
    });
    EXPECT_TRUE(AskMedicalAdminPin(approver, {"Remove", "ICFOLLOWUP", 9}));
    EXPECT_EQ(approver, "Ward Chief");
}
