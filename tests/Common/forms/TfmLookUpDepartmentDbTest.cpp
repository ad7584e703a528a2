/*
 * Drives the department picker through SelectDepartment, which opens the window modally and
 * returns the chosen key, or -1 on cancel. A handler queued with OnModal works inside the open
 * window and hands back its result. Typing moves the current row and does not filter: after "bi"
 * finds BILL, Down still reaches SURG. The order is read from and written to the DepartmentLookUp
 * setting.
 */
#include "FormsTestHelpers.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TestSupport.h"
#include "TfmLookUpDepartment.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DepartmentLookUpTest : public TFormDbTest
{
protected:
    void SetUp() override
    {
        TFormDbTest::SetUp();
        Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT) VALUES (1, 'Main Campus'), (2, 'Clinic')");
        // By code the order is ADM, BILL, SURG; by description BILL comes last as "Zeta Billing".
        // The two orders can therefore be told apart.
        Conn().ExecSQL("INSERT INTO DEPARTMENT (DEPARTMENTPK, LOCATIONPK, CODE, DESCRIPT) VALUES "
                       "(3, 1, 'SURG', 'Surgery'), (4, 2, 'ADM', 'Admissions'), (5, 1, 'BILL', 'Zeta Billing')");
    }
    static QString Current(TfmLookUpDepartment &f) { return f.cdsDepartments.FieldByName("CODE").AsString(); }
};

} // namespace

TEST_F(DepartmentLookUpTest, SearchesByCodeAndPicksTheCurrentRow)
{
    int picked = 0;
    // Queued before SelectDepartment, because that call does not return until the window closes.
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TfmLookUpDepartment &>(d);
        EXPECT_EQ(f.windowTitle(), "Departments");
        EXPECT_EQ(f.rgSearch->title(), "Order By");
        const QAbstractItemModel *m = f.grdDepartments->model();
        EXPECT_EQ(m->columnCount(), 3);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Location");
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Description");
        // isVisibleTo asks about the box relative to its window, whatever the state of the window
        // itself.
        EXPECT_TRUE(f.ebCode->isVisibleTo(&f));
        EXPECT_FALSE(f.ebDescript->isVisibleTo(&f));
        EXPECT_EQ(m->index(0, 1).data().toString(), "ADM");   // ordered by code
        QTest::keyClicks(f.ebCode, "bi");
        EXPECT_EQ(Current(f), "BILL");
        QTest::keyClick(f.ebCode, Qt::Key_Down);
        EXPECT_EQ(Current(f), "SURG");
        QTest::keyClick(f.ebCode, Qt::Key_Up);
        QTest::keyClick(f.ebCode, Qt::Key_Return);   // Enter is OK
        return f.result();
    });
    picked = SelectDepartment();
    EXPECT_EQ(picked, 5);
    EXPECT_EQ(ReadSetting("DepartmentLookUp", "OrderBy"), "0");
}

TEST_F(DepartmentLookUpTest, TheOrderIsRememberedAndCancelPicksNothing)
{
    WriteSetting("DepartmentLookUp", "OrderBy", "1");
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmLookUpDepartment &>(d);
        EXPECT_EQ(f.OrderIndex(), 1);
        EXPECT_TRUE(f.ebDescript->isVisibleTo(&f));
        EXPECT_FALSE(f.ebCode->isVisibleTo(&f));
        EXPECT_EQ(Current(f), "ADM");   // Admissions comes first by description
        QTest::keyClicks(f.ebDescript, "z");
        EXPECT_EQ(Current(f), "BILL");
        // The click switches the order to 0, and the check after the cancel shows that this is
        // stored although nothing was picked.
        f.findChildren<QRadioButton *>().at(0)->click();   // back to "Code"
        EXPECT_TRUE(f.ebCode->isVisibleTo(&f));
        QTest::keyClick(f.ebCode, Qt::Key_Escape);
        return f.result();
    });
    EXPECT_EQ(SelectDepartment(), -1);
    EXPECT_EQ(ReadSetting("DepartmentLookUp", "OrderBy"), "0");
}
