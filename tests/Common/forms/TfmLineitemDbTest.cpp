// The charge line window: pricing by payer, self-pay and minutes, the revenue-code dates, validation, the total
// question, and the stock each save records.

#include "AdmissionFixture.h"
#include "DBControls.h"
#include "Preferences.h"
#include "TButtonEdit.h"
#include "TfmInstitutionalAdmission.h"
#include "TfmLineitem.h"

#include <QLabel>
#include <QLineEdit>

using namespace codesetfixtures;

namespace {

class TLineitemDbTest : public TAdmissionDbTest
{
protected:
    void SetUp() override
    {
        TAdmissionDbTest::SetUp();
        AddPatient(1, "Doe", "Jane");
        AddPayer(10, "Acme Health");
        AddPayer(11, "Self Pay", "T");
        AddCoverage(100, 1, 10);
        AddCoverage(101, 1, 11);
        AddAdmission(500, 1, 1, EncodeDate(2024, 3, 5), 100);
        AddAdmission(501, 1, 1, EncodeDate(2024, 3, 6));
        AddAdmission(502, 1, 1, EncodeDate(2024, 3, 7), 101);
        Conn().ExecSQL("INSERT INTO STOCKROOM (STOCKROOMPK, DESCRIPT, PULLFROM) VALUES (1, 'Central Supply', 1), "
                       "(2, 'OR Core', 1), (3, 'Closed Room', 0)");
        Conn().ExecSQL("INSERT INTO BillingConfig (BillingConfigPK, AdjustInventory) VALUES (1, 1)");
        Conn().ExecSQL("INSERT INTO REVENUECODE (REVENUECODEPK, CODE) VALUES (1, '0200'), (2, '0220')");
        Gauze = Add({.Type = 5, .Code = "GZ44", .Desc = "Gauze 4x4", .BaseFee = 2.5});
        Gown = Add({.Type = 5, .Code = "GWN", .Desc = "Gown", .BaseFee = 7.0});
        Clamp = Add({.Type = 5, .Code = "CLMP", .Desc = "Clamp", .BaseFee = 30.0, .NonDiminish = "T"});
        Anesthesia = Add({.Type = 1, .Code = "00100", .Desc = "Anesthesia", .BaseFee = 5.0});
        SetFees(Gauze, 2.5, 3.0);
        SetFees(Gown, 7.0, 8.0);
        for (int item : {Gauze, Gown})
            Conn().ExecSQL("INSERT INTO StockRoomLevel (StockRoomPK, CodesetPK, Quantity) VALUES (1, :C, 100), (2, :C, 100)",
                           {{"C", item}});
    }
    void SetFees(int ACode, double ABase, double AInsurance, double AMinute = 0, double AInsuranceMinute = 0,
                 int AIncrement = 0)
    {
        const auto money = [](double v) { return v > 0 ? TValue(Currency::FromDouble(v)) : NullValue(ftCurrency); };
        Conn().ExecSQL("UPDATE ITEM SET BASEFEE = :B, INSURANCEFEE = :I, MINUTECHARGE = :M, INSURANCEMINUTECHARGE = :IM, "
                       "INCREMENT = :N WHERE CODESETPK = :C",
                       {{"B", money(ABase)}, {"I", money(AInsurance)}, {"M", money(AMinute)}, {"IM", money(AInsuranceMinute)},
                        {"N", AIncrement}, {"C", ACode}});
    }
    int Level(int AItem, int ARoom)
    {
        return Scalar("SELECT Quantity FROM StockRoomLevel WHERE CodesetPK = :C AND StockRoomPK = :R",
                      {{"C", AItem}, {"R", ARoom}}).toInt();
    }
    // Saves the window with the quantity, answering Yes to the total.
    bool Save(TfmLineitem &AForm, const QString &AQuantity)
    {
        AForm.neQty->setText(AQuantity);
        testsupport::Answer(mrYes);
        return AForm.SaveLine();
    }
    Currency Cost(TfmLineitem &AForm) { return AForm.cdsLine->FieldByName("COSTPERUNIT").AsCurrency(); }
    int Gauze = 0, Gown = 0, Clamp = 0, Anesthesia = 0;
};

TEST_F(TLineitemDbTest, ChargesByTheMinuteInWholeIncrementsPlusTheBaseCharge)
{
    struct TCase
    {
        int Minutes, Increment;
        double Expected;
    };
    for (const TCase &c : {TCase{95, 15, 80.0}, TCase{30, 60, 20.0}, TCase{45, 0, 470.0}}) {
        SetFees(Anesthesia, 5.0, 20.0, 9.0, 10.0, c.Increment);
        TfmServiceItem form(nullptr, -1, Anesthesia, 500);
        EXPECT_TRUE(form.ChargedByMinute());
        EXPECT_EQ(form.lblQty->text(), "Minutes");
        EXPECT_EQ(form.lblUnitCost->text(), "Minute Rate");
        form.neQty->setText(QString::number(c.Minutes));
        ASSERT_TRUE(form.ValidateLine()) << testsupport::ShownTexts().join("|").toStdString();
        EXPECT_EQ(form.cdsLine->FieldByName("UNITS").AsInteger(), 1);
        EXPECT_EQ(form.cdsLine->FieldByName("MINUTES").AsInteger(), c.Minutes);
        EXPECT_EQ(Cost(form), Currency::FromDouble(c.Expected)) << c.Minutes << "/" << c.Increment;
    }
}

TEST_F(TLineitemDbTest, PricesFromThePayerUnlessSelfPayAndFromTheInsuranceFeeWithoutCoverage)
{
    const int item = Scalar("SELECT ITEMPK FROM ITEM WHERE CODESETPK = :C", {{"C", Gauze}}).toInt();
    for (int payer : {10, 11})
        Conn().ExecSQL("INSERT INTO ItemPayerPricing (InsurancePK, ItemPK, Customary) VALUES (:P, :I, 55)",
                       {{"P", payer}, {"I", item}});
    struct TCase
    {
        int Admission;
        double Expected;
        const char *Caption;
    };
    for (const TCase &c : {TCase{500, 55.0, "Unit Charge"}, TCase{502, 2.5, "Unit Cost"}, TCase{501, 3.0, "Unit Cost"}}) {
        TfmHospitalItem form(nullptr, -1, Gauze, c.Admission);
        EXPECT_FALSE(form.ChargedByMinute());
        EXPECT_EQ(Cost(form), Currency::FromDouble(c.Expected)) << c.Admission;
        EXPECT_EQ(form.lblUnitCost->text(), c.Caption);
    }
}

TEST_F(TLineitemDbTest, ANewLineStartsOnTheAdmitDateWithItsDefaultsAndShowsItsCode)
{
    TfmHospitalItem form(nullptr, -1, Gauze, 500);
    TClientDataSet &l = *form.cdsLine;
    EXPECT_EQ(l.FieldByName("SERVICEDATE").AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(l.FieldByName("LINEITEMTYPE").AsInteger(), 1);
    EXPECT_EQ(l.FieldByName("ADDEDBY").AsString(), "clerk");
    EXPECT_EQ(l.FieldByName("EXCLUDEFROMCLAIM").AsString(), "F");
    EXPECT_EQ(l.FieldByName("RELATEDTOPRIMARYDIAG").AsString(), "T");
    EXPECT_EQ(form.beItem->Text(), "GZ44: Gauze 4x4");
    EXPECT_EQ(form.neQty->text(), "1");
    EXPECT_TRUE(form.PulledFromShown());
    EXPECT_EQ(l.FieldByName("STOCKROOMPK").AsInteger(), 1);   // the first stock room items are pulled from
    EXPECT_EQ(form.windowTitle(), "Item");
}

TEST_F(TLineitemDbTest, ValidationNamesTheFirstMissingEntry)
{
    TfmHospitalItem noItem(nullptr, -1, 0, 500);
    EXPECT_FALSE(noItem.EndDateApplies());
    EXPECT_FALSE(noItem.ValidateLine());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select an Item.");

    TfmHospitalItem noRoom(nullptr, -1, Gauze, 500);
    noRoom.cdsLine->FieldByName("STOCKROOMPK").Clear();
    EXPECT_FALSE(noRoom.ValidateLine());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select the stock room the item was pulled from.");

    TfmHospitalItem noQuantity(nullptr, -1, Gauze, 500);
    noQuantity.neQty->setText("0.4");
    EXPECT_FALSE(noQuantity.ValidateLine());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a Quantity.");

    TfmHospitalItem negative(nullptr, -1, Gauze, 500);
    negative.neQty->setText("(2)");
    EXPECT_TRUE(negative.ValidateLine());
    EXPECT_EQ(negative.cdsLine->FieldByName("UNITS").AsInteger(), -2);
}

TEST_F(TLineitemDbTest, ARevenueCodeOf0193To0210AsksForAnEndDate)
{
    Conn().ExecSQL("UPDATE CODESET SET RevenueCodePK = 1 WHERE CODESETPK = :C", {{"C", Gauze}});
    Conn().ExecSQL("UPDATE CODESET SET RevenueCodePK = 2 WHERE CODESETPK = :C", {{"C", Gown}});
    TfmHospitalItem room(nullptr, -1, Gauze, 500);
    EXPECT_TRUE(room.EndDateApplies());
    EXPECT_EQ(room.lblServiceDate->text(), "Start Date");
    EXPECT_EQ(room.cdsLine->FieldByName("REVENUECODE").AsString(), "0200");
    EXPECT_FALSE(room.ValidateLine());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter an End Date.");

    room.ChooseItem(Gown);
    EXPECT_FALSE(room.EndDateApplies());
    EXPECT_EQ(room.lblServiceDate->text(), "Service Date");
    EXPECT_TRUE(room.ValidateLine());
}

TEST_F(TLineitemDbTest, SavingRecordsTheStockEachChangeUses)
{
    int line = -1;
    {
        TfmHospitalItem form(nullptr, -1, Gauze, 500);
        ASSERT_TRUE(Save(form, "3"));
        EXPECT_EQ(testsupport::ShownTexts().last(), "Total Charge $9.00. Apply Updates?");
        line = form.ServiceEventPK();
    }
    EXPECT_EQ(Level(Gauze, 1), 97);
    {
        TfmHospitalItem form(nullptr, line, Gauze, 500);
        EXPECT_EQ(form.neQty->text(), "3");
        ASSERT_TRUE(Save(form, "5"));
    }
    EXPECT_EQ(Level(Gauze, 1), 95);
    {
        TfmHospitalItem form(nullptr, line, Gauze, 500);
        form.ChooseItem(Gown);
        form.cdsLine->FieldByName("STOCKROOMPK").SetAsInteger(2);
        ASSERT_TRUE(Save(form, "5"));
    }
    EXPECT_EQ(Level(Gauze, 1), 100);
    EXPECT_EQ(Level(Gown, 2), 95);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEEVENT").toInt(), 1);
    EXPECT_EQ(ReadSetting("LineItem", "StockRoomPK"), "2");
}

TEST_F(TLineitemDbTest, DeletingAStockItemChargeGivesItsQuantityBack)
{
    int line = -1;
    {
        TfmHospitalItem form(nullptr, -1, Gauze, 500);
        ASSERT_TRUE(Save(form, "4"));
        line = form.ServiceEventPK();
    }
    ASSERT_EQ(Level(Gauze, 1), 96);
    TfmInstitutionalAdmission admission(nullptr, 500, 1);
    admission.FormShow();
    ASSERT_TRUE(admission.cdsServices->Locate("SERVICEEVENTPK", TValue(line)));
    testsupport::Answer(mrNo);
    admission.btnDeleteClick();
    EXPECT_EQ(Level(Gauze, 1), 96);
    testsupport::Answer(mrYes);
    admission.btnDeleteClick();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEEVENT").toInt(), 0);
    EXPECT_EQ(Level(Gauze, 1), 100);
}

TEST_F(TLineitemDbTest, ALineSwitchedFromMinutesToAPerUnitItemKeepsNoMinutes)
{
    SetFees(Anesthesia, 5.0, 20.0, 9.0, 10.0, 15);
    const int visit = Add({.Type = 1, .Code = "99213", .Desc = "Office visit", .BaseFee = 60.0});
    int line = -1;
    {
        TfmServiceItem form(nullptr, -1, Anesthesia, 500);
        ASSERT_TRUE(Save(form, "45"));
        line = form.ServiceEventPK();
    }
    ASSERT_EQ(Scalar("SELECT MINUTES FROM SERVICEEVENT WHERE SERVICEEVENTPK = :K", {{"K", line}}).toInt(), 45);
    {
        TfmServiceItem form(nullptr, line, Anesthesia, 500);
        form.ChooseItem(visit);
        EXPECT_FALSE(form.ChargedByMinute());
        ASSERT_TRUE(Save(form, "2"));
    }
    EXPECT_TRUE(Scalar("SELECT MINUTES FROM SERVICEEVENT WHERE SERVICEEVENTPK = :K", {{"K", line}}).isNull());
    TfmServiceItem again(nullptr, line, visit, 500);
    EXPECT_EQ(again.lblQty->text(), "Qty");
    EXPECT_EQ(again.neQty->text(), "2");
}

TEST_F(TLineitemDbTest, ANonDiminishingItemHasNoStockRoomAndRecordsNothing)
{
    const int before = Scalar("SELECT COUNT(*) FROM StockRoomLevel").toInt();
    TfmHospitalItem form(nullptr, -1, Gauze, 500);
    form.ChooseItem(Clamp);
    EXPECT_FALSE(form.PulledFromShown());
    EXPECT_TRUE(form.cdsLine->FieldByName("STOCKROOMPK").IsNull());
    ASSERT_TRUE(Save(form, "2"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM StockRoomLevel").toInt(), before);
    EXPECT_EQ(Scalar("SELECT QuantityOnHand FROM CODESET WHERE CODESETPK = :C", {{"C", Clamp}}).toInt(), 0);
}

TEST_F(TLineitemDbTest, NoToTheTotalSavesNothingAndKeepsEditing)
{
    TfmHospitalItem form(nullptr, -1, Gauze, 500);
    form.neQty->setText("2");
    testsupport::Answer(mrNo);
    EXPECT_FALSE(form.SaveLine());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEEVENT").toInt(), 0);
    EXPECT_EQ(form.cdsLine->State(), dsEdit);
    EXPECT_EQ(Level(Gauze, 1), 100);
}

TEST_F(TLineitemDbTest, TheEntryFunctionsShowTheirKindAndHandBackTheKey)
{
    QString caption;
    testsupport::OnModal([&](QDialog &d) {
        auto &form = dynamic_cast<TfmLineitem &>(d);
        caption = form.windowTitle();
        form.neQty->setText("2");
        testsupport::Answer(mrYes);
        form.btnOKClick();
        return form.result();
    });
    int line = -1;
    EXPECT_TRUE(EditDrugItem(line, 500, Gauze));
    EXPECT_EQ(caption, "Drug Item");
    EXPECT_GT(line, 0);
    EXPECT_EQ(Scalar("SELECT LINEITEMTYPE FROM SERVICEEVENT WHERE SERVICEEVENTPK = :K", {{"K", line}}).toInt(), 2);

    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    int none = -1;
    EXPECT_FALSE(EditServiceItem(none, 500, Anesthesia));
    EXPECT_EQ(none, -1);
}

} // namespace
