#include "TfmStatementMessages.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TNextPK.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTextDocumentFragment>

namespace {

const char *const MessageSql = "SELECT STATEMENTMESSAGEPK, DESCRIPT, MESSAGETEXT\nFROM STATEMENTMESSAGE";

// A rich-text editor of a blob field: the field holds the document as the editor writes it (HTML); a stored text
// that is not rich text shows as plain text.
class TDBRichEdit : public QTextEdit, public TDataAwareControl
{
public:
    explicit TDBRichEdit(QWidget *parent) : QTextEdit(parent)
    {
        setTabChangesFocus(true);
        connect(this, &QTextEdit::textChanged, this, [this] {
            if (FLoading) return;
            FLink.WriteValue(toPlainText().isEmpty() ? QVariant() : QVariant(toHtml().toUtf8()));
        });
    }

protected:
    void DataChange() override
    {
        if (!FLink.Writing()) {
            const TField *f = Field();
            const QString stored = f ? QString::fromUtf8(f->AsBytes()) : QString();
            FLoading = true;
            if (Qt::mightBeRichText(stored)) setHtml(stored);
            else setPlainText(stored);
            FLoading = false;
        }
        UpdateReadOnly();
    }
    void UpdateReadOnly() override { QTextEdit::setReadOnly(!FLink.CanModify()); }

private:
    bool FLoading = false;
};

} // namespace

QString StatementMessagePlainText(const QByteArray &AMessage)
{
    const QString stored = QString::fromUtf8(AMessage);
    return Qt::mightBeRichText(stored) ? QTextDocumentFragment::fromHtml(stored).toPlainText() : stored;
}

// ---------------------------------------------------------------- the list

TfmStatementMessages::TfmStatementMessages(QWidget *AOwner, bool AEditing, int ASecurity)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity)
{
    setObjectName("fmStatementMessages");
    setWindowTitle("Statement Messages");
    gbRecords->setTitle("Messages");
    cdsRecords->SetCommandText(MessageSql);
    cdsRecords->SetUpdateTableName("STATEMENTMESSAGE");
    cdsRecords->AddField("STATEMENTMESSAGEPK", ftInteger).Visible = false;
    cdsRecords->AddField("DESCRIPT", ftString, 50).DisplayLabel = "Description";
    cdsRecords->AddField("MESSAGETEXT", ftBlob).Visible = false;
    TField &message = cdsRecords->AddCalcField("Message", ftString, 4000);
    message.DisplayWidth = 50;
    cdsRecords->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("Message").SetAsString(StatementMessagePlainText(ds.FieldByName("MESSAGETEXT").AsBytes()));
    };
    cdsRecords->Open();
    gRecords->SetDataSet(cdsRecords);
    // four lines of message per row
    gRecords->verticalHeader()->setDefaultSectionSize(4 * fontMetrics().lineSpacing() + 6);
    gRecords->setWordWrap(true);
}

void TfmStatementMessages::NewRecord()
{
    TfmStatementMessageDetail detail(nullptr, -1, false);
    if (ShowModal(detail) == mrOk) cdsRecords->Refresh();
}

void TfmStatementMessages::EditRecord()
{
    if (cdsRecords->IsEmpty()) return;
    TfmStatementMessageDetail detail(nullptr, cdsRecords->FieldByName("STATEMENTMESSAGEPK").AsInteger(), !CanModify());
    if (ShowModal(detail) == mrOk) cdsRecords->Refresh();
}

bool TfmStatementMessages::AcceptRecord()
{
    if (cdsRecords->IsEmpty() || cdsRecords->FieldByName("STATEMENTMESSAGEPK").IsNull()) {
        MessageDlg("You must select a message", mtError, mbOK, this);
        return false;
    }
    FPK = cdsRecords->FieldByName("STATEMENTMESSAGEPK").AsInteger();
    return true;
}

// ---------------------------------------------------------------- one message

TfmStatementMessageDetail::TfmStatementMessageDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setObjectName("fmStatementMessageDetail");
    setWindowTitle("Statement Message");
    gbDetail->setTitle("Message Detail");
    TClientDataSet &r = *cdsRecord;
    r.SetCommandText(QString(MessageSql) + "\nWHERE  STATEMENTMESSAGEPK=:PK");
    r.SetUpdateTableName("STATEMENTMESSAGE");
    r.AddField("STATEMENTMESSAGEPK", ftInteger);
    r.AddField("DESCRIPT", ftString, 50);
    r.AddField("MESSAGETEXT", ftBlob);

    auto *form = new QFormLayout(gbDetail);
    ebDescription = AddDBEdit(form, "Description", &r, "DESCRIPT", true);
    ebDescription->setObjectName("ebDescription");
    ebDescription->setMaxLength(50);
    auto *rich = new TDBRichEdit(gbDetail);
    rich->setObjectName("reMessage");
    rich->setMinimumSize(420, 200);
    rich->Bind(&r, "MESSAGETEXT");
    reMessage = rich;
    form->addRow("Message", reMessage);

    OpenRecordForEdit(r, ARecordPK, nullptr);
    if (AReadOnly) ShowReadOnly(this);
}

int TfmStatementMessageDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.FieldByName("DESCRIPT").AsString().trimmed().isEmpty()) {
        MessageDlg("You must enter a Description", mtError, mbOK, this);
        return -1;
    }
    return ApplyRecordWithNewKey(r, "STATEMENTMESSAGEPK", [] { return TNextPK::GetNextStatementMessagePK(); });
}
