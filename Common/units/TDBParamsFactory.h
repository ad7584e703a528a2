#pragma once
// The database platform setting and the parameter set of the main connection, completed from the user's saved
// connection values.

#include <QString>
#include <QStringList>
#include <optional>

// The "DatabasePlatform" value of the machine key "\Software\Tolvar\": 3 when absent, -1 when it cannot be
// read. Throws std::runtime_error("Invalid Database Platform") for a value outside 0 to 4.
int GetDatabasePlatform();

class TDBParamsFactory
{
public:
    static int DatabasePlatform() { return GetDatabasePlatform(); }

    // The name=value lines of the main connection for the current platform, completing empty values from the
    // saved connection values; the arguments receive the values used. No list on platforms 2 and 4.
    static std::optional<QStringList> GetConnectionParams(QString &AHostName, QString &ADatabaseName,
                                                          QString &AUserName, QString &APassword);
    // Stores the four values as the saved connection values of the current platform, the password as AES
    // text. False when nothing was stored: another platform, no pass phrase, or the preferences not written.
    static bool SaveConnectionParams(const QString &AHostName, const QString &ADatabaseName,
                                     const QString &AUserName, const QString &APassword);

    static QString GetConnectionName();
    static QString GetDriver();
    static QString GetDriverFunction();
    static QString GetLibraryName();
    static QString GetVendorLib();

private:
    static QStringList GetMSSQLParams(QString &AHostName, QString &ADatabaseName, QString &AUserName,
                                      QString &APassword);
    static QStringList GetFirebirdParams(QString &AHostName, QString &ADatabaseName, QString &AUserName,
                                         QString &APassword);
    static bool SaveMSSQLParams(const QString &AHostName, const QString &ADatabaseName, const QString &AUserName,
                                const QString &APassword);
    static bool SaveFirebirdParams(const QString &AHostName, const QString &ADatabaseName,
                                   const QString &AUserName, const QString &APassword);
};
