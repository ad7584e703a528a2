// The non-claimable items, the advanced code search and the non-consumable item dialog on a database.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "MainConnectionDbTest.h"
#include "Preferences.h"
#include "TRadioGroup.h"
#include "TdmMain.h"
#include "TestSupport.h"
#include "TfmInventorySearchAdvanced.h"
#include "TfmNonClaimItemDetail.h"
#include "TfmNonClaimItems.h"
#include "TfmNonConsumableEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Denied = "Permission Denied. Insuficient Privileges.";

class TItemMaintenanceDbTest : public TMainConnectionDbTest
{
protected:
    void SetUp() override
    {
        TMainConnectionDbTest::SetUp();
        FMain = std::make_unique<TdmMain>(nullptr, true);
        for (int type : {1, 3, 5, 6, 7, 8, 10})
            Conn().ExecSQL("INSERT INTO CODETYPE (CODETYPEPK, DESCRIPT) VALUES (:T, :D)", {{"T", type}, {"D", QString::number(type)}});
    }
    void TearDown() override
    {
        FMain.reset();
        TMainConnectionDbTest::TearDown();
    }
    TSecurityControl &Rights() { return dmMain->MySecurity; }
    int AddCode(int type, const QString &code, const QString &description)
    {
        return Scalar("INSERT INTO CODESET (CODETYPEPK, CODEID, SHORTDESC, TAXABLE) VALUES (:T, :C, :D, 'F') RETURNING CODESETPK",
                      {{"T", type}, {"C", code}, {"D", description}})
            .toInt();
    }
    int AddNonClaimItem(const QString &code, const QString &description)
    {
        const int pk = AddCode(8, code, description);
        Conn().ExecSQL("INSERT INTO ITEM (CODESETPK, BASEFEE) VALUES (:K, :F)", {{"K", pk}, {"F", Currency(12)}});
        return pk;
    }
    int CodeType(int pk) { return Scalar("SELECT CODETYPEPK FROM CODESET WHERE CODESETPK = :K", {{"K", pk}}).toInt(); }

private:
    std::unique_ptr<TdmMain> FMain;
};

} // namespace

TEST_F(TItemMaintenanceDbTest, NonClaimItemsAskDBMaintainToChangeAndBillingModuleToDelete)
{
    AddNonClaimItem("GOWN", "Gown");
    AddCode(5, "OTHER", "Not listed");
    struct TCase
    {
        int DBMaintain, BillingModule;
        bool NewOpens, EditReadOnly, DeleteAsks;
    };
    const TCase cases[] = {
        {1, 2, false, false, true},
        {2, 1, true, false, false},
        {3, 1, true, true, false},
    };
    TfmNonClaimItems items(nullptr, 1);
    EXPECT_EQ(items.windowTitle(), "Non Claim Items");
    ASSERT_EQ(items.cdsLookUp->RecordCount(), 1);
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "DBMaintain " << c.DBMaintain << ", BillingModule " << c.BillingModule);
        Rights() = TSecurityControl{};
        Rights().DBMaintain = c.DBMaintain;
        Rights().BillingModule = c.BillingModule;
        testsupport::ClearShown();
        if (c.NewOpens)
            testsupport::OnModal([](QDialog &d) {
                EXPECT_FALSE(dynamic_cast<TfmNonClaimItemDetail &>(d).ReadOnly());
                return int(mrCancel);
            });
        items.btnNew->click();
        if (c.NewOpens)
            testsupport::OnModal([&](QDialog &d) {
                auto &detail = dynamic_cast<TfmNonClaimItemDetail &>(d);
                EXPECT_EQ(detail.ReadOnly(), c.EditReadOnly);
                EXPECT_EQ(detail.cdsRecord->FieldByName("CODEID").AsString(), "GOWN");
                EXPECT_EQ(detail.cdsItem->FieldByName("BASEFEE").AsCurrency(), Currency(12));
                return int(mrCancel);
            });
        items.btnEdit->click();
        if (c.DeleteAsks) testsupport::Answer(mrNo);
        items.btnDelete->click();
        QStringList expected;
        if (!c.NewOpens) expected << Denied << Denied;
        if (c.DeleteAsks) expected << "Are you sure you wish to delete this record?";
        else expected << Denied;
        EXPECT_EQ(testsupport::ShownTexts(), expected);
    }
}

TEST_F(TItemMaintenanceDbTest, NonClaimItemsPickAnItemAndKeepTheirOrder)
{
    {
        WriteSetting("NonClaimItems", "Order", "x");
        TfmNonClaimItems items(nullptr, 0);
        EXPECT_EQ(items.rgSearch->ItemIndex(), 0);
        testsupport::ClearShown();
        items.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select an Item."});
        EXPECT_EQ(items.CodeSetPK(), -1);
        items.rgSearch->SetItemIndex(1);
    }
    EXPECT_EQ(ReadSetting("NonClaimItems", "Order"), "1");
    const int pk = AddNonClaimItem("MASK", "Mask");
    TfmNonClaimItems items(nullptr, 0);
    EXPECT_FALSE(items.ebDescription->isHidden());
    items.btnOK->click();
    EXPECT_EQ(items.result(), mrOk);
    EXPECT_EQ(items.CodeSetPK(), pk);
}

TEST_F(TItemMaintenanceDbTest, NonClaimItemDetailSavesCodeAndPriceTogether)
{
    TfmNonClaimItemDetail detail(nullptr, -1, -1, false);
    EXPECT_EQ(detail.windowTitle(), "Item Detail");
    const TClientDataSet &code = *detail.cdsRecord;
    EXPECT_EQ(code.FieldByName("CODETYPEPK").AsInteger(), 8);
    EXPECT_EQ(code.FieldByName("TAXABLE").AsString(), "F");
    EXPECT_EQ(code.FieldByName("CLAIMCHARGE").AsString(), "F");
    EXPECT_EQ(code.FieldByName("MEASUREMENTCODE").AsString(), "UN");

    const char *const messages[] = {"You must enter a Code.", "You must enter a Description.", "You must enter a Unit Price."};
    const std::pair<TClientDataSet *, const char *> fields[] = {
        {detail.cdsRecord, "CODEID"}, {detail.cdsRecord, "SHORTDESC"}, {detail.cdsItem, "BASEFEE"}};
    const TValue values[] = {TValue("TV"), TValue("Television"), TValue(Currency::FromDouble(4.5))};
    for (int i = 0; i < 3; ++i) {
        testsupport::ClearShown();
        detail.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{messages[i]});
        fields[i].first->FieldByName(fields[i].second).SetValue(values[i]);
    }

    // The price row cannot be written: neither row lands and the dialog stays open with its entries.
    Conn().ExecSQL("ALTER TABLE ITEM RENAME TO ITEM_AWAY");
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    detail.btnOK->click();
    EXPECT_NE(detail.result(), mrOk);
    EXPECT_EQ(testsupport::Shown().size(), 2u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CODESET").toInt(), 0);
    Conn().ExecSQL("ALTER TABLE ITEM_AWAY RENAME TO ITEM");

    testsupport::Answer(mrYes);
    detail.btnOK->click();
    ASSERT_EQ(detail.result(), mrOk);
    const int pk = detail.NewRecordPK();
    EXPECT_EQ(Scalar("SELECT CODEID FROM CODESET WHERE CODESETPK = :K AND CODETYPEPK = 8", {{"K", pk}}).toString(), "TV");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ITEM WHERE CODESETPK = :K AND ITEMPK = :I AND BASEFEE = 4.5",
                     {{"K", pk}, {"I", detail.ItemPK()}})
                  .toInt(),
              1);
}

TEST_F(TItemMaintenanceDbTest, AdvancedSearchDeletesByMovingTheCodeToADeletedType)
{
    const struct
    {
        TSearchType Type;
        int CodeType, DeletedType;
    } cases[] = {{stDrug, 3, 7}, {stInventory, 5, 6}, {stNonConsumable, 10, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Type));
        const int pk = AddCode(c.CodeType, "C" + QString::number(c.CodeType), "Code " + QString::number(c.CodeType));
        TfmInventorySearchAdvanced search(nullptr, c.Type);
        EXPECT_FALSE(search.btnDelete->isHidden());
        ASSERT_EQ(search.cdsResults->RecordCount(), 1);
        testsupport::ClearShown();
        testsupport::Answer(mrNo);
        search.btnDeleteClick();
        EXPECT_EQ(CodeType(pk), c.CodeType);
        testsupport::Answer(mrYes);
        search.btnDeleteClick();
        EXPECT_EQ(testsupport::ShownTexts().last(), "Delete Item Code " + QString::number(c.CodeType) + "?");
        EXPECT_EQ(CodeType(pk), c.DeletedType);
    }
    TfmInventorySearchAdvanced procedures(nullptr, stProcedure);
    EXPECT_TRUE(procedures.btnDelete->isHidden());
    // An empty list: every command asks for a record.
    testsupport::ClearShown();
    procedures.btnEditClick();
    procedures.btnPricingClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must select a record.", "You must select a record."}));
}

TEST_F(TItemMaintenanceDbTest, AdvancedSearchShowsPricingOnlyAtLevelTwoAndNeverForEquipment)
{
    for (int level : {1, 2, 3}) {
        Rights().SetPricing = level;
        for (TSearchType type : {stInventory, stDrug, stProcedure, stNonConsumable}) {
            TfmInventorySearchAdvanced search(nullptr, type);
            EXPECT_EQ(!search.btnPricing->isHidden(), level == 2 && type != stNonConsumable) << level << " " << type;
        }
    }
}

TEST_F(TItemMaintenanceDbTest, NewEquipmentIsListedEvenWhenTheSearchTextMissesIt)
{
    AddCode(10, "SCOPE", "Scope");
    TfmInventorySearchAdvanced search(nullptr, stNonConsumable);
    search.ebSearch->setText("Scope");
    ASSERT_EQ(search.cdsResults->RecordCount(), 1);
    testsupport::OnModal([](QDialog &d) {
        auto &edit = dynamic_cast<TfmNonConsumableEdit &>(d);
        EXPECT_EQ(edit.windowTitle(), "Non Consumable Item");
        EXPECT_EQ(edit.cdsRecord->FieldByName("CODETYPEPK").AsInteger(), 10);
        EXPECT_EQ(edit.cdsRecord->FieldByName("TAXABLE").AsString(), "F");
        EXPECT_EQ(edit.cdsRecord->FieldByName("CLAIMCHARGE").AsString(), "F");
        testsupport::ClearShown();
        edit.btnOK->click();
        edit.cdsRecord->FieldByName("CODEID").SetAsString("BED");
        edit.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must enter an Item Code .", "You must enter an Abbreviation."}));
        edit.cdsRecord->FieldByName("SHORTDESC").SetAsString("Bed");
        QTest::keyClicks(edit.edMAINROOMLOCATION, "Ward 3");
        testsupport::Answer(mrYes);
        edit.btnOK->click();
        return edit.result();
    });
    search.btnNewClick();
    EXPECT_EQ(search.cdsResults->RecordCount(), 2);
    EXPECT_EQ(search.cdsResults->FieldByName("Code").AsString(), "BED");
    EXPECT_EQ(Scalar("SELECT MAINROOMLOCATION FROM CODESET WHERE CODEID = 'BED' AND CODETYPEPK = 10").toString(), "Ward 3");
}
