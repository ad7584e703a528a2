#include "AccountTestHelpers.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TfmAdmissionStatuses.h"
#include "TfmCostAnalysis.h"
#include "TfmMergeTo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class AdmissionDialogsDbTest : public TAccountDialogDbTest
{
protected:
    void SetUp() override
    {
        TAccountDialogDbTest::SetUp();
        Patient = AddPatient();
        Visit = AddAdmission(Patient, EncodeDate(2024, 3, 10));
    }
    int Patient = -1;
    int Visit = -1;

    int AddRevenueCode(const QString &code, const QString &descript)
    {
        return Insert("INSERT INTO REVENUECODE (CODE, DESCRIPT) VALUES (:C, :D) RETURNING REVENUECODEPK",
                      {{"C", code}, {"D", descript}});
    }
    // A service event with its facility cost (AWP, NULL when not above 0) of a code with its revenue code.
    int AddCostedEvent(int code, int units, Currency awp, Currency charge)
    {
        const int event = AddServiceEvent(Visit, code, EncodeDate(2024, 3, 10), charge, units, "T");
        Exec("UPDATE SERVICEEVENT SET AWP = :A WHERE SERVICEEVENTPK = :E",
             {{"A", awp > Currency(0) ? TValue(awp) : NullValue(ftCurrency)}, {"E", event}});
        return event;
    }
    QStringList RevenueRows(TfmCostAnalysis &d)
    {
        QStringList rows;
        TClientDataSet &r = *d.cdsRevenueCodes;
        for (r.First(); !r.Eof(); r.Next())
            rows << r.FieldByName("REVCODETEXT").AsString() + "|" + CurrToStr(r.FieldByName("TOTALCOSTS").AsCurrency()) + "|"
                        + CurrToStr(r.FieldByName("TOTALCHARGES").AsCurrency());
        return rows;
    }
};

TEST_F(AdmissionDialogsDbTest, CostAnalysisTotalsTheVisitPerEventAndPerRevenueCode)
{
    const int room = AddRevenueCode("0120", "Room");
    const int roomCode = AddCode("R1", "Room day");
    const int drugCode = AddCode("D1", "Drug");
    Exec("UPDATE CODESET SET REVENUECODEPK = :R WHERE CODESETPK = :C", {{"R", room}, {"C", roomCode}});
    AddCostedEvent(roomCode, 3, Currency::FromRaw(12500), Currency(4));   // 3.75 cost, 12.00 charge
    AddCostedEvent(roomCode, 1, Currency(2), Currency(5));
    AddCostedEvent(drugCode, 2, Currency(0), Currency::FromRaw(15000));   // no AWP: no cost

    TfmCostAnalysis d(nullptr, Visit);
    EXPECT_EQ(d.windowTitle(), "Admission Cost Analysis");
    EXPECT_EQ(d.cdsEvents->RecordCount(), 3);   // excluded from claims, still costed
    EXPECT_EQ(d.TotalCost(), Currency::FromRaw(57500));
    EXPECT_EQ(d.TotalCharge(), Currency(20));
    EXPECT_EQ(d.lbTotalCost->text(), "5.75");
    EXPECT_EQ(d.lbTotalCharge->text(), "20.00");
    EXPECT_EQ(RevenueRows(d), (QStringList{"0120: Room|5.75|17", "N/A|0|3"}));
    EXPECT_EQ(d.grdRevenueCodes->FooterText(d.grdRevenueCodes->ColumnOf("TOTALCHARGES")), "20.00");
    EXPECT_EQ(d.grdEvents->ColumnOf("TOTALCOST"), -1);   // hidden

    // Fill In Costs: the missing AWP comes from the code; a present one stays.
    Exec("UPDATE CODESET SET AWP = :A", {{"A", Currency::FromRaw(7500)}});
    d.miFillInCosts->trigger();
    EXPECT_EQ(d.TotalCost(), Currency::FromRaw(72500));
    EXPECT_EQ(RevenueRows(d), (QStringList{"0120: Room|5.75|17", "N/A|1.5|3"}));
    d.miFillInCosts->trigger();   // nothing left to fill
    EXPECT_EQ(d.TotalCost(), Currency::FromRaw(72500));
}

TEST_F(AdmissionDialogsDbTest, MergeTargetsAreThePatientsOtherVisitsNewestFirst)
{
    const int doctor = Insert("INSERT INTO PROVIDER (FNAME, LASTORGNAME) VALUES ('Ann', 'Lee') RETURNING PROVIDERPK");
    const int office = AddAdmission(Patient, EncodeDate(2024, 1, 5), 0, doctor);
    const int hospital = AddAdmission(Patient, EncodeDate(2024, 2, 5), 1, doctor);
    AddAdmission(AddPatient("Other", "Pat", "P-2"), EncodeDate(2024, 2, 9));

    TfmMergeTo d(nullptr, Patient, Visit);
    EXPECT_EQ(d.windowTitle(), "Merge To");
    ASSERT_EQ(d.lbAdmissions->count(), 2);
    EXPECT_EQ(d.lbAdmissions->item(0)->text(), ShortDate(EncodeDate(2024, 2, 5)) + " Ann Lee (Hospital)");
    EXPECT_EQ(d.lbAdmissions->item(1)->text(), ShortDate(EncodeDate(2024, 1, 5)) + " Ann Lee (Office)");
    EXPECT_EQ(d.lbAdmissions->currentRow(), 0);
    d.lbAdmissions->setCurrentRow(1);
    d.btnOK->click();
    EXPECT_EQ(d.result(), int(mrOk));
    EXPECT_EQ(d.MergeToAdmissionPK(), office);
    EXPECT_NE(office, hospital);

    d.lbAdmissions->clearSelection();
    d.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"You must select an Admission"});
}

TEST_F(AdmissionDialogsDbTest, WithoutAnotherVisitNothingCanBeChosen)
{
    TfmMergeTo d(nullptr, Patient, Visit);
    ASSERT_EQ(d.lbAdmissions->count(), 1);
    EXPECT_EQ(d.lbAdmissions->item(0)->text(), "No Admissions Found");
    EXPECT_TRUE(d.lbAdmissions->selectedItems().isEmpty());
    d.lbAdmissions->setCurrentRow(0);   // even chosen, it is no visit to move notes to
    d.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"You must select an Admission"});
    EXPECT_EQ(d.MergeToAdmissionPK(), -1);
    EXPECT_NE(d.result(), int(mrOk));
}

TEST_F(AdmissionDialogsDbTest, StatusColoursComeFromThePreferencesAndOKWritesAllSixteen)
{
    WriteSetting("PatientTransactions", "PaidInFullFont", QString::number(0x0000FF));   // red as BGR
    WriteSetting("PatientTransactions", "PadiInFullBkg", "not a colour");
    TfmAdmissionStatuses d(nullptr);
    EXPECT_EQ(d.windowTitle(), "Admission Statuses");
    ASSERT_EQ(d.Statuses.size(), 8u);
    EXPECT_EQ(d.Statuses[2].Caption, "Paid In Full");
    EXPECT_EQ(d.ShownColour(2, false), QColor(255, 0, 0));
    EXPECT_EQ(d.ShownColour(2, true), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(d.ShownColour(0, false), QApplication::palette().color(QPalette::Text));

    d.SetColour(7, true, QColor(0, 0, 255));   // Void background blue
    d.btnOK->click();
    EXPECT_EQ(d.result(), int(mrOk));
    EXPECT_EQ(ReadSetting("PatientTransactions", "VoidedBkg"), QString::number(0xFF0000));
    EXPECT_EQ(ReadSetting("PatientTransactions", "PadiInFullBkg"), QString::number(clWindow));
    EXPECT_EQ(ReadSetting("PatientTransactions", "PaidInFullFont"), QString::number(0x0000FF));
    EXPECT_EQ(ReadSetting("PatientTransactions", "CollectionsFont"), QString::number(clWindowText));

    TfmAdmissionStatuses cancelled(nullptr);
    cancelled.SetColour(0, false, QColor(1, 2, 3));
    cancelled.btnCancel->click();
    EXPECT_EQ(ReadSetting("PatientTransactions", "CollectionsFont"), QString::number(clWindowText));
}

} // namespace
