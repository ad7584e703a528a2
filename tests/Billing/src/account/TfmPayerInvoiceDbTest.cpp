#include "AccountTestHelpers.h"
#include "FakeLedgerprint.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "TDBGrid.h"
#include "TfmPayerInvoice.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class TfmPayerInvoiceDbTest : public TAccountDialogDbTest
{
protected:
    void SetUp() override
    {
        TAccountDialogDbTest::SetUp();
        Rights().BillingReports = 1;
        Payer = AddPayer("Acme Health");
        Other = AddPayer("Beta Care");
        Patient = AddPatient("Ames", "Iris");
        Visit = AddCoveredVisit(Patient, Payer, Other);
        WriteIntegerSetting("PayerTransaction", "Month", 3);
        WriteIntegerSetting("PayerTransaction", "Year", 2019);
    }

    int AddPayer(const QString &name)
    {
        return Insert("INSERT INTO INSURANCE (INSURANCEID, DESCRIPT) VALUES (:I, :D) RETURNING INSURANCEPK",
                      {{"I", name.left(4)}, {"D", name}});
    }
    int Coverage(int patient, int payer)
    {
        const int plan = Insert("INSERT INTO INSURANCEPLAN (INSURANCEPK, CODE) VALUES (:I, 'P') RETURNING INSURANCEPLANPK",
                                {{"I", payer}});
        return Insert("INSERT INTO INSURANCEHISTORY (PATIENTPK, INSURANCEPLANPK) VALUES (:P, :L) RETURNING INSURANCEHISTORYPK",
                      {{"P", patient}, {"L", plan}});
    }
    // A visit with its primary and secondary payers.
    int AddCoveredVisit(int patient, int primary, int secondary)
    {
        const int visit = AddAdmission(patient, EncodeDate(2019, 2, 27));
        Exec("UPDATE ADMISSION SET INSURANCEHISTORYPK = :H, SECINSURANCEPK = :S WHERE ADMISSIONPK = :A",
             {{"H", Coverage(patient, primary)}, {"S", Coverage(patient, secondary)}, {"A", visit}});
        return visit;
    }
    int AddTx(int kind, int visit, const QString &number, const QString &invoiceNo, TDateTime date, Currency total,
              int provider = 0)
    {
        const int pk = AddHeader(kind, Patient, number, invoiceNo, date, total, provider);
        Exec("UPDATE TX SET ADMISSIONPK = :A, TAX = 1, DISCOUNTAMOUNT = -2 WHERE TRANSACTIONPK = :K", {{"A", visit}, {"K", pk}});
        return pk;
    }
    void AddLine(int visit, const QString &invoiceNo, int codeType, const QString &codeID, int units, Currency cost)
    {
        const int code = AddCode(codeID, "Item " + codeID, codeType);
        const int event = AddServiceEvent(visit, code, EncodeDate(2019, 3, 2), cost, units);
        Exec("INSERT INTO TX (LINETYPE, TRANSACTIONTYPE, INVOICENO, ADMISSIONPK, SERVICEEVENTPK, UNITS, UNITCOST, TAX) "
             "VALUES (1, 0, :I, :A, :E, :U, :C, 0)",
             {{"I", invoiceNo}, {"A", visit}, {"E", event}, {"U", units}, {"C", cost}});
    }
    QStringList Transactions(TfmPayerInvoice &d)
    {
        QStringList rows;
        TClientDataSet &t = *d.cdsTransactions;
        for (t.First(); !t.Eof(); t.Next())
            rows << t.FieldByName("PATIENTNAME").AsString() + "|" + t.FieldByName("TRANSTYPE").AsString() + "|"
                        + t.FieldByName("TRANSACTIONNO").AsString() + "|" + CurrToStr(t.FieldByName("GRANDTOTAL").AsCurrency());
        return rows;
    }

    int Payer = -1, Other = -1, Patient = -1, Visit = -1;
};

TEST_F(TfmPayerInvoiceDbTest, TheMonthsTransactionsOfThePayersVisitsWithTheirLines)
{
    const int bp = AddBillingProvider("B1", "Zeta Clinic", 0);
    AddTx(0, Visit, "INV1", "INV1", EncodeDate(2019, 3, 1), Currency(100), bp);           // first instant of the month
    AddTx(2, Visit, "REC1", "INV1", EncodeDateTime(2019, 3, 31, 23, 59, 0, 0), Currency(-50));
    AddTx(0, Visit, "INV0", "INV0", EncodeDate(2019, 4, 1), Currency(7));                 // next month
    AddTx(0, Visit, "INVF", "INVF", EncodeDate(2019, 2, 28), Currency(7));                // last month
    AddTx(0, AddCoveredVisit(Patient, Other, Payer), "SEC1", "SEC1", EncodeDate(2019, 3, 5), Currency(9));   // secondary only
    AddLine(Visit, "INV1", 1, "99213", 2, Currency(10));
    AddLine(Visit, "INV1", 3, "12345678901", 1, Currency::FromRaw(55555));
    AddLine(Visit, "INV0", 5, "ITM", 1, Currency(1));
    Exec("UPDATE CODESET SET MOD1 = '25' WHERE CODEID = '99213'");
    // The code types 1 (CPT) to 7 by their keys.
    for (int type = 1; type <= 7; ++type)
        ASSERT_EQ(Insert("INSERT INTO CODETYPE (CODETYPEID, MODSEPARATOR) VALUES (:T, '-') RETURNING CODETYPEPK",
                         {{"T", QString::number(type)}}),
                  type);

    TfmPayerInvoice d(nullptr, Payer);
    EXPECT_EQ(d.windowTitle(), "Payer Invoice");
    EXPECT_EQ(d.StartDate(), EncodeDate(2019, 3, 1));
    EXPECT_EQ(d.cbMonth->currentText(), "March");
    EXPECT_EQ(d.ebYear->text(), "2019");
    EXPECT_EQ(d.ebPayer->text(), "Acme Health");
    EXPECT_EQ(Transactions(d), (QStringList{"Ames, Iris|Invoice|INV1|99", "Ames, Iris|Receipt|REC1|-51"}));
    EXPECT_EQ(d.lbCount->text(), "2 Trantractions, 2 Line Items");
    EXPECT_EQ(d.grdTransactions->GroupCount(), 1);

    d.cdsTransactions->First();
    TClientDataSet &lines = *d.cdsLineItems;
    ASSERT_EQ(lines.RecordCount(), 2);
    lines.First();
    EXPECT_EQ(lines.FieldByName("ITEMTYPE").AsString(), "CPT");
    EXPECT_EQ(lines.FieldByName("CODEDISPLAY").AsString(), "99213-25");
    EXPECT_EQ(lines.FieldByName("LINETOTAL").AsCurrency(), Currency(20));
    lines.Next();
    EXPECT_EQ(lines.FieldByName("ITEMTYPE").AsString(), "Drug");
    EXPECT_EQ(lines.FieldByName("CODEDISPLAY").AsString(), "12345-6789-01");
    d.cdsTransactions->Next();
    EXPECT_EQ(d.cdsLineItems->RecordCount(), 0);   // a receipt has no lines

    // The provider filter, kept across a reload.
    const int index = d.cbdbBillProv->findText("Zeta Clinic");
    ASSERT_GE(index, 0);
    d.cbdbBillProv->setCurrentIndex(index);
    EXPECT_EQ(Transactions(d), QStringList{"Ames, Iris|Invoice|INV1|99"});
    d.cbMonth->setCurrentIndex(3);
    d.cbMonthChange();
    EXPECT_EQ(d.StartDate(), EncodeDate(2019, 4, 1));
    EXPECT_TRUE(Transactions(d).isEmpty());
    EXPECT_EQ(d.lbCount->text(), "0 Trantractions, 1 Line Items");
}

TEST_F(TfmPayerInvoiceDbTest, YearMonthAndPayerReloadAndTheMonthIsKept)
{
    AddTx(0, Visit, "INV1", "INV1", EncodeDate(2020, 3, 10), Currency(5));
    {
        TfmPayerInvoice d(nullptr, Payer);
        EXPECT_EQ(d.cdsTransactions->RecordCount(), 0);
        d.ebYear->setText("20");
        d.ebYearChange();
        d.ebYearExit();   // two digits: the year shown before comes back
        EXPECT_EQ(d.ebYear->text(), "2019");
        d.ebYear->setText("2020");
        d.ebYearChange();
        EXPECT_EQ(d.StartDate(), EncodeDate(2020, 3, 1));
        EXPECT_EQ(d.cdsTransactions->RecordCount(), 1);

        const auto saved = SelectPayer;
        SelectPayer = [](int, bool) { return -1; };
        d.btnFindPayer->click();
        EXPECT_EQ(d.PayerPK(), Payer);
        SelectPayer = [this](int mode, bool buttons) { return mode == 0 && !buttons ? Other : -1; };
        d.btnFindPayer->click();
        SelectPayer = saved;
        EXPECT_EQ(d.ebPayer->text(), "Beta Care");
        EXPECT_EQ(d.cdsTransactions->RecordCount(), 0);
    }
    EXPECT_EQ(ReadIntegerSetting("PayerTransaction", "Month"), 3);
    EXPECT_EQ(ReadIntegerSetting("PayerTransaction", "Year"), 2020);
}

TEST_F(TfmPayerInvoiceDbTest, PrintNeedsTheRightAndOneBillingProvider)
{
    const int bp = AddBillingProvider("B1", "Acme Clinic", 0);   // sorts before "All"
    TFakeLedgerprint fake(TempDir());
    TfmPayerInvoice d(nullptr, Payer);
    d.SetReportsFolder(TempDir());
    EXPECT_EQ(d.cbdbBillProv->itemText(0), "Acme Clinic");
    EXPECT_EQ(d.cbdbBillProv->itemText(1), "All");

    d.cbdbBillProv->setCurrentIndex(1);
    d.Print(false);
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a Billing Provider"});
    d.cbdbBillProv->setCurrentIndex(0);
    d.Print(true);   // Ctrl held without the design right: printed
    EXPECT_TRUE(fake.Log().contains(QString("PrintPayerInvoiceSummary(window,2019-3-1 0:0:0.0,2019-4-1 0:0:0.0,%1,%2,false)")
                                        .arg(Payer)
                                        .arg(bp)))
        << fake.Log().toStdString();
    fake.Reset(1);
    Rights().BillingReports = 2;
    d.Print(true);
    EXPECT_TRUE(fake.Log().contains(",true)")) << fake.Log().toStdString();

    fake.Reset(1);
    Rights().BillingReports = 0;
    d.Print(false);
    EXPECT_EQ(ShownTexts().last(), "Permission Denied. Insuficient Privileges.");
    EXPECT_EQ(fake.Log(), "");
}

} // namespace
