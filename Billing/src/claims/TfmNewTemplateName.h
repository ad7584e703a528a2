#pragma once
// Asks the name of a new or renamed claim template.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfmNewTemplateName : public QDialog
{
    Q_OBJECT
public:
    TfmNewTemplateName(QWidget *AOwner, const QString &ACurrentName);

    QString TemplateName() const { return FTemplateName; }
    void btnOKClick();
    void btnCancelClick();
    void FormShow();

    QLineEdit *ebName;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString FTemplateName;
};

extern const char *const EnterTemplateNameText;   // "You must enter a template name"
