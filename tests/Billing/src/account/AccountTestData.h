#pragma once
// The account windows' database fixture: a billing program's main data module on the test database, the
// signed-in user's rights, and builders of patients, visits and account transactions. The registration and
// transaction-dialog services are restored after each test.

#include "BillingTestHelpers.h"
#include "CommonRoutines.h"
#include "Currency.h"
#include "RegistrationServices.h"
#include "StartupTestHelpers.h"
#include "TDataServices.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TransactionDialogs.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &AText, std::ostream *AOut) { *AOut << '"' << AText.toStdString() << '"'; }
inline void PrintTo(const QStringList &ATexts, std::ostream *AOut) { *AOut << ATexts.join(" | ").toStdString(); }

class TAccountDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        FMain = StartMainModule(Db().Profile());
        ASSERT_FALSE(FMain->Terminated());
        CurrentUserName = "CLERK";
        Rights().UserID = 5;
        Rights().BillingModule = 2;
        FSavedLookUp = LookUpPatient;
        FSavedNotifications = UncompletedNotificationCount;
        FSavedBillingNote = EditBillingNote;
        SaveDialogs();
        SelfPay = Insert("INSURANCE", "INSURANCEPK", {{"DESCRIPT", "Self Pay"}});
        Provider = AddBillingProvider("MAIN", "Main Clinic");
        Physician = Insert("PROVIDER", "PROVIDERPK", {{"LASTORGNAME", "House"}, {"FNAME", "Greg"}});
        Clinic = Insert("LOCATION", "LOCATIONPK", {{"DESCRIPT", "Clinic"}});
    }
    void TearDown() override
    {
        LookUpPatient = FSavedLookUp;
        UncompletedNotificationCount = FSavedNotifications;
        EditBillingNote = FSavedBillingNote;
        RestoreDialogs();
        FMain.reset();
        ResetStartupState();
        TDbTest::TearDown();
    }

    TSecurityControl &Rights() { return FMain->MySecurity; }
    TdmMain &Main() { return *FMain; }

    int Insert(const QString &table, const QString &key, const TParamValues &values)
    {
        QStringList columns, params;
        for (const auto &[name, value] : values) {
            columns << name;
            params << ":" + name;
        }
        return Conn()
            .ExecScalar(QString("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                            .arg(table, columns.join(", "), params.join(", "), key),
                        values)
            .toInt();
    }
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }

    int AddBillingProvider(const QString &id, const QString &last, const QString &first = QString(), int parent = 0)
    {
        TParamValues values{{"BILLINGPROVIDERID", id}, {"LASTORGNAME", last}};
        if (!first.isEmpty()) values.push_back({"FNAME", first});
        if (parent > 0) values.push_back({"PARENTPROVIDER", parent});
        return Insert("BILLINGPROVIDER", "BILLINGPROVIDERPK", values);
    }
    int AddPatient(const QString &last, const QString &first, const QString &id, const TParamValues &extra = {})
    {
        TParamValues values{{"LNAME", last}, {"FNAME", first}, {"PATIENTID", id}};
        return Insert("PATIENT", "PATIENTPK", Merged(values, extra));
    }
    // A payer with one plan, and the patient's coverage by it; the coverage key.
    int AddCoverage(int patient, const QString &payer, int *payerPK = nullptr)
    {
        const int insurance = Insert("INSURANCE", "INSURANCEPK", {{"DESCRIPT", payer}});
        const int plan = Insert("INSURANCEPLAN", "INSURANCEPLANPK", {{"INSURANCEPK", insurance}, {"DESCRIPT", payer}});
        if (payerPK) *payerPK = insurance;
        return Insert("INSURANCEHISTORY", "INSURANCEHISTORYPK", {{"PATIENTPK", patient}, {"INSURANCEPLANPK", plan}});
    }
    int AddAdmission(int patient, TDateTime admitted, int admitType = 0, const TParamValues &extra = {})
    {
        TParamValues values{{"PATIENTPK", patient},   {"ADMITDATE", DateTimeValue(admitted)}, {"ADMITTYPE", admitType},
                            {"PROVIDERPK", Physician}, {"LOCATIONPK", Clinic}};
        return Insert("ADMISSION", "ADMISSIONPK", Merged(values, extra));
    }
    // Values with the extra ones merged in: an extra value replaces one of the same column.
    static TParamValues Merged(TParamValues values, const TParamValues &extra)
    {
        for (const auto &e : extra) {
            auto it = std::find_if(values.begin(), values.end(), [&](const auto &v) { return v.first == e.first; });
            if (it != values.end()) it->second = e.second;
            else values.push_back(e);
        }
        return values;
    }
    // A header row (LINETYPE 0) of the kind.
    int AddTx(int type, int patient, const QString &invoiceNo, TDateTime date, Currency total, const TParamValues &extra = {})
    {
        TParamValues values{{"TRANSACTIONTYPE", type},
                            {"LINETYPE", 0},
                            {"PATIENTPK", patient},
                            {"TRANSACTIONDATE", DateTimeValue(date)},
                            {"TOTAL", total},
                            {"BILLINGPROVIDERPK", Provider},
                            {"INSURANCEPK", SelfPay}};
        if (!invoiceNo.isEmpty()) values.push_back({"INVOICENO", invoiceNo});
        return Insert("TX", "TRANSACTIONPK", Merged(values, extra));
    }
    // An invoice of the visit (0: none) numbered as stored ("00000000000000000123").
    int AddInvoice(int patient, int admission, const QString &invoiceNo, TDateTime date, Currency total,
                   const TParamValues &extra = {})
    {
        TParamValues values{{"TRANSACTIONNO", invoiceNo}};
        if (admission > 0) values.push_back({"ADMISSIONPK", admission});
        return AddTx(0, patient, invoiceNo, date, total, Merged(values, extra));
    }
    int Count(const QString &table, const QString &where, const TParamValues &params = {})
    {
        return Scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
    }
    void SetPeriodStart(TDateTime start)
    {
        if (Count("PRACTICE_SYSTEM", "1=1") == 0) Insert("PRACTICE_SYSTEM", "PRACTICESYSTEMPK", {{"SYSTEMCODE", "TEST"}});
        Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART=:D", {{"D", DateTimeValue(start)}});
    }
    static QString Number(int n) { return QString::number(n).rightJustified(20, '0'); }

    int SelfPay = 0;
    int Provider = 0;
    int Physician = 0;
    int Clinic = 0;

private:
    void SaveDialogs()
    {
        using namespace TransactionDialogs;
        FHeader = EditInvoiceHeaderDetail;
        FDetail = EditInvoiceDetail;
        FProperties = EditInvoiceProperties;
        FLine = EditLineItem;
        FRounding = EditRoundingCorrection;
        FReceipt = EditReceipt;
        FReceiptDetail = EditReceiptDetail;
        FAdjustment = EditAdjustmentDetail;
        FPayment = EditPaymentDetail;
        FCredit = EditCreditDetail;
        FPrepayment = EditPrepayment;
    }
    void RestoreDialogs()
    {
        using namespace TransactionDialogs;
        EditInvoiceHeaderDetail = FHeader;
        EditInvoiceDetail = FDetail;
        EditInvoiceProperties = FProperties;
        EditLineItem = FLine;
        EditRoundingCorrection = FRounding;
        EditReceipt = FReceipt;
        EditReceiptDetail = FReceiptDetail;
        EditAdjustmentDetail = FAdjustment;
        EditPaymentDetail = FPayment;
        EditCreditDetail = FCredit;
        EditPrepayment = FPrepayment;
    }

    std::unique_ptr<TdmMain> FMain;
    decltype(LookUpPatient) FSavedLookUp;
    decltype(UncompletedNotificationCount) FSavedNotifications;
    decltype(EditBillingNote) FSavedBillingNote;
    decltype(TransactionDialogs::EditInvoiceHeaderDetail) FHeader;
    decltype(TransactionDialogs::EditInvoiceDetail) FDetail;
    decltype(TransactionDialogs::EditInvoiceProperties) FProperties;
    decltype(TransactionDialogs::EditLineItem) FLine;
    decltype(TransactionDialogs::EditRoundingCorrection) FRounding;
    decltype(TransactionDialogs::EditReceipt) FReceipt;
    decltype(TransactionDialogs::EditReceiptDetail) FReceiptDetail;
    TransactionDialogs::TInvoiceEntryDialog FAdjustment, FPayment, FCredit;
    decltype(TransactionDialogs::EditPrepayment) FPrepayment;
};
