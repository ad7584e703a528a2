// Typed as a user of this machine's locale types: run under en_US and again under de_DE.
#include "DBControls.h"
#include "DateEdits.h"
#include "DateText.h"
#include "PendingEdits.h"
#include "TDBGrid.h"
#include "UiFixture.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The whole text selected with the mouse and typed over.
void Type(QAbstractSpinBox &AEdit, const QString &AText)
{
    AEdit.setFocus();
    auto *line = AEdit.findChild<QLineEdit *>();
    line->selectAll();
    QTest::keyClicks(line, AText);
}
} // namespace

TEST(DateEdits, ShowFourDigitYearsAndReadATypedTwoDigitYear)
{
    TDateEdit edit;
    edit.setDate(QDate(2026, 11, 9));
    EXPECT_TRUE(edit.text().contains("2026")) << edit.text().toStdString();
    EXPECT_EQ(edit.text(), DateText(QDate(2026, 11, 9)));
    // The locale's short text ("11/9/26", "09.11.26") is the day of this century, not 1926.
    Type(edit, QLocale().toString(QDate(2026, 11, 10), QLocale::ShortFormat));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.date(), QDate(2026, 11, 10));
    EXPECT_EQ(edit.text(), DateText(QDate(2026, 11, 10)));
}

TEST(DateEdits, TimesTypedAsCliniciansTypeThemAreStoredAsTheyMean)
{
    QWidget window;
    auto *time = new TTimeEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(time);
    window.show();
    for (const char *typed : {"0800", "8 am", "8:00"}) {
        time->setTime(QTime(0, 0));
        Type(*time, typed);
        ASSERT_TRUE(CommitPendingEdits(&window)) << typed << " shown as " << time->text().toStdString();
        EXPECT_EQ(time->time(), QTime(8, 0)) << typed;
    }
    Type(*time, "20:15");
    ASSERT_TRUE(CommitPendingEdits(&window));
    EXPECT_EQ(time->time(), QTime(20, 15));
    // A time that does not read stops the save with a message; it is never midnight.
    testsupport::ClearShown();
    Type(*time, "8:75");
    EXPECT_FALSE(CommitPendingEdits(&window));
    EXPECT_TRUE(time->text().remove(' ') == "8:75") << time->text().toStdString();   // still on screen
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"'" + time->text() + "' is not a valid time"});
    EXPECT_EQ(time->time(), QTime(20, 15));
}

class DateGrid : public TUiTest
{
};

TEST_F(DateGrid, ACellStillBeingTypedIsSavedAndOneThatDoesNotReadStopsTheSave)
{
    QWidget window;
    auto *g = new TDBGrid(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(g);
    g->SetDataSet(Cds.get());
    g->SetEditable(true);
    window.show();
    const int dob = g->ColumnOf("DOB");
    EXPECT_EQ(g->DisplayText(0, dob).left(DateText(EncodeDate(2001, 2, 3)).size()), DateText(EncodeDate(2001, 2, 3)));
    const auto typeInto = [&](const QString &text) {
        g->setCurrentIndex(g->model()->index(0, dob));
        g->edit(g->currentIndex());
        auto *editor = qobject_cast<QDateTimeEdit *>(window.focusWidget());
        ASSERT_NE(editor, nullptr);
        Type(*editor, text);
    };
    // A two-digit year and a time as typed; Save while the editor is still open.
    typeInto(QLocale().toString(QDate(2026, 11, 9), QLocale::ShortFormat) + " 0800");
    ASSERT_TRUE(CommitPendingEdits(&window));
    EXPECT_EQ(ToQDateTime(F("DOB").AsDateTime()), QDateTime(QDate(2026, 11, 9), QTime(8, 0)));
    testsupport::ClearShown();
    typeInto("11/9");
    EXPECT_FALSE(CommitPendingEdits(&window));
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"'11/9' is not a valid date and time"});
    EXPECT_EQ(ToQDateTime(F("DOB").AsDateTime()), QDateTime(QDate(2026, 11, 9), QTime(8, 0)));
}

TEST_F(DateGrid, TheDateEditOfARowReadsTheLocalesDatesAndMoney)
{
    TDBDateEdit date;
    date.Bind(Cds.get(), "DOB");
    EXPECT_EQ(date.Text(), QLocale().toString(QDate(2001, 2, 3), DatePattern(QLocale(), true)));
    date.Editor()->selectAll();
    QTest::keyClicks(date.Editor(), QLocale().toString(QDate(2026, 11, 9), DatePattern(QLocale(), true)));
    EXPECT_EQ(ToQDate(F("DOB").AsDateTime()), QDate(2026, 11, 9));
    EXPECT_EQ(ToQTime(F("DOB").AsDateTime()), QTime(10, 30));   // the time of day stays

    TDBEdit balance;
    balance.Bind(Cds.get(), "BALANCE");
    balance.selectAll();
    QTest::keyClicks(&balance, QLocale().toString(1234.5, 'f', 2));   // "1234.50", "1234,50"
    EXPECT_EQ(F("BALANCE").AsCurrency(), Currency::FromRaw(12345000));
}
