#include "TfmPeriodSelect.h"

#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "Preferences.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

TfmPeriodSelect::TfmPeriodSelect(QWidget *AOwner, TDateTime ADefaultStart)
    : QDialog(AOwner, FixedDialogFlags), FPeriodStart(ADefaultStart)
{
    setObjectName("fmPeriodSelect");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Select Period");
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbPeriod = frame.Box;
    gbPeriod->setTitle("Select Month And Year");
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    cbMonth = new QComboBox(gbPeriod);
    cbMonth->setObjectName("cbMonth");
    cbMonth->addItems(TFormatSettings().LongMonthNames);
    spYear = new QSpinBox(gbPeriod);
    spYear->setObjectName("spYear");
    spYear->setRange(1900, 3000);
    auto *form = new QFormLayout(gbPeriod);
    form->addRow("Month", cbMonth);
    form->addRow("Year", spYear);

    int year = 0, month = 0, day = 0;
    DecodeDate(ADefaultStart, year, month, day);
    cbMonth->setCurrentIndex(month - 1);
    spYear->setValue(year);

    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &TfmPeriodSelect::btnCancelClick);
}

void TfmPeriodSelect::btnOKClick()
{
    FPeriodStart = std::round(EncodeDate(spYear->value(), cbMonth->currentIndex() + 1, 1));
    done(mrOk);
}

void TfmPeriodSelect::btnCancelClick() { done(mrCancel); }

void TfmPeriodSelect::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, nullptr);
}

namespace {
const int BalanceDays[] = {0, 30, 60, 90, 120};
}

TfmStatementPeriodSelect::TfmStatementPeriodSelect(QWidget *AOwner, TDateTime ADefaultStart)
    : TfmPeriodSelect(AOwner, ADefaultStart)
{
    setObjectName("fmStatementPeriodSelect");
    setWindowTitle("Statement Period Select");
    gbBalances = new QGroupBox("Show Patients With Balances Balances", this);
    cbBalances = new QComboBox(gbBalances);
    cbBalances->setObjectName("cbBalances");
    cbBalances->addItems({"Current", "30 Days", "60 Days", "90 Days", "120 Days"});
    (new QVBoxLayout(gbBalances))->addWidget(cbBalances);
    static_cast<QVBoxLayout *>(gbPeriod->parentWidget()->layout())->addWidget(gbBalances);

    bool ok = false;
    const int index = ReadSetting("StatementPeriodSelect", "BalanceFilter").toInt(&ok);
    cbBalances->setCurrentIndex(ok && index >= 0 && index < cbBalances->count() ? index : 0);
}

TfmStatementPeriodSelect::~TfmStatementPeriodSelect()
{
    WriteSetting("StatementPeriodSelect", "BalanceFilter", QString::number(cbBalances->currentIndex()));
}

void TfmStatementPeriodSelect::btnOKClick()
{
    const int index = cbBalances->currentIndex();
    if (index < 0) {
        MessageDlg("You must select a balance.", mtError, mbOK, this);
        return;
    }
    FShowBalance = BalanceDays[index];
    TfmPeriodSelect::btnOKClick();
}
