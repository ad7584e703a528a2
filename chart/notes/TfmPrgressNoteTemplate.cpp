#include "TfmPrgressNoteTemplate.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDBGrid.h"
#include "TDBRichEdit.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "UserRights.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmPrgressNoteTemplate *fmPrgressNoteTemplate = nullptr;

bool CanChangeTemplates(QWidget *AParent)
{
    if (UserRights().NoteTemplateAccess >= 2) return true;
    ShowPermissionDenied(AParent);
    return false;
}

namespace {
void ResetCursors()
{
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
} // namespace

TfmPrgressNoteTemplate::TfmPrgressNoteTemplate(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Prgress Note Template");
    fmPrgressNoteTemplate = this;
    cdsTemplates = new TClientDataSet(MainConnection, this);
    cdsTemplates->SetCommandText("SELECT PROGRESSNOTETEMPLATEPK, PROGRESSNOTETYPE, PROGRESSNOTEDESCRIPT, "
                                 "PROGRESSNOTEBODY FROM TBL_PROGRESSNOTETEMPLATE "
                                 "ORDER BY PROGRESSNOTETYPE, PROGRESSNOTEDESCRIPT");
    cdsTemplates->SetUpdateTableName("TBL_PROGRESSNOTETEMPLATE");
    // A template is written back only while its type and description are as they were read.
    cdsTemplates->SetKeyFields("PROGRESSNOTETEMPLATEPK;PROGRESSNOTETYPE;PROGRESSNOTEDESCRIPT");
    cdsTemplates->Open();
    ShowColumns(*cdsTemplates, {{"PROGRESSNOTETYPE", "Type"}, {"PROGRESSNOTEDESCRIPT", "Description"},
                                {"PROGRESSNOTEBODY", "Note Body"}});

    auto *search = new QGroupBox("Enter Search String", this);
    ebSearch = new QLineEdit(search);
    (new QVBoxLayout(search))->addWidget(ebSearch);
    auto *list = new QGroupBox("Templates", this);
    tvTemplates = new TDBGrid(list);
    tvTemplates->SetDataSet(cdsTemplates);
    tvTemplates->SetAllowSorting(false);
    (new QVBoxLayout(list))->addWidget(tvTemplates);
    btnClose = DialogButton("&Close", this);
    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(list, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnClose}));
    resize(720, 480);

    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    connect(ebSearch, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { ebSearchChange(); }); });
    MoveGridWithArrowKeys(ebSearch, tvTemplates);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);
    keys->Bind(Qt::Key_Insert, btnNew);
    keys->Bind(Qt::Key_Delete, btnDelete);
    keys->Bind(Qt::Key_F2, btnEdit);
}

TfmPrgressNoteTemplate::~TfmPrgressNoteTemplate()
{
    if (fmPrgressNoteTemplate == this) fmPrgressNoteTemplate = nullptr;
}

void TfmPrgressNoteTemplate::ebSearchChange()
{
    IncrementalLocate("PROGRESSNOTEDESCRIPT", ebSearch->text().trimmed(), *cdsTemplates);
}

void TfmPrgressNoteTemplate::btnNewClick()
{
    if (!CanChangeTemplates(this)) return;
    if (ShowPNTemplateDetail(true)) cdsTemplates->Refresh();
}

void TfmPrgressNoteTemplate::btnEditClick()
{
    if (!CanChangeTemplates(this)) return;
    if (cdsTemplates->IsEmpty() || cdsTemplates->FieldByName("PROGRESSNOTETEMPLATEPK").IsNull()) return;
    if (ShowPNTemplateDetail(false)) cdsTemplates->Refresh();
}

void TfmPrgressNoteTemplate::btnDeleteClick()
{
    if (!CanChangeTemplates(this)) return;
    if (cdsTemplates->IsEmpty()) return;
    ConfirmDeleteRecord(*cdsTemplates);
}

TfmPNTemplateDetail::TfmPNTemplateDetail(bool ANew)
    : QDialog(nullptr, FixedDialogFlags),
      FData(fmPrgressNoteTemplate ? *fmPrgressNoteTemplate->cdsTemplates
                                  : throw std::runtime_error("The template list is not open."))
{
    ApplyDesignedFont(this);
    setWindowTitle("Template Detail");
    if (ANew) FData.Append();
    else FData.Edit();
    FOpened = true;
    auto *box = new QGroupBox("Detail", this);
    auto *form = new QFormLayout(box);
    cbType = new TDBLookupComboBox(box);
    cbType->setObjectName("cbType");
    for (const char *t : {"PHYSICIAN", "NURSING", "OFFICE"}) cbType->AddItem(t, t);
    cbType->Bind(&FData, "PROGRESSNOTETYPE");
    form->addRow("Type", cbType);
    ebDescription = new TDBEdit(box);
    ebDescription->setObjectName("ebDescription");
    ebDescription->Bind(&FData, "PROGRESSNOTEDESCRIPT");
    ebDescription->setMaxLength(20);
    form->addRow("Description", ebDescription);
    reTemplate = new TDBRichEdit(box);
    reTemplate->setObjectName("reTemplate");
    reTemplate->Bind(&FData, "PROGRESSNOTEBODY");
    reTemplate->setMinimumSize(460, 240);
    form->addRow("Template", reTemplate);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnCancel);
}

void TfmPNTemplateDetail::btnOKClick()
{
    if (!CanChangeTemplates(this)) return;
    if (FData.FieldByName("PROGRESSNOTETYPE").AsString().trimmed().isEmpty()) {
        MessageDlg("You must select a Type.", mtError, mbOK, this);
        return;
    }
    if (FData.FieldByName("PROGRESSNOTEDESCRIPT").AsString().trimmed().isEmpty()) {
        MessageDlg("You must enter a Description.", mtError, mbOK, this);
        return;
    }
    if (ConfirmApplyUpdates(FData)) {
        bContinue = true;
        done(mrOk);
    }
}

void TfmPNTemplateDetail::done(int AResult)
{
    if (FOpened && KeepOpenForChanges(FData)) return;
    FOpened = false;
    QDialog::done(AResult);
}

void ShowProgressNoteTemplates()
{
    TfmPrgressNoteTemplate list(nullptr);
    ShowModal(list);
    ResetCursors();
}

bool ShowPNTemplateDetail(bool ANew)
{
    TfmPNTemplateDetail detail(ANew);
    ShowModal(detail);
    ResetCursors();
    return detail.Continue();
}
