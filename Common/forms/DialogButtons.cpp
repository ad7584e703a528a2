#include "DialogButtons.h"

#include "Dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *AddOkCancelButtons(QDialog &ADialog, QPushButton *&AOk, QPushButton *&ACancel)
{
    AOk = new QPushButton("&OK", &ADialog);
    ACancel = new QPushButton("&Cancel", &ADialog);
    // Enter belongs to the form (OK), not to whichever button has focus.
    AOk->setAutoDefault(false);
    ACancel->setAutoDefault(false);
    QObject::connect(ACancel, &QPushButton::clicked, &ADialog, [&ADialog] { ADialog.done(mrCancel); });
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(AOk);
    row->addWidget(ACancel);
    return row;
}
