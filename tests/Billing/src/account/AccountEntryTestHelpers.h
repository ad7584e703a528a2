#pragma once
// What the account entry dialogs' tests share: a database with a billing period start, a signed-in clerk with
// rights, one invoice to make entries against, and the replaceable windows put back after each test.

#include "AccountEntryServices.h"
#include "CommonRoutines.h"
#include "RegistrationServices.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QVariant>
#include <functional>
#include <memory>

// One case of a table of save checks: what is changed in the row, and the message the save then shows.
struct TCheckCase
{
    std::function<void(TClientDataSet &)> Change;
    QString Message;
};

class TAccountEntryDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        MainConnection = &Conn();
        FMain = std::make_unique<TdmMain>(nullptr, true);
        FMain->cdsSystem.SetConnection(&Conn());
        CurrentUserName = "CLERK";
        SignIn(5);
        FSavedTransNotes = ShowTransNotes;
        FSavedDepositTo = ShowDepositTo;
        FSavedSearch = SearchTransaction;
        FSavedLookUp = LookUpPatient;
        SetPeriodStart(EncodeDate(2000, 1, 1));
    }
    void TearDown() override
    {
        ShowTransNotes = FSavedTransNotes;
        ShowDepositTo = FSavedDepositTo;
        SearchTransaction = FSavedSearch;
        LookUpPatient = FSavedLookUp;
        FMain.reset();
        MainConnection = nullptr;
        TDbTest::TearDown();
    }

    TSecurityControl &Rights() { return FMain->MySecurity; }
    void SignIn(int userID) { Rights().UserID = userID; }

    void SetPeriodStart(TDateTime start)
    {
        Conn().ExecSQL("DELETE FROM PRACTICE_SYSTEM");
        Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (PERIODSTART) VALUES (:D)", {{"D", DateTimeValue(start)}});
    }
    // The next document number a counter gives.
    void SetNextNumber(const QString &counter, int next)
    {
        Conn().ExecSQL("INSERT INTO KEYCOUNTER (KEYNAME, LASTKEY) VALUES (:K, :N)", {{"K", counter}, {"N", next - 1}});
    }

    // A header row of TX; its key.
    int AddRow(int kind, const QString &invoiceNo, Currency total, TDateTime date, const TParamValues &more = {})
    {
        QStringList columns = {"LINETYPE", "TRANSACTIONTYPE", "INVOICENO", "TOTAL", "TRANSACTIONDATE"};
        TParamValues values = {{"LINETYPE", 0}, {"TRANSACTIONTYPE", kind}, {"INVOICENO", invoiceNo}, {"TOTAL", total},
                               {"TRANSACTIONDATE", DateTimeValue(date)}};
        for (const auto &v : more) {
            columns << v.first;
            values.push_back(v);
        }
        QStringList params;
        for (const QString &c : columns) params << ":" + c;
        return Conn()
            .ExecScalar(QString("INSERT INTO TX (%1) VALUES (%2) RETURNING TRANSACTIONPK").arg(columns.join(", "), params.join(", ")),
                        values)
            .toInt();
    }
    // The invoice the tests make entries against: 200.00, ten days old, with its visit, provider and payer.
    int AddInvoice(Currency total = Currency(200), TDateTime date = Date() - 10)
    {
        return AddRow(0, Invoice, total, date,
                      {{"TRANSACTIONNO", Invoice}, {"PATIENTPK", Patient}, {"ADMISSIONPK", Admission},
                       {"BILLINGPROVIDERPK", BillingProvider}, {"INSURANCEPK", Payer}});
    }
    int AddDepositTo(const QString &code)
    {
        return Conn()
            .ExecScalar("INSERT INTO DEPOSITTO (CODE, DESCRIPT) VALUES (:C, :D) RETURNING DEPOSITTOPK",
                        {{"C", code}, {"D", code + " account"}})
            .toInt();
    }
    int AddTransNote(int type, const QString &text)
    {
        return Conn()
            .ExecScalar("INSERT INTO TRANSNOTE (TRANSNOTETYPE, TRANSNOTE) VALUES (:T, :N) RETURNING TRANSNOTEPK",
                        {{"T", type}, {"N", text}})
            .toInt();
    }

    QVariant Column(int transactionPK, const QString &column)
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM TX WHERE TRANSACTIONPK = :K").arg(column), {{"K", transactionPK}});
    }
    // The row took the invoice's patient, visit, billing provider and payer.
    void ExpectInvoiceKeys(int transactionPK)
    {
        EXPECT_EQ(Column(transactionPK, "PATIENTPK").toInt(), Patient);
        EXPECT_EQ(Column(transactionPK, "ADMISSIONPK").toInt(), Admission);
        EXPECT_EQ(Column(transactionPK, "BILLINGPROVIDERPK").toInt(), BillingProvider);
        EXPECT_EQ(Column(transactionPK, "INSURANCEPK").toInt(), Payer);
    }
    QVariant InvoiceColumn(const QString &column)
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM TX WHERE TRANSACTIONTYPE = 0 AND INVOICENO = :N").arg(column),
                                 {{"N", Invoice}});
    }
    int RowCount(const QString &where = "1=1")
    {
        return Conn().ExecScalar("SELECT COUNT(*) FROM TX WHERE " + where).toInt();
    }
    // A money column read as the screens read it; NULL reads as 0.
    Currency Amount(int transactionPK, const QString &column)
    {
        TSQLQuery q(Conn());
        q.SetSQL(QString("SELECT %1 FROM TX WHERE TRANSACTIONPK = :K").arg(column));
        q.ParamByName("K").SetAsInteger(transactionPK);
        q.Open();
        return q.Fields(0).AsCurrency();
    }
    static QString Padded(int n) { return QString::number(n).rightJustified(20, '0'); }

    const QString Invoice = Padded(77);
    static constexpr int Patient = 11;
    static constexpr int Admission = 21;
    static constexpr int BillingProvider = 31;
    static constexpr int Payer = 41;

private:
    std::unique_ptr<TdmMain> FMain;
    decltype(ShowTransNotes) FSavedTransNotes;
    decltype(ShowDepositTo) FSavedDepositTo;
    decltype(SearchTransaction) FSavedSearch;
    decltype(LookUpPatient) FSavedLookUp;
};
