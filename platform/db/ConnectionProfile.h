#pragma once
// The connection values of a process. Start-up fixes one profile per database group (the main database, the
// chart's patient-data database, the report explorer's temporary-data database); every connection the process
// opens for that group uses it, whatever names or credentials the caller hands over.

#include <QString>

enum class TEngine { SQLite, PostgreSQL };

// "SQLite" / "PostgreSQL": the names a machine setting uses to choose the engine.
QString EngineName(TEngine engine);
// Accepts the names above in any letter case, and "postgres" / "pg". False for anything else.
bool TryEngineFromName(const QString &name, TEngine &engine);

struct TConnectionProfile
{
    TEngine Engine = TEngine::SQLite;
    QString Host;              // PostgreSQL server; "host:port" is accepted too
    int Port = 0;              // 0: the engine's default
    QString Database;          // SQLite: path of the database file; PostgreSQL: database name
    QString UserName;
    QString Password;
    int BusyTimeoutMs = 30000; // SQLite: how long a writer waits for another program's transaction
    bool CreateIfMissing = false; // SQLite: create a missing file (the set-up tool only; programs never do)
    // No statement can change data on the connection: SQLite opens the file read-only; PostgreSQL runs everything
    // in one read-only transaction that lasts as long as the connection (see ReadOnlySql.h).
    bool ReadOnly = false;
    // How long one statement may run, 0 for no limit: PostgreSQL's statement_timeout; on SQLite, the time a statement
    // takes to its first row or from one row to the next (the reading between rows does not count).
    int StatementTimeoutMs = 0;
    // PostgreSQL: the driver's "sslmode" (empty: the driver's default, "prefer") and the file of the certificate
    // authority that signed the server's certificate, which "verify-ca" and "verify-full" check it against.
    QString SslMode;
    QString SslRootCert;

    // A libpq-style "host=127.0.0.1 port=5432 user=velmora dbname=postgres password=... sslmode=... sslrootcert=..."
    // (PostgreSQL).
    static TConnectionProfile FromConnInfo(const QString &connInfo);
    // "SQLite: /path/file.db" or "PostgreSQL: user@host:port/database", never the password.
    QString Describe() const;
};

// The TLS modes a server connection may name, weakest first; empty is the driver's default.
extern const char *const SslModes[6];
// True for an empty mode or one of SslModes (letter case ignored).
bool ValidSslMode(const QString &mode);

// The driver's options of a PostgreSQL connection (";" between them, as Qt takes them): the connect timeout, the
// read-only session, the TLS mode and certificate authority.
QString PgConnectOptions(const TConnectionProfile &profile);
// The TLS values that such options carry, into the profile (a second connection to the same server).
void ReadTlsOptions(const QString &options, TConnectionProfile &profile);

enum TDatabaseGroup { dgMain, dgPatientData, dgTempData };

// Start-up calls this once it knows the values (and again after the login dialog changed them).
void SetConnectionProfile(const TConnectionProfile &profile, TDatabaseGroup group = dgMain);
TConnectionProfile ConnectionProfile(TDatabaseGroup group = dgMain);
bool HasConnectionProfile(TDatabaseGroup group = dgMain);
void ClearConnectionProfiles();
// Changes whenever a profile of the group is set or cleared: a connection kept open for later calls (the key
// service's) compares it to know that it must connect again.
quint64 ConnectionProfileGeneration(TDatabaseGroup group = dgMain);
