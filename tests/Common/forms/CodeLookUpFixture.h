#pragma once
// The fixture of the code look-up windows: a test database with the code types, reached as the program's main
// connection, and the texts a grid shows.

#include "../units/CodeSetFixtures.h"
#include "TDataServices.h"
#include "DataSetModel.h"
#include "TDBGrid.h"
#include "TestDatabase.h"

#include <QStringList>

class TCodeWindowDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        codesetfixtures::AddCodeTypes(Conn());
        MainConnection = &Conn();
    }
    void TearDown() override
    {
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
    int Add(const codesetfixtures::TCodeRow &ARow) { return codesetfixtures::AddCode(Conn(), ARow); }
};

// The texts of one field's column, top to bottom.
inline QStringList GridColumn(const TDBGrid &AGrid, const QString &AField)
{
    QStringList texts;
    const TDataSetModel *m = AGrid.DataSetModel();
    const int column = m->ColumnOf(AField);
    for (int r = 0; r < m->rowCount(); ++r) texts << m->data(m->index(r, column)).toString();
    return texts;
}
