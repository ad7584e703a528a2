// No exception leaves an event handler: what a slot, a timer or an event filter throws is shown in an error box
// and the program (here: the test) goes on, with the widgets still working. Handlers are guarded where they are
// connected; the application object catches what one lets through.

#include "DbError.h"
#include "Guard.h"
#include "TestSupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A handler that fails on the events it is sent; the application object is all that stands between it and the
// end of the program.
class TFailingHandler : public QObject
{
public:
    int Seen = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++Seen;
        if (Seen == 1) throw EDatabaseError("The database file /srv/a.db is locked by another program.");
        if (Seen == 2) throw 42;
        return true;
    }
};

// An event filter, guarded as every filter of the suite: refuses the key A.
class TKeyFilter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        bool refused = false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_A)
            refused = !RunGuarded([] { throw std::runtime_error("no A"); });
        return refused || QObject::eventFilter(watched, event);
    }
};

} // namespace

TEST(Guard, AnExceptionThatEscapesAHandlerIsShownAndTheProgramGoesOn)
{
    TFailingHandler handler;
    for (int i = 0; i < 3; ++i) {
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&handler, &e);   // delivered by the application object, as every event is
    }
    EXPECT_EQ(handler.Seen, 3);
    ASSERT_EQ(testsupport::Shown().size(), 2u);
    EXPECT_EQ(testsupport::Shown()[0].Text, "The database file /srv/a.db is locked by another program.");
    EXPECT_EQ(testsupport::Shown()[0].Type, mtError);
    EXPECT_EQ(testsupport::Shown()[1].Text, "An unexpected error occurred; the last action was not completed.");
}

TEST(Guard, GuardedSlotsTimersAndFiltersShowTheirErrorAndKeepWorking)
{
    QPushButton button("&Save");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&] {
                         if (++clicks == 1) throw std::runtime_error("save failed");
                     }));
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"save failed"});

    testsupport::ClearShown();
    QLineEdit edit;
    TKeyFilter filter;
    edit.installEventFilter(&filter);
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"no A"});
    EXPECT_EQ(edit.text(), "b");

    testsupport::ClearShown();
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, &timer, Guarded([&] {
                         if (++ticks == 1) throw std::runtime_error("timer failed");
                     }));
    timer.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));   // still ticking after its failure
    timer.stop();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"timer failed"});
}

TEST(Guard, GuardedHandlersTakeTheSignalsArgumentsOrNone)
{
    QLineEdit edit;
    QString seen;
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, Guarded([&](const QString &text) {
                         seen = text;
                         if (text == "x") throw std::runtime_error("no x");
                     }));
    int calls = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, Guarded([&] { ++calls; }));
    edit.setText("x");   // a direct call: the guard itself catches it, before it reaches Qt's code
    edit.setText("y");
    EXPECT_EQ(seen, "y");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"no x"});
    EXPECT_FALSE(RunGuarded([] { throw EDatabaseError("refused"); }));
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"no x", "refused"}));
}

TEST(Guard, ARepeatedFailureIsShownOnce)
{
    TRepeatGuard guard;
    const auto fail = [](const char *why) { return [why] { throw EDatabaseError(why); }; };
    EXPECT_FALSE(guard.Run(fail("server gone")));
    EXPECT_FALSE(guard.Run(fail("server gone")));   // every key of a search as typed: one box
    EXPECT_EQ(guard.LastError(), "server gone");
    EXPECT_FALSE(guard.Run(fail("no such table")));
    EXPECT_TRUE(guard.Run([] {}));
    EXPECT_EQ(guard.LastError(), "");
    EXPECT_FALSE(guard.Run(fail("server gone")));    // after a success the same failure is news again
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"server gone", "no such table", "server gone"}));
}
