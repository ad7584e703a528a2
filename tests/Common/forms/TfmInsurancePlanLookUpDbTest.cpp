// The plan look-up: payers and plans listed by name, typing moves to a payer, OK and Cancel.

#include "TestDatabase.h"
#include "TDBGrid.h"
#include "TestSupport.h"
#include "TfmInsurancePlanLookUp.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using testsupport::TDbTest;

namespace {

class TInsurancePlanLookUpDbTest : public TDbTest
{
protected:
    int AddPlan(const QString &payer, const QString &plan)
    {
        int payerPK = Conn().ExecScalar("SELECT InsurancePK FROM INSURANCE WHERE Descript = :N", {{"N", payer}}).toInt();
        if (payerPK == 0)
            payerPK = Conn().ExecScalar("INSERT INTO INSURANCE (Descript) VALUES (:N) RETURNING InsurancePK", {{"N", payer}}).toInt();
        return Conn()
            .ExecScalar("INSERT INTO INSURANCEPLAN (InsurancePK, Descript) VALUES (:P, :N) RETURNING InsurancePlanPK",
                        {{"P", payerPK}, {"N", plan}})
            .toInt();
    }
    static QString CurrentPlan(TfmInsurancePlanLookUp &f) { return f.Plans().FieldByName("PLANNAME").AsString(); }
};

} // namespace

TEST_F(TInsurancePlanLookUpDbTest, PlansAreListedByPayerThenPlanAndTypingMovesToAPayer)
{
    AddPlan("Prairie Mutual", "Gold");
    const int silver = AddPlan("lakeside Health", "Silver");
    AddPlan("Lakeside Health", "Bronze");
    AddPlan("Prairie Mutual", "Basic");

    TfmInsurancePlanLookUp f;
    EXPECT_EQ(f.windowTitle(), "Insurance Plan");
    EXPECT_EQ(f.gbSearch->title(), "Enter Search String");
    EXPECT_EQ(f.gbPlans->title(), "Insurance Plans");
    EXPECT_EQ(f.PlanPK(), -1);
    EXPECT_EQ(f.InsurancePK(), -1);
    auto *model = f.grdPlans->model();
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Insurance Co");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Plan");
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) rows << model->index(r, 1).data().toString();
    EXPECT_EQ(rows, (QStringList{"Bronze", "Silver", "Basic", "Gold"}));

    f.edSearch->setText(" PRAI");
    EXPECT_EQ(CurrentPlan(f), "Basic");
    f.edSearch->setText("zzz");                     // begins no payer name: stays
    EXPECT_EQ(CurrentPlan(f), "Basic");
    f.edSearch->setText("lake\t");
    EXPECT_EQ(CurrentPlan(f), "Bronze");
    QTest::keyClick(f.edSearch, Qt::Key_Down);
    EXPECT_EQ(CurrentPlan(f), "Silver");
    EXPECT_EQ(f.grdPlans->currentIndex().row(), 1);
    QTest::keyClick(f.edSearch, Qt::Key_Up);
    EXPECT_EQ(CurrentPlan(f), "Bronze");
    QTest::keyClick(f.edSearch, Qt::Key_Down);

    f.btnOKClick();
    EXPECT_EQ(f.result(), mrOk);
    EXPECT_EQ(f.PlanPK(), silver);
    EXPECT_EQ(f.InsurancePK(), Conn().ExecScalar("SELECT InsurancePK FROM INSURANCEPLAN WHERE InsurancePlanPK = :P",
                                                 {{"P", silver}}).toInt());
}

TEST_F(TInsurancePlanLookUpDbTest, SelectInsurancePlanGivesTheChosenKeyOrMinusOne)
{
    // An empty list: -1 whether the user presses OK or Cancel.
    testsupport::OnModal([](QDialog &d) {
        static_cast<TfmInsurancePlanLookUp &>(d).btnOK->click();
        return d.result();
    });
    EXPECT_EQ(SelectInsurancePlan(), -1);
    testsupport::OnModal([](QDialog &d) {
        static_cast<TfmInsurancePlanLookUp &>(d).btnCancel->click();
        return d.result();
    });
    EXPECT_EQ(SelectInsurancePlan(), -1);

    const int plan = AddPlan("Lakeside Health", "Bronze");
    testsupport::OnModal([](QDialog &d) {
        d.show();
        QTest::keyClick(static_cast<TfmInsurancePlanLookUp &>(d).edSearch, Qt::Key_Return);   // Enter clicks OK
        return d.result();
    });
    EXPECT_EQ(SelectInsurancePlan(), plan);
    testsupport::OnModal([](QDialog &d) {
        d.show();
        QTest::keyClick(static_cast<TfmInsurancePlanLookUp &>(d).grdPlans, Qt::Key_Escape);   // Escape cancels
        return d.result();
    });
    EXPECT_EQ(SelectInsurancePlan(), -1);
}
