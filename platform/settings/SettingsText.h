#pragma once
// What the registry and INI-file classes share: names matched without regard to case, and values read as text.

#include <QString>
#include <QVariant>

class QSettings;

namespace settingstext {

// The stored spelling of a child group or key of the current group of `s`: the exact name when present, else
// the first name that differs only in case, else empty text.
QString FindGroup(const QSettings &s, const QString &name);
QString FindKey(const QSettings &s, const QString &name);

// A stored value as text. An INI line holding commas ("host,1433") is read back by QSettings as a list;
// it is the text it was.
QString Text(const QVariant &value);

// A whole number, optionally signed, blanks around it allowed.
bool ToInteger(const QString &text, int &value);

} // namespace settingstext
