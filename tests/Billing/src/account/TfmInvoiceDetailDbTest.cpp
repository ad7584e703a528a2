// The invoice without a visit: lines typed in through the line dialog and priced from the item master, the amount
// as the lines' sum, and the save's checks, numbering and single transaction.

#include "AccountTestHelpers.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "RegistrationServices.h"
#include "TfmInvoiceDetail.h"
#include "TfmInvoiceLineDetail.h"
#include "TfmTransNote.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::Answer;
using testsupport::ClearShown;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

class TfmInvoiceDetailDbTest : public TAccountDialogDbTest
{
protected:
    void SetUp() override
    {
        TAccountDialogDbTest::SetUp();
        Patient = AddPatient();
        Provider = AddBillingProvider("OFF", "Office Billing", 0);
        Exec("INSERT INTO INSURANCE (INSURANCEPK, INSURANCEID, DESCRIPT) VALUES (1, 'SELF', 'Self Pay')");
        Crutches = AddItem("CR01", "Crutches", Currency(10));
        Brace = AddItem("BR01", "Brace", Currency::FromRaw(55000));
        Pills = AddItem("PL01", "Pills", Currency::FromRaw(3333));
    }
    int AddItem(const QString &code, const QString &name, Currency fee)
    {
        const int key = AddCode(code, name, 8);
        Exec("INSERT INTO ITEM (CODESETPK, BASEFEE) VALUES (:C, :F)", {{"C", key}, {"F", fee}});
        return key;
    }
    static void Pick(TfmInvoiceLineDetail &line, int codeSetPK)
    {
        const int index = line.cbdbItem->findData(qlonglong(codeSetPK));
        ASSERT_GE(index, 0);
        line.cbdbItem->setCurrentIndex(index);
        emit line.cbdbItem->activated(index);
    }
    // The next line dialog: the item is picked, the quantity typed and OK pressed.
    static void AddLine(TfmInvoiceDetail &d, int codeSetPK, const QString &qty)
    {
        OnModal([codeSetPK, qty](QDialog &dialog) {
            auto &line = dynamic_cast<TfmInvoiceLineDetail &>(dialog);
            Pick(line, codeSetPK);
            QTest::keyClicks(line.ebdbQty, qty);
            line.btnOK->click();
            return line.result();
        });
        d.btnNew->click();
    }
    static TField &Header(TfmInvoiceDetail &d, const char *field) { return d.cdsHeader->FieldByName(field); }

    int Patient = 0, Provider = 0, Crutches = 0, Brace = 0, Pills = 0;
};

} // namespace

TEST_F(TfmInvoiceDetailDbTest, TheAmountIsTheLinesSumAndANewInvoiceSavesWithTheDefaultPayer)
{
    TfmInvoiceDetail d(nullptr, -1, Patient);
    EXPECT_EQ(d.windowTitle(), "Invoice");
    EXPECT_EQ(d.ebPayer->text(), "Self Pay");
    EXPECT_TRUE(d.ebdbAmount->ReadOnly());
    AddLine(d, Crutches, "2");
    AddLine(d, Brace, "1");
    AddLine(d, Pills, "3");
    EXPECT_EQ(d.cdsLines->RecordCount(), 3);
    EXPECT_EQ(Header(d, "TOTAL").AsCurrency(), Currency::FromRaw(264999));   // 20.00 + 5.50 + 0.9999

    Header(d, "BILLINGPROVIDERPK").SetAsInteger(Provider);
    Answer(mrYes);   // "Apply Updates?"
    ASSERT_TRUE(d.SaveInvoice());
    const int key = Header(d, "TRANSACTIONPK").AsInteger();
    const QString number = TxValue(key, "INVOICENO").toString();
    EXPECT_EQ(number.size(), 20);
    EXPECT_EQ(TxValue(key, "TRANSACTIONNO").toString(), number);
    EXPECT_EQ(TxMoney(key, "TOTAL"), Currency::FromRaw(264999));
    EXPECT_EQ(TxValue(key, "INSURANCEPK").toInt(), 1);
    EXPECT_FALSE(TxValue(key, "ADMISSIONPK").isValid());
    EXPECT_EQ(Count("LINETYPE = 1 AND TRANSACTIONTYPE = 0 AND INVOICENO = :N AND TRANSACTIONNO = :N AND PATIENTPK = :P "
                    "AND BILLINGPROVIDERPK = :B AND INSURANCEPK = 1 AND PREPAY = 'F' AND TRANSACTIONDATE = :D "
                    "AND ADMISSIONPK IS NULL AND SERVICEEVENTPK IS NULL",
                    {{"N", number}, {"P", Patient}, {"B", Provider}, {"D", DateTimeValue(Date())}}),
              3);
    EXPECT_EQ(Scalar("SELECT UNITS FROM TX WHERE LINETYPE = 1 AND CODESETPK = :C", {{"C", Pills}}).toInt(), 3);
    // Each line keeps its item's code and description; the header who added it.
    EXPECT_EQ(Scalar("SELECT ITEMCODE FROM TX WHERE LINETYPE = 1 AND CODESETPK = :C", {{"C", Brace}}).toString(), "BR01");
    EXPECT_EQ(Scalar("SELECT ITEMDESC FROM TX WHERE LINETYPE = 1 AND CODESETPK = :C", {{"C", Brace}}).toString(), "Brace");
    EXPECT_EQ(TxValue(key, "ADDEDBY").toString(), "clerk");
    EXPECT_EQ(TxValue(key, "ADDED").toDouble(), Date());

    // Opened again: its lines by number, its payer shown; saving it again records who changed it.
    TfmInvoiceDetail again(nullptr, key, Patient);
    EXPECT_EQ(again.InvoiceNo(), number);
    EXPECT_EQ(again.cdsLines->RecordCount(), 3);
    EXPECT_EQ(again.ebPayer->text(), "Self Pay");
    Answer(mrYes);
    ASSERT_TRUE(again.SaveInvoice());
    EXPECT_EQ(TxValue(key, "ADDEDBY").toString(), "clerk");
    EXPECT_EQ(TxValue(key, "LASTUPDATEDBY").toString(), "clerk");
}

TEST_F(TfmInvoiceDetailDbTest, TheLineDialogPricesFromTheItemAndNeedsItemCostAndQuantity)
{
    TfmInvoiceDetail d(nullptr, -1, Patient);
    OnModal([&](QDialog &dialog) {
        auto &line = dynamic_cast<TfmInvoiceLineDetail &>(dialog);
        TClientDataSet &lines = *d.cdsLines;
        line.btnOK->click();
        Pick(line, Brace);
        EXPECT_EQ(lines.FieldByName("UNITCOST").AsCurrency(), Currency::FromRaw(55000));
        EXPECT_EQ(lines.FieldByName("SHORTDESC").AsString(), "Brace");
        lines.FieldByName("UNITCOST").Clear();
        line.btnOK->click();
        QTest::keyClicks(line.ebdbUnitCost, "6");   // the price may be changed
        line.btnOK->click();
        QTest::keyClicks(line.ebdbQty, "4");
        line.btnOK->click();
        return line.result();
    });
    d.btnNew->click();
    EXPECT_EQ(ShownTexts(), (QStringList{"You must select an Item.", "You must enter a Unit Cost.", "You must enter a Quantity."}));
    EXPECT_EQ(Header(d, "TOTAL").AsCurrency(), Currency(24));

    OnModal([](QDialog &) { return int(mrCancel); });   // a new line cancelled is dropped
    d.btnNew->click();
    EXPECT_EQ(d.cdsLines->RecordCount(), 1);

    OnModal([](QDialog &dialog) {
        auto &line = dynamic_cast<TfmInvoiceLineDetail &>(dialog);
        line.ebdbQty->selectAll();
        QTest::keyClicks(line.ebdbQty, "1");
        line.btnOK->click();
        return line.result();
    });
    d.btnEdit->click();
    EXPECT_EQ(Header(d, "TOTAL").AsCurrency(), Currency(6));
}

TEST_F(TfmInvoiceDetailDbTest, TheSaveNeedsItemsAProviderTheRightAndAnOpenPeriod)
{
    TfmInvoiceDetail d(nullptr, -1, Patient);
    AddLine(d, Crutches, "1");
    d.btnDelete->click();
    EXPECT_EQ(Header(d, "TOTAL").AsCurrency(), Currency(0));
    EXPECT_FALSE(d.SaveInvoice());
    EXPECT_EQ(ShownTexts(), QStringList{"The Invoice must have Items."});

    AddLine(d, Crutches, "1");
    ClearShown();
    EXPECT_FALSE(d.SaveInvoice());
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a Billing Provider."});

    Header(d, "BILLINGPROVIDERPK").SetAsInteger(Provider);
    Header(d, "TRANSACTIONDATE").SetAsDateTime(PeriodStart - 1);
    ClearShown();
    EXPECT_FALSE(d.SaveInvoice());
    EXPECT_EQ(ShownTexts(), QStringList{"Transaction date must be after the period start date of " + ShortDate(PeriodStart)});

    Rights().BillingModule = 1;
    ClearShown();
    EXPECT_FALSE(d.SaveInvoice());
    EXPECT_EQ(ShownTexts(), QStringList{PermissionDeniedText});
    EXPECT_EQ(Count("1 = 1"), 0);
}

TEST_F(TfmInvoiceDetailDbTest, TheNoteAndPayerChosenAreKeptWithTheInvoice)
{
    const int note = Insert("INSERT INTO TRANSNOTE (TRANSNOTETYPE, TRANSNOTE) VALUES (0, 'Cash sale') RETURNING TRANSNOTEPK");
    const int acme = 2;   // beside the default payer's key
    Exec("INSERT INTO INSURANCE (INSURANCEPK, INSURANCEID, DESCRIPT) VALUES (:K, 'ACME', 'Acme Health')", {{"K", acme}});
    TfmInvoiceDetail d(nullptr, -1, Patient);
    const auto oldSelectPayer = SelectPayer;
    SelectPayer = [&](int mode, bool buttons) {
        EXPECT_EQ(mode, 0);
        EXPECT_FALSE(buttons);
        return acme;
    };
    d.btnFindPayer->click();
    SelectPayer = oldSelectPayer;
    EXPECT_EQ(d.ebPayer->text(), "Acme Health");
    Header(d, "TRANSNOTEPK").SetAsInteger(note);   // as the note list does
    EXPECT_EQ(Header(d, "TRANSNOTE").AsString(), "Cash sale");
    testsupport::OnModal([&](QDialog &dialog) {
        auto &notes = dynamic_cast<TfmTransNote &>(dialog);
        EXPECT_FALSE(notes.btnNew->isHidden());   // editing on, at the user's DBMaintain level
        Exec("INSERT INTO TRANSNOTE (TRANSNOTETYPE, TRANSNOTE) VALUES (0, 'Account sale')");
        return int(mrCancel);
    });
    d.btnAddTransNote->click();
    EXPECT_EQ(d.cdsTransNote->RecordCount(), 2);

    AddLine(d, Brace, "2");
    Header(d, "BILLINGPROVIDERPK").SetAsInteger(Provider);
    Answer(mrYes);
    ASSERT_TRUE(d.SaveInvoice());
    const int key = Header(d, "TRANSACTIONPK").AsInteger();
    EXPECT_EQ(TxValue(key, "TRANSNOTE").toString(), "Cash sale");
    EXPECT_EQ(TxValue(key, "INSURANCEPK").toInt(), acme);
    EXPECT_EQ(Count("LINETYPE = 1 AND INSURANCEPK = :I", {{"I", acme}}), 1);
}

TEST_F(TfmInvoiceDetailDbTest, AUserWhoMayNotSaveSeesTheInvoiceReadOnly)
{
    Rights().BillingModule = 1;
    TfmInvoiceDetail d(nullptr, -1, Patient);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Invoice (Read Only)");
    for (QWidget *w : std::initializer_list<QWidget *>{d.btnNew, d.btnEdit, d.btnDelete, d.btnFindPayer, d.btnOK, d.ebdbTax})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d.btnCancel->isEnabled());
    d.btnCancel->click();   // nothing typed: closes without a question
    EXPECT_TRUE(ShownTexts().isEmpty());
    EXPECT_EQ(Count("1 = 1"), 0);
}
