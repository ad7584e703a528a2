#pragma once
// The PostgreSQL client library, loaded when a PostgreSQL connection first needs it: a program on the embedded
// engine never maps it nor the twenty-odd libraries it brings (Kerberos, LDAP, TLS), which cost every start
// several milliseconds in the dynamic loader. Qt's PostgreSQL driver has loaded the same library by then.

#include "RuntimeLibrary.h"

#include <libpq-fe.h>

#define VELMORA_PQ_FUNCTIONS(X)                                                                                      \
    X(PQclear) X(PQdescribePrepared) X(PQencryptPasswordConn) X(PQerrorMessage) X(PQexec) X(PQfmod) X(PQfname) \
    X(PQfreemem) X(PQftype) X(PQgetResult) X(PQgetvalue) X(PQnfields) X(PQntuples) X(PQprepare)                 \
    X(PQresultErrorMessage) X(PQresultErrorField) X(PQresultStatus) X(PQstatus) X(PQtransactionStatus) X(PQgetCancel) X(PQcancel)      \
    X(PQfreeCancel)

struct TPgClient
{
    VELMORA_PQ_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

// Loads the library on the first call; throws EDatabaseError when it is not installed.
const TPgClient &Pq();
