// The shared ICD-10 look-ups and their editors, and the item payer pricing window, on a database.

#include "CodeLookUpFixture.h"
#include "DBControls.h"
#include "RegistrationServices.h"
#include "TCodeSet.h"
#include "TDBGrid.h"
#include "TestSupport.h"
#include "TfmICD10LookUp.h"
#include "TfmInventorySearchBasic.h"
#include "TfmItemPricing.h"
#include "TfmLookUpICD9.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace codesetfixtures;

namespace {

const QString Denied = "Permission Denied. Insuficient Privileges.";

class TICD10LookUpDbTest : public TCodeWindowDbTest
{
protected:
    void TearDown() override
    {
        FreeICD10LookUps();
        TCodeWindowDbTest::TearDown();
    }
    static QStringList Column(const TfmICD10LookUp &f, int column)
    {
        QStringList texts;
        for (int r = 0; r < f.tvData->RecordCount(); ++r) texts << f.tvData->DisplayText(r, column);
        texts.sort();
        return texts;
    }
    static void Focus(TfmICD10LookUp &f, const QString &code)
    {
        f.tvData->SetFocusedRecord(-1);
        for (int r = 0; r < f.tvData->RecordCount(); ++r)
            if (f.tvData->DisplayText(r, 1) == code) f.tvData->SetFocusedRecord(r);
    }
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }
};

} // namespace

TEST_F(TICD10LookUpDbTest, TheSharedDiagnosisLookUpKeepsItsFilterAndWithholdsMaintenanceInSelectMode)
{
    const int a011 = Add({.Type = ctICD10, .Code = "A011", .Desc = "Paratyphoid fever A"});
    const int e11 = Add({.Type = ctICD10, .Code = "E11", .Desc = "Type 2 diabetes"});
    const int icd9 = Add({.Type = ctICD9, .Code = "25000", .Desc = "Diabetes"});
    Conn().ExecSQL("INSERT INTO ICD10Link (ICD10PK, CPTPK) VALUES (:I, :C)", {{"I", e11}, {"C", icd9}});

    TfmICD10DiagnosticLookUp *maintenance = GetICD10DiagnosticMaintenanceForm(2);
    EXPECT_EQ(maintenance->windowTitle(), "ICD10 Diagnostic Look Up");
    EXPECT_FALSE(maintenance->pnNewEditDelete->isHidden());
    EXPECT_EQ(Column(*maintenance, 1), (QStringList{"A01.1", "E11"}));
    Focus(*maintenance, "A01.1");
    maintenance->btnOK->click();
    EXPECT_EQ(maintenance->PrimaryKey(), a011);
    EXPECT_EQ(maintenance->Code(), "A01.1");
    EXPECT_EQ(maintenance->FormattedCode(), "A01.1");

    testsupport::OnModal([](QDialog &d) {
        auto &icd9s = dynamic_cast<TfmLookUpICD9 &>(d);
        icd9s.ebCode->setText("250");
        icd9s.SelectCurrent();
        return icd9s.result();
    });
    maintenance->btnFilter->click();
    TfmICD10DiagnosticLookUp *select = GetICD10DiagnosticSelectForm();
    EXPECT_EQ(select, maintenance);                   // one window, filtered for the next caller
    EXPECT_TRUE(select->pnNewEditDelete->isHidden());
    EXPECT_EQ(Column(*select, 1), QStringList{"E11"});
    testsupport::ClearShown();
    select->btnDeleteClick();                         // withheld: nothing happens
    EXPECT_TRUE(testsupport::Shown().empty());
    select->btnReset->click();
    EXPECT_EQ(Column(*select, 1).size(), 2);

    // The registration service returns the stored code and its display form.
    Focus(*select, "A01.1");
    testsupport::OnModal([](QDialog &d) {
        dynamic_cast<TfmICD10LookUp &>(d).btnOKClick();
        return d.result();
    });
    TCodeChoice choice;
    ASSERT_TRUE(PickICD10Diagnosis(choice));
    EXPECT_EQ(choice.CodeSetPK, a011);
    EXPECT_EQ(choice.Code, "A011");
    EXPECT_EQ(choice.FormattedCode, "A01.1");
}

TEST_F(TICD10LookUpDbTest, MaintenanceAddsAndDeletesCodesWithTheRight)
{
    Add({.Type = ctICD10PCS, .Code = "0DJD8ZZ", .Desc = "Inspection"});
    TfmICD10PCSLookup *pcs = GetICD10PCSMaintenanceForm(1, 0);
    EXPECT_EQ(pcs->tvData->ColumnCount(), 5);
    testsupport::ClearShown();
    pcs->btnNew->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});

    pcs = GetICD10PCSMaintenanceForm(2, 2);
    testsupport::OnModal([](QDialog &d) {
        auto &edit = dynamic_cast<TfmICD10PCSEdit &>(d);
        EXPECT_EQ(edit.windowTitle(), "ICD10 Procedure Ccode Edit");
        testsupport::ClearShown();
        edit.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Code."});
        edit.ebCode->setText(" 0SRC0J9 ");
        edit.ebDescription->setText("Knee replacement");
        edit.btnOK->click();
        EXPECT_GT(edit.CodesetPK(), 0);
        return edit.result();
    });
    pcs->btnNew->click();
    EXPECT_EQ(Column(*pcs, 1), (QStringList{"0DJD8ZZ", "0SRC0J9"}));
    EXPECT_EQ(Scalar("SELECT COALESCE(ICD9PROC, '') FROM CODESET WHERE CODEID = '0SRC0J9' AND CODETYPEPK = 11").toString(), "");

    // "Filter By CPT" with a CPT code that has no ICD-9 procedure code changes nothing.
    const int cpt = Add({.Type = ctCPT, .Code = "27447", .Desc = "Knee arthroplasty"});
    testsupport::OnModal([cpt](QDialog &d) {
        auto &search = dynamic_cast<TfmInventorySearchBasic &>(d);
        search.ebSearch->setText("Knee");
        search.SelectCurrent();
        EXPECT_EQ(search.CodesetPK(), cpt);
        return search.result();
    });
    pcs->btnFilter->click();
    EXPECT_EQ(Column(*pcs, 1).size(), 2);

    Focus(*pcs, "0SRC0J9");
    testsupport::ClearShown();
    testsupport::Answer(mrNo);
    pcs->btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Are you sure you want to delete this record?"});
    EXPECT_EQ(Column(*pcs, 1).size(), 2);
    testsupport::Answer(mrYes);
    pcs->btnDelete->click();
    EXPECT_EQ(Column(*pcs, 1), QStringList{"0DJD8ZZ"});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CODESET WHERE CODETYPEPK = 11").toInt(), 1);

    pcs->tvData->SetFocusedRecord(-1);
    testsupport::ClearShown();
    pcs->btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a record."});
}

TEST_F(TICD10LookUpDbTest, ItemPricingSavesThePriceRowBeforePayerPrices)
{
    const int code = Add({.Type = ctICD10PCS, .Code = "0SRC0J9", .Desc = "Knee replacement"});
    const int payer = Scalar("INSERT INTO INSURANCE (INSURANCEID, DESCRIPT) VALUES ('BC', 'Blue') RETURNING INSURANCEPK").toInt();
    TfmItemPricing pricing(nullptr, code, 2);
    EXPECT_EQ(pricing.windowTitle(), "Item Pricing: 0SRC0J9 - Knee replacement");
    EXPECT_TRUE(pricing.btnApply->isEnabled());
    EXPECT_FALSE(pricing.pnNewEditDelete->isEnabled());
    testsupport::ClearShown();
    pricing.btnApply->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Base Fee."});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ITEM").toInt(), 0);
    pricing.cdsPricing->FieldByName("BASEFEE").SetAsCurrency(Currency(250));
    pricing.btnApply->click();
    EXPECT_TRUE(pricing.pnNewEditDelete->isEnabled());
    const int item = Scalar("SELECT ITEMPK FROM ITEM WHERE CODESETPK = :K AND BASEFEE = 250", {{"K", code}}).toInt();
    ASSERT_GT(item, 0);

    testsupport::OnModal([payer](QDialog &d) {
        auto &detail = dynamic_cast<TfmPayerPricingDetail &>(d);
        TClientDataSet &row = *detail.cdsRecord;
        EXPECT_EQ(row.FieldByName("Increment").AsInteger(), 1);
        EXPECT_EQ(row.FieldByName("QtyLimit").AsInteger(), 0);
        EXPECT_EQ(row.FieldByName("Notify").AsInteger(), 0);
        testsupport::ClearShown();
        detail.btnOK->click();
        row.FieldByName("InsurancePK").SetAsInteger(payer);
        detail.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must select a Payer.", "You must enter a Customary charge."}));
        row.FieldByName("Customary").SetAsCurrency(Currency(180));
        testsupport::Answer(mrNo);
        detail.btnOK->click();
        EXPECT_NE(detail.result(), mrOk);   // declined: still open
        testsupport::Answer(mrYes);
        detail.btnOK->click();
        return detail.result();
    });
    pricing.btnNew->click();
    EXPECT_EQ(pricing.cdsItemPayerPricing->RecordCount(), 1);
    EXPECT_EQ(pricing.cdsItemPayerPricing->FieldByName("Payer").AsString(), "Blue");
    EXPECT_EQ(Scalar("SELECT ItemPK FROM ItemPayerPricing").toInt(), item);

    TfmItemPricing viewer(nullptr, code, 1);
    testsupport::ClearShown();
    viewer.btnNew->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}

TEST_F(TICD10LookUpDbTest, ACodeStillInUseStaysInTheSharedList)
{
    const int inUse = Add({.Type = ctICD10, .Code = "I10", .Desc = "Hypertension"});
    Add({.Type = ctICD10, .Code = "A011", .Desc = "Paratyphoid fever A"});
    Conn().ExecSQL("INSERT INTO GROUPITEMS (ITEMGROUPPK, CODESETPK, QUANTITY) VALUES (1, :K, 1)", {{"K", inUse}});
    TfmICD10DiagnosticLookUp *f = GetICD10DiagnosticMaintenanceForm(2);
    Focus(*f, "I10");
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    f->btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(),
              (QStringList{"Are you sure you want to delete this record?", "The code is in use and cannot be deleted."}));
    EXPECT_EQ(Column(*f, 1), (QStringList{"A01.1", "I10"}));
    // The next caller of the shared select form still finds it.
    TfmICD10DiagnosticLookUp *select = GetICD10DiagnosticSelectForm();
    Focus(*select, "I10");
    select->btnOK->click();
    EXPECT_EQ(select->PrimaryKey(), inUse);
}

// The rows are on screen as the window opens, without a click on a heading, and typing moves to the code.
TEST_F(TICD10LookUpDbTest, RowsShowAsTheLookUpOpensAndFollowTyping)
{
    for (const char *code : {"A011", "E11", "J101"}) Add({.Type = ctICD10, .Code = code, .Desc = QString("Code ") + code});
    TfmICD10DiagnosticLookUp *f = GetICD10DiagnosticSelectForm();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    const QAbstractItemModel *shown = f->gLookUp->model();
    ASSERT_EQ(shown->rowCount(), 3);
    const QRect first = f->gLookUp->visualRect(shown->index(0, 1));
    EXPECT_TRUE(f->gLookUp->viewport()->rect().intersects(first)) << first.y();
    EXPECT_FALSE(f->gLookUp->isRowHidden(0));
    QTest::keyClicks(f->ebSearchString, "E1");
    EXPECT_EQ(f->tvData->DisplayText(f->tvData->FocusedRecord(), 1), "E11");
    f->hide();
}
