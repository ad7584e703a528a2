#include "TfmSpreadSheetPicker.h"

#include "Dialogs.h"
#include "KestaviewRoutines.h"
#include "ReportChoiceDialogs.h"
#include "TfmARWorkbooks.h"
#include "TfmAdmissionsExportExcel.h"
#include "TfmCollectionsExport.h"
#include "TfmDateRange.h"
#include "TfmInvoiceTypeWorkbooks.h"
#include "TfmPeriod.h"
#include "TfmPhysicianWorkbooks.h"
#include "TfmProcedureWorkbooks.h"
#include "TfmQueryWorkbooks.h"
#include "TfmSelectEntity.h"

#include <functional>
#include <memory>

namespace {

template <class TWorkbook, class... TArgs> std::unique_ptr<TfmBaseWorkbook> Make(TArgs &&...AArgs)
{
    return std::make_unique<TWorkbook>(nullptr, std::forward<TArgs>(AArgs)...);
}

// The workbook of a billing entry, after its dialog; null when the dialog was cancelled.
std::unique_ptr<TfmBaseWorkbook> BillingWorkbook(int AIndex)
{
    switch (AIndex) {
    case 0: {
        TfmBillingProviderDateRange d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        return Make<TfmInvoicesReceiptsWriteoffs>(d.BillingProviderPK(), d.FromDate(), d.ToDate());
    }
    case 1: case 2: case 3: case 9: {
        TfmBillingProviderPeriod d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        if (AIndex == 1) return Make<TfmOpenPatientBalances>(d.BillingProviderPK(), d.PeriodStart());
        if (AIndex == 2) return Make<TfmAccountsReceivable>(d.BillingProviderPK(), d.PeriodStart(), d.PeriodEnd());
        if (AIndex == 3) return Make<TfmARAndClosed>(d.BillingProviderPK(), d.PeriodStart(), d.PeriodEnd());
        return Make<TfmProfessionalFees>(d.BillingProviderPK(), d.PeriodEnd());
    }
    case 4: {
        TfmBillingProviderPeriodExcludeBefore d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        return Make<TfmARAuditSpreadSheet>(d.BillingProviderPK(), d.PeriodEnd(), d.StartDate(), d.EndDate());
    }
    case 5: case 6: case 7: {
        TfmInvoiceTypeDateRange d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        if (AIndex == 5) return Make<TfmARInvoiceTypeAll>(d.FromDate(), d.ToDate(), d.PKList());
        if (AIndex == 6) return Make<TfmInvoiceActivityAllBillingProviders>(d.FromDate(), d.ToDate(), d.PKList());
        return Make<TfmRcptByInvType>(d.PKList(), d.FromDate(), d.ToDate());
    }
    case 8: {
        TfmBillingProviderDateRange d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        TfmSelectProvider provider(nullptr);
        if (ShowModal(provider) != mrOk) return nullptr;
        return Make<TfmPhysicianIncomeReport>(d.FromDate(), d.ToDate(), provider.PrimaryKeyValue(), provider.FullName(),
                                              d.BillingProviderPK(), d.FullName());
    }
    case 10: {
        TfmSelectBillingProviderPayer d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        return Make<TfmOutstandingClaims>(d.BillingProviderPK(), d.BillingProvider(), d.PayerPK(), d.Payer());
    }
    case 11: {
        TfmProviderDateRange d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        return Make<TfmProviderTransactions>(d.ProviderPK(), d.FullName(), d.FromDate(), d.ToDate());
    }
    case 12: case 14: {
        TfmBillingProviderDateRange d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        if (AIndex == 12) return Make<TfmReceiptsByProcedure>(d.BillingProviderPK(), d.FullName(), d.FromDate(), d.ToDate());
        return Make<TfmReimbursementWorkBook>(d.BillingProviderPK(), d.FullName(), d.FromDate(), d.ToDate(), 0);
    }
    case 13: {
        TfmBillingProviderPhysicianDateRange d(nullptr, true);
        if (ShowModal(d) != mrOk) return nullptr;
        return Make<TfmPhysicianAR>(d.BillingProviderPK(), d.FullName(), d.PhysicianPK(), d.ProviderName(), d.FromDate(), d.ToDate());
    }
    case 15: {
        TfmDateRange d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        return Make<TfmTotalCasesByProcedure>(d.FromDate(), d.ToDate());
    }
    case 16: {
        TfmBillingProviderPayerYearSelect d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        return Make<TfmPayerStats>(d.BillingProviderPK(), d.InsurancePK(), d.Year(), d.BillingProviderName(), d.InsuranceName());
    }
    case 17: {
        TfmBillingProviderPhysGroup d(nullptr);
        if (ShowModal(d) != mrOk) return nullptr;
        return Make<TfmPhysGroupARWorkBook>(d.FromDate(), d.ToDate(), d.BillingProviderPK(), d.PhysicianGroupPK());
    }
    default: return nullptr;
    }
}

void ShowWorkbook(std::unique_ptr<TfmBaseWorkbook> AWorkbook)
{
    if (AWorkbook) ShowModal(*AWorkbook);
}

} // namespace

const QStringList &SpreadSheetPickerItems()
{
    static const QStringList items{"Reimbursements And Write Offs",
                                   "Patients With Open Balances",
                                   "AR Report",
                                   "AR & Closed Invoices",
                                   "AR By Invoice Type",
                                   "AR By Invoice Type All Billing Providers",
                                   "Invoice Activity By Invoice Type All Billing Providers",
                                   "Receipts By Invoice Type",
                                   "Physician Billing Report",
                                   "Professional Fees Report",
                                   "Outstanding Claims Report",
                                   "Physician Transaction Report",
                                   "Receipts By Procedure",
                                   "Physician AR Report",
                                   "Reimbursement Report",
                                   "Total Cases By Procedure",
                                   "Payer Stats",
                                   "Physician Group AR"};
    return items;
}

TfmSpreadSheetPicker::TfmSpreadSheetPicker(QWidget *AOwner) : TfmBaseReportPicker(AOwner, SpreadSheetPickerItems(), {}, "WkBkSelector")
{
    setWindowTitle("SpreadSheet Picker");
}

TfmPatientSheetPicker::TfmPatientSheetPicker(QWidget *AOwner) : TfmBaseReportPicker(AOwner, {"Admissions"}, {}, "PatWkBkSelector")
{
    setWindowTitle("Select Spreadsheet");
}

void RunSpreadsheetEntry(int AIndex) { ShowWorkbook(BillingWorkbook(AIndex)); }

void RunPatientSpreadsheetEntry(int AIndex)
{
    if (AIndex != 0) return;
    TfmCPTDateRange d(nullptr, true);
    if (ShowModal(d) != mrOk) return;
    ShowWorkbook(Make<TfmAdmissionsWorkbook>(d.FromDate(), d.ToDate(), d.CodeSetPK()));
}

int RunSelectedSpreadsheet()
{
    int index = -1;
    {
        TfmSpreadSheetPicker picker(nullptr);
        if (ShowModal(picker) == mrOk) index = picker.ReportIndex();
    }
    RunSpreadsheetEntry(index);
    return 0;
}

int RunSelectedPatientSpreadsheet()
{
    int index = -1;
    {
        TfmPatientSheetPicker picker(nullptr);
        if (ShowModal(picker) == mrOk) index = picker.ReportIndex();
    }
    RunPatientSpreadsheetEntry(index);
    return 0;
}

void InstallSpreadsheetHooks()
{
    TKestaviewHooks &hooks = KestaviewHooks();
    hooks.RunSelectedSpreadsheet = [] { RunSelectedSpreadsheet(); };
    hooks.RunSelectedPatientSpreadsheet = [] { RunSelectedPatientSpreadsheet(); };
    hooks.ShowSurgeryLogSpreadsheet = [](QDate AFrom, QDate ATo) {
        ShowWorkbook(Make<TfmSurgeryLogSpreadsheet>(FromQDate(AFrom), FromQDate(ATo)));
    };
    hooks.ShowSqlToSpreadsheet = [](const QString &ASQL, const QString &ATitle, const QString &ADateRange) {
        ShowWorkbook(Make<TfmSqlToSpreadsheet>(ASQL, ATitle, ADateRange));
    };
    hooks.ShowCollectionsExport = [] {
        TfmCollectionsExport dialog(nullptr);
        ShowModal(dialog);
    };
    hooks.ShowAdmissionsExport = [] {
        TfmAdmissionsExportExcel dialog(nullptr);
        ShowModal(dialog);
    };
}
