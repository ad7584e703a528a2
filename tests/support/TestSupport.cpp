#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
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

int HandleModal(QDialog &dialog)
{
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

void Install()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TListener);
    SetMessageHandler(HandleMessage);
    SetModalHandler(HandleModal);
    ResetFolder();
}

} // namespace testsupport
