// The patient's coverage list and detail dialog: a new coverage's defaults, the subscriber taken from the
// patient, the checks in order with the overlap of coverages of one sequence, Medicare secondaries, the SSN box,
// and the list's pick and rights.

#include "AdmissionFixture.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TfmPatientInsurance.h"
#include "TfmPatientInsuranceDetail.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the coverage dialogs directly against a test database that holds one patient, an ordinary
// plan 10 and a Medicare plan 11. The fixture fills a new detail form through its widgets and
// calls ValidateAndSave, and the tests then compare the last text shown with the rows stored.
// Forms built within one test share that database, so a coverage saved by one form is what the
// next is checked against. The list is tested last, both as a modal picker and with a restricted
// billing level.
class TPatientInsuranceDbTest : public TAdmissionDbTest
{
protected:
    void SetUp() override
    {
        TAdmissionDbTest::SetUp();
        AddPatient(1, "Doe", "Jane");
        // The address, birth date and gender are what the Self relationship copies later, so the
        // expected texts in that test depend on these values.
        Conn().ExecSQL("UPDATE PATIENT SET DOB = :D, ADD1 = '1 Elm St', CITY = 'Springfield', STATE = 'IL', "
                       "POSTCODE = '62701', GENDER = 'F' WHERE PatientPK = 1",
                       {{"D", DateTimeValue(EncodeDate(1980, 4, 2))}});
        AddPayer(10, "Acme Health");
        AddPayer(11, "Medicare", "F", "T");
        Conn().ExecSQL("INSERT INTO RELATIONSHIP (RelationshipPK, EdIID, Descript) VALUES (1, '18', 'Self'), "
                       "(2, '01', 'Spouse')");
    }
    // A complete coverage of the plan in the sequence from the start date, ending on AEnd when given.
    void Fill(TfmPatientInsuranceDetail &AForm, int APlan, const QString &ASequence, const QString &AStart,
              const QString &AEnd = QString())
    {
        // Relationship, SSN and Medicare secondary type are left untouched, so a test that needs
        // one of them sets it after this call.
        AForm.ShowPlan(APlan);
        AForm.ebPrimaryLast->setText("Doe");
        AForm.ebPrimaryFirst->setText("Jane");
        AForm.ebPrimaryID->setText("XY123");
        AForm.dePrimaryDOB->setText("04/02/1980");
        AForm.cbIDCodeType->setCurrentIndex(0);
        AForm.cbEntityType->setCurrentIndex(0);
        AForm.ebAdd1->setText("1 Elm St");
        AForm.ebCity->setText("Springfield");
        AForm.ebState->setText("IL");
        AForm.ebZip->setText("62701");
        AForm.deStartDate->setText(AStart);
        // Without AEnd the box gets an empty text, which makes the coverage open-ended.
        AForm.deEndDate->setText(AEnd);
        AForm.cbInsurancePreference->setCurrentIndex(0);
        // The sequence is found by its stored code, "P" or "S", not by the text displayed. An
        // unknown code would give index -1 and leave nothing selected.
        AForm.cbInsuranceSequence->setCurrentIndex(AForm.cbInsuranceSequence->findData(ASequence));
    }
    bool SaveNew(int APlan, const QString &ASequence, const QString &AStart, const QString &AEnd = QString())
    {
        // Key -1 opens the form for a new coverage, here of patient 1. Building a fresh form on
        // each call means that only the saved rows carry over from one call to the next.
        TfmPatientInsuranceDetail form(nullptr, -1, 1);
        Fill(form, APlan, ASequence, AStart, AEnd);
        return form.ValidateAndSave();
    }
};

TEST_F(TPatientInsuranceDbTest, ANewCoverageAssignsBenefitsAsPrimary)
{
    TfmPatientInsuranceDetail form(nullptr, -1, 1);
    EXPECT_EQ(form.windowTitle(), "Patient Insurance Detail");
    EXPECT_TRUE(form.cbAssignBenefits->isChecked());
    EXPECT_EQ(form.cbInsuranceSequence->currentText(), "Primary");
    EXPECT_TRUE(form.beInsurancePlan->Text().isEmpty());
    form.ShowPlan(10);
    EXPECT_EQ(form.beInsurancePlan->Text(), "Acme Health Plan(Acme Health)");
    EXPECT_FALSE(form.Medicare());
}

TEST_F(TPatientInsuranceDbTest, TheSelfRelationshipCopiesThePatientIntoTheSubscriber)
{
    TfmPatientInsuranceDetail form(nullptr, -1, 1);
    // The member number must be typed before RelationshipChanged runs, because the subscriber ID
    // is taken from this box and not from the patient's row.
    form.ebPatientNo->setText("MBR-77");
    form.cbRelationship->setCurrentIndex(form.cbRelationship->findText("Self"));
    form.RelationshipChanged();
    EXPECT_EQ(form.ebPrimaryLast->text(), "Doe");
    EXPECT_EQ(form.ebPrimaryFirst->text(), "Jane");
    EXPECT_EQ(form.ebPrimaryID->text(), "MBR-77");
    EXPECT_EQ(form.dePrimaryDOB->text(), "04/02/1980");
    EXPECT_EQ(form.cbIDCodeType->currentText(), "Member ID Number");
    EXPECT_EQ(form.ebCity->text(), "Springfield");
    EXPECT_TRUE(form.rbFemale->isChecked());
    EXPECT_EQ(form.Coverage().RelationshipPK(), 1);

    TfmPatientInsuranceDetail spouse(nullptr, -1, 1);
    spouse.cbRelationship->setCurrentIndex(spouse.cbRelationship->findText("Spouse"));
    spouse.RelationshipChanged();
    // Another relationship copies nothing, so the subscriber is left for the user to enter.
    EXPECT_TRUE(spouse.ebPrimaryLast->text().isEmpty());
}

TEST_F(TPatientInsuranceDbTest, ChecksNameTheFirstMissingEntry)
{
    TfmPatientInsuranceDetail form(nullptr, -1, 1);
    EXPECT_FALSE(form.ValidateAndSave());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select an Insurance Plan.");
    // The dates are wrong from here on, yet the empty city is reported first. That pins the order
    // of the checks: the date comparison comes after the address.
    Fill(form, 10, "P", "01/01/2024", "12/31/2023");
    form.ebCity->clear();
    EXPECT_FALSE(form.ValidateAndSave());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a subscriber City.");
    form.ebCity->setText("Springfield");
    EXPECT_FALSE(form.ValidateAndSave());
    EXPECT_EQ(testsupport::ShownTexts().last(), "Start Date cannot be after End Date.");
    // None of the three refused saves may leave a row behind.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM INSURANCEHISTORY").toInt(), 0);
}

TEST_F(TPatientInsuranceDbTest, CoveragesOfOneSequenceMayNotOverlap)
{
    ASSERT_TRUE(SaveNew(10, "P", "01/01/2024", "06/30/2024"));
    EXPECT_EQ(testsupport::ShownTexts().last(), "Record Saved");
    // The end date belongs to the coverage: a start on 06/30 collides with an end on 06/30, while
    // the start on 07/01 further down is accepted.
    EXPECT_FALSE(SaveNew(11, "P", "06/30/2024"));
    EXPECT_EQ(testsupport::ShownTexts().last(), "Patient already has coverage with Acme Health Plan which started on 1/1/2024.");
    EXPECT_FALSE(SaveNew(11, "S", "03/01/2024", "05/01/2024"));   // Medicare needs its secondary type
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a Medicare Secondary Type.");
    // March to May lies inside the first primary coverage, but overlap counts only within one
    // sequence, so a secondary is accepted.
    EXPECT_TRUE(SaveNew(10, "S", "03/01/2024", "05/01/2024"));
    EXPECT_TRUE(SaveNew(10, "P", "07/01/2024"));
    EXPECT_FALSE(SaveNew(10, "P", "08/01/2024"));   // the open coverage from July
    // Two primaries and one secondary were stored; the three refused saves added nothing.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM INSURANCEHISTORY").toInt(), 3);
}

TEST_F(TPatientInsuranceDbTest, AMedicareSecondaryNeedsItsTypeAndAPrimaryDoesNot)
{
    TfmPatientInsuranceDetail secondary(nullptr, -1, 1);
    Fill(secondary, 11, "S", "01/01/2024");
    EXPECT_TRUE(secondary.Medicare());
    EXPECT_FALSE(secondary.ValidateAndSave());
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a Medicare Secondary Type.");
    // The same form is saved again with only the type added, so the type was the one thing that
    // held it back.
    secondary.cbInsuranceType->setCurrentIndex(secondary.cbInsuranceType->findData("12"));
    EXPECT_TRUE(secondary.ValidateAndSave());
    EXPECT_TRUE(SaveNew(11, "P", "01/01/2024"));
}

TEST_F(TPatientInsuranceDbTest, TheSSNShowsWithHyphensAndIsStoredAsNineDigits)
{
    TfmPatientInsuranceDetail form(nullptr, -1, 1);
    Fill(form, 10, "P", "01/01/2024");
    form.ebSSN->setText("123456789");
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent delivers the event before it returns, so the box can be checked on the next line
    // without showing the form or running an event loop.
    QApplication::sendEvent(form.ebSSN, &out);
    EXPECT_EQ(form.ebSSN->text(), "123-45-6789");
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(form.ebSSN, &in);
    EXPECT_EQ(form.ebSSN->text(), "123456789");
    ASSERT_TRUE(form.ValidateAndSave());
    EXPECT_EQ(form.Coverage().PrimarySSN(), "123456789");
    // Reopening by the stored key shows that loading adds the hyphens too, without a focus change.
    TfmPatientInsuranceDetail again(nullptr, form.Coverage().InsuranceHistoryPK(), 1);
    EXPECT_EQ(again.ebSSN->text(), "123-45-6789");
    EXPECT_EQ(again.deStartDate->text(), "01/01/2024");
    EXPECT_TRUE(again.deEndDate->text().isEmpty());
}

TEST_F(TPatientInsuranceDbTest, TheListPicksACoverageAndFollowsTheUsersLevel)
{
    AddCoverage(100, 1, 10);
    AddCoverage(101, 1, 11, "S");
    // The handler has to be registered before SelectPatientInsurance, which runs the dialog
    // modally; it plays the user. The reference cast throws if a different dialog opens.
    testsupport::OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmPatientInsurance &>(d);
        EXPECT_EQ(list.windowTitle(), "Patient Insurance");
        EXPECT_EQ(list.gRecords->RecordCount(), 2);
        EXPECT_EQ(list.gRecords->ColumnOf("INSURANCECO"), 1);
        // OK returns the current record, so moving to 101 first shows that the pick is not simply
        // the first row.
        list.cdsRecords->Locate("INSURANCEHISTORYPK", TValue(101));
        list.btnOKClick();
        return list.result();
    });
    EXPECT_EQ(SelectPatientInsurance(1, 0), 101);

    SetLevel("BillingModule", 1);
    // The level is read from Rights() as the list is built, so SetLevel has to come first.
    TfmPatientInsurance list(nullptr, true, int(Rights().BillingModule), 1);
    list.btnNewClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), Denied);
    testsupport::OnModal([](QDialog &d) {
        EXPECT_FALSE(dynamic_cast<TfmPatientInsuranceDetail &>(d).btnOK->isEnabled());
        return int(mrCancel);
    });
    // At this level editing still opens the detail form, but with OK disabled, whereas New is
    // refused outright.
    list.btnEditClick();
}

} // namespace
