#include "TfmOpReportTemplate.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDataServices.h"
#include "TfmPrgressNoteTemplate.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TfmOpReportTemplate::TfmOpReportTemplate(QWidget *AOwner, int FormMode, bool AllowEdits)
    : TfmLookUpCodeDescript(AOwner, FormMode, AllowEdits)
{
    setWindowTitle("Op Report Template");
    gbLookUp->setTitle("Template");
    cdsLookUp->SetCommandText("SELECT OPREPORTTEMPLATEPK, CODE, DESCRIPT FROM OPREPORTTEMPLATE");
    cdsLookUp->SetUpdateTableName("OPREPORTTEMPLATE");
    cdsLookUp->SetKeyFields("OPREPORTTEMPLATEPK");
    cdsLookUp->Open();
    ShowColumns(*cdsLookUp, {{"CODE", "Code"}, {"DESCRIPT", "Description"}});
    FCodeField = "CODE";
    FDescriptField = "DESCRIPT";
    FRegistryKey = "OpRptTemplate";
    ApplyStoredOrder();
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
}

void TfmOpReportTemplate::btnOKClick()
{
    if (cdsLookUp->IsEmpty()) return;
    FTemplatePK = cdsLookUp->FieldByName("OPREPORTTEMPLATEPK").AsInteger();
    done(mrOk);
}

void TfmOpReportTemplate::reject()
{
    FTemplatePK = -1;
    TfmLookUpCodeDescript::reject();
}

void TfmOpReportTemplate::NewRecord()
{
    if (!FAllowEdits || !CanChangeTemplates(this)) return;
    TfmOpReportTemplateEditor editor(nullptr, -1);
    ShowModal(editor);
    // The list shows what was stored.
    cdsLookUp->Close();
    cdsLookUp->Open();
}

void TfmOpReportTemplate::EditRecord()
{
    if (!FAllowEdits || cdsLookUp->IsEmpty() || !CanChangeTemplates(this)) return;
    const int key = cdsLookUp->FieldByName("OPREPORTTEMPLATEPK").AsInteger();
    TfmOpReportTemplateEditor editor(nullptr, key);
    ShowModal(editor);
    cdsLookUp->Refresh();
}

void TfmOpReportTemplate::DeleteRecord()
{
    if (!FAllowEdits || !CanChangeTemplates(this)) return;
    TfmLookUpCodeDescript::DeleteRecord();
}

TfmOpReportTemplateEditor::TfmOpReportTemplateEditor(QWidget *AOwner, int OpReportTemplatePK) : TfmTextEditor(AOwner)
{
    setWindowTitle("Op Report Template Editor");
    cdsTemplate = new TClientDataSet(MainConnection, this);
    cdsTemplate->SetCommandText("SELECT OPREPORTTEMPLATEPK, CODE, DESCRIPT, TEMPLATEBODY FROM OPREPORTTEMPLATE "
                                "WHERE OPREPORTTEMPLATEPK = :OPREPORTTEMPLATEPK");
    cdsTemplate->SetUpdateTableName("OPREPORTTEMPLATE");
    cdsTemplate->SetKeyFields("OPREPORTTEMPLATEPK");
    cdsTemplate->ParamByName("OPREPORTTEMPLATEPK").SetAsInteger(OpReportTemplatePK);
    cdsTemplate->Open();
    pnlDataSetFields->show();
    auto *form = new QFormLayout(pnlDataSetFields);
    ebCode = new QLineEdit(pnlDataSetFields);
    ebCode->setObjectName("ebCode");
    ebCode->setMaxLength(10);
    ebDescript = new QLineEdit(pnlDataSetFields);
    ebDescript->setObjectName("ebDescript");
    ebDescript->setMaxLength(50);
    form->addRow(EntryCaption("Code", true), ebCode);
    form->addRow("Description", ebDescript);
    if (!cdsTemplate->IsEmpty()) {
        cdsTemplate->Edit();
        ebCode->setText(cdsTemplate->FieldByName("CODE").AsString().trimmed());
        ebDescript->setText(cdsTemplate->FieldByName("DESCRIPT").AsString().trimmed());
        const QString body = QString::fromUtf8(cdsTemplate->FieldByName("TEMPLATEBODY").AsBytes());
        if (Qt::mightBeRichText(body)) reEditor->setHtml(body);
        else reEditor->setPlainText(body);
        SetFileName(ebCode->text());
    } else {
        cdsTemplate->Append();
    }
    reEditor->document()->setModified(false);
    // The template is stored in its row; New and the file commands stay for working with files.
    SetDataSetMode(true);
    setWindowTitle("Op Report Template Editor");
    connect(ebCode, &QLineEdit::textEdited, this, [this] { reEditor->document()->setModified(true); });
    connect(ebDescript, &QLineEdit::textEdited, this, [this] { reEditor->document()->setModified(true); });
}

bool TfmOpReportTemplateEditor::SaveTemplate()
{
    if (!CanChangeTemplates(this)) return false;
    const QString code = ebCode->text().trimmed();
    if (code.isEmpty()) {
        MessageDlg("You must enter a Code.", mtError, mbOK, this);
        return false;
    }
    if (cdsTemplate->State() == dsBrowse) cdsTemplate->Edit();
    cdsTemplate->FieldByName("CODE").SetAsString(code);
    cdsTemplate->FieldByName("DESCRIPT").SetAsString(ebDescript->text().trimmed());
    cdsTemplate->FieldByName("TEMPLATEBODY").SetAsBytes(reEditor->toHtml().toUtf8());
    ApplyOrRaise(*cdsTemplate);
    cdsTemplate->Edit();
    reEditor->document()->setModified(false);
    return true;
}

bool TfmOpReportTemplateEditor::SaveDocument()
{
    return SaveTemplate();
}

void TfmOpReportTemplateEditor::done(int AResult)
{
    if (AResult != mrOk && reEditor->document()->isModified()) {
        const int answer = MessageDlg("Save changes to the template?", mtConfirmation, mbYesNoCancel, this);
        if (answer == mrCancel) return;
        if (answer == mrYes && !SaveTemplate()) return;
    }
    cdsTemplate->CancelUpdates();
    QDialog::done(AResult);
}
