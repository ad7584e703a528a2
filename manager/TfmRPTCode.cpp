#include "TfmRPTCode.h"

#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "ReportPrintCode.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmRPTCode::TfmRPTCode(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Translate RPT Code");
    gbCode = new QGroupBox("Enter Code", this);
    ebCode = new QLineEdit(gbCode);
    ebCode->setObjectName("ebCode");
    btnTranslate = DialogButton("Translate", gbCode);
    lbPrintedBy = new QLabel(gbCode);
    lbPrintedBy->setObjectName("lbPrintedBy");
    lbPrintedOn = new QLabel(gbCode);
    lbPrintedOn->setObjectName("lbPrintedOn");
    auto *group = new QVBoxLayout(gbCode);
    group->addWidget(ebCode);
    group->addWidget(btnTranslate, 0, Qt::AlignLeft);
    group->addWidget(lbPrintedBy);
    group->addWidget(lbPrintedOn);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbCode);
    layout->addLayout(ButtonRow({}, {btnClose}));
    resize(420, 200);

    ConnectGuarded(btnTranslate, [this] { btnTranslateClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrClose); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnTranslate);
    keys->Bind(Qt::Key_Escape, btnClose);
}

void TfmRPTCode::btnTranslateClick()
{
    TReportPrintCode code;
    if (!DecodeReportPrintCode(ebCode->text(), code)) {
        // Nothing on the labels may belong to an earlier code.
        lbPrintedBy->clear();
        lbPrintedOn->clear();
        MessageDlg("Invalide RPT COde", mtError, mbOK, this);
        return;
    }
    TSQLQuery user(*MainConnection);
    user.SetSQL("SELECT UserName, FullName FROM TBL_SYSTEMUSERS WHERE UserID=:ID");
    user.ParamByName("ID").SetAsInteger(code.UserID);
    user.Open();
    const QString name = user.Eof() ? QString() : user.FieldByName("UserName").AsString();
    const QString fullName = user.Eof() ? QString() : user.FieldByName("FullName").AsString();
    lbPrintedBy->setText("Printed By: " + name + " - " + fullName);
    QDateTime printed;
    if (code.PrintedOn(printed))
        lbPrintedOn->setText("Printed On: " + FormatDateTime("c", FromQDateTime(printed), LocaleFormatSettings()));
    else
        lbPrintedOn->clear();
}

void ShowRPTCodeTranslator()
{
    TfmRPTCode translator(nullptr);
    ShowModal(translator);
}
