#pragma once
// The demo data set (database/demo): a small surgical center to try the programs on. scripts/run loads it into
// a fresh embedded database through velmora-db.

#include "SQLConnection.h"

#include <functional>
#include <utility>
#include <vector>

// Makes the stored form of a user password. The suite's password hash is installed here by the set-up tool;
// without one the demo users keep no password.
using TPasswordHasher = std::function<QString(const QString &password)>;
void SetDemoPasswordHasher(TPasswordHasher hasher);

struct TDemoResult
{
    bool PasswordsSet = false;
    std::vector<std::pair<QString, QString>> Passwords;   // user name, password in clear: shown once, kept nowhere
};

// Loads the data set into a database created by CreateSchema and empty so far. The demo users' passwords come
// from the environment variable VELMORA_DEMO_PASSWORD (one for all) or are made up at random, one per user.
TDemoResult LoadDemoData(TSQLConnection &connection);
