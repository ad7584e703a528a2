#include "TestSupport.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <ctime>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {
namespace {

struct TState
{
    std::deque<int> Answers;
    std::deque<std::function<int(QDialog &)>> Modals;
    std::vector<TShownMessage> Shown;
    std::unique_ptr<QTemporaryDir> Dir;
};

TState &State()
{
    static TState s;
    return s;
}

int HandleMessage(const TShownMessage &m)
{
    State().Shown.push_back(m);
    if (!State().Answers.empty()) {
        const int r = State().Answers.front();
        State().Answers.pop_front();
        return r;
    }
    if (m.Buttons == mbOK) return mrOk;
    ADD_FAILURE() << "Unanswered question: \"" << m.Text.toStdString() << "\"";
    return (m.Buttons & mbCancel) ? mrCancel : mrNo;
}

QString ClassOf(const QWidget *AWindow)
{
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(AWindow); sub && sub->widget()) return sub->widget()->metaObject()->className();
    return AWindow->metaObject()->className();
}

// A screen of 1280 by 800 pixels less a title bar: what the smaller screens of a clinic give a window. A child
// window of a main window's workspace has what the main window leaves the workspace at that size.
QSize SmallScreenRoomOf(const QWidget &AWindow)
{
    const QSize screen(1280, 800 - 32);
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(&AWindow); sub && sub->mdiArea()) {
        const QMdiArea *area = sub->mdiArea();
        return screen - (area->window()->size() - area->viewport()->size());   // menus, tool bars, status bar
    }
    return screen;
}

// The controls of a shown window that lie outside what the window shows (a workspace child window: what its
// workspace shows of it) and outside every scroll area: no user reaches them.
QStringList OutOfReach(const QWidget &AWindow)
{
    QRect shown = AWindow.rect();
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(&AWindow); sub && sub->mdiArea()) {
        const QWidget *viewport = sub->mdiArea()->viewport();
        shown &= QRect(sub->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    }
    QStringList out;
    for (const QWidget *c : AWindow.findChildren<QWidget *>()) {
        const bool control = qobject_cast<const QAbstractButton *>(c) || qobject_cast<const QLineEdit *>(c)
                             || qobject_cast<const QComboBox *>(c) || qobject_cast<const QAbstractScrollArea *>(c)
                             || qobject_cast<const QAbstractSpinBox *>(c);
        if (!control || !c->isVisible() || c->size().isEmpty() || c->window() != AWindow.window()) continue;
        bool scrolled = false;
        for (const QWidget *p = c->parentWidget(); p && p != &AWindow && !scrolled; p = p->parentWidget())
            scrolled = qobject_cast<const QAbstractScrollArea *>(p) != nullptr;
        if (!scrolled && !shown.contains(QRect(c->mapTo(&AWindow, QPoint(0, 0)), c->size())))
            out << QString("%1 %2").arg(c->metaObject()->className(), c->objectName());
    }
    return out;
}

// Every window fits that room: a larger layout scrolls or wraps, so no control is out of reach.
void ExpectFitsSmallScreen(const QWidget &AWindow)
{
    if (AWindow.isVisible())
        if (const QStringList out = OutOfReach(AWindow); !out.isEmpty())
            ADD_FAILURE() << ClassOf(&AWindow).toStdString() << ": out of reach: " << out.join(", ").toStdString();
    const QSize room = SmallScreenRoomOf(AWindow);
    const QSize need = AWindow.minimumSize().expandedTo(AWindow.minimumSizeHint());
    if (need.width() > room.width() || need.height() > room.height())
        ADD_FAILURE() << ClassOf(&AWindow).toStdString() << " \"" << AWindow.windowTitle().toStdString() << "\" needs "
                      << need.width() << "x" << need.height() << " pixels of a room of " << room.width() << "x"
                      << room.height();
}

int HandleModal(QDialog &dialog)
{
    ExpectFitsSmallScreen(dialog);
    if (State().Modals.empty()) {
        ADD_FAILURE() << "Unexpected modal dialog: " << dialog.metaObject()->className() << " \""
                      << dialog.windowTitle().toStdString() << "\"";
        return mrCancel;
    }
    auto h = std::move(State().Modals.front());
    State().Modals.pop_front();
    return h(dialog);
}

void ResetFolder()
{
    auto &s = State();
    // Each folder beside the last, not inside it: TMPDIR points into the current one.
    static const QString base = QDir::tempPath();
    s.Dir = std::make_unique<QTemporaryDir>(base + "/velmora-test-XXXXXX");
    const QString root = s.Dir->path();
    QDir(root).mkpath("home/Documents");
    QDir(root).mkpath("machine");
    QDir(root).mkpath("user");
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/user").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + "/machine").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (root + "/home/Documents").toUtf8());
    qputenv("TMPDIR", root.toUtf8());
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::SystemScope, root + "/machine");
        QSettings::setPath(format, QSettings::UserScope, root + "/user");
    }
}

class TListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        auto &s = State();
        s.Answers.clear();
        s.Modals.clear();
        s.Shown.clear();
        ResetFolder();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        auto &s = State();
        // A test that scripted answers nobody asked for expected a question that never came.
        if (!s.Answers.empty()) ADD_FAILURE() << s.Answers.size() << " scripted answer(s) were not used";
        if (!s.Modals.empty()) ADD_FAILURE() << s.Modals.size() << " scripted modal handler(s) were not used";
        s.Answers.clear();
        s.Modals.clear();
    }
};

} // namespace

void Answer(int modalResult) { State().Answers.push_back(modalResult); }
void OnModal(std::function<int(QDialog &)> handler) { State().Modals.push_back(std::move(handler)); }
const std::vector<TShownMessage> &Shown() { return State().Shown; }
QStringList ShownTexts()
{
    QStringList l;
    for (const auto &m : State().Shown) l << m.Text;
    return l;
}
void ClearShown() { State().Shown.clear(); }
QString TempDir() { return State().Dir ? State().Dir->path() : QDir::tempPath(); }

namespace {

QString OfficeProgram()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found;
    }
    return QString();
}

} // namespace

bool HasOfficeConverter() { return !OfficeProgram().isEmpty(); }

QString OfficeConvert(const QString &AFile, const QString &AFilter, const QString &AExtension)
{
    const QString out = TempDir() + "/converted";
    QDir().mkpath(out);
    QProcess p;
    // The converted text is in one locale's numbers and words, whichever the test runs in.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "en_US.UTF-8");
    env.insert("LANG", "en_US.UTF-8");
    p.setProcessEnvironment(env);
    // A profile of its own: the user's office settings and a running office stay out of it.
    p.start(OfficeProgram(), {"-env:UserInstallation=" + QUrl::fromLocalFile(TempDir() + "/office-profile").toString(),
                              "--headless", "--convert-to", AFilter, "--outdir", out, AFile});
    if (!p.waitForFinished(180000)) {
        p.kill();
        return QString();
    }
    const QString converted = out + "/" + QFileInfo(AFile).completeBaseName() + "." + AExtension;
    return QFile::exists(converted) ? converted : QString();
}

namespace {

// Marks the windows that were there before an action, so the ones it opens can be told apart.
const char *const SeenProperty = "testsupportSeen";

QList<QWidget *> OpenWindows(const QWidget &AWindow)
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &AWindow) windows << w;
    for (const QMdiArea *area : AWindow.findChildren<QMdiArea *>())
        for (QMdiSubWindow *sub : area->subWindowList()) windows << sub;
    return windows;
}

// An item shown only on widgets that are hidden (a hidden tool bar and its buttons): no user reaches it. An item
// of a menu is reached by opening the menu.
bool OnlyOnHiddenWidgets(const QAction &AAction)
{
    const QList<QObject *> places = AAction.associatedObjects();
    if (places.isEmpty()) return false;
    for (QObject *o : places) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || qobject_cast<QMenu *>(w) || w->isVisible()) return false;
    }
    return true;
}

} // namespace

std::vector<TActionAnswer> TriggerEveryAction(QWidget &AWindow, const std::function<QString()> &AOtherAnswers)
{
    std::vector<TActionAnswer> result;
    QStringList answers;
    SetModalHandler([&answers](QDialog &d) {
        ExpectFitsSmallScreen(d);
        answers << QString("dialog ") + d.metaObject()->className();
        return int(mrCancel);
    });
    SetMessageHandler([&answers](const TShownMessage &m) {
        answers << "message " + m.Text;
        return (m.Buttons & mbCancel) ? int(mrCancel) : (m.Buttons & mbNo) ? int(mrNo) : int(mrOk);
    });
    // A window shown modally outside the seam (a library's own copy of it) is closed as soon as it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&answers] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            answers << QString("window ") + box->metaObject()->className();
            box->close();
        }
    });
    closer.start(20);
    // The window's own actions: not those of its child windows.
    const auto insideChildWindow = [&AWindow](const QObject *AObject) {
        for (const QObject *o = AObject->parent(); o && o != &AWindow; o = o->parent())
            if (qobject_cast<const QMdiArea *>(o)) return true;
        return false;
    };
    // The window and the child windows it opened with fit as well as those its actions open.
    ExpectFitsSmallScreen(AWindow);
    for (QWidget *w : OpenWindows(AWindow)) ExpectFitsSmallScreen(*w);
    QList<QPointer<QAction>> actions;
    for (QAction *a : AWindow.findChildren<QAction *>())
        if (!a->isSeparator() && !a->objectName().startsWith("qt_") && !a->text().isEmpty() && !insideChildWindow(a))
            actions << a;
    for (const QPointer<QAction> &a : actions) {
        if (!a) continue;
        answers.clear();
        // As a user opens the menu that holds the item: menus set their items up then.
        for (QObject *o : a->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(o)) emit menu->aboutToShow();
        if (!a->isVisible() || OnlyOnHiddenWidgets(*a)) answers << "hidden";
        else if (!a->isEnabled()) answers << "disabled";
        else if (a->menu()) answers << "menu";
        else {
            for (QWidget *w : OpenWindows(AWindow)) w->setProperty(SeenProperty, true);
            const bool shown = AWindow.isVisible();
            const bool checked = a->isChecked();
            a->trigger();
            if (a && a->isCheckable() && a->isChecked() != checked) {
                answers << (checked ? "unchecks" : "checks");
                a->trigger();   // as it was
            }
            for (QWidget *w : OpenWindows(AWindow))
                if (!w->property(SeenProperty).toBool()) {
                    answers << "window " + ClassOf(w);
                    ExpectFitsSmallScreen(*w);
                    w->close();
                }
            if (AOtherAnswers) {
                const QString other = AOtherAnswers();
                if (!other.isEmpty()) answers << other;
            }
            if (shown && !AWindow.isVisible()) {
                answers << "closes";
                AWindow.show();
            }
        }
        result.push_back({a->objectName().isEmpty() ? a->text() : a->objectName(), answers});
    }
    SetModalHandler(HandleModal);
    SetMessageHandler(HandleMessage);
    return result;
}

QStringList SilentActions(const std::vector<TActionAnswer> &AAnswers)
{
    QStringList silent;
    for (const TActionAnswer &a : AAnswers)
        if (a.Answers.isEmpty()) silent << a.Action;
    return silent;
}

void ExpectEveryActionAnswers(const std::vector<TActionAnswer> &AAnswers, const QMap<QString, QString> &APending)
{
    QStringList silent;
    for (const QString &action : SilentActions(AAnswers))
        if (!APending.contains(action)) silent << action;
    QStringList all;
    for (const TActionAnswer &a : AAnswers) all << a.Action + ": " + a.Answers.join("; ");
    EXPECT_TRUE(silent.isEmpty()) << "Silent: " << silent.join(", ").toStdString() << "\n" << all.join("\n").toStdString();
}

TScopedTimeZone::TScopedTimeZone(const char *AZone) : FFormer(qgetenv("TZ")), FWasSet(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", AZone);
    tzset();
}

TScopedTimeZone::~TScopedTimeZone()
{
    if (FWasSet) qputenv("TZ", FFormer);
    else qunsetenv("TZ");
    tzset();
}

void Install()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TListener);
    SetMessageHandler(HandleMessage);
    SetModalHandler(HandleModal);
    ResetFolder();
}

} // namespace testsupport
