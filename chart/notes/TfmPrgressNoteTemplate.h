#pragma once
// "Prgress Note Template": the progress note templates, searched by description; "Template Detail" edits the
// current one (or a new one) in the list's own dataset. Changing templates needs NoteTemplateAccess 2.
//
//   ShowProgressNoteTemplates();

#include <QDialog>

class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBRichEdit;

class TfmPrgressNoteTemplate : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPrgressNoteTemplate(QWidget *AOwner);
    ~TfmPrgressNoteTemplate() override;

    QLineEdit *ebSearch;
    TDBGrid *tvTemplates;
    TClientDataSet *cdsTemplates;
    QPushButton *btnClose, *btnNew, *btnEdit, *btnDelete;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void ebSearchChange();
};

class TfmPNTemplateDetail : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPNTemplateDetail(bool ANew);

    TDBLookupComboBox *cbType;
    TDBEdit *ebDescription;
    TDBRichEdit *reTemplate;
    QPushButton *btnOK, *btnCancel;

    bool Continue() const { return bContinue; }
    void btnOKClick();

protected:
    void done(int AResult) override;

private:
    TClientDataSet &FData;
    bool bContinue = false;
    bool FOpened = false;
};

// The open list, whose dataset the detail dialog edits; null when none is open.
extern TfmPrgressNoteTemplate *fmPrgressNoteTemplate;

void ShowProgressNoteTemplates();
bool ShowPNTemplateDetail(bool ANew);
// True when the signed-in user may change note, order and report templates; otherwise says why.
bool CanChangeTemplates(QWidget *AParent = nullptr);
