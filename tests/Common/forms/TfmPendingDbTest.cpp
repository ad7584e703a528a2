// The pending admissions list: which admissions it lists, the account number, the hospital filter kept per user,
// hiding a row and the focused row's additional procedures.

#include "AdmissionFixture.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TfmPending.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

class TPendingDbTest : public TAdmissionDbTest
{
protected:
    void SetUp() override
    {
        TAdmissionDbTest::SetUp();
        AddPatient(12, "Able", "Al");
        AddPatient(13, "Baker", "Beatrice");
        AddPatient(87, "Zulu", "Zed");
        AddProvider(20, "Smith", "Ann");
        Surgery = Add({.Type = 1, .Code = "47562", .Desc = "Lap chole"});
        AddAdmission(345, 12, 0, EncodeDate(2024, 3, 5), 0, 20, Surgery);     // listed
        AddAdmission(346, 13, 1, EncodeDate(2024, 3, 6), 0, 20, Surgery);     // listed, hospital
        AddAdmission(347, 13, 0, EncodeDate(2024, 3, 7), 0, 20);              // no principal procedure
        AddAdmission(348, 13, 1, EncodeDate(2024, 3, 8), 0, 20, Surgery);     // invoiced
        AddAdmission(349, 13, 0, EncodeDate(2024, 3, 9), 0, 20, Surgery);     // only a receipt
        AddAdmission(350, 13, 2, EncodeDate(2024, 3, 9), 0, 20, Surgery);     // pending kind
        AddAdmission(351, 13, 0, EncodeDate(2024, 3, 9), 0, 20, Surgery);     // cancelled
        AddAdmission(352, 13, 0, EncodeDate(2024, 3, 9), 0, 20, Surgery);     // postponed
        AddAdmission(353, 13, 0, EncodeDate(2024, 3, 9), 0, 20, Surgery);     // hidden
        AddAdmission(354, 87, 0, EncodeDate(2024, 3, 9), 0, 20, Surgery);     // the excluded patient
        Conn().ExecSQL("UPDATE ADMISSION SET Cancelled = 1 WHERE AdmissionPK = 351");
        Conn().ExecSQL("UPDATE ADMISSION SET Postponed = 1 WHERE AdmissionPK = 352");
        Conn().ExecSQL("UPDATE ADMISSION SET HideFromPending = 'T' WHERE AdmissionPK = 353");
        Conn().ExecSQL("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionType, LineType) VALUES "
                       "(1, 348, 13, 0, 0), (2, 349, 13, 2, 0), (3, 349, 13, 0, 1)");
        Conn().ExecSQL("INSERT INTO INVOICETYPE (INVOICETYPEPK, CODE) VALUES (1, 'HOSP')");
        Conn().ExecSQL("UPDATE ADMISSION SET InvoiceTypePK = 1 WHERE AdmissionPK = 346");
        WriteSetting("PendingInvoices", "ExcludedPatient", "87");
    }
    QStringList Column(TfmPending &AForm, const QString &AField)
    {
        QStringList texts;
        for (int r = 0; r < AForm.gPending->RecordCount(); ++r)
            texts << AForm.gPending->DisplayText(r, AForm.gPending->ColumnOf(AField));
        return texts;
    }
    int Surgery = 0;
};

TEST_F(TPendingDbTest, ListsUninvoicedAdmissionsWithAProcedureThatAreNeitherCancelledNorHidden)
{
    TfmPending form(nullptr);
    EXPECT_EQ(form.windowTitle(), "Pending");
    EXPECT_EQ(Column(form, "MRN"), QStringList({"12-AL-345", "13-BEA-346", "13-BEA-349"}));
    EXPECT_EQ(Column(form, "PATNAME"), QStringList({"Able, Al", "Baker, Beatrice", "Baker, Beatrice"}));
    EXPECT_EQ(Column(form, "InvoiceType"), QStringList({"None", "HOSP", "None"}));
    EXPECT_EQ(Column(form, "PROVNAME").first(), "Smith, Ann");
    form.cdsPending->First();
    EXPECT_EQ(form.cdsPending->FieldByName("ADMTYPE").AsString(), "Office");
    EXPECT_EQ(form.lblProcedure->text(), "47562 Lap chole");

    WriteSetting("PendingInvoices", "ExcludedPatient", "");
    TfmPending everyone(nullptr);
    EXPECT_EQ(everyone.cdsPending->RecordCount(), 4);
}

TEST_F(TPendingDbTest, HospitalOnlyIsRememberedFromOneOpeningToTheNext)
{
    {
        TfmPending form(nullptr);
        EXPECT_FALSE(form.cbHospitalOnly->isChecked());
        form.cbHospitalOnly->click();
        EXPECT_EQ(Column(form, "MRN"), QStringList({"13-BEA-346"}));
        form.btnClose->click();
    }
    EXPECT_EQ(ReadSetting("PendingInvoices", "ShowHospital"), "T");
    {
        TfmPending form(nullptr);
        EXPECT_TRUE(form.cbHospitalOnly->isChecked());
        EXPECT_EQ(form.cdsPending->RecordCount(), 1);
        form.cbHospitalOnly->click();
        form.btnClose->click();
    }
    TfmPending form(nullptr);
    EXPECT_EQ(form.cdsPending->RecordCount(), 3);
}

TEST_F(TPendingDbTest, HidingARowTakesItOffTheListForGood)
{
    TfmPending form(nullptr);
    form.cdsPending->First();
    form.miHideFromPending->trigger();
    EXPECT_EQ(Column(form, "MRN"), QStringList({"13-BEA-346", "13-BEA-349"}));
    EXPECT_EQ(Scalar("SELECT HideFromPending FROM ADMISSION WHERE AdmissionPK = 345").toString(), "T");
    EXPECT_EQ(Scalar("SELECT PatientPK FROM ADMISSION WHERE AdmissionPK = 345").toInt(), 12);
}

TEST_F(TPendingDbTest, TheFocusedAdmissionShowsItsAdditionalProcedures)
{
    const int other = Add({.Type = 1, .Code = " 44950 ", .Desc = " Appendectomy "});
    Conn().ExecSQL("INSERT INTO ADDLPROC (AdmissionPK, CodesetPK, ProcDate) VALUES (346, :C, :D)",
                   {{"C", other}, {"D", DateTimeValue(EncodeDate(2024, 3, 6))}});
    TfmPending form(nullptr);
    EXPECT_EQ(form.lvAddlProcs->RecordCount(), 0);
    form.cdsPending->Locate("ADMISSIONPK", TValue(346));
    ASSERT_EQ(form.lvAddlProcs->RecordCount(), 1);
    EXPECT_EQ(form.lvAddlProcs->DisplayText(0, 0), "44950");
    EXPECT_EQ(form.lvAddlProcs->DisplayText(0, 1), "Appendectomy");
    EXPECT_EQ(form.lvAddlProcs->DisplayText(0, 2), "3/6/2024");
    EXPECT_EQ(form.lblAttending->text(), "Smith, Ann");
}

} // namespace
