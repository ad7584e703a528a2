#pragma once
// "Op Report Template": the operative report templates by code and description; "Op Report Template Editor"
// edits one template's formatted text, with its code and description, and stores it in its row. Changing
// templates needs NoteTemplateAccess 2.
//
//   TfmOpReportTemplate list(nullptr, 1, true);   // browse mode, edits allowed
//   ShowModal(list);

#include "TfmLookUp.h"
#include "TfmTextEditor.h"

class QLineEdit;
class TClientDataSet;

class TfmOpReportTemplate : public TfmLookUpCodeDescript
{
    Q_OBJECT
public:
    TfmOpReportTemplate(QWidget *AOwner, int FormMode, bool AllowEdits);

    int FTemplatePK = -1;
    void btnOKClick();

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    void reject() override;
};

class TfmOpReportTemplateEditor : public TfmTextEditor
{
    Q_OBJECT
public:
    TfmOpReportTemplateEditor(QWidget *AOwner, int OpReportTemplatePK);

    TClientDataSet *cdsTemplate;
    QLineEdit *ebCode, *ebDescript;
    // Writes code, description and text to the row; false after telling the user why not.
    bool SaveTemplate();

protected:
    bool SaveDocument() override;
    void done(int AResult) override;
};
