// Preference cards: the cards with their physicians, the lines' display codes, picking, the kept order, and the
// card and line dialogs.

#include "CodeLookUpFixture.h"
#include "DBControls.h"
#include "Preferences.h"
#include "TButtonEdit.h"
#include "TCodeSet.h"
#include "TRadioGroup.h"
#include "TestSupport.h"
#include "TfmItemGroups.h"
#include "TfmLookUpDrug.h"

#include <QLineEdit>
#include <QPushButton>

using namespace codesetfixtures;

namespace {

class TItemGroupsDbTest : public TCodeWindowDbTest
{
protected:
    int AddCard(const QString &code, const QVariant &provider = QVariant())
    {
        return Conn().ExecScalar("INSERT INTO ITEMGROUP (CODE, DESCRIPT, PROVIDERPK) VALUES (:C, :D, :P) RETURNING ITEMGROUPPK",
                                 {{"C", code}, {"D", code + " card"},
                                  {"P", provider.isValid() ? TValue(provider.toInt()) : NullValue(ftInteger)}})
            .toInt();
    }
    void AddLine(int card, int code, int quantity)
    {
        Conn().ExecSQL("INSERT INTO GROUPITEMS (ITEMGROUPPK, CODESETPK, QUANTITY) VALUES (:G, :C, :Q)",
                       {{"G", card}, {"C", code}, {"Q", quantity}});
    }
};

} // namespace

TEST_F(TItemGroupsDbTest, CardsListTheirPhysicianAndLinesWithModifiers)
{
    const int doctor = Conn().ExecScalar("INSERT INTO PROVIDER (LASTORGNAME, FNAME, ISACTIVE, INTERNAL) VALUES ('Grey', 'Meredith', "
                                         "'T', 'T') RETURNING PROVIDERPK").toInt();
    const int knee = AddCard("KNEE", doctor);
    AddCard("HIP");
    AddLine(knee, Add({.Type = ctCPT, .Code = "27447", .Desc = "Arthroplasty", .Mod1 = "RT"}), 1);
    AddLine(knee, Add({.Type = ctCPT, .Code = "20610", .Desc = "Injection"}), 2);
    WriteSetting("ItemGroups", "Order", "1");
    {
        TfmItemGroups cards(nullptr, 0, -1, 2);
        EXPECT_EQ(cards.windowTitle(), "Preference Cards");
        EXPECT_EQ(cards.rgSearch->ItemIndex(), 1);
        EXPECT_EQ(GridColumn(*cards.gLookUp, "Physician"), (QStringList{"", "Grey Meredith"}));   // by description
        cards.cdsLookUp->Locate("CODE", TValue("KNEE"));
        QStringList lines = GridColumn(*cards.gLines, "CODEDISPLAY");
        lines.sort();
        EXPECT_EQ(lines, (QStringList{"20610", "27447-RT"}));
        cards.rgSearch->SetItemIndex(0);
        cards.btnOK->click();
        EXPECT_EQ(cards.ItemGroupPK(), knee);
    }
    EXPECT_EQ(ReadSetting("ItemGroups", "Order"), "0");

    Conn().ExecSQL("DELETE FROM ITEMGROUP");
    TfmItemGroups empty(nullptr, 0, -1, 2);
    testsupport::ClearShown();
    empty.btnOK->click();
    empty.EditLine();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must select an Item Group.", "You must select an item."}));
    EXPECT_EQ(empty.ItemGroupPK(), -1);
}

TEST_F(TItemGroupsDbTest, CardAndLineDialogsSaveAfterTheirChecks)
{
    TfmItemGroups cards(nullptr, 1, -1, 1);
    testsupport::ClearShown();
    cards.btnNew->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});

    TfmItemGroupDetail detail(nullptr, -1, false);
    EXPECT_EQ(detail.windowTitle(), "Item Group Detail");
    testsupport::ClearShown();
    detail.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Code"});
    detail.cdsRecord->FieldByName("CODE").SetAsString("KNEE");
    testsupport::Answer(mrNo);
    detail.btnOK->click();
    EXPECT_NE(detail.result(), mrOk);
    testsupport::Answer(mrYes);
    detail.btnOK->click();
    ASSERT_EQ(detail.result(), mrOk);
    const int card = Conn().ExecScalar("SELECT ITEMGROUPPK FROM ITEMGROUP WHERE CODE = 'KNEE'").toInt();

    const int gauze = Add({.Type = ctItem, .Code = "GAUZE", .Desc = "Gauze"});
    TfmPreferenceCardItemDetail line(nullptr, -1, card, gauze, TITem);
    EXPECT_EQ(line.windowTitle(), "Prefernece Card Item");
    EXPECT_EQ(line.ebCode->Text(), "GAUZE: Gauze");
    EXPECT_EQ(line.CodeSetPK(), gauze);
    testsupport::ClearShown();
    line.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Quantity."});
    line.cdsRecord->FieldByName("QUANTITY").SetAsInteger(4);
    testsupport::Answer(mrYes);
    line.btnOK->click();
    ASSERT_EQ(line.result(), mrOk);
    const int lineKey = Conn().ExecScalar("SELECT GROUPITEMPK FROM GROUPITEMS WHERE ITEMGROUPPK = :G", {{"G", card}}).toInt();

    // Editing a line picks its code with the drug look-up, whatever the line's kind.
    TfmPreferenceCardItemDetail edit(nullptr, lineKey, card, -1, TDrug);
    EXPECT_EQ(edit.windowTitle(), "Prefernece Card Drug");
    EXPECT_EQ(edit.CodeSetPK(), gauze);
    testsupport::OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<TfmLookUpDrug *>(&d), nullptr);
        return int(mrCancel);
    });
    edit.ebCode->Click();
    EXPECT_EQ(edit.CodeSetPK(), gauze);
}
