#include "TfmSelectMonth.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "ReportParameterRoutines.h"
#include "TFormKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const char *const Section = "MonthSelect";
}

TfmSelectMonth::TfmSelectMonth(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Select Month");
    gbMonth = new QGroupBox("Run Rerport For ", this);
    cbMonth = new QComboBox(gbMonth);
    cbMonth->setObjectName("cbMonth");
    cbMonth->addItems(MonthNames());
    speYear = new QSpinBox(gbMonth);
    speYear->setObjectName("speYear");
    speYear->setRange(0, 10000);
    FForm = new QFormLayout(gbMonth);
    FForm->addRow("Month", cbMonth);
    FForm->addRow("Year", speYear);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbMonth);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TfmSelectMonth::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
    SetDefaultMonthAndYear();
}

TfmSelectMonth::~TfmSelectMonth()
{
    if (result() != mrOk) return;
    WriteSetting(Section, "Month", QString::number(FMonth));
    WriteSetting(Section, "Year", QString::number(FYear));
}

void TfmSelectMonth::SetDefaultMonthAndYear()
{
    int month = ReadSetting(Section, "Month").trimmed().toInt();
    int year = ReadSetting(Section, "Year").trimmed().toInt();
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    if (month != 0 && year != 0) {
        if (!IsValidDate(year, month, 1)) {
            month = m;
            year = y;
        }
    } else {
        DecodeDate(IncMonth(EncodeDate(y, m, 1), -1), year, month, d);
    }
    speYear->setValue(year);
    cbMonth->setCurrentIndex(month - 1);
}

void TfmSelectMonth::ApplySelection()
{
    FMonth = cbMonth->currentIndex() + 1;
    FYear = speYear->value();
    FStartDate = EncodeDate(FYear, FMonth, 1);
    FEndDate = IncDay(IncMonth(FStartDate, 1), -1);
}

void TfmSelectMonth::btnOKClick()
{
    RunGuarded([this] {
        ApplySelection();
        done(mrOk);
    });
}

// ---- Select Report Period

TfmInvoiceByPayerReportPeriod::TfmInvoiceByPayerReportPeriod(QWidget *AOwner) : TfmSelectMonth(AOwner)
{
    setWindowTitle("Select Report Period");
    ckbYear = new QCheckBox("Whole Year", gbMonth);
    ckbYear->setObjectName("ckbYear");
    ckbPeriodReceipts = new QCheckBox("Include Only Receipts For Selected Period", gbMonth);
    ckbPeriodReceipts->setObjectName("ckbPeriodReceipts");
    FForm->addRow(ckbYear);
    FForm->addRow(ckbPeriodReceipts);
    FWholeYear = ReadSetting(Section, "WholeYear") == "T";
    FReceiptsForPeriod = ReadSetting(Section, "PeriodReceipts") == "T";
    ckbYear->setChecked(FWholeYear);
    ckbPeriodReceipts->setChecked(FReceiptsForPeriod);
}

TfmInvoiceByPayerReportPeriod::~TfmInvoiceByPayerReportPeriod()
{
    if (result() != mrOk) return;
    WriteSetting(Section, "WholeYear", FWholeYear ? "T" : "F");
    WriteSetting(Section, "PeriodReceipts", FReceiptsForPeriod ? "T" : "F");
}

void TfmInvoiceByPayerReportPeriod::ApplySelection()
{
    FWholeYear = ckbYear->isChecked();
    FReceiptsForPeriod = ckbPeriodReceipts->isChecked();
    TfmSelectMonth::ApplySelection();
}
