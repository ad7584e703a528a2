// The charge sheet's windows and procedures on a fresh demo installation: the admission filters, the code column,
// the rights on the lines, the card and group procedures, the item-group picker and the preference cards.

#include "ChargeSheetTestHelpers.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "DbError.h"
#include "Dialect.h"
#include "Format.h"
#include "SQLQuery.h"
#include "StoredProc.h"
#include "TDBGrid.h"
#include "TfmChargeItemGroups.h"
#include "TfmChargeSheetMain.h"
#include "TfmPreferenceCardDetail.h"
#include "TfmPreferenceCardDetailEdit.h"
#include "TfmPreferenceCardItems.h"
#include "TfmPreferenceCardPrint.h"
#include "TfmPreferenceCards.h"
#include "TRadioGroup.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The charge sheet's own rows of the demo (keys 400 to 499); other subsystems' demo files add rows of their own.
QList<int> Keys(TClientDataSet &ds, const QString &field)
{
    QList<int> keys;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName(field).AsInteger() >= 400 && ds.FieldByName(field).AsInteger() < 500) keys << ds.FieldByName(field).AsInteger();
    ds.First();
    return keys;
}

} // namespace

TEST_F(TChargeSheetDbTest, AdmissionFiltersListHospitalAdmissionsInTheirRange)
{
    SignIn("ADMIN");
    TfmChargeSheetMain main;
    EXPECT_EQ(main.windowTitle(), "Charge Sheet (64 Bit)");
    EXPECT_EQ(main.cbFilter->currentIndex(), 0);
    EXPECT_EQ(Keys(*main.cdsAdmissions, "ADMISSIONPK"), (QList<int>{400, 401}));   // newest first, not discharged
    EXPECT_FALSE(main.deFrom->isEnabled());
    EXPECT_EQ(main.cdsAdmissions->FieldByName("MRN").AsString(), "2-LUI-400");
    QStringList captions;
    for (int c = 0; c < main.cvAdmissions->ColumnCount(); ++c)
        if (!main.cvAdmissions->isColumnHidden(c)) captions << main.cvAdmissions->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Patient", "DOS", "Physician", "Procedure", "Acc #"}));
    // The charges beside the list are those of its current admission, after every reading of the list.
    const auto charges = [&] {
        EXPECT_EQ(main.tvCharges->RecordCount(), main.cdsServiceEvents->RecordCount());
        return Keys(*main.cdsServiceEvents, "ADMISSIONPK");
    };
    EXPECT_EQ(charges(), QList<int>{});
    main.cbFilter->setCurrentIndex(1);
    EXPECT_EQ(Keys(*main.cdsAdmissions, "ADMISSIONPK"), QList<int>{402});
    EXPECT_EQ(charges(), (QList<int>{402, 402, 402}));
    main.cbFilter->setCurrentIndex(3);
    EXPECT_EQ(Keys(*main.cdsAdmissions, "ADMISSIONPK"), (QList<int>{402, 403}));
    EXPECT_EQ(charges(), (QList<int>{402, 402, 402}));
    main.cbFilter->setCurrentIndex(4);
    EXPECT_TRUE(main.deFrom->isEnabled());
    main.deFrom->setDate(QDate::currentDate().addDays(-20));
    main.deTo->setDate(QDate::currentDate().addDays(-20));
    main.btnSelect->click();
    EXPECT_EQ(Keys(*main.cdsAdmissions, "ADMISSIONPK"), QList<int>{403});
    EXPECT_EQ(charges(), QList<int>{});
    // A cancelled admission is not listed.
    Conn().ExecSQL("UPDATE ADMISSION SET CANCELLED = 1 WHERE ADMISSIONPK = 403");
    main.btnSelect->click();
    EXPECT_TRUE(main.cdsAdmissions->IsEmpty());
    EXPECT_EQ(main.CurrentAdmissionPK(), 0);
}

TEST_F(TChargeSheetDbTest, TheAdmissionListReadsThroughItsIndexInItsOrder)
{
    // The admitted list (the one the program opens on) reads only admissions not yet discharged, a range only its
    // days; both in the list's order, without sorting.
    SignIn("ADMIN");
    TfmChargeSheetMain main;
    for (const auto &[filter, index] : {std::pair{0, "IX_ADMISSION_ADMITTED"}, {1, "IX_ADMISSION_ADMITDATE"},
                                        {4, "IX_ADMISSION_ADMITDATE"}}) {
        main.cbFilter->setCurrentIndex(filter);
        TParamValues params;
        for (int i = 0; i < main.cdsAdmissions->Params().Count(); ++i)
            params.emplace_back(main.cdsAdmissions->Params()[i].Name(), main.cdsAdmissions->Params()[i].Value());
        const QString plan = testsupport::QueryPlan(Conn(), main.cdsAdmissions->CommandText(), params);
        const auto says = [&](const char *what) { return plan.contains(what, Qt::CaseInsensitive); };
        EXPECT_TRUE(says(index)) << filter << "\n" << plan.toStdString();
        EXPECT_FALSE(says("TEMP B-TREE") || says("Sort")) << filter << "\n" << plan.toStdString();
    }
}

TEST_F(TChargeSheetDbTest, TheFilterAndItsDatesAreKeptForTheNextStart)
{
    SignIn("ADMIN");
    {
        TfmChargeSheetMain main;
        main.cbFilter->setCurrentIndex(4);
        main.deFrom->setDate(QDate(2024, 2, 29));
        main.deTo->setDate(QDate(2024, 3, 31));
    }
    EXPECT_EQ(ReadSetting("ChargeSheetMain", "FromDay"), "29");
    TfmChargeSheetMain again;
    EXPECT_EQ(again.cbFilter->currentIndex(), 4);
    EXPECT_EQ(again.deFrom->date(), QDate(2024, 2, 29));
    EXPECT_EQ(again.deTo->date(), QDate(2024, 3, 31));
    WriteSetting("ChargeSheetMain", "FromMonth", "13");
    TfmChargeSheetMain invalid;
    EXPECT_EQ(invalid.deFrom->date(), QDate::currentDate().addDays(-7));
}

TEST_F(TChargeSheetDbTest, CodesShowByLineType)
{
    TClientDataSet ds;
    const struct
    {
        int type;
        QStringList values;   // code, mods 1-4, separator
        const char *shown;
    } cases[] = {
        {0, {"L3650 ", "RT", "", " ", "", "-"}, "L3650-RT"}, {0, {"A4550", "", "", "", "", "-"}, "A4550"},
        {1, {" SUP1401 ", "", "", "", "", "-"}, "SUP1401"},  {2, {"99999010102", "", "", "", "", ""}, "99999-0101-02"},
        {2, {"123", "", "", "", "", ""}, "123--"},           {5, {"X", "", "", "", "", ""}, ""},
    };
    ds.SetConnection(&Conn());
    ds.SetCommandText("SELECT 1 AS LINEITEMTYPE, CODEID, MOD1, MOD2, MOD3, MOD4, CODEID AS MODSEPARATOR FROM CODESET WHERE 1 = 0");
    ds.Open();
    for (const auto &c : cases) {
        ds.Append();
        ds.FieldByName("LINEITEMTYPE").SetAsInteger(c.type);
        const char *fields[] = {"CODEID", "MOD1", "MOD2", "MOD3", "MOD4", "MODSEPARATOR"};
        for (int i = 0; i < 6; ++i) ds.FieldByName(fields[i]).SetAsString(c.values[i]);
        EXPECT_EQ(TfmChargeSheetMain::ChargeCodeDisplay(ds), c.shown);
        ds.Cancel();
    }
}

TEST_F(TChargeSheetDbTest, ViewersMayNotAddEditOrDeleteLines)
{
    SignIn("ADMIN");
    FMain->MySecurity.Wardtally = 1;
    TfmChargeSheetMain main;
    main.cbFilter->setCurrentIndex(1);   // the discharged admission with lines
    ASSERT_FALSE(main.cdsServiceEvents->IsEmpty());
    main.ppmNewChargesPopup();
    for (QAction *a : {main.ppmiProcedure, main.ppmiItem, main.ppmiDrug, main.ppmiAddGroup}) EXPECT_FALSE(a->isEnabled());
    main.btnEditCharge->click();
    main.btnDeleteCharge->click();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 402"), 3);

    FMain->MySecurity.Wardtally = 2;
    main.ppmNewChargesPopup();
    EXPECT_TRUE(main.ppmiItem->isEnabled());
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    main.btnDeleteCharge->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 402"), 2);

    // A line another workstation deleted meanwhile: the database's refusal is shown as the update error.
    Conn().ExecSQL("DELETE FROM SERVICEEVENT WHERE SERVICEEVENTPK = :K", {{"K", main.cdsServiceEvents->FieldByName("SERVICEEVENTPK").AsInteger()}});
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    main.btnDeleteCharge->click();
    ASSERT_EQ(testsupport::ShownTexts().size(), 3) << testsupport::ShownTexts().join("|").toStdString();
    EXPECT_TRUE(testsupport::ShownTexts()[1].startsWith("Error in Update: ")) << testsupport::ShownTexts()[1].toStdString();
    EXPECT_GT(testsupport::ShownTexts()[1].size(), QString("Error in Update: ").size());
}

TEST_F(TChargeSheetDbTest, CardsAndGroupsBecomePricedLinesOfTheAdmission)
{
    const auto run = [&](const char *proc, const char *keyParam, int key, int admission) {
        TSQLStoredProc p(Conn(), proc);
        p.Params().Add(keyParam, ftInteger).SetAsInteger(key);
        p.Params().Add("@AdmissionPK", ftInteger).SetAsInteger(admission);
        p.Params().Add("@UserName", ftString).SetAsString("NURSE");
        p.ExecProc();
    };
    run("Add_PreferenceCard", "@PreferenceCardPK", 400, 400);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT CODESETPK, UNITS, LINEITEMTYPE, COSTPERUNIT, ADDEDBY, SERVICEDATE, EXCLUDEFROMCLAIM, REVENUECODE "
             "FROM SERVICEEVENT WHERE ADMISSIONPK = 400 ORDER BY SERVICEEVENTPK");
    q.Open();
    QStringList lines;
    for (; !q.Eof(); q.Next())
        lines << QString("%1 x%2 t%3 %4 %5").arg(q.FieldByName("CODESETPK").AsInteger()).arg(q.FieldByName("UNITS").AsInteger())
                     .arg(q.FieldByName("LINEITEMTYPE").AsInteger())
                     .arg(q.FieldByName("COSTPERUNIT").IsNull() ? QString("-") : FormatCurr("0.00", q.FieldByName("COSTPERUNIT").AsCurrency()))
                     .arg(q.FieldByName("ADDEDBY").AsString());
    // Every line of the card in the order entered, priced at the payer's fee; equipment has no price.
    EXPECT_EQ(lines, (QStringList{"406 x1 t1 - NURSE", "407 x1 t1 - NURSE", "400 x2 t1 6.50 NURSE", "401 x2 t1 6.50 NURSE",
                                  "404 x1 t1 7.00 NURSE", "39 x2 t1 9.50 NURSE", "408 x1 t1 - NURSE"}));
    q.Close();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT S, ADMISSION A WHERE S.ADMISSIONPK = A.ADMISSIONPK "
                    "AND S.SERVICEDATE = A.ADMITDATE AND S.ADMISSIONPK = 400"),
              7);

    run("Add_ItemGroup", "@ItemGroupPK", 401, 401);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 401"), 2);
    EXPECT_EQ(Count("SELECT UNITS FROM SERVICEEVENT WHERE ADMISSIONPK = 401 AND CODESETPK = 402"), 2);
    // Nothing is added for a card or admission that does not exist.
    EXPECT_THROW(run("Add_PreferenceCard", "@PreferenceCardPK", 999, 400), EDatabaseError);
    EXPECT_THROW(run("Add_ItemGroup", "@ItemGroupPK", 400, 999), EDatabaseError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK IN (400, 401, 999)"), 9);
}

TEST_F(TChargeSheetDbTest, TheItemGroupPickerOrdersLocatesAndKeepsItsOrder)
{
    SignIn("ADMIN");
    {
        ChargeSheet::TfmItemGroups picker(nullptr, 0);
        EXPECT_EQ(picker.windowTitle(), "Preference Cards");
        EXPECT_FALSE(picker.btnNew->isVisibleTo(&picker));
        EXPECT_EQ(picker.rgSearch->ItemIndex(), 0);
        EXPECT_EQ(picker.cdsLookUp->FieldByName("CODE").AsString(), "CLOSE");
        EXPECT_EQ(picker.cdsGroupItems->RecordCount(), 2);   // the current group's items
        picker.ebID->setText("co");
        EXPECT_EQ(picker.cdsLookUp->FieldByName("ITEMGROUPPK").AsInteger(), 400);
        EXPECT_EQ(picker.cdsGroupItems->RecordCount(), 3);
        picker.rgSearch->SetItemIndex(1);
        picker.rgSearchClick();
        picker.ebDescription->setText("wound");
        EXPECT_EQ(picker.cdsLookUp->FieldByName("ITEMGROUPPK").AsInteger(), 401);
        picker.btnOK->click();
        EXPECT_EQ(picker.ItemGroupPK(), 401);
    }
    ChargeSheet::TfmItemGroups again(nullptr, 0);
    EXPECT_EQ(again.rgSearch->ItemIndex(), 1);
}

TEST_F(TChargeSheetDbTest, PreferenceCardsSearchTheirCodeOrTheirDescription)
{
    SignIn("ADMIN");
    {
        TfmPreferenceCards cards(nullptr, 1, false);
        EXPECT_TRUE(cards.rbDescription->isChecked());
        EXPECT_FALSE(cards.btnOK->isVisibleTo(&cards));
        EXPECT_EQ(cards.btnCancel->text(), "&Close");
        EXPECT_EQ(cards.cdsGrid->RecordCount(), 2);
        cards.ebSearch->setText("dr har'low");   // the quote is dropped; the description is searched
        ASSERT_EQ(cards.cdsGrid->RecordCount(), 1);
        EXPECT_EQ(cards.cdsGrid->FieldByName("Physician").AsString(), "Evelyn Harlow");
        EXPECT_EQ(cards.cdsGrid->FieldByName("ItemCount").AsInteger(), 7);
        cards.rbCode->click();
        EXPECT_EQ(cards.cdsGrid->RecordCount(), 0);   // "dr harlow" starts no code
        cards.ebSearch->setText("clo");
        EXPECT_EQ(cards.cdsGrid->FieldByName("Code").AsString(), "CLOSURE");
    }
    EXPECT_EQ(ReadSetting("Preference Cards", "SearchBy"), "1");
    TfmPreferenceCards pick(nullptr, 0, true);
    EXPECT_TRUE(pick.rbCode->isChecked());
    EXPECT_FALSE(pick.pnButtons->isVisibleTo(&pick));
    EXPECT_TRUE(pick.ppmiItems->isEnabled());
    pick.ebSearch->setText("nothing");
    pick.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Preference Card."});
    pick.ebSearch->setText("");
    pick.btnOK->click();
    EXPECT_EQ(pick.PreferenceCardPK(), 401);   // ordered by code: CLOSURE first
}

TEST_F(TChargeSheetDbTest, ACardIsKeptWithItsLinesOnTheirPages)
{
    SignIn("ADMIN");
    TfmPreferenceCardDetail card(nullptr, -1, false);
    card.cdsRecord->FieldByName("Code").SetAsString("KNEE");
    card.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Description"});
    card.cdsRecord->FieldByName("Descript").SetAsString("Knee arthroscopy");
    testsupport::Answer(mrYes);
    card.btnOK->click();
    const int key = card.NewRecordPK();
    ASSERT_GT(key, 401);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PreferenceCard WHERE Code = 'KNEE' AND PreferenceCardPK = :K", {{"K", key}}), 1);

    TfmPreferenceCardItems items(nullptr, key);
    ASSERT_EQ(items.pcItems->count(), 6);
    EXPECT_EQ(items.pcItems->tabText(0), "Positioning Devices");
    for (TClientDataSet *ds : items.cdsPages) EXPECT_TRUE(ds->IsEmpty());
    items.pcItems->setCurrentIndex(3);   // Sutures
    testsupport::ClearShown();
    items.btnEditClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Suture."});
    testsupport::OnModal([](QDialog &d) {
        auto &line = dynamic_cast<TfmPreferenceCardDetailEdit &>(d);
        EXPECT_EQ(line.windowTitle(), "Preference Card Detail Edit");
        line.ChooseItem(402);
        line.btnOK->click();   // no quantity yet
        EXPECT_EQ(testsupport::ShownTexts().last(), "You must anter a Qty.");
        line.cdsRecord->FieldByName("Qty").SetAsInteger(3);
        testsupport::Answer(mrYes);
        line.btnOK->click();
        return line.result();
    });
    items.btnNewClick();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PreferenceCardDetail WHERE PreferenceCardPK = :K AND DetailType = 'Sutures' "
                    "AND CodesetPK = 402 AND Qty = 3", {{"K", key}}),
              1);
    EXPECT_EQ(items.cdsPages[3]->RecordCount(), 1);
    EXPECT_TRUE(TfmPreferenceCardDetailEdit::StockItemType("Sutures"));
    EXPECT_FALSE(TfmPreferenceCardDetailEdit::StockItemType("Equipment"));

    // A viewer sees no New, Edit or Delete.
    FMain->MySecurity.PreferenceCards = 1;
    TfmPreferenceCardItems viewer(nullptr, key);
    EXPECT_FALSE(viewer.btnNew->isVisibleTo(&viewer));
}


TEST_F(TChargeSheetDbTest, TheCardPrintsItsLinesByDetailType)
{
    SignIn("ADMIN");
    TfmPreferenceCardPrint print(nullptr, 400, 2);
    EXPECT_EQ(print.ReportName(), "PreferenceCard01");
    QStringList types;
    for (print.cdsCard->First(); !print.cdsCard->Eof(); print.cdsCard->Next())
        types << print.cdsCard->FieldByName("DetailType").AsString();
    EXPECT_EQ(types, (QStringList{"Positioning", "Instruments", "Gloves", "Gloves", "Supplies", "Supplies", "Equipment"}));
    print.cdsCard->First();
    EXPECT_EQ(print.cdsCard->FieldByName("Physician").AsString(), "Evelyn Harlow");
    EXPECT_EQ(print.cdsCard->FieldByName("Surgery").AsString(), "Colorectal scrn; hi risk ind");
    EXPECT_EQ(print.cdsCard->FieldByName("Location").AsString(), "OR storage, bay 2");
    ASSERT_TRUE(print.LoadReportFromTemplate(print.ReportName()));
    EXPECT_GT(print.rptReport.Generate()->PageCount(), 0);
    TfmPreferenceCardPrint none(nullptr, 401 + 1000, 2);
    EXPECT_TRUE(none.cdsCard->IsEmpty());

    // A card without lines still prints its description and note.
    Conn().ExecSQL("INSERT INTO PreferenceCard (PreferenceCardPK, Code, Descript, Note) VALUES (402, 'HIP', 'Hip, Dr Harlow', 'Cell saver')");
    TfmPreferenceCardPrint bare(nullptr, 402, 2);
    ASSERT_EQ(bare.cdsCard->RecordCount(), 1);
    EXPECT_EQ(bare.cdsCard->FieldByName("Descript").AsString(), "Hip, Dr Harlow");
    EXPECT_EQ(bare.cdsCard->FieldByName("Note").AsString(), "Cell saver");
    EXPECT_TRUE(bare.cdsCard->FieldByName("ItemCode").IsNull());
}

TEST_F(TChargeSheetDbTest, ANewCardTakesItsItemsAtOnce)
{
    SignIn("ADMIN");
    TfmPreferenceCards cards(nullptr, 1, false);
    testsupport::OnModal([](QDialog &d) {
        auto &card = dynamic_cast<TfmPreferenceCardDetail &>(d);
        card.cdsRecord->FieldByName("Code").SetAsString("KNEE");
        card.cdsRecord->FieldByName("Descript").SetAsString("Knee arthroscopy");
        testsupport::Answer(mrYes);
        card.btnOK->click();
        return card.result();
    });
    int itemsOf = 0;
    testsupport::OnModal([&](QDialog &d) {
        itemsOf = dynamic_cast<TfmPreferenceCardItems &>(d).PreferenceCardPK();
        return int(mrCancel);
    });
    cards.btnNew->click();
    EXPECT_GT(itemsOf, 401);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PreferenceCard WHERE Code = 'KNEE' AND PreferenceCardPK = :K", {{"K", itemsOf}}), 1);
}
