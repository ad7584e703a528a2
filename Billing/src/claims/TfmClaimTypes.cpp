#include "TfmClaimTypes.h"

#include "TdmMain.h"

#include "ClientDataSet.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TNextPK.h"
#include "TfmBaseReportForm.h"
#include "TfmNewTemplateName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

const char *const SelectTemplateText = "You must select a template.";

TfmClaimTypes::TfmClaimTypes(QWidget *AOwner, int AClaimType, int AManageLevel)
    : QDialog(AOwner), FClaimType(AClaimType), FManageLevel(AManageLevel)
{
    setWindowTitle("Claim Types");
    setWindowFlags(FixedDialogFlags);
    ApplyDesignedFont(this);

    cdsFolders = std::make_unique<TClientDataSet>(MainConnection);
    cdsFolders->SetCommandText("SELECT * FROM RPT_FOLDER\nWHERE ((FOLDERTYPE='PCLAIM') OR (FOLDERTYPE='ICLAIM'))");
    cdsFolders->SetUpdateTableName("RPT_FOLDER");
    cdsFolders->SetKeyFields("FOLDERPK");
    cdsTemplates = std::make_unique<TClientDataSet>(MainConnection);
    cdsTemplates->SetCommandText("SELECT * FROM RPT_ITEM\nWHERE FOLDERPK=:FOLDERPK");
    cdsTemplates->SetUpdateTableName("RPT_ITEM");
    cdsTemplates->SetKeyFields("RPTITEMPK");

    auto *gbType = new QGroupBox("Claim Type", this);
    cbdbClaimType = new QComboBox(gbType);
    cbdbClaimType->setObjectName("cbdbClaimType");
    (new QVBoxLayout(gbType))->addWidget(cbdbClaimType);

    auto *gbTemplates = new QGroupBox("Claim Templates", this);
    gTemplates = new TDBGrid(gbTemplates);
    gTemplates->setObjectName("gTemplates");
    gTemplates->setMinimumSize(320, 220);
    gTemplates->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(gbTemplates))->addWidget(gTemplates);
    ppmTemplates = new QMenu(this);
    miRename = ppmTemplates->addAction("Rename");
    ppmiDelete = ppmTemplates->addAction("Delete");
    connect(miRename, &QAction::triggered, this, [this] { RunGuarded([this] { miRenameClick(); }); });
    connect(ppmiDelete, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiDeleteClick(); }); });
    connect(gTemplates, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (ppmTemplatesPopup()) ppmTemplates->popup(gTemplates->mapToGlobal(pos));
    });

    pnEditOptions = new QWidget(this);
    ckbCreateNew = new QCheckBox("Create New Template", pnEditOptions);
    ckbEdit = new QCheckBox("Open For Editing", pnEditOptions);
    ckbStartWith = new QCheckBox("Use Selected As Starting Point", pnEditOptions);
    ckbCreateNew->setObjectName("ckbCreateNew");
    ckbEdit->setObjectName("ckbEdit");
    ckbStartWith->setObjectName("ckbStartWith");
    ckbStartWith->setVisible(false);
    auto *options = new QVBoxLayout(pnEditOptions);
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(ckbCreateNew);
    options->addWidget(ckbStartWith);
    options->addWidget(ckbEdit);
    connect(ckbCreateNew, &QCheckBox::clicked, this, &TfmClaimTypes::ckbCreateNewClick);
    pnEditOptions->setVisible(FManageLevel == 2);

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &TfmClaimTypes::btnCancelClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbType);
    layout->addWidget(gbTemplates, 1);
    layout->addWidget(pnEditOptions);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    ApplyFontSizeSetting(this);
    adjustSize();
    setFixedSize(size());
    CentreOnWindow(this, MainWindow());

    LoadFolders();
}

TfmClaimTypes::~TfmClaimTypes() = default;

void TfmClaimTypes::EnsureFolder(const QString &AFolderType, const QString &ADescript)
{
    if (!cdsFolders->Locate("FOLDERTYPE", TValue(AFolderType))) AppendReportFolder(*cdsFolders, AFolderType, ADescript);
}

void TfmClaimTypes::LoadFolders()
{
    cdsFolders->Open();
    EnsureFolder("PCLAIM", "Professional Service Claims");
    EnsureFolder("ICLAIM", "Hospital Claims");
    cdsFolders->SetFilter(FClaimType != 0 ? "FOLDERTYPE='ICLAIM'" : "FOLDERTYPE='PCLAIM'");
    cdsFolders->SetFiltered(true);
    cbdbClaimType->blockSignals(true);
    cbdbClaimType->clear();
    for (cdsFolders->First(); !cdsFolders->Eof(); cdsFolders->Next())
        cbdbClaimType->addItem(cdsFolders->FieldByName("DESCRIPT").AsString(), cdsFolders->FieldByName("FOLDERPK").AsInteger());
    cdsFolders->First();
    cbdbClaimType->setCurrentIndex(cbdbClaimType->count() > 0 ? 0 : -1);
    cbdbClaimType->blockSignals(false);
    FolderDataChange();
    connect(cbdbClaimType, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { FolderDataChange(); }); });
}

void TfmClaimTypes::FolderDataChange()
{
    LoadTemplates(cbdbClaimType->currentIndex() >= 0 ? cbdbClaimType->currentData().toInt() : -1);
}

void TfmClaimTypes::LoadTemplates(int AFolderPK)
{
    cdsTemplates->Close();
    cdsTemplates->ParamByName("FOLDERPK").SetAsInteger(AFolderPK);
    cdsTemplates->Open();
    for (int i = 0; i < cdsTemplates->FieldCount(); ++i) {
        TField &f = cdsTemplates->Fields(i);
        f.Visible = f.FieldName().compare("DESCRIPT", Qt::CaseInsensitive) == 0;
        if (f.Visible) f.DisplayLabel = "Template";
    }
    if (gTemplates->DataSet() != cdsTemplates.get()) gTemplates->SetDataSet(cdsTemplates.get());
    cdsTemplates->First();
}

bool TfmClaimTypes::HasTemplate() const { return cdsTemplates->Active() && !cdsTemplates->IsEmpty(); }

void TfmClaimTypes::ckbCreateNewClick()
{
    if (ckbCreateNew->isChecked()) {
        ckbStartWith->setVisible(true);
        ckbEdit->setChecked(false);
    } else {
        ckbStartWith->setVisible(false);
        ckbStartWith->setChecked(false);
    }
}

void TfmClaimTypes::btnOKClick()
{
    if (ckbCreateNew->isChecked()) {
        const QString name = AskTemplateName("");
        if (name.isEmpty()) return;
        if (ckbStartWith->isChecked()) {
            if (!HasTemplate()) {
                MessageDlg(SelectTemplateText, mtError, mbOK, this);
                return;
            }
            FSelectedTemplate = cdsTemplates->FieldByName("RPTITEMPK").AsInteger();
            FUseSelected = true;
        }
        FCreateNew = true;
        FReportName = name;
        done(mrOk);
        return;
    }
    if (!HasTemplate()) {
        MessageDlg(SelectTemplateText, mtError, mbOK, this);
        return;
    }
    FSelectedTemplate = cdsTemplates->FieldByName("RPTITEMPK").AsInteger();
    FReportName = cdsTemplates->FieldByName("DESCRIPT").AsString();
    FOpenForEditing = ckbEdit->isChecked();
    done(mrOk);
}

void TfmClaimTypes::btnCancelClick() { done(mrCancel); }

bool TfmClaimTypes::ppmTemplatesPopup() { return FManageLevel == 2; }

void TfmClaimTypes::miRenameClick()
{
    if (!HasTemplate() || FManageLevel != 2) return;
    const QString current = cdsTemplates->FieldByName("DESCRIPT").AsString();
    const QString name = AskTemplateName(current);
    if (name == current) return;
    cdsTemplates->Edit();
    cdsTemplates->FieldByName("DESCRIPT").SetAsString(name.trimmed());
    cdsTemplates->Post();
    cdsTemplates->ApplyUpdates(0);
    CheckApplied(*cdsTemplates);
}

void TfmClaimTypes::ppmiDeleteClick()
{
    if (!HasTemplate() || FManageLevel != 2) return;
    if (MessageDlg("Delete Claim Template " + cdsTemplates->FieldByName("DESCRIPT").AsString() + "?", mtConfirmation,
                   mbYesNo, this) != mrYes)
        return;
    cdsTemplates->Delete();
    cdsTemplates->ApplyUpdates(0);
    CheckApplied(*cdsTemplates);
}

QString TfmClaimTypes::AskTemplateName(const QString &ACurrentName)
{
    TfmNewTemplateName dialog(nullptr, ACurrentName);
    return ShowModal(dialog) == mrOk ? dialog.TemplateName() : ACurrentName;
}

bool SelectClaimTemplate(int AX12Type, AccountServices::TClaimTemplateChoice &AChoice)
{
    TfmClaimTypes dialog(nullptr, AX12Type, int(dmMain->MySecurity.ManageClaimTemplates));
    if (ShowModal(dialog) != mrOk) return false;
    AChoice.SelectedTemplate = dialog.SelectedTemplate();
    AChoice.ReportName = dialog.ReportName();
    AChoice.CreateNew = dialog.CreateNew();
    AChoice.OpenForEditing = dialog.OpenForEditing();
    AChoice.UseSelected = dialog.UseSelected();
    return true;
}
