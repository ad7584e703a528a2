#include "TBillingReports.h"

#include "Dialogs.h"
#include "SharedLibrary.h"
#include "TdmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <string>

namespace {

using THandle = TBillingReports::TWindowHandle;
using TByHandle = int32_t (*)(THandle);
using TByClaim = int32_t (*)(THandle, int32_t, bool);
using TPayerInvoice = int32_t (*)(THandle, const TSQLTimeStamp *, const TSQLTimeStamp *, int32_t, int32_t, bool);

// The library reads a null-terminated copy of the text that lives for the call.
std::u16string Copy(const QString &AText)
{
    return std::u16string(reinterpret_cast<const char16_t *>(AText.utf16()), size_t(AText.size()));
}

} // namespace

const char *const CouldNotInstantiateReportText = "Could not instantiate report class.";

int TBillingReports::DBConnect(const QString &DBParams, const TSecurityControl *ASecurityControl)
{
    const std::u16string params = Copy(DBParams);
    return CallExport<int32_t (*)(const char16_t *, const void *)>("DBConnect", params.c_str(), ASecurityControl);
}

int TBillingReports::DBDisconnect() { return CallExport<int32_t (*)()>("DBDisconnect"); }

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

int TBillingReports::RunSelectedReport(THandle AppHandle) { return CallExport<TByHandle>("RunSelectedReport", AppHandle); }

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

QString TBillingReports::LibraryPath(const QString &AFolder)
{
    const QString path = ProgramLibraryPath("ledgerprint");
    if (AFolder.isEmpty()) return path;
    return QDir::toNativeSeparators(QDir(AFolder).filePath(QFileInfo(path).fileName()));
}

QString TBillingReports::MainConnectionParams()
{
    // The values the main connection was opened with, as the library's data module reads them.
    return QStringList{"HostName=" + dmMain->HostName(), "DataBase=" + dmMain->DatabaseName(),
                       "User_Name=" + dmMain->DBUserName(), "Password=" + dmMain->DBPassword()}
        .join("\r\n");
}

bool TBillingReports::RunReport(const std::function<void(TBillingReports &)> &AReport, const QString &AFolder)
{
    TBillingReports reports(LibraryPath(AFolder));
    if (!reports.LibraryLoaded()) {
        MessageDlg(reports.ErrorMessage(), mtError, mbOK);
        return false;
    }
    // The library is told to let go of whatever it holds before it is unloaded, however the report ends.
    struct TDisconnect
    {
        TBillingReports &Reports;
        ~TDisconnect() { Reports.DBDisconnect(); }
    };
    const bool connected = reports.DBConnect(MainConnectionParams(), &dmMain->MySecurity) != 0;
    const TDisconnect disconnect{reports};
    // Without a connection the report would run on nothing; the user is told rather than left waiting.
    if (!connected) {
        MessageDlg(CouldNotInstantiateReportText, mtError, mbOK);
        return false;
    }
    AReport(reports);
    return true;
}
