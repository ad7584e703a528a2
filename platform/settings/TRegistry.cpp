#include "TRegistry.h"

#include "SettingsText.h"

#include <QSettings>
#include <QVariant>

using namespace settingstext;

TRegistry::TRegistry(bool AWritable) : FWritable(AWritable) {}

TRegistry::~TRegistry() { CloseKey(); }

std::unique_ptr<QSettings> TRegistry::OpenStore(const QString &AKey, QString &AGroup) const
{
    const QStringList parts = AKey.split('\\', Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts[0].compare("Software", Qt::CaseInsensitive) != 0) return nullptr;
    std::unique_ptr<QSettings> s;
#ifdef Q_OS_WIN
    const QString root = RootKey == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\";
    s = std::make_unique<QSettings>(root + parts.join('\\'), QSettings::NativeFormat);
    AGroup.clear();
#else
    const auto scope = RootKey == HKEY_LOCAL_MACHINE ? QSettings::SystemScope : QSettings::UserScope;
    s = std::make_unique<QSettings>(QSettings::NativeFormat, scope, parts[1], parts.value(2));
    AGroup = parts.mid(3).join('/');
#endif
    // A user's key never shows machine values, nor an application's key its organisation's values.
    s->setFallbacksEnabled(false);
    return s;
}

bool TRegistry::OpenKey(const QString &AKey, bool ACanCreate)
{
    CloseKey();
    QString group;
    auto s = OpenStore(AKey, group);
    if (!s) return false;
    if (FWritable && !s->isWritable()) return false;
    // Walk the group path, taking the stored spelling of each part that exists.
    bool exists = !group.isEmpty() || !s->allKeys().isEmpty();
    QStringList path;
    const QStringList parts = group.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString found = exists ? FindGroup(*s, parts[i]) : QString();
        if (found.isEmpty()) {
            exists = false;
            path << parts[i];
        } else {
            path << found;
        }
        s->beginGroup(path.last());
    }
    if (!exists && !ACanCreate) return false;
    FStore = std::move(s);
    FReadOnlyKey = !FWritable;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &AKey)
{
    const bool writable = FWritable;
    FWritable = false;
    const bool ok = OpenKey(AKey, false);
    FWritable = writable;
    return ok;
}

bool TRegistry::CloseKey()
{
    if (!FStore) return true;
    FStore->sync();
    const bool ok = FStore->status() == QSettings::NoError;
    FStore.reset();
    return ok;
}

QString TRegistry::ValueKey(const QString &AName) const
{
    const QString found = FindKey(*FStore, AName);
    return found.isEmpty() ? AName : found;
}

bool TRegistry::ValueExists(const QString &AName) const { return FStore && !FindKey(*FStore, AName).isEmpty(); }

QString TRegistry::ReadString(const QString &AName) const
{
    return FStore ? Text(FStore->value(ValueKey(AName))) : QString();
}

bool TRegistry::ReadInteger(const QString &AName, int &AValue) const
{
    return ValueExists(AName) && ToInteger(ReadString(AName), AValue);
}

bool TRegistry::WriteValue(const QString &AName, const QVariant &AValue)
{
    if (!FStore || FReadOnlyKey) return false;
    const QString key = ValueKey(AName);
    // A value already stored as it stands, of the same kind, is not set again: closing the key then rewrites (and
    // syncs to disk) no file, which the programs would otherwise do at every start.
    const QVariant stored = FStore->value(key);
    if (stored.metaType() != AValue.metaType() || stored != AValue) FStore->setValue(key, AValue);
    return true;
}

bool TRegistry::WriteString(const QString &AName, const QString &AValue) { return WriteValue(AName, AValue); }

bool TRegistry::WriteInteger(const QString &AName, int AValue) { return WriteValue(AName, AValue); }

QString TRegistry::FileName() const { return FStore ? FStore->fileName() : QString(); }

QString TRegistry::StoreFileName(THKey ARoot, const QString &AKey)
{
    TRegistry reg(false);
    reg.RootKey = ARoot;
    QString group;
    const auto store = reg.OpenStore(AKey, group);
    return store ? store->fileName() : QString();
}
