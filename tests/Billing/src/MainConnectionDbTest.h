#pragma once
// A database test whose program main connection is the test database, as the windows expect after start-up.

#include "TDataServices.h"
#include "TestDatabase.h"

class TMainConnectionDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        MainConnection = &Conn();
    }
    void TearDown() override
    {
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }
};
