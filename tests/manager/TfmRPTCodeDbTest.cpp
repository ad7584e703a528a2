#include "Format.h"
#include "ManagerTestHelpers.h"
#include "ReportPrintCode.h"
#include "TfmRPTCode.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class RPTCodeTest : public TManagerDbTest
{
protected:
    void SetUp() override
    {
        TManagerDbTest::SetUp();
        AddUser(1, "ADMIN");
        AddUser(42, "Mia");
    }
    static QString Shown(const QDateTime &AWhen) { return FormatDateTime("c", FromQDateTime(AWhen), LocaleFormatSettings()); }
};

} // namespace

TEST_F(RPTCodeTest, ACodeMadeWhenPrintingShowsItsUserAndTime)
{
    TfmRPTCode window(nullptr);
    EXPECT_EQ(window.windowTitle(), "Translate RPT Code");
    EXPECT_TRUE(window.lbPrintedBy->text().isEmpty());
    const QDateTime printed(QDate(2024, 3, 5), QTime(14, 7));
    window.ebCode->setText("  " + EncodeReportPrintCode(42, printed) + " ");
    window.btnTranslate->click();
    EXPECT_EQ(window.lbPrintedBy->text(), "Printed By: Mia - Mia Full");
    EXPECT_EQ(window.lbPrintedOn->text(), "Printed On: " + Shown(printed));

    window.ebCode->setText(EncodeReportPrintCode(1, QDateTime(QDate(2025, 12, 31), QTime(0, 0))));
    window.btnTranslate->click();
    EXPECT_EQ(window.lbPrintedBy->text(), "Printed By: ADMIN - ADMIN Full");
    EXPECT_EQ(window.lbPrintedOn->text(), "Printed On: 12/31/2025");   // midnight: the date alone
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(RPTCodeTest, AnInvalidCodeClearsWhatAnEarlierCodeShowed)
{
    TfmRPTCode window(nullptr);
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
    const QString good = EncodeReportPrintCode(42, when);
    const struct
    {
        QString Code;
        QString PrintedBy;
        QString PrintedOn;
        bool Refused;
    } cases[] = {
        {good.left(16), "", "", true},   // 16 and 18 characters
        {good + "0", "", "", true},
        {"05130004220241407", "Printed By: Mia - Mia Full", "", false},   // month 13: the user, no time
        {"05039999920241407", "Printed By:  - ", "Printed On: " + Shown(when), false},   // no such user
    };
    for (const auto &c : cases) {
        window.ebCode->setText(good);
        window.btnTranslate->click();
        testsupport::ClearShown();
        window.ebCode->setText(c.Code);
        window.btnTranslate->click();
        EXPECT_EQ(testsupport::ShownTexts(), c.Refused ? QStringList{"Invalide RPT COde"} : QStringList()) << c.Code.toStdString();
        EXPECT_EQ(window.lbPrintedBy->text(), c.PrintedBy) << c.Code.toStdString();
        EXPECT_EQ(window.lbPrintedOn->text(), c.PrintedOn) << c.Code.toStdString();
    }
}
