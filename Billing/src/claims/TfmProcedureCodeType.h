#pragma once
// "Procedure Code Type": asks whether a procedure is picked as a CPT code or as the ICD-9 surgical code of one.
//
//   const QString type = GetProcedureCodeType();   // "CPT", "ICD9", or empty when cancelled

#include <QDialog>

class QPushButton;

QString GetProcedureCodeType();

class TfmProcedureCodeType : public QDialog
{
    Q_OBJECT
public:
    explicit TfmProcedureCodeType(QWidget *AOwner = nullptr);

    QString sType;

    QPushButton *btnCPT;
    QPushButton *btnICD9;
    QPushButton *btnCancel;
};
