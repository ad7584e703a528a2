#include "SettingsText.h"

#include <QSettings>
#include <QStringList>

namespace settingstext {
namespace {
QString Match(const QStringList &names, const QString &name)
{
    if (names.contains(name)) return name;
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}
} // namespace

QString FindGroup(const QSettings &s, const QString &name) { return Match(s.childGroups(), name); }
QString FindKey(const QSettings &s, const QString &name) { return Match(s.childKeys(), name); }

QString Text(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
    return value.toString();
}

bool ToInteger(const QString &text, int &value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok) value = v;
    return ok;
}

} // namespace settingstext
