// Every look-up of the suite on the demo installation: rows as it opens, and rows that follow what is typed,
// without a click on a column heading.

#include "Demo.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmICD10LookUp.h"
#include "TfmInsurancePlanLookUp.h"
#include "TfmInventorySearchBasic.h"
#include "TfmLookUpCPT.h"
#include "TfmLookUpDepartment.h"
#include "TfmLookUpDrug.h"
#include "TfmLookUpICD9.h"
#include "TfmPatientLookUp.h"
#include "TfmSelectEntity.h"
#include "TfmSpecialty.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Runs one scenario over a table of look-up dialogs, on a database filled with the demo data and
// set as the program's main connection. Each table row carries functions that open a dialog and
// find its search box and grid, so the test loop needs no knowledge of the concrete class. The
// loop shows the dialog, types the beginning of a listed text and checks that rows remain and that
// the current one matches. Small builders make the table rows for dialogs that share member names.
class DemoLookUpsDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        LoadDemoData(Conn());
        MainConnection = &Conn();
    }
    void TearDown() override
    {
        // The loop never deletes the ICD-10 dialogs, so this call comes first, while the main
        // connection is still set and the database still up.
        FreeICD10LookUps();
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
};

// Box and Grid receive the dialog that Open of the same case returned. They cast it without a
// check, so the three functions must agree on one class.
struct TLookUpCase
{
    const char *Name;
    std::function<QDialog *()> Open;   // owned by the case unless Shared
    std::function<QLineEdit *(QDialog &)> Box;
    std::function<TDBGrid *(QDialog &)> Grid;
    // When true, the loop leaves the dialog alone after use instead of deleting it.
    bool Shared = false;
};

// T needs a constructor taking a parent and a number, and the members ebCode and gCodes. Shared is
// left out of the braces and so stays false: the loop deletes the dialog.
template <class T>
TLookUpCase CodeCase(const char *AName)
{
    return {AName, [] { return new T(nullptr, 0); }, [](QDialog &d) { return static_cast<T &>(d).ebCode; },
            [](QDialog &d) { return static_cast<T &>(d).gCodes; }};
}

template <class T>
TLookUpCase EntityCase(const char *AName)
{
    return {AName, [] { return new T(nullptr); }, [](QDialog &d) { return static_cast<T &>(d).ebCode; },
            [](QDialog &d) { return static_cast<T &>(d).gRecords; }};
}

// The getter hands out a dialog that the case does not own, hence the closing true for Shared.
template <class T>
TLookUpCase ICD10Case(const char *AName, T *(*AGet)())
{
    return {AName, [AGet]() -> QDialog * { return AGet(); },
            [](QDialog &d) { return static_cast<T &>(d).ebSearchString; },
            [](QDialog &d) { return static_cast<T &>(d).gLookUp; }, true};
}

// AType is captured by value because Open runs after this function has returned; a reference would
// dangle by then.
TLookUpCase InventoryCase(const char *AName, TSearchType AType)
{
    return {AName,
            [AType] {
                auto *search = new TfmInventorySearchBasic(nullptr, AType);
                search->rbCode->click();   // the code is the column shown first
                return search;
            },
            [](QDialog &d) { return static_cast<TfmInventorySearchBasic &>(d).ebSearch; },
            [](QDialog &d) { return static_cast<TfmInventorySearchBasic &>(d).gResults; }};
}

// The first shown column's text of the grid's last row: what a user who sees the list would type.
QString LastRowText(const TDBGrid &AGrid)
{
    const QAbstractItemModel *m = AGrid.model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!AGrid.isColumnHidden(c)) return m->index(m->rowCount() - 1, c).data().toString();
    // With every column hidden the text is empty, which the test's ASSERT_FALSE turns into a
    // failure.
    return {};
}

// Looks through hidden columns as well and ignores case, so "smi" matches a row holding "Smith" in
// any column. Without a current row the answer is false, so a dialog that merely lists rows but
// selects none fails.
bool CurrentRowStartsWith(const TDBGrid &AGrid, const QString &AText)
{
    const QModelIndex current = AGrid.currentIndex();
    if (!current.isValid()) return false;
    for (int c = 0; c < AGrid.model()->columnCount(); ++c)
        if (AGrid.model()->index(current.row(), c).data().toString().startsWith(AText, Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

TEST_F(DemoLookUpsDbTest, EveryLookUpListsRowsAsItOpensAndAsTheUserTypes)
{
    // Dialogs whose constructor or member names fit none of the builders are spelled out in place.
    // Those opened with new get no parent, so nothing but the loop deletes them.
    const TLookUpCase cases[] = {
        CodeCase<TfmLookUpCPT>("CPT Search"),
        CodeCase<TfmLookUpICD9>("ICD9 Search"),
        CodeCase<TfmLookUpDrug>("Look Up Drug"),
        CodeCase<TfmLookUpItem>("Look Up Item"),
        ICD10Case<TfmICD10DiagnosticLookUp>("ICD-10 diagnoses", &GetICD10DiagnosticSelectForm),
        ICD10Case<TfmICD10PCSLookup>("ICD-10 procedures", &GetICD10PCSSelectForm),
        InventoryCase("Inventory: items", stInventory),
        InventoryCase("Inventory: procedures", stProcedure),
        EntityCase<TfmSelectProvider>("Select Provider"),
        EntityCase<TfmSelectBillingProvider>("Select BillingProvider"),
        EntityCase<TfmSelectPayer>("Select Payer"),
        {"Insurance plans", [] { return new TfmInsurancePlanLookUp(nullptr); },
         [](QDialog &d) { return static_cast<TfmInsurancePlanLookUp &>(d).edSearch; },
         [](QDialog &d) { return static_cast<TfmInsurancePlanLookUp &>(d).grdPlans; }},
        {"Departments", [] { return new TfmLookUpDepartment(nullptr); },
         [](QDialog &d) { return static_cast<TfmLookUpDepartment &>(d).ebCode; },
         [](QDialog &d) { return static_cast<TfmLookUpDepartment &>(d).grdDepartments; }},
        {"Specialties", [] { return new TfmSpecialty(nullptr, 0); },
         [](QDialog &d) { return static_cast<TfmSpecialty &>(d).ebID; },
         [](QDialog &d) { return static_cast<TfmSpecialty &>(d).gLookUp; }},
        {"Patients", [] { return new TfmPatientLookUp(nullptr, 0, 1, false); },
         [](QDialog &d) { return static_cast<TfmPatientLookUp &>(d).SearchBox(); },
         [](QDialog &d) { return static_cast<TfmPatientLookUp &>(d).tvPatient; }},
    };
    for (const TLookUpCase &c : cases) {
        // All cases fail on the same source lines; the trace adds the name that tells them apart.
        SCOPED_TRACE(c.Name);
        QDialog *dialog = c.Open();
        // Holds null for a shared dialog. Any other is deleted at the end of its round, also when
        // an ASSERT leaves the test early.
        std::unique_ptr<QDialog> owned(c.Shared ? nullptr : dialog);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        TDBGrid &grid = *c.Grid(*dialog);
        EXPECT_GT(grid.model()->rowCount(), 0) << "nothing listed as it opens";
        // Text from the last row makes it unlikely that a grid which just stays on its first row
        // passes. A text of "A10.9" gives "A10"; one shorter than three characters is typed whole.
        const QString typed = LastRowText(grid).left(3);
        ASSERT_FALSE(typed.isEmpty());
        QLineEdit *box = c.Box(*dialog);
        box->setFocus();
        // Real key events reach the box one character at a time, so the dialog's search runs as it
        // does for a user; setText would not emit textEdited.
        QTest::keyClicks(box, typed);
        EXPECT_GT(grid.model()->rowCount(), 0) << "nothing listed for " << typed.toStdString();
        EXPECT_TRUE(CurrentRowStartsWith(grid, typed)) << "typed " << typed.toStdString();
        box->clear();
        dialog->hide();
    }
}
