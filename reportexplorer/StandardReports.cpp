#include "StandardReports.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "KestaviewRoutines.h"
#include "Preferences.h"
#include "ReportDesigner.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TdmKestaview.h"
#include "PeriodReports.h"
#include "TfmBillingProviderLookUp.h"
#include "TfmPatientBalances.h"
#include "TfmSelectMonth.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const char *const ReportEntries[13] = {"Total Invoiced Per Month By Payer", "Billing Activity For Period",
                                       "Outstanding Claims Report",         "Balance Progress Report",
                                       "Price List",                        "Price List (Include Deleted)",
                                       "Patient Balances Report",           "Stolen Checks Report",
                                       "Admission Reimbursment By Provider", "Receipts By Physician",
                                       "Receipts By Procedure",             "Accoumts Receivable By Patient",
                                       "Accoumts Receivable By Date"};

int DesignLevel() { return kestaview::dmMain ? int(kestaview::dmMain->MySecurity.BillingReports) : 0; }

int AskBillingProvider()
{
    if (KestaviewHooks().SelectBillingProvider) return KestaviewHooks().SelectBillingProvider();
    TfmBillingProviderLookUp list(nullptr);
    return ShowModal(list) == mrOk ? list.BillingProviderPK() : -1;
}

} // namespace

// ---------------------------------------------------------------- selector

TfmDataReportPicker::TfmDataReportPicker(QWidget *AOwner, int ADesignLevel) : QDialog(AOwner), FDesignLevel(ADesignLevel)
{
    setWindowTitle("Report Selector");
    auto *box = new QGroupBox("Please Select A Report", this);
    cbReports = new QComboBox(box);
    for (const char *entry : ReportEntries) cbReports->addItem(entry);
    auto *bl = new QVBoxLayout(box);
    bl->addWidget(cbReports);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    const int kept = ReadIntegerSetting("RptSelector", "LastSelected");
    cbReports->setCurrentIndex(kept > 0 && kept < cbReports->count() ? kept : 0);
    connect(btnOK, &QPushButton::clicked, this,
            [this] { btnOKClick(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmDataReportPicker::~TfmDataReportPicker() { WriteIntegerSetting("RptSelector", "LastSelected", cbReports->currentIndex()); }

void TfmDataReportPicker::btnOKClick(bool ACtrlHeld)
{
    ReportIndex = cbReports->currentIndex();
    EditRpt = ACtrlHeld && FDesignLevel == 2;
    accept();
}

namespace {

// The month the two billing library reports ask for; false when it was cancelled. The invoices by payer ask it
// with "Select Report Period".
template <class TDialog = TfmSelectMonth> bool AskMonth(int &AMonth, int &AYear)
{
    TDialog dlg(nullptr);
    if (ShowModal(dlg) != mrOk) return false;
    AMonth = dlg.Month();
    AYear = dlg.Year();
    return AMonth > 0 && AYear > 0;
}

TStandardReportRuns InstalledRuns()
{
    TemplateDesignLevel() = DesignLevel;
    TStandardReportRuns runs;
    runs.InvoicesByPayer = [](int AProvider, bool AEdit) {
        int month = 0, year = 0;
        if (!AskMonth<TfmInvoiceByPayerReportPeriod>(month, year)) return;
        RunGuarded([&] {
            TfmInvoiceByPayerMonth report(nullptr, AProvider, month, year);
            PrintOrDesign(report, AEdit);
        });
    };
    runs.PatientBalances = [](int AProvider, bool AEdit) {
        int month = 0, year = 0;
        if (!AskMonth(month, year)) return;
        RunGuarded([&] {
            TfmPatientBalancesReport report(nullptr, AProvider, month, year, true,
                                            [](const QString &AText) { kestaview::WriteReportLog(AText); });
            PrintOrDesign(report, AEdit);
        });
    };
    return runs;
}

} // namespace

TStandardReportRuns &StandardReportRuns()
{
    static TStandardReportRuns runs = InstalledRuns();
    return runs;
}

void RunSelectedStandardReport()
{
    int index = -1;
    bool edit = false;
    {
        TfmDataReportPicker picker(nullptr, DesignLevel());
        if (ShowModal(picker) != mrOk) return;
        index = picker.ReportIndex;
        edit = picker.EditRpt;
    }
    if (index != 0 && index != 2 && index != 6) return;
    const int provider = AskBillingProvider();
    if (provider <= 0) return;
    if (index == 2) {
        TfmAgeSelect ages(nullptr);
        if (ShowModal(ages) != mrOk) return;
        try {
            TfmClaimsReport report(nullptr, provider, ages.SelectedAge, DesignLevel());
            PrintOrDesign(report, edit);
        } catch (const std::exception &e) {
            MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        }
        return;
    }
    const auto &run = index == 0 ? StandardReportRuns().InvoicesByPayer : StandardReportRuns().PatientBalances;
    if (run) run(provider, edit);
}
