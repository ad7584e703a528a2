#include "TfmProcedureCodeType.h"

#include "Dialogs.h"
#include "FormRoutines.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

QString GetProcedureCodeType()
{
    QString type;
    {
        TfmProcedureCodeType dlg;
        ShowModal(dlg);
        type = dlg.sType;
    }
    QApplication::restoreOverrideCursor();
    return type;
}

TfmProcedureCodeType::TfmProcedureCodeType(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    setObjectName("fmProcedureCodeType");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Procedure Code Type");
    auto *bar = new QHBoxLayout(this);
    const auto button = [&](const char *caption, const char *name, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(style()->standardIcon(icon), caption, this);
        b->setObjectName(name);
        b->setMinimumHeight(48);
        bar->addWidget(b);
        return b;
    };
    btnCPT = button("CPT Code", "btnCPT", QStyle::SP_FileIcon);
    btnICD9 = button("ICD9 Code", "btnICD9", QStyle::SP_FileDialogDetailedView);
    btnCancel = button("Cancel", "btnCancel", QStyle::SP_DialogCancelButton);
    connect(btnCPT, &QPushButton::clicked, this, [this] {
        sType = "CPT";
        done(mrOk);
    });
    connect(btnICD9, &QPushButton::clicked, this, [this] {
        sType = "ICD9";
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}
