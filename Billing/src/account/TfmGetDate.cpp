#include "TfmGetDate.h"
#include "DateEdits.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TFormKeys.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmGetDate::TfmGetDate(QWidget *AOwner, const QString &AFormCaption, const QString &ABoxCaption, bool AAllowCancel,
                       bool AReadOnlyDate)
    : QDialog(AOwner, FixedDialogFlags), FAllowCancel(AAllowCancel)
{
    setObjectName("fmGetDate");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle(AFormCaption);
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbDate = frame.Box;
    gbDate->setTitle(ABoxCaption);
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    dtDate = new TDateEdit(QDate::currentDate(), gbDate);
    dtDate->setObjectName("dtDate");
    dtDate->setCalendarPopup(!AReadOnlyDate);
    dtDate->setReadOnly(AReadOnlyDate);
    dtDate->setMinimumWidth(160);
    FDate = FromQDate(dtDate->date());
    (new QVBoxLayout(gbDate))->addWidget(dtDate);
    // The box's bottom-right corner belongs to OK when the dialog cannot be cancelled.
    btnCancel->setVisible(AAllowCancel);

    connect(btnOK, &QPushButton::clicked, this, &TfmGetDate::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmGetDate::btnCancelClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, [this] { reject(); });
}

void TfmGetDate::btnOKClick()
{
    FDate = FromQDate(dtDate->date());
    done(mrOk);
}

void TfmGetDate::btnCancelClick() { done(mrCancel); }

// Esc and the close box come here: without cancelling they stamp the date shown.
void TfmGetDate::reject()
{
    if (FAllowCancel) btnCancelClick();
    else btnOKClick();
}

void TfmGetDate::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, MainWindow());
}
