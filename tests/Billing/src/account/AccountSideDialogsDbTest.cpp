// The workspace's side dialogs: prepayment allocations, the date prompt, the patient's account flags and the
// billing notes viewer.

#include "AccountTestData.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "TDBGrid.h"
#include "TfmGetDate.h"
#include "TfmNotesViewer.h"
#include "TfmPatientDetail.h"
#include "TfmPrepaymentAllocation.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TSideDialogsDbTest : public TAccountDbTest
{
protected:
    void SetUp() override
    {
        TAccountDbTest::SetUp();
        Patient = AddPatient("Smith", "Anna", "A100");
        Visit = AddAdmission(Patient, EncodeDate(2024, 1, 5));
    }
    int Patient = 0, Visit = 0;
};

TEST_F(TSideDialogsDbTest, TheAllocationViewerShowsTheParentAndItsAllocations)
{
    const int invoice = AddInvoice(Patient, Visit, Number(1), EncodeDate(2024, 1, 6), Currency(100), {{"TAX", Currency(5)}});
    {
        TfmPrepaymentAllocation viewer(nullptr, invoice, 0);
        EXPECT_EQ(viewer.gbParent->title(), "Invoice");
        EXPECT_EQ(viewer.ebTransDate->text(), "1/6/2024");
        EXPECT_EQ(viewer.ebDateOfService->text(), "1/5/2024");
        EXPECT_EQ(viewer.ebTransTotal->text(), "$105.00");
        EXPECT_EQ(viewer.cdsAllocations->RecordCount(), 0);
    }
    const int prepayment = AddTx(2, Patient, Number(1), EncodeDate(2023, 12, 1), Currency(-40));
    const int otherPrepayment = AddTx(2, Patient, Number(1), EncodeDate(2023, 12, 2), Currency(-10));
    Insert("tblPREPAYTRACK", "PREPAYTRACKPK", {{"PREPAYMENTPK", prepayment}, {"INVOICEPK", invoice}, {"AMOUNT", Currency(40)}});
    Insert("tblPREPAYTRACK", "PREPAYTRACKPK",
           {{"PREPAYMENTPK", otherPrepayment}, {"INVOICEPK", invoice}, {"AMOUNT", Currency(10)}});
    TfmPrepaymentAllocation byInvoice(nullptr, invoice, 0);
    EXPECT_EQ(byInvoice.cdsAllocations->RecordCount(), 2);
    TfmPrepaymentAllocation byPrepayment(nullptr, prepayment, 2);
    EXPECT_EQ(byPrepayment.gbParent->title(), "Pre Payment");
    EXPECT_EQ(byPrepayment.ebDateOfService->text(), "");
    ASSERT_EQ(byPrepayment.cdsAllocations->RecordCount(), 1);
    EXPECT_EQ(byPrepayment.cdsAllocations->FieldByName("AMOUNT").AsCurrency(), Currency(40));
    EXPECT_EQ(byPrepayment.cdsAllocations->FieldByName("ADMITDATE").AsDateTime(), EncodeDate(2024, 1, 5));
}

TEST_F(TSideDialogsDbTest, TheDatePromptWithoutCancelStampsTheShownDateWhicheverWayItCloses)
{
    TfmGetDate stamp(nullptr, "Submit Claim?", "Show Claim as submitted on", false, true);
    EXPECT_EQ(stamp.windowTitle(), "Submit Claim?");
    EXPECT_EQ(stamp.gbDate->title(), "Show Claim as submitted on");
    EXPECT_TRUE(stamp.btnCancel->isHidden());
    EXPECT_TRUE(stamp.dtDate->isReadOnly());
    EXPECT_EQ(stamp.dtDate->date(), QDate::currentDate());
    stamp.reject();   // the close box or Esc
    EXPECT_EQ(stamp.result(), mrOk);
    EXPECT_EQ(stamp.SelectedDate(), Date());

    TfmGetDate ask(nullptr, "Date", "Pick", true, false);
    EXPECT_FALSE(ask.btnCancel->isHidden());
    ask.dtDate->setDate(QDate(2024, 2, 29));
    ask.btnCancel->click();
    EXPECT_EQ(ask.result(), mrCancel);
    ask.btnOK->click();
    EXPECT_EQ(ask.result(), mrOk);
    EXPECT_EQ(ask.SelectedDate(), EncodeDate(2024, 2, 29));
}

TEST_F(TSideDialogsDbTest, ThePatientFlagsAreWrittenOnlyWithTheirRights)
{
    {
        TfmPatientDetail detail(nullptr, Patient);
        EXPECT_FALSE(detail.cbPaymentPlan->isChecked());   // NULL reads as off
        EXPECT_FALSE(detail.cbCollections->isEnabled());
        EXPECT_FALSE(detail.cbPaymentPlan->isEnabled());
        EXPECT_TRUE(detail.cbBankrupt->isEnabled());
    }
    Rights().SetCollections = 2;
    Rights().SetPaymentPlan = 2;
    {
        TfmPatientDetail detail(nullptr, Patient);
        EXPECT_TRUE(detail.cbPaymentPlan->isEnabled());
        detail.cbPaymentPlan->click();
        detail.cbCollections->click();
        detail.btnOK->click();
        EXPECT_EQ(detail.result(), mrOk);
    }
    EXPECT_EQ(Scalar("SELECT PAYMENTPLAN FROM PATIENT").toInt(), -1);
    EXPECT_EQ(Scalar("SELECT COLLECTIONS FROM PATIENT").toString(), "T");
    {
        TfmPatientDetail detail(nullptr, Patient);
        EXPECT_TRUE(detail.cbPaymentPlan->isChecked());
        detail.cbPaymentPlan->click();
        detail.btnOK->click();
    }
    EXPECT_EQ(Scalar("SELECT PAYMENTPLAN FROM PATIENT").toInt(), 0);

    // Another workstation set the flag meanwhile: refused with the reload offer; No keeps the edit on screen,
    // Yes shows the stored row and a later OK writes nothing of the refused edit.
    Conn().ExecSQL("UPDATE PATIENT SET BANKRUPT = NULL");
    {
        TfmPatientDetail detail(nullptr, Patient);
        detail.cbBankrupt->click();
        Conn().ExecSQL("UPDATE PATIENT SET BANKRUPT = 'F'");
        testsupport::ClearShown();
        testsupport::Answer(mrOk);
        testsupport::Answer(mrNo);
        detail.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts().size(), 2);
        EXPECT_TRUE(testsupport::ShownTexts().value(0).startsWith(RecordChangedText));
        EXPECT_EQ(testsupport::ShownTexts().value(1), ReloadChangedText);
        EXPECT_NE(detail.result(), mrOk);
        EXPECT_TRUE(detail.cbBankrupt->isChecked());
        testsupport::Answer(mrOk);
        testsupport::Answer(mrYes);
        detail.btnOK->click();
        EXPECT_FALSE(detail.cbBankrupt->isChecked());
        detail.btnOK->click();
        EXPECT_EQ(detail.result(), mrOk);
    }
    EXPECT_EQ(Scalar("SELECT BANKRUPT FROM PATIENT").toString(), "F");

    // The row went away meanwhile: the refusal is shown and, not reloaded, the dialog stays open.
    TfmPatientDetail detail(nullptr, Patient);
    detail.cbBankrupt->click();
    Conn().ExecSQL("DELETE FROM PATIENT");
    testsupport::ClearShown();
    testsupport::Answer(mrOk);
    testsupport::Answer(mrNo);
    detail.btnOK->click();
    EXPECT_EQ(testsupport::Shown().size(), 2u);
    EXPECT_NE(detail.result(), mrOk);
    // Cancel drops the change without asking.
    detail.btnCancel->click();
    EXPECT_EQ(detail.result(), mrCancel);
    EXPECT_EQ(testsupport::Shown().size(), 2u);
}

TEST_F(TSideDialogsDbTest, TheNotesViewerListsTheVisitsAndItsInvoicesNotes)
{
    {
        TfmNotesViewer empty(nullptr, Visit);
        EXPECT_EQ(empty.windowTitle(), "Notes Viewer");
    }
    const int invoice = AddInvoice(Patient, Visit, Number(1), EncodeDate(2024, 1, 6), Currency(100),
                                   {{"DISCOUNTAMOUNT", Currency(-10)}});
    const int visitNote = Insert("BILLINGNOTE", "BILLINGNOTEPK",
                                 {{"ADMISSIONPK", Visit}, {"ADDED", DateTimeValue(EncodeDate(2024, 2, 1))},
                                  {"ADDEDBY", "CLERK"}, {"NOTE", QByteArray("<html><body><p>Called payer</p></body></html>")}});
    const int invoiceNote =
        Insert("BILLINGNOTE", "BILLINGNOTEPK",
               {{"ADMISSIONPK", Visit}, {"TRANSACTIONPK", invoice}, {"ADDED", DateTimeValue(EncodeDate(2024, 1, 9))},
                {"NOTE", QByteArray("Sent")}});
    TfmNotesViewer viewer(nullptr, Visit);
    EXPECT_EQ(viewer.windowTitle(), "Billing Notes For Date of Service 1/5/2024");
    TClientDataSet &notes = *viewer.cdsNotes;
    ASSERT_EQ(notes.RecordCount(), 2);
    notes.First();   // newest first: the note on the visit, without invoice values
    EXPECT_EQ(notes.FieldByName("Note").DisplayText(), "Called payer");
    EXPECT_TRUE(notes.FieldByName("InvoiceDate").IsNull());
    EXPECT_TRUE(notes.FieldByName("BillProvCode").IsNull());
    notes.Next();
    EXPECT_EQ(notes.FieldByName("InvoiceAmount").AsCurrency(), Currency(90));
    EXPECT_EQ(notes.FieldByName("BillProvCode").AsString(), "MAIN");

    std::vector<QVariantList> opened;
    EditBillingNote = [&](int a, int t, int n, bool ro) {
        opened.push_back({a, t, n, ro});
        return false;
    };
    notes.First();
    viewer.OpenCurrentNote();
    notes.Next();
    viewer.OpenCurrentNote();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (QVariantList{Visit, -1, visitNote, true}));
    EXPECT_EQ(opened[1], (QVariantList{Visit, invoice, invoiceNote, true}));
}

} // namespace
