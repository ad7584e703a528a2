#include "TfmDateRangeSelect.h"
#include "DateEdits.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TFormKeys.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

QDateEdit *NewReportDateEdit(TDateTime AValue, QWidget *AParent)
{
    auto *edit = new TDateEdit(AParent);
    edit->setCalendarPopup(true);
    edit->setDate(ToQDate(AValue));
    return edit;
}

TfmDateRangeSelect::TfmDateRangeSelect(QWidget *AOwner, TDateTime AInitialDateFrom, TDateTime AInitialDateTo)
    : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Select Date Range");
    gbDateRange = new QGroupBox("Date Range", this);
    dtFrom = NewReportDateEdit(AInitialDateFrom, gbDateRange);
    dtFrom->setObjectName("dtFrom");
    dtTo = NewReportDateEdit(AInitialDateTo, gbDateRange);
    dtTo->setObjectName("dtTo");
    auto *form = new QFormLayout(gbDateRange);
    form->addRow("Date From", dtFrom);
    form->addRow("Date To", dtTo);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbDateRange);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
}

void TfmDateRangeSelect::btnOKClick()
{
    FDateFrom = FromQDate(dtFrom->date());
    FDateTo = FromQDate(dtTo->date());
    done(mrOk);
}
