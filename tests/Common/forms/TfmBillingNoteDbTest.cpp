// The billing note window: admission and invoice notes, the invoice detail, editing, read-only viewing, closing
// with typed text, and which dictionaries check the spelling.

#include "AdmissionFixture.h"
#include "TSpellChecker.h"
#include "TfmBillingNote.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class TBillingNoteDbTest : public TAdmissionDbTest
{
protected:
    void SetUp() override
    {
        TAdmissionDbTest::SetUp();
        AddPatient(1, "Doe", "Jane");
        AddAdmission(500, 1, 1, EncodeDate(2024, 3, 5));
        Conn().ExecSQL("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionType, LineType, TransactionDate, "
                       "DiscountAmount, Total, Tax) VALUES (7, 500, 1, 0, 0, :D, -5, 100.25, NULL), "
                       "(8, 500, 1, 2, 0, :D, 0, -50, 0)",
                       {{"D", DateTimeValue(EncodeDate(2024, 3, 10))}});
    }
};

TEST_F(TBillingNoteDbTest, ANewAdmissionNoteHasNoInvoiceAndStoresItsText)
{
    TfmBillingNote note(nullptr, 500, -1, -1, false);
    EXPECT_EQ(note.windowTitle(), "Admission Note");
    EXPECT_TRUE(note.gbInvoiceDetail->isHidden());
    note.mmNote->setPlainText("Called the payer.\nResubmit Monday.");
    testsupport::Answer(mrYes);
    note.btnOKClick();
    EXPECT_EQ(note.result(), int(mrOk));
    EXPECT_EQ(testsupport::ShownTexts().last(), "Apply Updates?");
    EXPECT_EQ(Scalar("SELECT ADMISSIONPK FROM BILLINGNOTE").toInt(), 500);
    EXPECT_TRUE(Scalar("SELECT TRANSACTIONPK FROM BILLINGNOTE").isNull());
    EXPECT_EQ(Scalar("SELECT ADDEDBY FROM BILLINGNOTE").toString(), "clerk");
    EXPECT_EQ(QString::fromUtf8(Scalar("SELECT NOTE FROM BILLINGNOTE").toByteArray()), "Called the payer.\nResubmit Monday.");
}

TEST_F(TBillingNoteDbTest, AnInvoiceNoteShowsTheInvoiceAndOtherTransactionsShowNA)
{
    TfmBillingNote invoice(nullptr, 500, 7, -1, false);
    EXPECT_EQ(invoice.windowTitle(), "Invoice Note");
    EXPECT_FALSE(invoice.gbInvoiceDetail->isHidden());
    EXPECT_EQ(invoice.lblTransactionDate->text(), "3/10/2024");
    EXPECT_EQ(invoice.lblDateOfService->text(), "3/5/2024");
    EXPECT_EQ(invoice.lblInvoiceAmount->text(), "$95.25");
    TfmBillingNote receipt(nullptr, 500, 8, -1, false);
    for (QLabel *value : {receipt.lblTransactionDate, receipt.lblInvoiceAmount, receipt.lblDateOfService})
        EXPECT_EQ(value->text(), "N/A");
}

TEST_F(TBillingNoteDbTest, AStoredNoteIsEditedOrShownReadOnly)
{
    Conn().ExecSQL("INSERT INTO BILLINGNOTE (BILLINGNOTEPK, ADMISSIONPK, TRANSACTIONPK, ADDEDBY, NOTE) "
                   "VALUES (3, 500, 7, 'ann', :N)",
                   {{"N", QByteArray("First call.")}});
    {
        TfmBillingNote view(nullptr, 500, 7, 3, true);
        EXPECT_EQ(view.mmNote->toPlainText(), "First call.");
        EXPECT_TRUE(view.btnOK->isHidden());
        EXPECT_EQ(view.btnCancel->text(), "&Close");
        EXPECT_TRUE(view.mmNote->isReadOnly());
    }
    testsupport::OnModal([](QDialog &d) {
        auto &note = dynamic_cast<TfmBillingNote &>(d);
        note.mmNote->appendPlainText("Second call.");
        testsupport::Answer(mrYes);
        note.btnOKClick();
        return note.result();
    });
    EXPECT_TRUE(EditBillingNote(500, 7, 3, false));
    EXPECT_EQ(QString::fromUtf8(Scalar("SELECT NOTE FROM BILLINGNOTE").toByteArray()), "First call.\nSecond call.");
    EXPECT_EQ(Scalar("SELECT ADDEDBY FROM BILLINGNOTE").toString(), "ann");
}

TEST_F(TBillingNoteDbTest, ClosingWithTypedTextAsksAndNoKeepsTheNote)
{
    TfmBillingNote note(nullptr, 500, -1, -1, false);
    note.show();
    note.mmNote->document()->setPlainText("Unsaved");
    note.mmNote->document()->setModified(true);
    testsupport::Answer(mrNo);
    note.reject();
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(testsupport::ShownTexts().last(), "Discard changes to record?");
    testsupport::Answer(mrYes);
    note.btnCancelClick();
    EXPECT_FALSE(note.isVisible());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BILLINGNOTE").toInt(), 0);

    const auto asked = testsupport::ShownTexts().size();
    TfmBillingNote untouched(nullptr, 500, -1, -1, false);
    untouched.btnCancelClick();
    EXPECT_EQ(testsupport::ShownTexts().size(), asked);
}

TEST_F(TBillingNoteDbTest, OnlyHunspellDictionariesCheckTheSpelling)
{
    const QString dic = testsupport::TempDir() + "/1spell.dic";
    QFile file(dic);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\nnote\n");
    file.close();
    TDictionaryList ispellOnly;
    ispellOnly.Add(1, dic, QString());
    TfmBillingNote note(nullptr, 500, -1, -1, false);
    EXPECT_EQ(note.LoadDictionaries(ispellOnly), 0);
    EXPECT_TRUE(note.Spelling->Misspelt("nnote").isEmpty());
    TDictionaryList hunspell;
    hunspell.Add(0, dic, QString());
    EXPECT_EQ(note.LoadDictionaries(hunspell), 1);
    EXPECT_EQ(note.Spelling->Misspelt("nnote"), QStringList({"nnote"}));
}

} // namespace
