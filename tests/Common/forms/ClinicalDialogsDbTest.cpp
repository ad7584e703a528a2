// The allergy, medication, NDC drug, alert and deletion-reason dialogs.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "PatientFormRoutines.h"
#include "PatientFormsFixture.h"
#include "Preferences.h"
#include "TRadioGroup.h"
#include "TfmDeletionReason.h"
#include "TfmDrugAlergyDetail.h"
#include "TfmLookUpNDCDrug.h"
#include "TfmMedicationDetail.h"
#include "TfmPatientAlertDetail.h"

#include <QTest>
#include <gtest/gtest.h>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

class ClinicalDialogsDbTest : public TPatientFormDbTest
{
protected:
    void SetUp() override
    {
        TPatientFormDbTest::SetUp();
        Patient = AddPatient("P1", "Smith", "John");
    }
    int Patient = 0;
};

} // namespace

TEST_F(ClinicalDialogsDbTest, ANewAllergyIsNumberedAfterThePatientsOthersAndAnEditKeepsItsNumber)
{
    const int other = AddPatient("P2", "Adams", "Ann");
    Conn().ExecSQL("INSERT INTO TBL_ALLERGY (PatientPK, ItemID, Allergy) VALUES (:P, 4, 'Latex'), (:O, 9, 'Dust')",
                   {{"P", Patient}, {"O", other}});
    const TDateTime before = NowToMinute();
    {
        TfmDrugAlergyDetail dlg(nullptr, "", Patient, -1);
        dlg.btnOK->click();
        EXPECT_EQ(ShownTexts(), QStringList{"You must enter an Alergy."});
        Type(dlg.ebAllergy, "Penicillin");
        Answer(mrYes);
        dlg.btnOK->click();
        EXPECT_EQ(dlg.result(), mrOk);
    }
    TSQLQuery q(Conn());
    q.SetSQL("SELECT ItemID, ADDEDBY, DATEADDED, NKDA, NKA FROM TBL_ALLERGY WHERE PatientPK = :P AND Allergy = 'Penicillin'");
    q.ParamByName("P").SetAsInteger(Patient);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ItemID").AsInteger(), 5);
    EXPECT_EQ(q.FieldByName("ADDEDBY").AsString(), "clerk");
    EXPECT_EQ(q.FieldByName("NKDA").AsString(), "F");
    EXPECT_EQ(q.FieldByName("NKA").AsString(), "F");
    const TDateTime added = q.FieldByName("DATEADDED").AsDateTime();
    EXPECT_GE(added, before);
    EXPECT_LE(added, NowToMinute());
    EXPECT_EQ(added, DateOnly(added) + TimeToMinute(added));   // whole minutes

    TfmDrugAlergyDetail edit(nullptr, "", Patient, 4);
    Type(edit.ebReaction, "Rash");
    Answer(mrYes);
    edit.btnOK->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TBL_ALLERGY WHERE PatientPK = :P AND ItemID = 4 AND Reaction = 'Rash'", {{"P", Patient}}), 1);
}

TEST_F(ClinicalDialogsDbTest, CancellingAnAllergyAsksOnlyWhenSomethingWasTyped)
{
    {
        TfmDrugAlergyDetail dlg(nullptr, "", Patient, -1);
        dlg.btnCancel->click();
        EXPECT_TRUE(ShownTexts().isEmpty());
        EXPECT_EQ(dlg.result(), mrCancel);
    }
    TfmDrugAlergyDetail dlg(nullptr, "", Patient, -1);
    Type(dlg.ebAllergy, "Latex");
    Answer(mrNo);
    dlg.btnCancel->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Discard changes to record?"});
    EXPECT_EQ(dlg.result(), 0);   // still open
}

TEST_F(ClinicalDialogsDbTest, AMedicationNeedsTheRightADrugAndAStatus)
{
    Rights().CaseManagerData = 1;
    TfmMedicationDetail dlg(nullptr, -1, Patient, false);
    dlg.TradeName = "ASPIRIN";
    dlg.LabelCode = "12345";
    dlg.LoadRecord();
    dlg.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
    Rights().CaseManagerData = 2;
    dlg.btnOK->click();
    EXPECT_EQ(ShownTexts().last(), "You must select a Status.");
    Choose(dlg.cbStatus, 1);
    Answer(mrYes);
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), mrOk);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT TRADENAME, LABELCODE, MEDSTATUS, ADDEDBY, ADDED, PATIENTPK FROM MEDICATION WHERE MEDICATIONPK = :K");
    q.ParamByName("K").SetAsInteger(dlg.NewRecordPK());
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("TRADENAME").AsString(), "ASPIRIN");
    EXPECT_EQ(q.FieldByName("LABELCODE").AsString(), "12345");
    EXPECT_EQ(q.FieldByName("MEDSTATUS").AsString(), "HT");
    EXPECT_EQ(q.FieldByName("ADDEDBY").AsString(), "clerk");
    EXPECT_EQ(q.FieldByName("PATIENTPK").AsInteger(), Patient);
    EXPECT_FALSE(q.FieldByName("ADDED").IsNull());
}

TEST_F(ClinicalDialogsDbTest, TheDrugLookUpFillsOrClearsTheMedicationsDrug)
{
    Conn().ExecSQL("INSERT INTO NDC (LABELCODE, PRODUCTCODE, TRADENAME) VALUES ('00001', '1111', 'Aspirin'), "
                   "('00002', '2222', 'asparaginase'), ('00003', '', 'Blank product')");
    TfmMedicationDetail dlg(nullptr, -1, Patient, false);
    dlg.LoadRecord();
    OnModal([](QDialog &d) {
        auto &look = dynamic_cast<TfmLookUpNDCDrug &>(d);
        EXPECT_FALSE(look.cdsDrugs->Active());   // empty until the user types
        look.rgSearch->SetItemIndex(2);
        look.rgSearchClick();
        look.ebTradeName->setText("ASP");
        EXPECT_EQ(look.cdsDrugs->RecordCount(), 2);
        EXPECT_EQ(look.cdsDrugs->FieldByName("TRADENAME").AsString(), "asparaginase");
        look.btnOK->click();
        return look.result();
    });
    dlg.ebDrugButtonClick();
    EXPECT_EQ(dlg.cdsRecord->FieldByName("TRADENAME").AsString(), "asparaginase");
    EXPECT_EQ(dlg.cdsRecord->FieldByName("PRODUCTCODE").AsString(), "2222");

    OnModal([](QDialog &d) {
        auto &look = dynamic_cast<TfmLookUpNDCDrug &>(d);
        look.rgSearch->SetItemIndex(1);
        look.rgSearchClick();
        look.ebProductCode->setText("9");
        EXPECT_TRUE(look.cdsDrugs->IsEmpty());
        look.btnOK->click();   // no drug focused: three empty values
        return look.result();
    });
    dlg.ebDrugButtonClick();
    EXPECT_TRUE(dlg.cdsRecord->FieldByName("TRADENAME").IsNull());
    EXPECT_TRUE(dlg.cdsRecord->FieldByName("LABELCODE").IsNull());
    EXPECT_EQ(ReadSetting("LookUpDrug", "OrderBy"), "1");
}

TEST_F(ClinicalDialogsDbTest, AnEmptyProductCodeSearchListsOnlyDrugsWithoutOne)
{
    Conn().ExecSQL("INSERT INTO NDC (LABELCODE, PRODUCTCODE, TRADENAME) VALUES ('00001', '1111', 'Aspirin'), ('00003', '', 'Blank')");
    WriteSetting("LookUpDrug", "OrderBy", "1");
    TfmLookUpNDCDrug look(nullptr);
    EXPECT_EQ(look.rgSearch->ItemIndex(), 1);
    EXPECT_TRUE(look.ebProductCode->isVisibleTo(&look));
    look.ebProductCode->setText(" ");
    EXPECT_EQ(look.cdsDrugs->RecordCount(), 1);
    EXPECT_EQ(look.cdsDrugs->FieldByName("TRADENAME").AsString(), "Blank");
}

TEST_F(ClinicalDialogsDbTest, AnAlertKeepsItsAuthorWhenEdited)
{
    int alert = 0;
    {
        TfmPatientAlertDetail dlg(nullptr, -1, Patient, false);
        dlg.btnOK->click();
        EXPECT_EQ(ShownTexts(), QStringList{"You must enter an Alert ID."});
        Choose(dlg.cbCode, 0);
        dlg.btnOK->click();
        EXPECT_EQ(ShownTexts().last(), "You must enter a Description.");
        Type(dlg.ebDescription, "Latex gloves");
        Answer(mrYes);
        dlg.btnOK->click();
        ASSERT_EQ(dlg.result(), mrOk);
        alert = dlg.NewRecordPK();
    }
    EXPECT_EQ(Scalar("SELECT ALERTID FROM PATIENTALERT WHERE PATIENTALERTPK = :K", {{"K", alert}}).toString(), "Latex Al  ");
    Conn().ExecSQL("UPDATE PATIENTALERT SET ADDED = :D WHERE PATIENTALERTPK = :K", {{"D", DateTimeValue(EncodeDate(2020, 1, 2))}, {"K", alert}});
    CurrentUserName = "nurse";
    TfmPatientAlertDetail dlg(nullptr, alert, Patient, false);
    Type(dlg.ebDescription, "Latex");
    Answer(mrYes);
    dlg.btnOK->click();
    ASSERT_EQ(dlg.result(), mrOk);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT DESCRIPT, ADDEDBY, ADDED FROM PATIENTALERT WHERE PATIENTALERTPK = :K");
    q.ParamByName("K").SetAsInteger(alert);
    q.Open();
    EXPECT_EQ(q.FieldByName("DESCRIPT").AsString(), "Latex");
    EXPECT_EQ(q.FieldByName("ADDEDBY").AsString(), "clerk");
    EXPECT_EQ(q.FieldByName("ADDED").AsDateTime(), EncodeDate(2020, 1, 2));
}

TEST_F(ClinicalDialogsDbTest, AnAlertNeedsCaseManagerDataToBeSaved)
{
    Rights().CaseManagerData = 1;
    TfmPatientAlertDetail dlg(nullptr, -1, Patient, false);
    Type(dlg.ebDescription, "Latex");
    dlg.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PATIENTALERT"), 0);
}

TEST(DeletionReason, OkTellsWhichReasonWasChosen)
{
    for (int choice : {0, 1}) {
        TfmDeletionReason dlg(nullptr);
        EXPECT_FALSE(dlg.Correction() || dlg.Removal());
        EXPECT_EQ(dlg.rgReason->ItemIndex(), 0);
        dlg.rgReason->SetItemIndex(choice);
        dlg.btnOK->click();
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_EQ(dlg.Correction(), choice == 0);
        EXPECT_EQ(dlg.Removal(), choice == 1);
    }
}
