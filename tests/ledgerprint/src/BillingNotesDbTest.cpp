#include "LedgerprintTestHelpers.h"
#include "ClientDataSet.h"
#include "ReportLayout.h"
#include "RegistrationServices.h"
#include "TButtonEdit.h"
#include "TRadioGroup.h"
#include "TfmBillingNotesReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <gtest/gtest.h>

class BillingNotesTest : public TLedgerprintDbTest
{
protected:
    int AddNote(int AAdmissionPK, TDateTime AAdded, const QString &ANote)
    {
        return Insert("BILLINGNOTE", "BILLINGNOTEPK",
                      {{"ADMISSIONPK", AAdmissionPK}, {"ADDED", DateTimeValue(AAdded)}, {"ADDEDBY", "clerk"},
                       {"NOTE", QByteArray(ANote.toUtf8())}});
    }
    QStringList Notes(TfmBillingNotesReport &AForm)
    {
        QStringList notes;
        if (!AForm.cdsBillingNotes->Active()) return notes;
        for (AForm.cdsBillingNotes->First(); !AForm.cdsBillingNotes->Eof(); AForm.cdsBillingNotes->Next())
            notes << AForm.cdsBillingNotes->FieldByName("NOTETEXT").AsString();
        return notes;
    }
};

TEST_F(BillingNotesTest, AdmissionFilterNeedsAPatientAndNarrowsToTheChosenAdmission)
{
    const int patient = AddPatient("Doe ", " Jane");
    const int older = AddAdmission(patient, EncodeDate(2016, 1, 5));
    const int newer = Insert("ADMISSION", "ADMISSIONPK",
                             {{"PATIENTPK", patient}, {"ADMITDATE", DateTimeValue(EncodeDate(2016, 3, 1))}, {"ADMITTYPE", 0}});
    AddNote(older, EncodeDateTime(2016, 1, 6, 9, 0, 0, 0), "first");
    AddNote(newer, EncodeDateTime(2016, 3, 2, 9, 0, 0, 0), "<p>second</p>");

    TfmBillingNotesReport form;
    form.LoadNotes();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Patient."});
    EXPECT_FALSE(form.cdsBillingNotes->Active());

    // The look-up picks the patient; the newest admission is chosen.
    const auto saved = LookUpPatient;
    LookUpPatient = [&](int, int, bool &, bool &, bool &, bool) { return patient; };
    form.btnebPatientButtonClick();
    LookUpPatient = saved;
    EXPECT_EQ(form.btnebPatient->Text(), "Doe, Jane");
    ASSERT_EQ(form.cbdbAdmission->count(), 2);
    EXPECT_EQ(form.cbdbAdmission->currentText(), ShortDateText(EncodeDate(2016, 3, 1)) + "(Office)");
    EXPECT_EQ(form.cbdbAdmission->itemText(1), ShortDateText(EncodeDate(2016, 1, 5)) + "(Hospital)");
    form.LoadNotes();
    EXPECT_EQ(Notes(form), QStringList{"second"});
    form.cbdbAdmission->setCurrentIndex(-1);
    form.LoadNotes();
    EXPECT_EQ(Notes(form), (QStringList{"second", "first"}));   // newest first

    // Typed text never stays.
    form.btnebPatient->SetText("Smith");
    EXPECT_EQ(form.btnebPatient->Text(), "Doe, Jane");
    form.btnebPatient->SetText(" ");
    EXPECT_EQ(form.PatientPK(), -1);
    EXPECT_EQ(form.cbdbAdmission->count(), 0);
}

TEST_F(BillingNotesTest, DateRangesIncludeTheToDayAndCoverAllPatientsWithoutOne)
{
    const int jane = AddPatient("Doe", "Jane");
    const int john = AddPatient("Roe", "John");
    const int a1 = AddAdmission(jane, EncodeDate(2016, 3, 1));
    const int a2 = AddAdmission(john, EncodeDate(2016, 3, 2));
    AddNote(a1, EncodeDateTime(2016, 3, 10, 17, 0, 0, 0), "jane");
    AddNote(a2, EncodeDateTime(2016, 3, 11, 8, 0, 0, 0), "john");

    TfmBillingNotesReport form;
    form.rgFilter->SetItemIndex(1);
    form.rgFilterClick();
    EXPECT_TRUE(form.pnAdmission->isHidden());
    form.ckbPatient->setChecked(false);
    form.ckbPatientClick();
    EXPECT_FALSE(form.btnebPatient->isEnabled());
    form.dtFrom->setDate(QDate(2016, 3, 1));
    form.dtTo->setDate(QDate(2016, 3, 1));
    form.LoadNotes();
    EXPECT_EQ(Notes(form), QStringList{"jane"});

    form.rgFilter->SetItemIndex(2);
    form.dtTo->setDate(QDate(2016, 3, 10));
    form.LoadNotes();
    EXPECT_EQ(Notes(form), QStringList{"jane"});
    form.dtTo->setDate(QDate(2016, 3, 11));
    form.LoadNotes();
    EXPECT_EQ(Notes(form), (QStringList{"john", "jane"}));
    form.LoadPatient(john);
    form.LoadNotes();
    EXPECT_EQ(Notes(form), QStringList{"john"});

    // "Admission/Visit" ticks "By Patient" again.
    form.rgFilter->SetItemIndex(0);
    form.rgFilterClick();
    EXPECT_TRUE(form.ckbPatient->isChecked());
    EXPECT_TRUE(form.pnDateRange->isHidden());
}

TEST_F(BillingNotesTest, GridShowsFiftyCharactersTheReportTheWholeNote)
{
    const int patient = AddPatient("Doe", "Jane");
    const int admission = AddAdmission(patient, EncodeDate(2016, 3, 1));
    const QString note = QString("a").repeated(240) + "END";
    AddNote(admission, EncodeDateTime(2016, 3, 1, 9, 0, 0, 0), note);

    TfmBillingNotesReport form;
    const auto texts = CapturePreview();
    form.btnPrintClick();   // before any search: nothing
    EXPECT_TRUE(texts->isEmpty());
    form.LoadPatient(patient);
    form.LoadNotes();
    EXPECT_EQ(form.cdsBillingNotes->FieldByName("NOTE").DisplayText(), QString("a").repeated(50));
    form.btnPrintClick();
    EXPECT_TRUE(texts->contains("Billing Notes"));
    EXPECT_TRUE(texts->contains("Doe, Jane"));
    EXPECT_TRUE(texts->join("").contains("END"));
}
