#include "TBillingReports.h"

#include <cstdint>
#include <string>

namespace {

using THandle = TBillingReports::TWindowHandle;
using TByHandle = int32_t (*)(THandle);
using TByClaim = int32_t (*)(THandle, int32_t, bool);
using TPayerInvoice = int32_t (*)(THandle, const TSQLTimeStamp *, const TSQLTimeStamp *, int32_t, int32_t, bool);

} // namespace

int TBillingReports::GetBillingNotes(THandle AppHandle) { return CallExport<TByHandle>("GetBillingNotes", AppHandle); }

int TBillingReports::PrintAdmissionsReport(THandle AppHandle)
{
    return CallExport<TByHandle>("PrintAdmissionsReport", AppHandle);
}

int TBillingReports::IRReport(THandle AppHandle) { return CallExport<TByHandle>("IRReport", AppHandle); }

int TBillingReports::PrintInvoice(const QString &InvoiceNo)
{
    const std::u16string invoice = Copy(InvoiceNo);
    return CallExport<int32_t (*)(const char16_t *)>("PrintInvoice", invoice.c_str());
}

int TBillingReports::PrintUB92(THandle AppHandle, int ClaimPK, bool EditReport)
{
    return CallExport<TByClaim>("PrintUB92", AppHandle, int32_t(ClaimPK), EditReport);
}

int TBillingReports::PrintHCFA1500(THandle AppHandle, int ClaimPK, bool EditReport)
{
    return CallExport<TByClaim>("PrintHCFA1500", AppHandle, int32_t(ClaimPK), EditReport);
}

int TBillingReports::PrintPatientStatement(int BillingProviderPK, int PatientPK, TDateTime BalanceDate, int Destination)
{
    return CallExport<int32_t (*)(int32_t, int32_t, double, int32_t)>(
        "PrintPatientStatement", int32_t(BillingProviderPK), int32_t(PatientPK), BalanceDate, int32_t(Destination));
}

int TBillingReports::GetUnsentClaims(THandle AppHandle, int ClaimType)
{
    return CallExport<int32_t (*)(THandle, int32_t)>("GetUnsentClaims", AppHandle, int32_t(ClaimType));
}

int TBillingReports::ARReport(THandle AppHandle) { return CallExport<TByHandle>("ARReport", AppHandle); }

int TBillingReports::RunTransmissionReport(int TransmisisonPK)
{
    return CallExport<int32_t (*)(int32_t)>("RunTransmissionReport", int32_t(TransmisisonPK));
}

int TBillingReports::PrintClaimsReport(THandle AppHandle, int BillingProviderPK, bool EditReport)
{
    return CallExport<TByClaim>("PrintClaimsReport", AppHandle, int32_t(BillingProviderPK), EditReport);
}

int TBillingReports::GetPatientStatements(THandle AppHandle, int AStatmentPK, bool ACanEdit)
{
    return CallExport<TByClaim>("GetPatientStatements", AppHandle, int32_t(AStatmentPK), ACanEdit);
}

int TBillingReports::PrintPayerInvoiceSummary(THandle AppHandle, const TSQLTimeStamp &AStarDate,
                                              const TSQLTimeStamp &AEndDate, int APayerPK, int ABillingProviderPK,
                                              bool CanEdit)
{
    return PayerInvoiceReport("PrintPayerInvoiceSummary", AppHandle, AStarDate, AEndDate, APayerPK, ABillingProviderPK,
                              CanEdit);
}

int TBillingReports::PrintPayerInvoiceDetail(THandle AppHandle, const TSQLTimeStamp &AStarDate,
                                             const TSQLTimeStamp &AEndDate, int APayerPK, int ABillingProviderPK,
                                             bool CanEdit)
{
    return PayerInvoiceReport("PrintPayerInvoiceDetail", AppHandle, AStarDate, AEndDate, APayerPK, ABillingProviderPK,
                              CanEdit);
}

int TBillingReports::PayerInvoiceReport(const char *AExport, THandle AppHandle, const TSQLTimeStamp &AStarDate,
                                        const TSQLTimeStamp &AEndDate, int APayerPK, int ABillingProviderPK,
                                        bool CanEdit)
{
    // The library reads the two stamps through pointers to copies of them.
    TSQLTimeStamp start = AStarDate, end = AEndDate;
    return CallExport<TPayerInvoice>(AExport, AppHandle, &start, &end, int32_t(APayerPK), int32_t(ABillingProviderPK),
                                     CanEdit);
}

int TBillingReports::ShowClaimTransmissionHistory(THandle AAppHandle, int APClaimPK, bool AEditReport)
{
    return CallExport<TByClaim>("ShowClaimTransmissionHistory", AAppHandle, int32_t(APClaimPK), AEditReport);
}

int TBillingReports::PrintClaim(THandle AAppHandle, int AClaimPK, int AClaimType)
{
    return CallExport<int32_t (*)(THandle, int32_t, int32_t)>("PrintClaim", AAppHandle, int32_t(AClaimPK),
                                                              int32_t(AClaimType));
}

QString TBillingReports::LibraryPath(const QString &AFolder) { return LibraryPathIn("ledgerprint", AFolder); }

bool TBillingReports::RunReport(const std::function<void(TBillingReports &)> &AReport, const QString &AFolder)
{
    return TReportLibrary::RunReport<TBillingReports>(LibraryPath(AFolder), AReport);
}
