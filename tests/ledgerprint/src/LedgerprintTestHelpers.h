#pragma once
// Shared by the library's tests: a database with the library's data module, rows of claims and transactions,
// and the pages of the next report preview.

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "ReportDocument.h"
#include "ReportPreview.h"
#include "SQLConnection.h"
#include "TDataServices.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "RegistrationTestHelpers.h"

#include <QStringList>
#include <memory>

// The texts of every page of the next previewed report; the preview is closed at once.
inline std::shared_ptr<QStringList> CapturePreview()
{
    auto texts = std::make_shared<QStringList>();
    testsupport::OnModal([texts](QDialog &d) {
        auto &preview = dynamic_cast<TReportPreviewForm &>(d);
        const TReportDocument *doc = preview.Preview()->Document();
        if (doc)
            for (const TReportPage &page : doc->Pages) *texts << page.Texts();
        return int(mrCancel);
    });
    return texts;
}

// The registration tests' fixture: the main connection, the data module with the user's rights, Insert.
class TLedgerprintDbTest : public TRegistrationDbTest
{
protected:
    int AddProvider(const QString &AId, const QString &ALast, const QString &AFirst = QString())
    {
        TParamValues v = {{"BILLINGPROVIDERID", AId}, {"LASTORGNAME", ALast}};
        if (!AFirst.isEmpty()) v.push_back({"FNAME", AFirst});
        return Insert("BILLINGPROVIDER", "BILLINGPROVIDERPK", v);
    }
    int AddPatient(const QString &ALast, const QString &AFirst)
    {
        return Insert("PATIENT", "PATIENTPK", {{"LNAME", ALast}, {"FNAME", AFirst}});
    }
    int AddAdmission(int APatientPK, TDateTime AAdmitDate)
    {
        return Insert("ADMISSION", "ADMISSIONPK",
                      {{"PATIENTPK", APatientPK}, {"ADMITDATE", DateTimeValue(AAdmitDate)}, {"ADMITTYPE", 1}});
    }
    int AddPlan(const QString &APayer, const QString &APlan)
    {
        const int payer = Insert("INSURANCE", "INSURANCEPK", {{"INSURANCEID", APayer.left(10)}, {"DESCRIPT", APayer}});
        return Insert("INSURANCEPLAN", "INSURANCEPLANPK", {{"INSURANCEPK", payer}, {"DESCRIPT", APlan}});
    }
    // An invoice header of the admission and provider.
    int AddInvoice(int AAdmissionPK, int APatientPK, int AProviderPK, const QString &AInvoiceNo, TDateTime ADate,
                   Currency ATotal)
    {
        return Insert("TX", "TRANSACTIONPK",
                      {{"ADMISSIONPK", AAdmissionPK}, {"PATIENTPK", APatientPK}, {"BILLINGPROVIDERPK", AProviderPK},
                       {"LINETYPE", 0}, {"TRANSACTIONTYPE", 0}, {"INVOICENO", AInvoiceNo},
                       {"TRANSACTIONDATE", DateTimeValue(ADate)}, {"TOTAL", ATotal}});
    }
    int AddClaim(int ATransactionPK, int APlanPK, int AX12Type, Currency AAmount, bool ASubmitted = false)
    {
        TParamValues v = {{"TRANSACTIONPK", ATransactionPK}, {"INSURANCEPLANPK", APlanPK}, {"X12TYPE", AX12Type},
                          {"CLAIMAMOUNT", AAmount}};
        if (ASubmitted) v.push_back({"SUBMITDATE", DateTimeValue(EncodeDate(2016, 3, 2))});
        return Insert("PCLAIM", "PCLAIMPK", v);
    }
};
