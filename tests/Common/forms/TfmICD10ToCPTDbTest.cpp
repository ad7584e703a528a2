// The ICD-10 to CPT window: the linked codes with their fees, the selected key, the kept sort, and moving a fee
// onto the ICD-10 code with the pricing level.

#include "CodeLookUpFixture.h"
#include "Preferences.h"
#include "TCodeSet.h"
#include "TestSupport.h"
#include "TfmICD10ToCPT.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace codesetfixtures;

namespace {

class TICD10ToCPTDbTest : public TCodeWindowDbTest
{
protected:
    void SetUp() override
    {
        TCodeWindowDbTest::SetUp();
        Pcs = Add({.Type = ctICD10PCS, .Code = "0DJD8ZZ", .Desc = "Inspection lower GI"});
        Priced = Add({.Type = ctCPT, .Code = "G0105", .Desc = "Screen high risk", .Mod2 = "59", .BaseFee = 12.5});
        Add({.Type = ctCPT, .Code = "G0121", .Desc = "Screen", .BaseFee = 0.0});
        Add({.Type = ctCPT, .Code = "G0104", .Desc = "Sigmoidoscopy"});
        for (int cpt = Priced; cpt < Priced + 3; ++cpt) AddLink(Conn(), Pcs, cpt);
        Conn().ExecSQL("UPDATE ITEM SET MINUTECHARGE = 3 WHERE CODESETPK = :K", {{"K", Priced}});
    }

    // The grid's texts of one column, top to bottom.
    static QStringList Column(const TfmICD10ToCPT &f, int column)
    {
        QStringList texts;
        const QAbstractItemModel *m = f.gLookUp->model();
        for (int r = 0; r < m->rowCount(); ++r) texts << m->index(r, column).data().toString();
        return texts;
    }
    static void Focus(TfmICD10ToCPT &f, const QString &code)
    {
        const QAbstractItemModel *m = f.gLookUp->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == code) f.gLookUp->setCurrentIndex(m->index(r, 1));
    }
    int Pcs = 0, Priced = 0;
};

} // namespace

TEST_F(TICD10ToCPTDbTest, TheLinkedCodesShowWithTheirFees)
{
    TfmICD10ToCPT f(nullptr, 0, false, 2, Pcs);
    EXPECT_EQ(f.windowTitle(), "ICD10 To CPT");
    EXPECT_EQ(f.gbGrid->title(), "CPT Codes");
    EXPECT_EQ(f.miMigrateFee->text(), "Migrate Fee To ICD10");
    EXPECT_TRUE(f.pnNewEditDelete->isHidden());
    EXPECT_TRUE(f.gLookUp->isColumnHidden(0));
    EXPECT_EQ(f.btnClose->text(), "&Cancel");
    EXPECT_EQ(f.gLookUp->model()->headerData(4, Qt::Horizontal).toString(), "Minute Charge");
    QStringList codes = Column(f, 1);
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"G0104", "G0105-59", "G0121"}));
    Focus(f, "G0105-59");
    const int row = f.gLookUp->currentIndex().row();
    EXPECT_EQ(f.gLookUp->model()->index(row, 3).data().toString(), "$12.50");
    EXPECT_EQ(f.gLookUp->model()->index(row, 4).data().toString(), "$3.00");
    Focus(f, "G0121");                                            // a fee of 0.00 shows nothing
    EXPECT_FALSE(f.gLookUp->model()->index(f.gLookUp->currentIndex().row(), 3).data().isValid());
    Focus(f, "G0104");                                            // no price row
    EXPECT_FALSE(f.gLookUp->model()->index(f.gLookUp->currentIndex().row(), 3).data().isValid());

    f.btnOK->click();
    EXPECT_EQ(f.result(), mrOk);
    EXPECT_EQ(f.PrimaryKey(), Conn().ExecScalar("SELECT ICD10LinkPK FROM ICD10Link WHERE CPTPK = :K", {{"K", Priced + 2}}).toInt());

    TfmICD10ToCPT none(nullptr, 1, false, 2, Priced);             // a code without links
    EXPECT_EQ(none.gLookUp->model()->rowCount(), 0);
    EXPECT_EQ(none.btnClose->text(), "&Close");
    none.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a record."});
    EXPECT_EQ(none.result(), 0);
}

TEST_F(TICD10ToCPTDbTest, MigratingAFeeNeedsThePricingLevelAndAFocusedRow)
{
    TfmICD10ToCPT clerk(nullptr, 0, false, 1, Pcs);
    Focus(clerk, "G0105-59");
    clerk.miMigrateFee->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
    EXPECT_FALSE(Conn().ExecScalar("SELECT 1 FROM ITEM WHERE CODESETPK = :K", {{"K", Pcs}}).isValid());

    testsupport::ClearShown();
    TfmICD10ToCPT f(nullptr, 0, false, 2, Pcs);
    f.gLookUp->setCurrentIndex(QModelIndex());
    f.miMigrateFee->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a record."});
    EXPECT_FALSE(Conn().ExecScalar("SELECT 1 FROM ITEM WHERE CODESETPK = :K", {{"K", Pcs}}).isValid());

    testsupport::ClearShown();
    Focus(f, "G0105-59");
    f.miMigrateFee->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Fee Migrated"});
    EXPECT_EQ(Conn().ExecScalar("SELECT BASEFEE FROM ITEM WHERE CODESETPK = :K", {{"K", Pcs}}).toLongLong(), 125000);
    EXPECT_EQ(Conn().ExecScalar("SELECT MINUTECHARGE FROM ITEM WHERE CODESETPK = :K", {{"K", Pcs}}).toLongLong(), 30000);

    testsupport::ClearShown();
    Focus(f, "G0104");                                            // the linked code has no fee
    f.miMigrateFee->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"The linked code has no fee to migrate."});
}

TEST_F(TICD10ToCPTDbTest, TheSortIsKeptAndTypingFindsInTheSortedColumn)
{
    {
        TfmICD10ToCPT f(nullptr, 0, false, 2, Pcs);
        f.ebSearchString->setText("g0105");                       // no column sorted: the first one shown is searched
        ASSERT_TRUE(f.gLookUp->currentIndex().isValid());
        EXPECT_EQ(f.gLookUp->DisplayText(f.gLookUp->FocusedRecord(), 1), "G0105-59");
        f.gLookUp->SetColumnSortOrder(1, soDescending);
        EXPECT_EQ(Column(f, 1), (QStringList{"G0121", "G0105-59", "G0104"}));
        f.ebSearchString->setText("g010");                        // the first match after the first row
        EXPECT_EQ(f.gLookUp->currentIndex().row(), 1);
        f.ebSearchString->setText("G0121");                       // only the first row matches
        EXPECT_EQ(f.gLookUp->currentIndex().row(), 0);
        QTest::keyClick(f.ebSearchString, Qt::Key_Down);
        EXPECT_EQ(f.gLookUp->currentIndex().row(), 1);
        f.ebSearchString->setText("X");
        EXPECT_FALSE(f.gLookUp->currentIndex().isValid());
    }
    EXPECT_EQ(ReadSetting("ICD10ToCPT", "LastSort"), "1");
    EXPECT_EQ(ReadSetting("ICD10ToCPT", "LastSortOrder"), "2");
    {
        TfmICD10ToCPT f(nullptr, 0, false, 2, Pcs);
        EXPECT_EQ(Column(f, 1), (QStringList{"G0121", "G0105-59", "G0104"}));
    }
    WriteSetting("ICD10ToCPT", "LastSort", "9");                  // no such column: nothing applied
    TfmICD10ToCPT f(nullptr, 0, false, 2, Pcs);
    EXPECT_TRUE(f.gLookUp->SortColumns().isEmpty());
}
