#pragma once
// What the account dialogs' database tests share: a signed-in user with the rights a test gives, the billing
// period start, and rows of patients, visits, codes, charges and transactions.

#include "AccountEntryRoutines.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "SQLConnection.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TDateTime.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDialog>
#include <QLocale>
#include <memory>

class TAccountDialogDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        MainConnection = &Conn();
        FMain = std::make_unique<TdmMain>(nullptr, true);   // no connection of its own: the test's
        FMain->cdsSystem.SetConnection(&Conn());
        Rights().UserID = 5;
        Rights().BillingModule = 2;
        Rights().DBMaintain = 2;
        CurrentUserName = "clerk";
        Exec("INSERT INTO PRACTICE_SYSTEM (PERIODSTART) VALUES (:D)", {{"D", DateTimeValue(PeriodStart)}});
    }
    void TearDown() override
    {
        FMain.reset();
        MainConnection = nullptr;
        CurrentUserName.clear();
        TDbTest::TearDown();
    }

    TSecurityControl &Rights() { return FMain->MySecurity; }

    void Exec(const QString &sql, const TParamValues &params = {}) { Conn().ExecSQL(sql, params); }
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }
    int Insert(const QString &sql, const TParamValues &params = {}) { return Scalar(sql, params).toInt(); }
    int Count(const QString &where, const TParamValues &params = {})
    {
        return Scalar("SELECT COUNT(*) FROM TX WHERE " + where, params).toInt();
    }
    // A TX column of a row; money as Currency, NULL as invalid.
    QVariant TxValue(int transactionPK, const QString &column)
    {
        TSQLQuery q(Conn());
        q.SetSQL(QString("SELECT %1 FROM TX WHERE TRANSACTIONPK = :K").arg(column));
        q.ParamByName("K").SetAsInteger(transactionPK);
        q.Open();
        if (q.Eof() || q.Fields(0).IsNull()) return {};
        if (q.Fields(0).DataType() == ftCurrency) return QVariant::fromValue(q.Fields(0).AsCurrency().Raw());
        return q.Fields(0).Value();
    }
    Currency TxMoney(int transactionPK, const QString &column)
    {
        return Currency::FromRaw(TxValue(transactionPK, column).toLongLong());
    }

    int AddPatient(const QString &last = "Ames", const QString &first = "Iris", const QString &id = "P-1")
    {
        return Insert("INSERT INTO PATIENT (LNAME, FNAME, PATIENTID) VALUES (:L, :F, :I) RETURNING PATIENTPK",
                      {{"L", last}, {"F", first}, {"I", id}});
    }
    int AddBillingProvider(const QString &id, const QString &name, int x12Type)
    {
        return Insert("INSERT INTO BILLINGPROVIDER (BILLINGPROVIDERID, LASTORGNAME, FNAME, X12TYPE) "
                      "VALUES (:I, :N, '', :X) RETURNING BILLINGPROVIDERPK",
                      {{"I", id}, {"N", name}, {"X", x12Type}});
    }
    int AddInvoiceType(const QString &code, const QString &ia = "T", const QString &pa = "T", int active = 1)
    {
        return Insert("INSERT INTO INVOICETYPE (CODE, DESCRIPT, IA, PA, ACTIVE) VALUES (:C, :C, :IA, :PA, :A) "
                      "RETURNING INVOICETYPEPK",
                      {{"C", code}, {"IA", ia}, {"PA", pa}, {"A", active}});
    }
    int AddAdmission(int patientPK, TDateTime admitted, int admitType = 1, int providerPK = 0, int invoiceTypePK = 0)
    {
        return Insert("INSERT INTO ADMISSION (PATIENTPK, ADMITDATE, ADMITTYPE, PROVIDERPK, INVOICETYPEPK) "
                      "VALUES (:P, :D, :T, :PR, :IT) RETURNING ADMISSIONPK",
                      {{"P", patientPK}, {"D", DateTimeValue(admitted)}, {"T", admitType},
                       {"PR", providerPK > 0 ? TValue(providerPK) : NullValue(ftInteger)},
                       {"IT", invoiceTypePK > 0 ? TValue(invoiceTypePK) : NullValue(ftInteger)}});
    }
    int AddCode(const QString &codeID, const QString &shortDesc, int codeTypePK = 1, const QString &incidental = "F")
    {
        return Insert("INSERT INTO CODESET (CODETYPEPK, CODEID, SHORTDESC, INCIDENTAL) VALUES (:T, :C, :S, :I) "
                      "RETURNING CODESETPK",
                      {{"T", codeTypePK}, {"C", codeID}, {"S", shortDesc}, {"I", incidental}});
    }
    int AddServiceEvent(int admissionPK, int codeSetPK, TDateTime served, Currency cost, int units,
                        const QString &exclude = "F")
    {
        return Insert("INSERT INTO SERVICEEVENT (ADMISSIONPK, CODESETPK, SERVICEDATE, COSTPERUNIT, UNITS, LINEITEMTYPE, "
                      "EXCLUDEFROMCLAIM) VALUES (:A, :C, :D, :CO, :U, 0, :X) RETURNING SERVICEEVENTPK",
                      {{"A", admissionPK}, {"C", codeSetPK}, {"D", DateTimeValue(served)}, {"CO", cost}, {"U", units},
                       {"X", exclude}});
    }
    // A header row of the kind; its number in TRANSACTIONNO (and INVOICENO when given).
    int AddHeader(int kind, int patientPK, const QString &transactionNo, const QString &invoiceNo, TDateTime date,
                  Currency total, int billingProviderPK = 0)
    {
        return Insert("INSERT INTO TX (LINETYPE, TRANSACTIONTYPE, PATIENTPK, TRANSACTIONNO, INVOICENO, TRANSACTIONDATE, "
                      "TOTAL, BILLINGPROVIDERPK) VALUES (0, :K, :P, :N, :I, :D, :T, :B) RETURNING TRANSACTIONPK",
                      {{"K", kind}, {"P", patientPK}, {"N", transactionNo},
                       {"I", invoiceNo.isEmpty() ? NullValue(ftString) : TValue(invoiceNo)}, {"D", DateTimeValue(date)},
                       {"T", total}, {"B", billingProviderPK > 0 ? TValue(billingProviderPK) : NullValue(ftInteger)}});
    }

    static QString ShortDate(TDateTime d) { return ShortDateText(d); }

    const TDateTime PeriodStart = EncodeDate(2024, 3, 1);

private:
    std::unique_ptr<TdmMain> FMain;
};
