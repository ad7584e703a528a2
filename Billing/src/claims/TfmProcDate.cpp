#include "TfmProcDate.h"
#include "DateEdits.h"

#include "Dialogs.h"
#include "FormRoutines.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

bool ChooseProcedureDate(const QString &ACaption, TDateTime &ADate)
{
    bool result = false;
    try {
        TfmProcDate dlg;
        dlg.lbProcedure->setText(ACaption);
        // A caller without a date (an admission without its admit date) is proposed today, never 30/12/1899.
        dlg.dtProcDate->setDate(ADate > 2.0 ? ToQDate(ADate) : QDate::currentDate());
        ShowModal(dlg);
        result = dlg.bContinue;
        if (result) ADate = DateOf(FromQDate(dlg.dtProcDate->date()));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return result;
}

TfmProcDate::TfmProcDate(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    setObjectName("fmProcDate");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Choose Procedure Date");
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbProcedureDate = frame.Box;
    gbProcedureDate->setTitle("Procedure Date");
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    auto *grid = new QGridLayout(gbProcedureDate);
    lbProcedure = new QLabel(gbProcedureDate);
    lbProcedure->setObjectName("lbProcedure");
    grid->addWidget(lbProcedure, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Date", gbProcedureDate), 1, 0);
    dtProcDate = new TDateEdit(gbProcedureDate);
    dtProcDate->setObjectName("dtProcDate");
    dtProcDate->setCalendarPopup(true);
    dtProcDate->setMinimumDate(QDate(1900, 1, 1));
    grid->addWidget(dtProcDate, 1, 1);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        bContinue = true;
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}
