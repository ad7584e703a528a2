#include "ConnectionProfile.h"

#include <QMutex>
#include <QStringList>
#include <array>
#include <optional>

QString EngineName(TEngine engine)
{
    return engine == TEngine::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

bool TryEngineFromName(const QString &name, TEngine &engine)
{
    const QString n = name.trimmed().toLower();
    if (n == "sqlite") {
        engine = TEngine::SQLite;
        return true;
    }
    if (n == "postgresql" || n == "postgres" || n == "pg") {
        engine = TEngine::PostgreSQL;
        return true;
    }
    return false;
}

TConnectionProfile TConnectionProfile::FromConnInfo(const QString &connInfo)
{
    TConnectionProfile p;
    p.Engine = TEngine::PostgreSQL;
    for (const QString &part : connInfo.split(' ', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf('=');
        if (eq < 0) continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == "host" || key == "hostaddr") p.Host = value;
        else if (key == "port") p.Port = value.toInt();
        else if (key == "user") p.UserName = value;
        else if (key == "password") p.Password = value;
        else if (key == "dbname") p.Database = value;
        else if (key == "sslmode") p.SslMode = value;
        else if (key == "sslrootcert") p.SslRootCert = value;
    }
    return p;
}

QString TConnectionProfile::Describe() const
{
    if (Engine == TEngine::SQLite) return "SQLite: " + Database;
    QString s = "PostgreSQL: ";
    if (!UserName.isEmpty()) s += UserName + "@";
    s += Host.isEmpty() ? QStringLiteral("localhost") : Host;
    if (Port > 0) s += ":" + QString::number(Port);
    return s + "/" + Database;
}

const char *const SslModes[6] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

bool ValidSslMode(const QString &mode)
{
    if (mode.trimmed().isEmpty()) return true;
    for (const char *m : SslModes)
        if (mode.trimmed().compare(QLatin1String(m), Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

// A value of the driver's connection string: quoted, its quotes and backslashes escaped.
QString ConnValue(const QString &value)
{
    return "'" + QString(value).replace('\\', "\\\\").replace('\'', "\\'") + "'";
}

QString UnquotedConnValue(const QString &value)
{
    if (value.size() < 2 || !value.startsWith('\'') || !value.endsWith('\'')) return value;
    QString out;
    const QString inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
        out += inner[i];
    }
    return out;
}

} // namespace

QString PgConnectOptions(const TConnectionProfile &p)
{
    QStringList options{"connect_timeout=15"};
    // Read-only by default, so that even a statement run before the transaction below cannot write.
    if (p.ReadOnly) options << "options='-c default_transaction_read_only=on'";
    if (!p.SslMode.trimmed().isEmpty()) options << "sslmode=" + p.SslMode.trimmed().toLower();
    if (!p.SslRootCert.trimmed().isEmpty()) options << "sslrootcert=" + ConnValue(p.SslRootCert.trimmed());
    return options.join(';');
}

void ReadTlsOptions(const QString &options, TConnectionProfile &p)
{
    for (const QString &option : options.split(';', Qt::SkipEmptyParts)) {
        if (option.startsWith("sslmode=")) p.SslMode = option.mid(8);
        else if (option.startsWith("sslrootcert=")) p.SslRootCert = UnquotedConnValue(option.mid(12));
    }
}

namespace {
QMutex ProfileMutex;
std::array<std::optional<TConnectionProfile>, 3> Profiles;
std::array<quint64, 3> Generations{};
} // namespace

void SetConnectionProfile(const TConnectionProfile &profile, TDatabaseGroup group)
{
    QMutexLocker lock(&ProfileMutex);
    Profiles[group] = profile;
    ++Generations[group];
}

TConnectionProfile ConnectionProfile(TDatabaseGroup group)
{
    QMutexLocker lock(&ProfileMutex);
    return Profiles[group].value_or(TConnectionProfile());
}

bool HasConnectionProfile(TDatabaseGroup group)
{
    QMutexLocker lock(&ProfileMutex);
    return Profiles[group].has_value();
}

void ClearConnectionProfiles()
{
    QMutexLocker lock(&ProfileMutex);
    for (auto &p : Profiles) p.reset();
    for (auto &g : Generations) ++g;
}

quint64 ConnectionProfileGeneration(TDatabaseGroup group)
{
    QMutexLocker lock(&ProfileMutex);
    return Generations[group];
}
