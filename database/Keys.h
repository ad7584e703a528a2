#pragma once
// Drawing keys. A table's keys come from the table's own AUTOKEY sequence, so a key drawn by a key procedure
// never meets one the database assigns on an insert; document numbers and kinds without a table count in
// KEYCOUNTER. Both advance atomically: SQLite under its write lock (UPDATE ... RETURNING on sqlite_sequence or
// KEYCOUNTER), PostgreSQL with nextval (a sequence never hands a value out twice) or UPDATE ... RETURNING.

#include "SQLConnection.h"

// The last key of a block of `count` consecutive new keys of the table's single-column primary key.
int DrawTableKeys(TSQLConnection &connection, const QString &table, int count = 1);
// The last number of a block of `count` consecutive new numbers of a counter of KEYCOUNTER.
int DrawCounter(TSQLConnection &connection, const QString &counter, int count = 1);
// After rows were loaded with explicit keys (demo data, imports): sequences continue above the largest key.
void ResetKeySequences(TSQLConnection &connection, const QStringList &tables);
