#include "TfmReportPicker.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "LibraryApplication.h"
#include "Preferences.h"
#include "TFormKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <array>

namespace {

const char *const Section = "RptSelector";
const char *const Key = "LastSelected";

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

TfmReportPicker::TfmReportPicker(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Report Selection");
    gbReports = new QGroupBox("Please Select A Report", this);
    cbReports = new QComboBox(gbReports);
    cbReports->setObjectName("cbReports");
    cbReports->addItems(ReportPickerItems());
    cbReports->setMinimumWidth(300);
    auto *group = new QVBoxLayout(gbReports);
    group->addWidget(cbReports);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbReports);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TfmReportPicker::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);

    bool ok = false;
    const int last = ReadSetting(Section, Key).trimmed().toInt(&ok);
    cbReports->setCurrentIndex(ok && last >= 0 && last < cbReports->count() ? last : (ok ? -1 : 0));
    adjustSize();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfmReportPicker::~TfmReportPicker() { WriteSetting(Section, Key, QString::number(cbReports->currentIndex())); }

void TfmReportPicker::btnOKClick()
{
    FReportIndex = cbReports->currentIndex();
    FEditRpt = CtrlHeld() && BillingReportsLevel() == 2;
    done(mrOk);
}
