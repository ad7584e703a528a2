#pragma once
// The billing program's binding of its reports library, ledgerprint. The library is loaded for one report
// command only: connect it with the main connection and the user's rights, run one report, disconnect, unload.
//
//   if (!CheckAccess(dmMain->MySecurity.BillingReports)) return;
//   TBillingReports::RunReport([](TBillingReports &r) { r.GetBillingNotes(nullptr); });
//
// Every method answers 0 without calling anything when the library is not loaded, and 0 with ErrorCode set when
// the library lacks the export (PrintClaimsReport and PrintPayerInvoiceDetail are not exported by it).

#include "CommonRoutines.h"
#include "TDateTime.h"
#include "TReportLibrary.h"

#include <functional>

class TBillingReports : public TReportLibrary
{
public:
    using TReportLibrary::TReportLibrary;

    int GetBillingNotes(TWindowHandle AppHandle);
    int PrintAdmissionsReport(TWindowHandle AppHandle);
    int IRReport(TWindowHandle AppHandle);
    int PrintInvoice(const QString &InvoiceNo);
    int PrintUB92(TWindowHandle AppHandle, int ClaimPK, bool EditReport);
    int PrintHCFA1500(TWindowHandle AppHandle, int ClaimPK, bool EditReport);
    int PrintPatientStatement(int BillingProviderPK, int PatientPK, TDateTime BalanceDate, int Destination);
    // ClaimType 0 professional, 1 institutional claims.
    int GetUnsentClaims(TWindowHandle AppHandle, int ClaimType);
    int ARReport(TWindowHandle AppHandle);
    int RunTransmissionReport(int TransmisisonPK);
    int PrintClaimsReport(TWindowHandle AppHandle, int BillingProviderPK, bool EditReport);
    int GetPatientStatements(TWindowHandle AppHandle, int AStatmentPK, bool ACanEdit);
    int PrintPayerInvoiceSummary(TWindowHandle AppHandle, const TSQLTimeStamp &AStarDate, const TSQLTimeStamp &AEndDate,
                                 int APayerPK, int ABillingProviderPK, bool CanEdit);
    int PrintPayerInvoiceDetail(TWindowHandle AppHandle, const TSQLTimeStamp &AStarDate, const TSQLTimeStamp &AEndDate,
                                int APayerPK, int ABillingProviderPK, bool CanEdit);
    int ShowClaimTransmissionHistory(TWindowHandle AAppHandle, int APClaimPK, bool AEditReport);
    int PrintClaim(TWindowHandle AAppHandle, int AClaimPK, int AClaimType);

    // The library's file: ledgerprint, named the platform's way, in the folder (the program's folder when empty).
    static QString LibraryPath(const QString &AFolder = QString());

    // One report conversation (TReportLibrary::RunReport) with ledgerprint.
    static bool RunReport(const std::function<void(TBillingReports &)> &AReport, const QString &AFolder = QString());

private:
    int PayerInvoiceReport(const char *AExport, TWindowHandle AppHandle, const TSQLTimeStamp &AStarDate,
                           const TSQLTimeStamp &AEndDate, int APayerPK, int ABillingProviderPK, bool CanEdit);
};

