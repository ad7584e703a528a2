// The locations list and its two edit dialogs on a database.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "MainConnectionDbTest.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TestSupport.h"
#include "TfmLocationEdit.h"
#include "TfmLocationMaintanence.h"
#include "TfmSublocationEdit.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QString ApplyUpdates = "Apply Updates?";

class TLocationsDbTest : public TMainConnectionDbTest
{
protected:
    int AddBillingProvider(const QString &last, const QString &first)
    {
        return Scalar("INSERT INTO BILLINGPROVIDER (LASTORGNAME, FNAME) VALUES (:L, :F) RETURNING BILLINGPROVIDERPK",
                      {{"L", last}, {"F", first}})
            .toInt();
    }
    int AddLocation(const QString &code, const QString &description, int billingProvider, int active = -1)
    {
        return Scalar("INSERT INTO LOCATION (LOCATIONID, DESCRIPT, BILLINGPROVIDERPK, FACILITYCODE, ACTIVE) "
                      "VALUES (:C, :D, :B, '24', :A) RETURNING LOCATIONPK",
                      {{"C", code}, {"D", description}, {"B", billingProvider}, {"A", active}})
            .toInt();
    }
    int AddSublocation(int location, const QString &code, const QString &deleted)
    {
        return Scalar("INSERT INTO SUBLOCATION (LOCATIONPK, CODE, DESCRIPT, DELETED) VALUES (:L, :C, :C, :D) "
                      "RETURNING SUBLOCATIONPK",
                      {{"L", location}, {"C", code}, {"D", deleted}})
            .toInt();
    }
    static void Set(TClientDataSet &ds, const char *field, const TValue &value) { ds.FieldByName(field).SetValue(value); }
};

} // namespace

TEST_F(TLocationsDbTest, ListShowsBothLevelsAndKeepsItsOrderInTheSettings)
{
    const int provider = AddBillingProvider("Riverside Surgical ", "");
    const int north = AddLocation("NOR", "North Wing", provider);
    AddLocation("ANN", "Zeta Annex", -1, 0);
    AddSublocation(north, "OR1", "F");
    AddSublocation(north, "OR2", "T");

    for (const char *stored : {"", "abc"}) {
        WriteSetting("Location", "OrderBy", stored);
        TfmLocationMaintanence list(nullptr, 1, true);
        EXPECT_EQ(list.rgSearch->ItemIndex(), 0) << stored;
        EXPECT_FALSE(list.ebID->isHidden());
        EXPECT_TRUE(list.ebDescription->isHidden());
        EXPECT_EQ(list.cdsLocations->FieldByName("LOCATIONID").AsString(), "ANN");
    }
    {
        WriteSetting("Location", "OrderBy", "1");
        TfmLocationMaintanence list(nullptr, 0, false);
        EXPECT_EQ(list.windowTitle(), "Locations");
        EXPECT_FALSE(list.btnOK->isHidden());
        EXPECT_EQ(list.btnClose->text(), "&Cancel");
        EXPECT_TRUE(list.pnEditButtons->isHidden());
        EXPECT_FALSE(list.ebDescription->isHidden());
        const TDBGrid &grid = *list.tvLocations;
        ASSERT_EQ(grid.RecordCount(), 2);
        EXPECT_EQ(list.cdsLocations->FieldByName("DESCRIPT").AsString(), "North Wing");
        EXPECT_EQ(grid.DisplayText(grid.FocusedRecord(), grid.ColumnOf("BillingProvider")), "Riverside Surgical");
        const auto active = [&](int record) {
            return grid.model()->index(record, grid.ColumnOf("ACTIVE")).data(Qt::CheckStateRole).toInt();
        };
        EXPECT_EQ(active(grid.FocusedRecord()), Qt::Checked);
        // Typing finds the description, whatever its case.
        list.ebDescription->setText("zeta");
        EXPECT_EQ(list.cdsLocations->FieldByName("LOCATIONID").AsString(), "ANN");
        EXPECT_EQ(active(grid.FocusedRecord()), Qt::Unchecked);
        EXPECT_EQ(list.tvSubLocations->RecordCount(), 0);
        // The sub-locations follow the location; a deleted one is struck out and stays listed.
        list.cdsLocations->Locate("LOCATIONID", TValue("NOR"));
        ASSERT_EQ(list.tvSubLocations->RecordCount(), 2);
        const auto struck = [&](int record) {
            return list.tvSubLocations->model()->index(record, 0).data(Qt::FontRole).value<QFont>().strikeOut();
        };
        EXPECT_FALSE(struck(0));
        EXPECT_TRUE(struck(1));
        list.rgSearch->SetItemIndex(0);
        list.rgSearchClick();
    }
    EXPECT_EQ(ReadSetting("Location", "OrderBy"), "0");
}

TEST_F(TLocationsDbTest, EditAndDeleteWorkOnTheFocusedLevelAndDoNothingOnAnEmptyOne)
{
    const int north = AddLocation("NOR", "North Wing", AddBillingProvider("Riverside", "Ann"));
    const int room = AddSublocation(north, "OR1", "F");
    TfmLocationMaintanence list(nullptr, 1, true);

    // The annex has no rooms: Edit and Delete on the sub-locations do nothing.
    const int annex = AddLocation("ANN", "Annex", -1);
    list.cdsLocations->Refresh();
    list.cdsLocations->Locate("LOCATIONPK", TValue(annex));
    list.SetFocusedLevel(TfmLocationMaintanence::lvSubLocations);
    testsupport::ClearShown();
    list.btnEdit->click();
    list.btnDelete->click();
    EXPECT_TRUE(testsupport::Shown().empty());

    // Edit opens the focused room; New on that level opens a new sub-location.
    list.cdsLocations->Locate("LOCATIONPK", TValue(north));
    testsupport::OnModal([&](QDialog &d) {
        auto &edit = dynamic_cast<TfmSublocationEdit &>(d);
        EXPECT_EQ(edit.cdsRecord->FieldByName("SUBLOCATIONPK").AsInteger(), room);
        return int(mrCancel);
    });
    list.btnEdit->click();
    testsupport::OnModal([&](QDialog &d) {
        auto &edit = dynamic_cast<TfmSublocationEdit &>(d);
        EXPECT_TRUE(edit.cdsRecord->FieldByName("SUBLOCATIONPK").IsNull());
        EXPECT_TRUE(edit.cdsRecord->FieldByName("LOCATIONPK").IsNull());   // the user chooses the location
        return int(mrCancel);
    });
    list.btnNew->click();

    // Delete asks and removes the row from its table.
    testsupport::Answer(mrYes);
    list.btnDelete->click();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SUBLOCATION").toInt(), 0);
    list.SetFocusedLevel(TfmLocationMaintanence::lvLocations);
    testsupport::OnModal([&](QDialog &d) {
        EXPECT_EQ(dynamic_cast<TfmLocationEdit &>(d).cdsRecord->FieldByName("LOCATIONPK").AsInteger(), north);
        return int(mrCancel);
    });
    list.btnEdit->click();
    testsupport::Answer(mrYes);
    list.btnDelete->click();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOCATION WHERE LOCATIONPK = :K", {{"K", north}}).toInt(), 0);
    EXPECT_EQ(list.cdsLocations->RecordCount(), 1);
}

TEST_F(TLocationsDbTest, LocationDialogChecksItsEntriesAndSavesANewActiveLocation)
{
    const int provider = AddBillingProvider("Riverside", "Ann");
    TfmLocationEdit edit(nullptr, -1, false);
    EXPECT_EQ(edit.windowTitle(), "Edit Location");
    EXPECT_EQ(edit.cdsRecord->FieldByName("ACTIVE").AsInteger(), -1);
    EXPECT_TRUE(edit.ckbACTIVE->isChecked());
    EXPECT_EQ(edit.cbBILLINGPROVIDERPK->findText("Riverside, Ann"), 0);
    EXPECT_EQ(edit.cbFACILITYCODE->count(), 28);

    const char *const messages[] = {"You must enter a Code.", "You must select a Billing Provider.",
                                    "You must select a Facility Code."};
    const std::pair<const char *, TValue> entries[] = {{"LOCATIONID", TValue("OR")}, {"BILLINGPROVIDERPK", TValue(provider)},
                                                       {"FACILITYCODE", TValue("24")}};
    for (int i = 0; i < 3; ++i) {
        testsupport::ClearShown();
        edit.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{messages[i]});
        EXPECT_NE(edit.result(), mrOk);
        Set(*edit.cdsRecord, entries[i].first, entries[i].second);
    }
    // A refused apply keeps the dialog open and writes nothing.
    testsupport::Answer(mrNo);
    edit.btnOK->click();
    EXPECT_NE(edit.result(), mrOk);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOCATION").toInt(), 0);
    testsupport::Answer(mrYes);
    edit.btnOK->click();
    EXPECT_EQ(edit.result(), mrOk);
    EXPECT_GT(edit.NewRecordPK(), 0);
    EXPECT_EQ(Scalar("SELECT ACTIVE FROM LOCATION WHERE LOCATIONPK = :K AND LOCATIONID = 'OR' AND FACILITYCODE = '24'",
                     {{"K", edit.NewRecordPK()}})
                  .toInt(),
              -1);
}

TEST_F(TLocationsDbTest, SublocationDialogChecksItsEntriesAndKeepsTheColour)
{
    const int north = AddLocation("NOR", "North Wing", -1);
    int saved = 0;
    {
        TfmSublocationEdit edit(nullptr, -1, false);
        EXPECT_EQ(edit.windowTitle(), "Edit Sublocation");
        EXPECT_EQ(edit.cdsRecord->FieldByName("DELETED").AsString(), "F");
        EXPECT_EQ(edit.cbApptColour->itemText(edit.cbApptColour->count() - 1), "Other..");
        testsupport::ClearShown();
        edit.btnOK->click();
        Set(*edit.cdsRecord, "CODE", TValue("OR1"));
        edit.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must enter a Code.", "You must select a Location."}));
        Set(*edit.cdsRecord, "LOCATIONPK", TValue(north));
        edit.ckbOperatingRoom->click();
        // "Other.." opens the colour dialog with white custom colours.
        testsupport::OnModal([](QDialog &d) {
            auto &colours = dynamic_cast<QColorDialog &>(d);
            EXPECT_EQ(QColorDialog::customColor(0), QColor(Qt::white));
            colours.setCurrentColor(QColor(0x12, 0x34, 0x56));
            return int(mrOk);
        });
        edit.ChooseOtherColour();
        testsupport::Answer(mrYes);
        edit.btnOK->click();
        ASSERT_EQ(edit.result(), mrOk);
        saved = edit.NewRecordPK();
    }
    // Red in the low byte.
    EXPECT_EQ(Scalar("SELECT APPTCOLOUR FROM SUBLOCATION WHERE SUBLOCATIONPK = :K", {{"K", saved}}).toInt(), 0x563412);
    EXPECT_EQ(Scalar("SELECT OperatingRoom FROM SUBLOCATION WHERE SUBLOCATIONPK = :K", {{"K", saved}}).toInt(), -1);
    TfmSublocationEdit again(nullptr, saved, false);
    EXPECT_EQ(again.SelectedColour(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(again.cdsRecord->FieldByName("CODE").AsString(), "OR1");
}
