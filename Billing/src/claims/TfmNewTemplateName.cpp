#include "TfmNewTemplateName.h"

#include "Dialogs.h"
#include "FormRoutines.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const char *const EnterTemplateNameText = "You must enter a template name";

TfmNewTemplateName::TfmNewTemplateName(QWidget *AOwner, const QString &ACurrentName) : QDialog(AOwner)
{
    setWindowTitle("New Template Name");
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    frame.Box->setTitle("Enter New Template Name");
    ebName = new QLineEdit(ACurrentName, frame.Box);
    ebName->setObjectName("ebName");
    ebName->setMaxLength(60);   // the template's DESCRIPT
    ebName->setMinimumWidth(300);
    auto *layout = new QVBoxLayout(frame.Box);
    layout->addWidget(ebName);
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, &TfmNewTemplateName::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmNewTemplateName::btnCancelClick);
    adjustSize();
    setFixedSize(size());
    CentreOnWindow(this, MainWindow());
}

void TfmNewTemplateName::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfmNewTemplateName::FormShow()
{
    if (!ebName->text().isEmpty()) ebName->selectAll();
}

void TfmNewTemplateName::btnOKClick()
{
    const QString name = ebName->text().trimmed();
    if (name.isEmpty()) {
        MessageDlg(EnterTemplateNameText, mtError, mbOK, this);
        return;
    }
    FTemplateName = name;
    done(mrOk);
}

void TfmNewTemplateName::btnCancelClick() { done(mrCancel); }
