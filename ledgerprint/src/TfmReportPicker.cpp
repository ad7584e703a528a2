#include "TfmReportPicker.h"

#include "TdmMain.h"

#include <array>

namespace {

std::array<TReportRunner, 14> &Runners()
{
    static std::array<TReportRunner, 14> runners;
    return runners;
}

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
