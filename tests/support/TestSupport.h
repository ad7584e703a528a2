#pragma once
// What every test program shares: answers for message boxes and modal dialogs, and a private folder
// that stands in for the machine settings, the user's home and documents during each test.

#include "Dialogs.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace testsupport {

// Queues the answer (mrYes, mrNo, ...) to the next message box that offers a choice. A message box with only
// an OK button is answered OK without a script. A choice without a queued answer fails the test.
void Answer(int modalResult);
// Queues the handler of the next modal dialog: it may fill the dialog and returns its modal result.
// A modal dialog without a queued handler fails the test and is cancelled.
void OnModal(std::function<int(QDialog &)> handler);
// What the message boxes of the current test showed, in order.
const std::vector<TShownMessage> &Shown();
QStringList ShownTexts();
void ClearShown();

// A fresh folder per test; HOME, XDG_CONFIG_HOME and the settings scopes point into it.
QString TempDir();

// The process's local time zone is AZone ("America/New_York") while the object lives; then as it was.
class TScopedTimeZone
{
public:
    explicit TScopedTimeZone(const char *AZone);
    ~TScopedTimeZone();
    TScopedTimeZone(const TScopedTimeZone &) = delete;
    TScopedTimeZone &operator=(const TScopedTimeZone &) = delete;

private:
    QByteArray FFormer;
    bool FWasSet = false;
};

// What an action of a window did when it was triggered: "hidden" (hidden, or only on hidden tool bars) or
// "disabled" (not triggered: no user reaches it), "menu" (it opens a menu of its own), "checks" or "unchecks" (a check item, a tool bar's say; it is set back),
// "dialog <class>", "message <text>", "window <class>" (a child or top-level window opened), "closes" (the window
// itself closed; it is shown again), any answer of the caller's, or empty: nothing.
struct TActionAnswer
{
    QString Action;   // object name, else the text
    QStringList Answers;
};

// Triggers every action of the window (menus, tool bars, pop-up menus; not its child windows') one after the
// other, each after the menus that hold it were told they are about to show.
// Every dialog it opens is recorded and cancelled, every question answered Cancel or No, and new windows are
// closed again. AOtherAnswers, when given, is asked after each action for what else it did (a program it
// started, say) and returns empty when nothing.
std::vector<TActionAnswer> TriggerEveryAction(QWidget &AWindow, const std::function<QString()> &AOtherAnswers = {});
// The actions whose answers are empty.
QStringList SilentActions(const std::vector<TActionAnswer> &AAnswers);
// Expects every action to answer, but those whose window comes with open work (action name to the subject of that
// work). A failure lists every action's answers.
void ExpectEveryActionAnswers(const std::vector<TActionAnswer> &AAnswers, const QMap<QString, QString> &APending = {});

// True when an office suite's converter (soffice, libreoffice) is installed.
bool HasOfficeConverter();
// The file converted by the office suite with the filter ("csv:...", "txt:..."), into the test's folder; the
// converted file's name, empty when the conversion failed.
QString OfficeConvert(const QString &AFile, const QString &AFilter, const QString &AExtension);

} // namespace testsupport
