#pragma once
// The reusable statement messages (table STATEMENTMESSAGE): "Statement Messages" lists and picks them, with
// New, Edit and Delete for users at level 2; "Statement Message" edits one. The statement run copies the chosen
// message's bytes into a patient's statement lines.
//
//   TfmStatementMessages messages(nullptr, true, dmMain->MySecurity.DBMaintain);
//   if (ShowModal(messages) == mrOk) messagePK = messages.RecordPK();

#include "TfmSingleRecordEdit.h"
#include "TfmSingleRecordSelect.h"

#include <QTextEdit>

class TDBEdit;

// The message text of a STATEMENTMESSAGE row as plain text (the stored form is rich text).
QString StatementMessagePlainText(const QByteArray &AMessage);

class TfmStatementMessages : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    TfmStatementMessages(QWidget *AOwner, bool AEditing, int ASecurity);

protected:
    void NewRecord() override;
    void EditRecord() override;
    bool AcceptRecord() override;
};

class TfmStatementMessageDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmStatementMessageDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TDBEdit *ebDescription;
    QTextEdit *reMessage;   // rich text, written into MESSAGETEXT as the user types

protected:
    int SaveRecord() override;
};
