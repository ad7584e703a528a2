#pragma once
// The demo data set (database/demo): a small surgical center to try the programs on. scripts/run loads it into
// a fresh embedded database through velmora-db.
//
// database/demo/main/*.sql and database/demo/patientdata/*.sql run in file-name order, one file per subsystem.
// Dates are written relative to the day the demo is made, so reports and lists always find recent data:
//   {{DAY -3}}          three days ago, midnight              -> '2026-12-15 00:00:00.000'
//   {{DAY 2 14:30}}     the day after tomorrow at 14:30
//   {{MONTH -1}}        the first day of last month
//   {{YEAR -40 03-15}}  15 March forty years ago (birth dates)
// database/demo/templates/<key>-<name>.json are report layouts, stored in the TEMPLATE blob of RPT_ITEM row <key>
// (the SQL files create the rows).

#include "SQLConnection.h"
#include "Schema.h"

#include <QDate>

#include <functional>
#include <utility>
#include <vector>

// Makes the stored form of a user password. The suite's password hash is installed here by the set-up tool;
// without one the demo users keep no password.
using TPasswordHasher = std::function<QString(const QString &password)>;
void SetDemoPasswordHasher(TPasswordHasher hasher);

// Makes the stored forms of a PIN: its salted hash (PINNO) and its keyed hash (PINKEY, which keeps PINs unique).
struct TStoredPin
{
    QString Hash;
    QString Keyed;
};
using TPinHasher = std::function<TStoredPin(const QString &pin)>;
void SetDemoPinHasher(TPinHasher hasher);

struct TDemoResult
{
    bool PasswordsSet = false;
    std::vector<std::pair<QString, QString>> Passwords;   // user name, password in clear: shown once, kept nowhere
    std::vector<std::pair<QString, QString>> Pins;        // medical administrator, PIN in clear: likewise
};

// Loads the data set into a database created by CreateSchema and empty so far, with `today` as the day the demo is
// made. The demo users' passwords (main database only) come from the environment variable VELMORA_DEMO_PASSWORD
// (one for all) or are made up at random, one per user. With a PIN hasher installed, each medical administrator
// gets a PIN likewise: VELMORA_DEMO_PIN (the first administrator; the others count up from it) or six random digits.
TDemoResult LoadDemoData(TSQLConnection &connection, TDatabaseKind kind = TDatabaseKind::Main,
                         QDate today = QDate::currentDate());

// The demo files' date words replaced by quoted timestamps counted from `today`; an unknown word throws.
QString ExpandDemoDates(const QString &sql, QDate today);
