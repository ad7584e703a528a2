-- The database's own rows: the schema version and the counters of the key procedures that have no table of
-- their own (document numbers and kinds kept for compatibility). Table keys come from each table's AUTOKEY.
--
-- Type words of these files, mapped per engine by the schema loader:
--   AUTOKEY  integer primary key the database assigns when an insert leaves it out (and key procedures draw)
--   BIT      a 0/1 flag          MONEY  NUMERIC(19,4)      MEMO  text without a size
--   DOUBLE   a double            BLOB   bytes               TIMESTAMP  date and time (stored as text on SQLite)
--   BYTETEXT text without a size that compares and sorts by its bytes (a search key with an index on it)

CREATE TABLE SCHEMAVERSION (
    SCHEMAVERSIONPK AUTOKEY,
    VERSION INTEGER NOT NULL,
    APPLIED TIMESTAMP
);

CREATE TABLE KEYCOUNTER (
    KEYNAME VARCHAR(60) NOT NULL PRIMARY KEY,
    LASTKEY INTEGER NOT NULL DEFAULT 0
);
