// ledgerprint: the billing reports library. Each report is one export, looked up by name by the billing
// program, which holds one conversation per report: DBConnect, one report function, DBDisconnect.
// No exception leaves an export: an error is shown in the library's error box and the export answers its
// normal result (0 for the exports whose errors used to reach the caller).

#include "CommonRoutines.h"
#include "LibraryApplication.h"
#include "ReportScriptFunctions.h"
#include "TDataServices.h"
#include "TdmMain.h"
#include "FamilyReports.h"
#include "TfmAccountsReceivable.h"
#include "TfmAdmissionsReport.h"
#include "TfmBillingProviderLookUp.h"
#include "TfmPatientStatements.h"
#include "TfmPayerInvoiceSummary.h"
#include "TfmPeriod.h"
#include "TfmBillingNotesReport.h"
#include "TfmClaimReport.h"
#include "TfmClaimTypes.h"
#include "TfmHCFA1500.h"
#include "TfmHospitalClaim.h"
#include "TfmInvoiceReceipt.h"
#include "TfmPatientInvoice.h"
#include "TfmPatientStatement.h"
#include "TfmReportPicker.h"
#include "TfmUnsentClaims.h"

#include "Dialogs.h"

#include <QApplication>
#include <QtGlobal>
#include <cstdint>
#include <memory>

#define LEDGERPRINT_EXPORT extern "C" Q_DECL_EXPORT

LEDGERPRINT_EXPORT int32_t DBConnect(const char16_t *DBParams, const void *ASecurityControl)
{
    return LibraryConnect(DBParams, ASecurityControl, "Billing");
}

LEDGERPRINT_EXPORT int32_t DBDisconnect() { return LibraryDisconnect(); }

LEDGERPRINT_EXPORT int32_t GetUnsentClaims(void *AppHandle, int32_t ClaimType)
{
    return RunReportCall(AppHandle, 0, [&] {
        const TCursorReset cursor;
        TfmUnsentClaims form(ApplicationHandle());
        form.SetClaimType(ClaimType);
        return int32_t(ShowModal(form));
    });
}

namespace {

// A report window of the library: created, shown modally and freed under the library's rules.
template <class TForm> int32_t ShowReportWindow(void *AppHandle)
{
    return RunReportCall(AppHandle, 0, [] {
        const TCursorReset cursor;
        TForm form(ApplicationHandle());
        return int32_t(ShowModal(form));
    });
}

} // namespace

LEDGERPRINT_EXPORT int32_t ARReport(void *AppHandle) { return ShowReportWindow<TfmAccountsReceivable>(AppHandle); }

LEDGERPRINT_EXPORT int32_t IRReport(void *AppHandle) { return ShowReportWindow<TfmInvoiceReceipt>(AppHandle); }

LEDGERPRINT_EXPORT int32_t GetBillingNotes(void *AppHandle)
{
    return RunReportCall(AppHandle, 0, [] {
        const TCursorReset cursor;
        TfmBillingNotesReport form(ApplicationHandle());
        // The host program's icon.
        if (!QApplication::windowIcon().isNull()) form.setWindowIcon(QApplication::windowIcon());
        return int32_t(ShowModal(form));
    });
}

LEDGERPRINT_EXPORT int32_t RunTransmissionReport(int32_t TransmisisonPK)
{
    return RunUnguardedCall([&] {
        const TCursorReset cursor;
        TfmClaimReport form;
        form.PrintTransmission(TransmisisonPK);
        return int32_t(1);
    });
}

LEDGERPRINT_EXPORT int32_t PrintInvoice(const char16_t *InvoiceNo)
{
    return RunUnguardedCall([&] {
        const TCursorReset cursor;
        TfmPatientInvoice form;
        return int32_t(form.PrintItemizedBill(InvoiceNo ? QString::fromUtf16(InvoiceNo) : QString()));
    });
}

LEDGERPRINT_EXPORT int32_t PrintPatientStatement(int32_t BillingProviderPK, int32_t PatientPK, double BalanceDate,
                                                 int32_t Destination)
{
    return RunUnguardedCall([&] {
        const TCursorReset cursor;
        TfmPatientStatement form;
        return int32_t(form.PrintStatement(BillingProviderPK, PatientPK, BalanceDate, Destination));
    });
}

LEDGERPRINT_EXPORT int32_t RunSelectedReport(void *AppHandle)
{
    return RunReportCall(AppHandle, 0, [] {
        int index = -1;
        bool edit = false;
        {
            TfmReportPicker picker(ApplicationHandle());
            if (ShowModal(picker) == mrOk) {
                index = picker.ReportIndex();
                edit = picker.EditRpt();
            }
        }
        return int32_t(RunSelectedRunner(index, edit));
    });
}

LEDGERPRINT_EXPORT int32_t PrintAdmissionsReport(void *AppHandle)
{
    return RunReportCall(AppHandle, 0, [] {
        const TCursorReset cursor;
        TfmAdmissionsReport form(ApplicationHandle());
        ShowModal(form);
        return int32_t(0);
    });
}

LEDGERPRINT_EXPORT int32_t GetPatientStatements(void *AppHandle, int32_t AStatmentPK, bool ACanEdit)
{
    return RunReportCall(AppHandle, 1, [&] {
        int provider = 0;
        TDateTime periodStart = 0;
        if (AStatmentPK <= 0) {
            {
                TfmBillingProviderLookUp list(ApplicationHandle());
                if (ShowModal(list) != mrOk) return int32_t(0);
                provider = list.BillingProviderPK();
            }
            TfmPeriod period(ApplicationHandle());
            if (ShowModal(period) != mrOk) return int32_t(0);
            periodStart = period.PeriodStart();
        }
        TfmPatientStatements report(ApplicationHandle(), provider, AStatmentPK, periodStart);
        EndTemplateReport(report, ACanEdit);
        return int32_t(1);
    });
}

LEDGERPRINT_EXPORT int32_t PrintPayerInvoiceSummary(void *AppHandle, const TSQLTimeStamp *AStarDate,
                                                    const TSQLTimeStamp *AEndDate, int32_t APayerPK,
                                                    int32_t ABillingProviderPK, bool CanEdit)
{
    return RunReportCall(AppHandle, 1, [&] {
        TfmPayerInvoiceSummary report(ApplicationHandle(), *AStarDate, *AEndDate, APayerPK, ABillingProviderPK);
        EndTemplateReport(report, CanEdit);
        return int32_t(1);
    });
}

LEDGERPRINT_EXPORT int32_t ShowClaimTransmissionHistory(void *AAppHandle, int32_t APClaimPK, bool AEditReport)
{
    return RunReportCall(AAppHandle, 0, [&] {
        TfmClaimTransmissionReport report(ApplicationHandle(), APClaimPK);
        EndTemplateReport(report, AEditReport);
        return int32_t(0);
    });
}

// A claim printed through a stored claim template: the chooser picks (or names a new) template, the claim's form
// prints it or opens the designer. The window handle is not used. What fails while the chooser is open is only
// logged; any other error is the caller's.
LEDGERPRINT_EXPORT int32_t PrintClaim(void *, int32_t AClaimPK, int32_t AClaimType)
{
    return RunUnguardedCall([&] {
        TfmClaimTypes chooser(nullptr, AClaimType, int(dmMain->MySecurity.ManageClaimTemplates));
        WriteStartupLog("Claim Types Form Created.");
        try {
            if (ShowModal(chooser) != mrOk) return int32_t(1);
        } catch (const std::exception &e) {
            WriteStartupLog("Exption in Print Claim: " + ErrorMessage(e));
            return int32_t(1);
        }
        const bool createNew = chooser.CreateNew();
        const int reportPK = createNew ? -1 : chooser.SelectedTemplate();
        const int copyFrom = chooser.UseSelected() ? chooser.SelectedTemplate() : -1;
        const int designLevel = int(dmMain->MySecurity.BillingReports);
        std::unique_ptr<TfmBaseReportForm> form;
        if (AClaimType == 0) {
            form = CreateClaimPrintForm<TfmHCFA1500>(reportPK, chooser.ReportName(), AClaimPK, createNew, copyFrom,
                                                     designLevel);
            WriteStartupLog("Claim Types Form Created ");
        } else {
            form = CreateClaimPrintForm<TfmHospitalClaim>(reportPK, chooser.ReportName(), AClaimPK, createNew,
                                                          copyFrom, designLevel);
        }
        EndTemplateReport(*form, chooser.OpenForEditing() || createNew);
        return int32_t(1);
    });
}

// The claim print placeholders the billing program still names: they print nothing.
LEDGERPRINT_EXPORT int32_t PrintHCFA1500(void *AppHandle, int32_t, bool)
{
    return RunReportCall(AppHandle, 1, [] { return int32_t(1); });
}

LEDGERPRINT_EXPORT int32_t PrintUB92(void *, int32_t, bool) { return 0; }
