// The office visit and hospital admission windows: opening new and saved admissions, the checks and the
// one-transaction save, the primary procedure's auto-fill, the code-set qualifiers, the billing statuses a user
// may set, invoice types, the grid's colours and filter, rights and closing.

#include "AdmissionFixture.h"
#include "DBControls.h"
#include "Preferences.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TfmInstitutionalAdmission.h"
#include "TfmOfficeAdmission.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace codesetfixtures;

namespace {

class TAdmissionWindowsDbTest : public TAdmissionDbTest
{
protected:
    void SetUp() override
    {
        TAdmissionDbTest::SetUp();
        AddPatient(1, "Doe", "Jane");
        AddPayer(10, "Acme Health");
        AddCoverage(100, 1, 10);
        AddCoverage(102, 1, 10, "S");
        AddProvider(20, "Smith", "Ann");
        AddProvider(21, "Retired", "Bob", "F");
        AddLocation(30, "Main Clinic");
        Diagnosis = Add({.Type = 2, .Code = "25000", .Desc = "Diabetes"});
        ICD10Diagnosis = Add({.Type = 9, .Code = "E119", .Desc = "Type 2 diabetes"});
        Visit = Add({.Type = 1, .Code = "99213", .Desc = "Office visit", .Mod1 = "25", .ICD9Proc = "8951", .BaseFee = 80.0});
        Surgery = Add({.Type = 1, .Code = "47562", .Desc = "Laparoscopic cholecystectomy", .BaseFee = 900.0});
        Conn().ExecSQL("INSERT INTO INVOICETYPE (INVOICETYPEPK, CODE, IA, PA, ACTIVE) VALUES (1, 'HOSP', 'T', 'F', -1), "
                       "(2, 'OFF', 'F', 'T', -1), (3, 'OLD', 'T', 'T', 0), (4, 'ANY', NULL, NULL, NULL)");
    }
    // The visit's required entries, as a user fills them.
    void FillOffice(TfmOfficeAdmission &AForm, bool AWithProcedure = true)
    {
        TClientDataSet &a = *AForm.cdsAdmission;
        a.FieldByName("PROVIDERPK").SetAsInteger(20);
        a.FieldByName("INSURANCEHISTORYPK").SetAsInteger(100);
        a.FieldByName("LOCATIONPK").SetAsInteger(30);
        a.FieldByName("CODESETPK").SetAsInteger(Diagnosis);
        if (AWithProcedure) AForm.SetPrimaryProcedure(Visit);
    }
    void FillHospital(TfmInstitutionalAdmission &AForm)
    {
        TClientDataSet &a = *AForm.cdsAdmission;
        AForm.edAdmitDate->setText("03/05/2024");
        AForm.teAdmitTime->setTime(QTime(14, 37, 45));
        for (const char *field : {"PROVIDERPK", "RENDERINGPROVIDERPK"}) a.FieldByName(field).SetAsInteger(20);
        a.FieldByName("LOCATIONPK").SetAsInteger(30);
        a.FieldByName("ADMISSIONTYPE").SetAsString("3");
        a.FieldByName("ADMISSIONSOURCE").SetAsString("1");
        a.FieldByName("ADMDIAGPK").SetAsInteger(Diagnosis);
        a.FieldByName("INSURANCEHISTORYPK").SetAsInteger(100);
        a.FieldByName("CODESETPK").SetAsInteger(Diagnosis);
        a.FieldByName("PRINCIPALPROCEDUREPK").SetAsInteger(Surgery);
        a.FieldByName("PRINCIPALPROCDATE").SetAsDateTime(EncodeDate(2024, 3, 5));
    }
    // Saves through "Save", answering the apply question.
    bool Save(TfmBaseAdmission &AForm)
    {
        testsupport::Answer(mrYes);
        return AForm.SaveAdmission();
    }
    QStringList Entries(const QComboBox *ACombo)
    {
        QStringList texts;
        for (int i = 0; i < ACombo->count(); ++i) texts << ACombo->itemText(i);
        return texts;
    }
    int Diagnosis = 0, ICD10Diagnosis = 0, Visit = 0, Surgery = 0;
};

TEST_F(TAdmissionWindowsDbTest, ANewVisitCoversItsChargeLinesUntilTheFirstSaveAndKeepsEarlyDiagnoses)
{
    TfmOfficeAdmission form(nullptr, -1, 1);
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), "Office Visit");
    EXPECT_FALSE(form.pnServicesCover->isHidden());
    EXPECT_EQ(form.lblSaveFirst->text(), "You Must Save Admission Before Adding Any Items");
    for (QPushButton *b : {form.btnNew, form.btnEdit, form.btnDelete}) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(form.cdsAdmission->FieldByName("ADMITDATE").AsDateTime(), Date());
    EXPECT_EQ(form.cdsAdmission->FieldByName("HIDEFROMPENDING").AsString(), "F");
    EXPECT_EQ(form.cdsAdmission->FieldByName("CodeType").AsInteger(), 1);
    EXPECT_EQ(form.ResultPK(), -1);

    testsupport::OnModal([](QDialog &) { return int(mrCancel); });   // the ICD-9 look-up, cancelled
    form.btnNewDiagClick();
    EXPECT_TRUE(form.Diags().isEmpty());
    form.cdsDiags->Append();
    form.cdsDiags->FieldByName("ADMISSIONPK").SetAsInteger(-1);
    form.cdsDiags->FieldByName("CODESETPK").SetAsInteger(ICD10Diagnosis);
    form.cdsDiags->Post();

    FillOffice(form);
    testsupport::Answer(mrYes);
    form.btnSaveAdmissionClick();
    const int key = form.AdmissionPK();
    ASSERT_GT(key, 0);
    EXPECT_EQ(form.ResultPK(), key);
    EXPECT_TRUE(form.pnServicesCover->isHidden());
    EXPECT_TRUE(form.btnNew->isEnabled());
    EXPECT_EQ(form.cdsAdmission->State(), dsEdit);
    EXPECT_EQ(Scalar("SELECT ADMISSIONPK FROM SECONDARYDIAG").toInt(), key);
    EXPECT_EQ(Scalar("SELECT RENDERINGPROVIDERPK FROM ADMISSION").toInt(), 20);
    EXPECT_EQ(Scalar("SELECT PROCTYPE FROM ADMISSION").toString(), "ABP");
    EXPECT_EQ(Scalar("SELECT CREATEDBY FROM ADMISSION").toString(), "clerk");
    EXPECT_EQ(form.bePrimaryProcedure->Text(), "99213-25(89.51)");
}

TEST_F(TAdmissionWindowsDbTest, OfficeChecksNameTheFirstMissingEntry)
{
    struct TCase
    {
        const char *Cleared;
        const char *Message;
    };
    for (const TCase &c : {TCase{"ADMITDATE", "You must enter a Date."}, TCase{"PROVIDERPK", "You must select a Provider."},
                           TCase{"INSURANCEHISTORYPK", "You must select a Primary Insurance."},
                           TCase{"LOCATIONPK", "You must select a Location."},
                           TCase{"CODESETPK", "You must select a Diagnosis."},
                           TCase{"PRINCIPALPROCEDUREPK", "You must select a Primary Procedure."}}) {
        TfmOfficeAdmission form(nullptr, -1, 1);
        form.FormShow();
        FillOffice(form);
        form.cdsAdmission->FieldByName(c.Cleared).Clear();
        EXPECT_FALSE(form.SaveAdmission()) << c.Cleared;
        EXPECT_EQ(testsupport::ShownTexts().last(), c.Message);
        EXPECT_EQ(form.cdsAdmission->State(), dsInsert);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ADMISSION").toInt(), 0);

    SetLevel("OmitPrimaryProcedure", 2);
    TfmOfficeAdmission optional(nullptr, -1, 1);
    optional.FormShow();
    EXPECT_TRUE(optional.lblPrimaryProcedure->styleSheet().isEmpty());
    FillOffice(optional, false);
    EXPECT_TRUE(Save(optional));
}

TEST_F(TAdmissionWindowsDbTest, SaveAutoFillsThePrimaryProcedureFromTheHospitalAdmissionOfThatDay)
{
    AddAdmission(700, 1, 1, EncodeDateTime(2024, 3, 6, 0, 0, 0, 0), 100, 20, Visit);
    AddAdmission(701, 1, 1, EncodeDateTime(2024, 3, 5, 23, 30, 0, 0), 100, 20, Surgery);
    AddAdmission(702, 1, 1, EncodeDateTime(2024, 3, 5, 9, 0, 0, 0), 100, 21, Visit);   // another provider
    TfmOfficeAdmission form(nullptr, -1, 1);
    form.FormShow();
    FillOffice(form, false);
    form.cdsAdmission->FieldByName("ADMITDATE").SetAsDateTime(EncodeDate(2024, 3, 5));
    testsupport::Answer(mrYes);   // auto fill
    testsupport::Answer(mrYes);   // apply
    form.btnSaveAdmissionClick();
    EXPECT_EQ(testsupport::ShownTexts().first(), "Primary Procedure is not filled in. Attempt to auto fill field now?");
    EXPECT_EQ(form.cdsAdmission->FieldByName("PRINCIPALPROCEDUREPK").AsInteger(), Surgery);
    EXPECT_GT(form.ResultPK(), 0);
}

TEST_F(TAdmissionWindowsDbTest, AnICD10DiagnosisIsShownAsABKAndStoredAsBK)
{
    TServiceGuard<std::function<bool(TCodeChoice &)>> guard(PickICD10Diagnosis, [this](TCodeChoice &c) {
        c.CodeSetPK = ICD10Diagnosis;
        c.Code = "E119";
        c.FormattedCode = "E11.9";
        c.Description = "Type 2 diabetes";
        return true;
    });
    Conn().ExecSQL("INSERT INTO BillingConfig (BillingConfigPK, ICD10Settings) VALUES (1, 2)");
    TfmOfficeAdmission form(nullptr, -1, 1);
    form.FormShow();
    EXPECT_TRUE(form.UseICD10());
    EXPECT_EQ(form.cdsAdmission->FieldByName("CodeType").AsInteger(), 11);
    form.beDiagnosisButtonClick();
    EXPECT_EQ(form.cdsAdmission->FieldByName("DIAGTYPE").AsString(), "ABK");
    EXPECT_EQ(form.beDiagnosis->Text(), "E119");
    EXPECT_EQ(form.beDiagnosis->Hint(), "Type 2 diabetes");
    FillOffice(form);
    form.cdsAdmission->FieldByName("CODESETPK").SetAsInteger(ICD10Diagnosis);
    ASSERT_TRUE(Save(form));
    EXPECT_EQ(Scalar("SELECT DIAGTYPE FROM ADMISSION").toString(), "BK");
    EXPECT_EQ(Scalar("SELECT PROCTYPE FROM ADMISSION").toString(), "BP");
}

TEST_F(TAdmissionWindowsDbTest, TheBillingStatusesFollowTheUsersAllowedList)
{
    Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, AllowedBillingStatuses) VALUES (1, 'admin', NULL), "
                   "(5, 'clerk', NULL), (6, 'lead', '0, 2,5')");
    AddAdmission(700, 1, 0, EncodeDate(2024, 3, 5), 100, 20, Visit);
    Conn().ExecSQL("UPDATE ADMISSION SET BillingStatus = 3");
    struct TCase
    {
        const char *User;
        QStringList Expected;
    };
    for (const TCase &c : {TCase{"admin", {"Open", "Paid In Full", "Attorney", "Collections", "Appeals", "Written Off", "Void"}},
                           TCase{"clerk", {"Open", "Collections"}},
                           TCase{"lead", {"Open", "Attorney", "Collections", "Written Off"}}}) {
        CurrentUserName = c.User;
        TfmOfficeAdmission form(nullptr, 700, 1);
        form.FormShow();
        EXPECT_EQ(Entries(form.lcbBillingStatus), c.Expected) << c.User;
        EXPECT_EQ(form.lcbBillingStatus->currentText(), "Collections");
    }
}

TEST_F(TAdmissionWindowsDbTest, InvoiceTypesOfferTheFlaggedActiveOnesAndTheOneInUse)
{
    TfmOfficeAdmission fresh(nullptr, -1, 1);
    EXPECT_EQ(Entries(fresh.lcbInvoiceType), QStringList({"ANY", "OFF"}));
    TfmInstitutionalAdmission hospital(nullptr, -1, 1);
    QStringList captions;
    for (const QLabel *label : hospital.findChildren<QLabel *>()) captions << label->text();
    EXPECT_TRUE(captions.contains("Admit Time") && captions.contains("DischargeTime")) << captions.join('|').toStdString();
    EXPECT_EQ(Entries(hospital.lcbInvoiceType), QStringList({"ANY", "HOSP"}));
    AddAdmission(700, 1, 0, EncodeDate(2024, 3, 5), 100, 20, Visit);
    Conn().ExecSQL("UPDATE ADMISSION SET InvoiceTypePK = 3");
    TfmOfficeAdmission usingOld(nullptr, 700, 1);
    EXPECT_EQ(Entries(usingOld.lcbInvoiceType), QStringList({"ANY", "OFF", "OLD"}));
    Conn().ExecSQL("UPDATE ADMISSION SET InvoiceTypePK = 1");
    TfmOfficeAdmission usingHospital(nullptr, 700, 1);
    EXPECT_EQ(Entries(usingHospital.lcbInvoiceType), QStringList({"ANY", "HOSP", "OFF"}));
}

TEST_F(TAdmissionWindowsDbTest, TheChargeLineGridShowsCodesColoursAndFiltersByKind)
{
    const int drug = Add({.Type = 3, .Code = "00002143380", .Desc = "Ondansetron"});
    const int item = Add({.Type = 5, .Code = "GZ44", .Desc = "Gauze"});
    AddAdmission(700, 1, 1, EncodeDate(2024, 3, 5), 100, 20, Visit);
    const auto line = [this](int pk, int code, int kind, double cost) {
        Conn().ExecSQL("INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, LINEITEMTYPE, UNITS, COSTPERUNIT) "
                       "VALUES (:PK, 700, :C, :K, 1, :U)",
                       {{"PK", pk}, {"C", code}, {"K", kind}, {"U", Currency::FromDouble(cost)}});
    };
    line(1, Visit, 0, 80);
    line(2, item, 1, 0);
    line(3, drug, 2, 12);
    WriteSetting("Admission", "CPTColour", QString::number(0x0000FF));   // red in the stored colour order
    TfmInstitutionalAdmission form(nullptr, 700, 1);
    form.FormShow();
    ASSERT_EQ(form.gServices->RecordCount(), 3);
    QStringList columns;
    for (int c = 0; c < form.gServices->ColumnCount(); ++c)
        columns << form.gServices->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columns, QStringList({"Date", "Code", "Description", "Units", "Unit Cost", "Added By", "Pulled From",
                                    "Deleted Item", "Incidental", "HCPCS"}));
    QStringList codes;
    for (int r = 0; r < 3; ++r) codes << form.gServices->DisplayText(r, form.gServices->ColumnOf("CodeDisplay"));
    EXPECT_EQ(codes, QStringList({"99213-25", "GZ44", "00002-1433-80"}));
    bool invalid = false;
    EXPECT_EQ(form.RowColour(0, &invalid), QColor(255, 0, 0));
    EXPECT_FALSE(invalid);
    form.RowColour(1, &invalid);
    EXPECT_TRUE(invalid);   // a unit cost of 0.00 is drawn in red whatever the kind
    EXPECT_FALSE(form.RowColour(2).isValid());

    form.miDrugs->trigger();
    EXPECT_EQ(form.cdsServices->RecordCount(), 1);
    EXPECT_TRUE(form.miDrugs->isChecked());
    EXPECT_FALSE(form.miAll->isChecked());
    form.miAll->trigger();
    EXPECT_EQ(form.cdsServices->RecordCount(), 3);
}

TEST_F(TAdmissionWindowsDbTest, ChargeLinesOfAnInvoicedAdmissionCannotBeDeleted)
{
    AddAdmission(700, 1, 0, EncodeDate(2024, 3, 5), 100, 20, Visit);
    Conn().ExecSQL("INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, LINEITEMTYPE) VALUES (1, 700, :C, 0)",
                   {{"C", Visit}});
    Conn().ExecSQL("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionType, LineType) VALUES (1, 700, 1, 0, 0)");
    TfmOfficeAdmission form(nullptr, 700, 1);
    form.FormShow();
    form.btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "An Invoice has already been created for this Admission and items cannnot "
                                                "be deleted. You must update the Invoice(s).");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEEVENT").toInt(), 1);
    Conn().ExecSQL("DELETE FROM TX");
    testsupport::Answer(mrYes);
    form.btnDeleteClick();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEEVENT").toInt(), 0);
}

TEST_F(TAdmissionWindowsDbTest, ClosingWithChangesAsksAndNoKeepsTheWindowOpen)
{
    AddAdmission(700, 1, 0, EncodeDate(2024, 3, 5), 100, 20, Visit);
    TfmOfficeAdmission form(nullptr, 700, 1);
    form.FormShow();
    form.cdsAdmission->FieldByName("PLANNO").SetAsString("X-1");
    EXPECT_EQ(form.cdsAdmission->FieldByName("PLANNO").AsString(), "X-1");
    form.show();
    EXPECT_EQ(form.cdsAdmission->FieldByName("PLANNO").AsString(), "X-1");
    testsupport::Answer(mrNo);
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(testsupport::ShownTexts().last(), "Cancel without saving changes?");
    EXPECT_EQ(form.cdsAdmission->FieldByName("PLANNO").AsString(), "X-1");
    testsupport::Answer(mrYes);
    form.btnCancelClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Scalar("SELECT PlanNo FROM ADMISSION").isNull());
}

TEST_F(TAdmissionWindowsDbTest, ChoosingTheInsuranceCopiesItsPlanNumber)
{
    TfmOfficeAdmission form(nullptr, -1, 1);
    form.FormShow();
    EXPECT_EQ(Entries(form.lcbInsurance), QStringList({"Acme Health Plan"}));
    EXPECT_EQ(Entries(form.lcbProvider), QStringList({"Smith, Ann"}));   // active providers for a new visit
    form.cdsAdmission->FieldByName("INSURANCEHISTORYPK").SetAsInteger(100);
    EXPECT_EQ(form.cdsAdmission->FieldByName("PLANNO").AsString(), "PN-10");
}

TEST_F(TAdmissionWindowsDbTest, CtrlDeleteEmptiesACoverageAndAltBackspaceTheInvoiceType)
{
    TfmInstitutionalAdmission form(nullptr, -1, 1);
    form.FormShow();
    TClientDataSet &a = *form.cdsAdmission;
    for (const char *field : {"INSURANCEHISTORYPK", "SECINSURANCEPK", "INVOICETYPEPK"}) a.FieldByName(field).SetAsInteger(100);
    const auto press = [](QWidget *ABox, int AKey, Qt::KeyboardModifiers AModifiers) {
        QKeyEvent key(QEvent::KeyPress, AKey, AModifiers);
        QApplication::sendEvent(ABox, &key);
    };
    press(form.lcbInsurance, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(a.FieldByName("INSURANCEHISTORYPK").IsNull());
    EXPECT_FALSE(a.FieldByName("SECINSURANCEPK").IsNull());
    press(form.lcbSecondaryInsurance, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(a.FieldByName("SECINSURANCEPK").IsNull());
    press(form.lcbInvoiceType, Qt::Key_Backspace, Qt::ControlModifier);   // not its key
    EXPECT_FALSE(a.FieldByName("INVOICETYPEPK").IsNull());
    press(form.lcbInvoiceType, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_TRUE(a.FieldByName("INVOICETYPEPK").IsNull());
}

TEST_F(TAdmissionWindowsDbTest, HospitalSaveJoinsDateAndTimeToTheMinuteAndNeedsAStatusToDischarge)
{
    TfmInstitutionalAdmission form(nullptr, -1, 1);
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), "Hospital Admission");
    EXPECT_EQ(form.cdsAdmission->FieldByName("ADMDIAGTYPE").AsString(), "BJ");
    EXPECT_EQ(form.cdsAdmission->FieldByName("PDPOA").AsString(), "Y");
    EXPECT_FALSE(form.edAdmitDate->text().isEmpty());   // preset from today's admit date
    FillHospital(form);
    form.edDischargeDate->setText("03/07/2024");
    EXPECT_FALSE(form.SaveAdmission());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a Patient Status if discharging a patient.");
    form.cdsAdmission->FieldByName("PATIENTSTATUS").SetAsString("01");
    form.teDischargeTime->setTime(QTime(10, 15, 59));
    ASSERT_TRUE(Save(form));
    EXPECT_EQ(Scalar("SELECT ADMITDATE FROM ADMISSION").toDouble(), EncodeDateTime(2024, 3, 5, 14, 37, 0, 0));
    EXPECT_EQ(form.cdsAdmission->FieldByName("ADMITDATE").AsDateTime(), EncodeDateTime(2024, 3, 5, 14, 37, 0, 0));
    EXPECT_EQ(form.cdsAdmission->FieldByName("DISCHARGEDATE").AsDateTime(), EncodeDateTime(2024, 3, 7, 10, 15, 0, 0));
    EXPECT_EQ(Scalar("SELECT SUPERVISINGPROVIDERPK FROM ADMISSION").toInt(), 20);

    form.edDischargeDate->clear();
    ASSERT_TRUE(Save(form));
    EXPECT_TRUE(Scalar("SELECT PATIENTSTATUS FROM ADMISSION").isNull());
    EXPECT_TRUE(Scalar("SELECT DISCHARGEDATE FROM ADMISSION").isNull());

    form.edAdmitDate->clear();
    EXPECT_FALSE(form.SaveAdmission());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter an Admit Date.");
}

TEST_F(TAdmissionWindowsDbTest, HospitalChecksNameTheFirstMissingEntry)
{
    struct TCase
    {
        const char *Cleared;
        const char *Message;
    };
    for (const TCase &c : {TCase{"PROVIDERPK", "You must select an Attending Provider."},
                           TCase{"RENDERINGPROVIDERPK", "You must select an Operating Provider."},
                           TCase{"ADMISSIONTYPE", "You must select an Admission Type."},
                           TCase{"ADMISSIONSOURCE", "You must select an Admission Source."},
                           TCase{"ADMDIAGPK", "You must select an Admitting Diagnosis/Visit Reason."},
                           TCase{"CODESETPK", "You must select a Principal Diagnosis."},
                           TCase{"PRINCIPALPROCEDUREPK", "You must select a Principal Procedure."},
                           TCase{"PRINCIPALPROCDATE", "You must select a Principal Procedure Date."}}) {
        TfmInstitutionalAdmission form(nullptr, -1, 1);
        form.FormShow();
        FillHospital(form);
        form.cdsAdmission->FieldByName(c.Cleared).Clear();
        EXPECT_FALSE(form.SaveAdmission()) << c.Cleared;
        EXPECT_EQ(testsupport::ShownTexts().last(), c.Message);
    }
}

TEST_F(TAdmissionWindowsDbTest, ProceduresAndDiagnosesAddedBeforeTheFirstSaveAreStoredWithTheAdmission)
{
    TServiceGuard<std::function<bool(QString &)>> poa(AskPresentOnAdmission, [](QString &v) {
        v = "N";
        return true;
    });
    TDateTime askedDate = 0;
    QString askedCaption;
    TServiceGuard<std::function<bool(const QString &, TDateTime &)>> date(
        AskProcedureDate, [&](const QString &caption, TDateTime &d) {
            askedCaption = caption;
            askedDate = d;
            d = EncodeDate(2024, 3, 6);
            return true;
        });
    TfmInstitutionalAdmission form(nullptr, -1, 1);
    form.FormShow();
    FillHospital(form);
    form.cdsAdmission->FieldByName("ADMITDATE").SetAsDateTime(EncodeDate(2024, 3, 5));
    testsupport::OnModal([](QDialog &) { return int(mrCancel); });   // the CPT look-up, cancelled
    form.btnNewProcClick();
    EXPECT_TRUE(form.Procs().isEmpty());
    // As the CPT look-up would hand over the procedure.
    TServiceGuard<std::function<bool(TCodeChoice &)>> pcs(PickICD10Procedure, [this](TCodeChoice &c) {
        c.CodeSetPK = Visit;
        return true;
    });
    form.cbUseICD10->setChecked(true);
    form.cbUseICD10Click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Codeset set to ICD10. You must select new codes");
    EXPECT_EQ(form.cdsAdmission->FieldByName("CodeType").AsInteger(), 11);
    form.btnNewProcClick();
    EXPECT_EQ(askedCaption, "99213-25: Office visit");
    EXPECT_EQ(askedDate, EncodeDate(2024, 3, 5));
    ASSERT_EQ(form.Procs(), QStringList({QString::number(Visit)}));
    EXPECT_EQ(form.lvProcs->DisplayText(0, 0), "99213-25(89.51)");
    form.cdsDiags->Append();
    form.cdsDiags->FieldByName("ADMISSIONPK").SetAsInteger(-1);
    form.cdsDiags->FieldByName("CODESETPK").SetAsInteger(ICD10Diagnosis);
    form.cdsDiags->Post();
    ASSERT_TRUE(Save(form));
    const int key = form.AdmissionPK();
    EXPECT_EQ(Scalar("SELECT ADMISSIONPK FROM ADDLPROC").toInt(), key);
    EXPECT_EQ(Scalar("SELECT CODEQUALIFIER FROM ADDLPROC").toString(), "BBQ");
    EXPECT_EQ(Scalar("SELECT OtherProcedureCodeType FROM ADMISSION").toInt(), 11);
    EXPECT_EQ(Scalar("SELECT ADMISSIONPK FROM SECONDARYDIAG").toInt(), key);
}

TEST_F(TAdmissionWindowsDbTest, AnAdmittingDiagnosisSavedInICD10ModeOpensAsAdmDiag)
{
    AddAdmission(700, 1, 1, EncodeDateTime(2024, 3, 5, 8, 0, 0, 0), 100, 20, Surgery);
    Conn().ExecSQL("UPDATE ADMISSION SET CodeType = 11, ADMDIAGTYPE = 'ABJ', ADMDIAGPK = :D", {{"D", ICD10Diagnosis}});
    {
        TfmInstitutionalAdmission form(nullptr, 700, 1);
        form.FormShow();
        EXPECT_TRUE(form.rbAdmDiag->isChecked());
        EXPECT_EQ(form.beAdmittingDiagnosis->Text(), "E11.9");
        EXPECT_EQ(form.teAdmitTime->time(), QTime(8, 0));
        EXPECT_FALSE(form.HasChanges());
    }
    Conn().ExecSQL("UPDATE ADMISSION SET ADMDIAGTYPE = 'ZZ'");
    TfmInstitutionalAdmission form(nullptr, 700, 1);
    form.FormShow();
    EXPECT_TRUE(form.rbVisitReason->isChecked());
    EXPECT_EQ(form.cdsAdmission->FieldByName("ADMDIAGTYPE").AsString(), "APR");
    // A code picked with the box's button is stored as the kind the radio buttons name.
    TServiceGuard<std::function<bool(TCodeChoice &)>> guard(PickICD10Diagnosis, [this](TCodeChoice &c) {
        c.CodeSetPK = ICD10Diagnosis;
        c.Code = "E119";
        c.FormattedCode = "E11.9";
        return true;
    });
    form.beAdmittingDiagnosisButtonClick();
    EXPECT_EQ(form.cdsAdmission->FieldByName("ADMDIAGTYPE").AsString(), "APR");
    form.rbAdmDiag->click();
    form.beAdmittingDiagnosisButtonClick();
    EXPECT_EQ(form.cdsAdmission->FieldByName("ADMDIAGTYPE").AsString(), "ABJ");
}

TEST_F(TAdmissionWindowsDbTest, WithoutTheEditRightAnAdmissionOpensReadOnlyAndRefusesChanges)
{
    SetLevel("BillingModule", 1);
    AddAdmission(700, 1, 1, EncodeDate(2024, 3, 5), 100, 20, Surgery);
    TfmInstitutionalAdmission form(nullptr, 700, 1);
    form.FormShow();
    EXPECT_TRUE(form.ReadOnly());
    EXPECT_FALSE(form.btnSaveAdmission->isEnabled());
    form.NewChargeLine(1);
    form.btnNewDiagClick();
    form.btnNewProcClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({Denied, Denied, Denied}));
}

TEST_F(TAdmissionWindowsDbTest, TheEntryServicesShowTheWindowAndReturnTheKey)
{
    testsupport::OnModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Office Visit");
        return int(mrCancel);
    });
    EXPECT_EQ(EditOfficeVisit(-1, 1), -1);
    AddAdmission(700, 1, 1, EncodeDate(2024, 3, 5), 100, 20, Surgery);
    testsupport::OnModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Hospital Admission");
        return int(mrCancel);
    });
    EXPECT_EQ(EditHospitalAdmission(700, 1), 700);
}

} // namespace

// The visit's services stay in sight: at least five rows of the grid at the size the window opens with.
TEST_F(TAdmissionWindowsDbTest, TheServicesGridShowsFiveRowsAtTheSizeTheWindowOpensWith)
{
    TfmOfficeAdmission office(nullptr, -1, 1);
    TfmInstitutionalAdmission hospital(nullptr, -1, 1);
    for (QDialog *form : std::initializer_list<QDialog *>{&office, &hospital}) {
        SCOPED_TRACE(form->metaObject()->className());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        const TDBGrid &services = *static_cast<TfmBaseAdmission *>(form)->gServices;
        const int rows = services.viewport()->height() / services.verticalHeader()->defaultSectionSize();
        EXPECT_GE(rows, 5);
        form->hide();
    }
}
