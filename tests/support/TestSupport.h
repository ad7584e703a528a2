#pragma once
// What every test program shares: answers for message boxes and modal dialogs, and a private folder
// that stands in for the machine settings, the user's home and documents during each test.

#include "Dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QDialog;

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

} // namespace testsupport
