#pragma once
// Registry-style access to the machine settings and the current user's settings, kept by QSettings: the
// registry itself on Windows, INI-format files of QSettings' system and user scopes elsewhere.
//
// A key path "Software\<organisation>\<application>\<group>..." maps to the QSettings store of that
// organisation and application (the organisation's own store when no application is named), the rest of the
// path to a group inside it. "SOFTWARE\Tolvar\Velmora\DBSettings\DB" under HKEY_LOCAL_MACHINE is the group
// "DBSettings/DB" of the machine store "Tolvar/Velmora"; "\Software\Tolvar\" is the machine store "Tolvar".
// Groups and values are matched without regard to case, as the registry does; the organisation and
// application name files, and are taken as spelled.

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;
class QVariant;

enum THKey { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

class TRegistry
{
public:
    // AWritable false opens keys for reading only (the registry's KEY_READ).
    explicit TRegistry(bool AWritable = true);
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    THKey RootKey = HKEY_CURRENT_USER;

    // Opens a key; with ACanCreate a missing key is created (once a value is written). False when the key is
    // missing and may not be created, or when write access was asked for and the store cannot be written.
    bool OpenKey(const QString &AKey, bool ACanCreate);
    bool OpenKeyReadOnly(const QString &AKey);
    // Writes what was written since the key was opened; false when the store could not be written.
    bool CloseKey();

    bool ValueExists(const QString &AName) const;
    QString ReadString(const QString &AName) const;   // empty text when missing
    // False, AValue untouched, when the value is missing or is not a whole number.
    bool ReadInteger(const QString &AName, int &AValue) const;
    bool WriteString(const QString &AName, const QString &AValue);
    bool WriteInteger(const QString &AName, int AValue);

    // The file (or registry path) of the open key's store; empty when no key is open.
    QString FileName() const;
    // The file (or registry path) of the store that holds a key, whether it exists or not.
    static QString StoreFileName(THKey ARoot, const QString &AKey);

private:
    std::unique_ptr<QSettings> OpenStore(const QString &AKey, QString &AGroup) const;
    QString ValueKey(const QString &AName) const;
    bool WriteValue(const QString &AName, const QVariant &AValue);

    bool FWritable;
    bool FReadOnlyKey = false;
    std::unique_ptr<QSettings> FStore;
};
