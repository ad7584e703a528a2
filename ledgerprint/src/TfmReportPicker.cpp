#include "TfmReportPicker.h"

#include "Dialogs.h"
#include "LibraryApplication.h"
#include "OutstandingClaims.h"
#include "PeriodReports.h"
#include "ReportPeriods.h"
#include "TdmMain.h"
#include "TfmARReports.h"
#include "TfmAdmissionsReport.h"
#include "TfmBillingActivityForPeriod.h"
#include "TfmBillingProviderLookUp.h"
#include "TfmLookUpCPT.h"
#include "TfmPatientBalances.h"
#include "FamilyReports.h"
#include "TfmSelectPeriod.h"

#include <array>

namespace {

// The provider step of the runners: the billing provider list; its key stays -1 unless OK was pressed on a row.
int AskBillingProvider(QString *AName = nullptr)
{
    TfmBillingProviderLookUp list(ApplicationHandle());
    ShowModal(list);
    if (AName) *AName = list.BillingProviderName();
    return list.BillingProviderPK();
}

// A runner whose errors are its own to show: the error box, then ANResult.
int Shown(int AResult, const std::function<int()> &ARun)
{
    try {
        return ARun();
    } catch (const std::exception &e) {
        ShowReportError(ErrorMessage(e));
        return AResult;
    }
}

template <class TForm> int ShowWindow()
{
    TForm form(ApplicationHandle());
    ShowModal(form);
    return 0;
}

// The receipts reports' question: this month, a billing provider.
bool AskReceiptsRange(TDateTime &AFrom, TDateTime &ATo, int &AProvider)
{
    const TDateTime first = MonthStart(QDate::currentDate().year(), QDate::currentDate().month());
    TfmDateRangeBillingProviderSelect dlg(ApplicationHandle(), first, NextMonthStart(first) - 1.0 / 86400000.0);
    if (ShowModal(dlg) != mrOk) return false;
    AFrom = dlg.DateFrom();
    ATo = dlg.DateTo();
    AProvider = dlg.BillingProviderPK();
    return true;
}

std::array<TReportRunner, 14> &Runners()
{
    static std::array<TReportRunner, 14> runners = {
        // 0: total invoiced per month by payer
        [](bool AEdit) {
            const int provider = AskBillingProvider();
            if (provider <= 0) return 0;
            int month = 0, year = 0;
            {
                // Its "Whole Year" and receipts choices are remembered for the next time, not handed to the report.
                TfmInvoiceByPayerReportPeriod dlg(ApplicationHandle());
                if (ShowModal(dlg) == mrOk) {
                    month = dlg.Month();
                    year = dlg.Year();
                }
            }
            if (month <= 0 || year <= 0) return 0;
            TfmInvoiceByPayerMonth report(ApplicationHandle(), provider, month, year);
            EndTemplateReport(report, AEdit);
            return 1;
        },
        // 1: billing activity for a period
        [](bool) {
            const int provider = AskBillingProvider();
            if (provider < 1) return 0;
            TfmBillingActivityForPeriod form(ApplicationHandle(), provider);
            ShowModal(form);
            return 1;
        },
        // 2: outstanding claims
        [](bool AEdit) {
            return Shown(0, [AEdit] {
                const int provider = AskBillingProvider();
                if (provider <= 0) return 0;
                TfmAgeSelect ages(ApplicationHandle());
                if (ShowModal(ages) != mrOk) return 0;
                TfmClaimsReport report(ApplicationHandle(), provider, ages.SelectedAge, BillingReportsLevel());
                EndTemplateReport(report, AEdit);
                return 1;
            });
        },
        // 3: balance progress
        [](bool AEdit) {
            const int provider = AskBillingProvider();
            if (provider <= 0) return 0;
            int month = 0, year = 0, days = 0;
            {
                TfmSelectPeriod dlg(ApplicationHandle());
                if (ShowModal(dlg) == mrOk) {
                    month = dlg.Month();
                    year = dlg.Year();
                    days = dlg.Days();
                }
            }
            if (month <= 0 || year <= 0) return 0;
            TfmOverdueReport report(ApplicationHandle(), provider, year, month, days);
            EndTemplateReport(report, AEdit);
            return 1;
        },
        // 4, 5: the price list, without and with the deleted codes
        [](bool AEdit) {
            TfmPriceList report(ApplicationHandle(), false);
            EndTemplateReport(report, AEdit);
            return 1;
        },
        [](bool AEdit) {
            TfmPriceList report(ApplicationHandle(), true);
            EndTemplateReport(report, AEdit);
            return 1;
        },
        // 6: patient balances
        [](bool AEdit) {
            const int provider = AskBillingProvider();
            if (provider <= 0) return 1;
            TfmSelectMonth dlg(ApplicationHandle());
            if (ShowModal(dlg) != mrOk) return 1;
            TfmPatientBalancesReport report(ApplicationHandle(), provider, dlg.Month(), dlg.Year());
            EndTemplateReport(report, AEdit);
            return 1;
        },
        // 7: stolen checks
        [](bool AEdit) {
            QString name;
            const int provider = AskBillingProvider(&name);
            if (provider <= 0) return 1;
            TfmStolenCheckReport report(ApplicationHandle(), provider, name);
            EndTemplateReport(report, AEdit);
            return 1;
        },
        // 8: admission reimbursement by provider
        [](bool) {
            const TCursorReset cursor;
            return Shown(0, [] { return ShowWindow<TfmAdmissionReimbursment>(); });
        },
        // 9, 10: receipts by physician, by procedure
        [](bool AEdit) {
            return Shown(0, [AEdit] {
                TDateTime from, to;
                int provider = -1;
                if (!AskReceiptsRange(from, to, provider)) return 0;
                TfmReceiptsByPhysician report(ApplicationHandle(), from, to, provider);
                EndTemplateReport(report, AEdit);
                return 0;
            });
        },
        [](bool AEdit) {
            return Shown(0, [AEdit] {
                TDateTime from, to;
                int provider = -1;
                if (!AskReceiptsRange(from, to, provider)) return 0;
                int code = -1;
                {
                    TfmLookUpCPT lookUp(ApplicationHandle(), 0);
                    if (ShowModal(lookUp) != mrOk) return 0;
                    code = lookUp.CodeSetPK();
                }
                TfmReceiptsByProcedure report(ApplicationHandle(), from, to, provider, code);
                EndTemplateReport(report, AEdit);
                return 0;
            });
        },
        // 11, 12: accounts receivable by patient, by date
        [](bool) { return Shown(0, [] { return ShowWindow<TfmARByPatient>(); }); },
        [](bool) { return Shown(0, [] { return ShowWindow<TfmARByDate>(); }); },
        // 13: physician receipts and invoices has no report
        nullptr};
    return runners;
}

// The library's template reports open their designer for the caller's BillingReports level.
[[maybe_unused]] const bool DesignLevelInstalled = (TemplateDesignLevel() = BillingReportsLevel, true);

} // namespace

const QStringList &ReportPickerItems()
{
    static const QStringList items = {"Total Invoiced Per Month By Payer", "Billing Activity For Period",
                                      "Outstanding Claims Report",         "Balance Progress Report",
                                      "Price List",                        "Price List (Include Deleted)",
                                      "Patient Balances Report",           "Stolen Checks Report",
                                      "Admission Reimbursment By Provider", "Receipts By Physician",
                                      "Receipts By Procedure",             "Accoumts Receivable By Patient",
                                      "Accoumts Receivable By Date",       "Physician Receipts And Invoices"};
    return items;
}

TReportRunner &SelectedReportRunner(int AIndex) { return Runners().at(size_t(AIndex)); }

int RunSelectedRunner(int AIndex, bool AEdit)
{
    if (AIndex < 0 || AIndex >= int(Runners().size()) || !Runners()[size_t(AIndex)]) return 0;
    return Runners()[size_t(AIndex)](AEdit);
}

int BillingReportsLevel() { return dmMain ? dmMain->MySecurity.BillingReports : 0; }

TfmReportPicker::TfmReportPicker(QWidget *AOwner) : TfmBaseReportPicker(AOwner, ReportPickerItems(), BillingReportsLevel) {}
