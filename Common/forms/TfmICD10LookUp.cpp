#include "TfmICD10LookUp.h"

#include "Dialogs.h"
#include "RegistrationServices.h"
#include "FormRoutines.h"
#include "TCodeSet.h"
#include "TDBGrid.h"
#include "TSecurityControl.h"
#include "TfmICD10ToCPT.h"
#include "TfmICD9Surgical.h"
#include "TfmInventorySearchBasic.h"
#include "TfmItemPricing.h"
#include "TfmLookUpICD9.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

const char *const SortSection = "ICD10PCSLookUp";   // both look-ups keep their sort here

} // namespace

// The grid's rows: one code-set list, owned; column 0 is the hidden key.
class TICD10GridDataSource : public QAbstractTableModel
{
public:
    TICD10GridDataSource(std::unique_ptr<TCodesetList> AList, const QStringList &ACaptions,
                         QVariant (*AValue)(const TCodeSet &, int), QObject *AParent)
        : QAbstractTableModel(AParent), FList(std::move(AList)), FCaptions(ACaptions), FValue(AValue)
    {
    }
    TCodesetList *List() const { return FList.get(); }
    int rowCount(const QModelIndex &AParent = QModelIndex()) const override
    {
        return AParent.isValid() || !FList ? 0 : FList->Count();
    }
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override
    {
        return AParent.isValid() ? 0 : int(FCaptions.size()) + 1;
    }
    QVariant data(const QModelIndex &AIndex, int ARole) const override
    {
        if ((ARole != Qt::DisplayRole && ARole != Qt::EditRole) || !FList || AIndex.row() >= FList->Count()) return {};
        const TCodeSet *code = FList->GetCodeset(AIndex.row());
        if (!code) return {};
        return AIndex.column() == 0 ? QVariant(code->CodeSetPK()) : FValue(*code, AIndex.column());
    }
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override
    {
        if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal || ASection < 1 || ASection > FCaptions.size()) return {};
        return FCaptions[ASection - 1];
    }

private:
    std::unique_ptr<TCodesetList> FList;
    QStringList FCaptions;
    QVariant (*FValue)(const TCodeSet &, int);
};

// ---- TfmICD10LookUp

TfmICD10LookUp::TfmICD10LookUp(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity, TLookUpKind AKind)
    : TfmSingleRecordLookupUnbound(AOwner, AFormMode, AShowNewEditDelete, ASecurity), FSecurity(ASecurity), FKind(std::move(AKind))
{
    setWindowTitle(FKind.Caption);
    gbGrid->setTitle(FKind.GridCaption);
    btnFilter = DialogButton(QString(), this);
    btnReset = DialogButton("Reset Grid", this);
    btnReset->setToolTip("Remove Existing ICD9 Filter");
    auto *filters = new QHBoxLayout;
    filters->addWidget(btnFilter);
    filters->addWidget(btnReset);
    filters->addStretch(1);
    static_cast<QBoxLayout *>(gbSearchString->layout())->addLayout(filters);

    disconnect(btnOK, nullptr, this, nullptr);   // OK also takes the code and description
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    ConnectGuarded(btnReset, [this] { btnResetClick(); });
    connect(gLookUp, &TDBGrid::RecordActivated, btnOK, &QPushButton::click);

    // The columns exist once the grid is loaded: a sort restored before would be dropped.
    LoadGrid();
    RestoreGridSort(tvData, SortSection);
}

TfmICD10LookUp::~TfmICD10LookUp()
{
    SaveGridSort(tvData, SortSection);
    tvData->SetSourceModel(nullptr);
    delete FDataSource;
}

const TCodesetList *TfmICD10LookUp::Codes() const { return FDataSource ? FDataSource->List() : nullptr; }

void TfmICD10LookUp::SetMaintenance(bool AOffered, int ASecurity, int APricing)
{
    pnNewEditDelete->setVisible(AOffered);
    FSecurity = ASecurity;
    FPricing = APricing;
}

void TfmICD10LookUp::LoadGrid(const std::function<std::unique_ptr<TCodesetList>()> &ALoader)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gLookUp->setUpdatesEnabled(false);
    const std::unique_ptr<TfmICD10LookUp, void (*)(TfmICD10LookUp *)> restore(this, [](TfmICD10LookUp *f) {
        f->gLookUp->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    const QList<TGridSortColumn> sort = tvData->SortColumns();
    tvData->SetSourceModel(nullptr);
    delete FDataSource;
    FDataSource = nullptr;
    std::unique_ptr<TCodesetList> list = ALoader ? ALoader() : FKind.FullList();
    if (!list) list = std::make_unique<TCodesetList>();
    FDataSource = new TICD10GridDataSource(std::move(list), FKind.Columns, FKind.Value, this);
    tvData->SetSourceModel(FDataSource);
    tvData->SetSortColumns(sort);
    gLookUp->hideColumn(0);
}

int TfmICD10LookUp::GetSelectedPK()
{
    const int record = tvData->FocusedRecord();
    if (record < 0) {
        MessageDlg(MustSelectRecordText, mtError, mbOK, this);
        return -1;
    }
    return tvData->Value(record, 0).toInt();
}

void TfmICD10LookUp::btnOKClick()
{
    FPrimaryKey = GetSelectedPK();
    if (FPrimaryKey < 0) return;
    const int record = tvData->FocusedRecord();
    FCode = tvData->Value(record, 1).toString();
    FDescription = tvData->Value(record, 2).toString();
    done(mrOk);
}

bool TfmICD10LookUp::MayChange() { return CheckAccess(FSecurity, anEdit, this); }

void TfmICD10LookUp::btnNewClick()
{
    if (pnNewEditDelete->isHidden() || !MayChange()) return;
    if (FKind.Edit(this, -1)) LoadGrid();
}

void TfmICD10LookUp::btnEditClick()
{
    if (pnNewEditDelete->isHidden()) return;
    const int key = GetSelectedPK();
    if (key < 1 || !MayChange()) return;
    if (FKind.Edit(this, key)) LoadGrid();
}

void TfmICD10LookUp::btnDeleteClick()
{
    if (pnNewEditDelete->isHidden()) return;
    const int key = GetSelectedPK();
    if (key < 1 || !MayChange()) return;
    if (MessageDlg("Are you sure you want to delete this record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    // The code leaves the shared list only after the database let it go: one still in use stays listed.
    if (TCodeSet *code = FDataSource->List()->FindFirst([key](const TCodeSet &c) { return c.CodeSetPK() == key; }))
        code->Delete();
    FDataSource->List()->Extract(key);
    LoadGrid();
}

void TfmICD10LookUp::btnResetClick() { LoadGrid(); }

// ---- TfmICD10DiagnosticLookUp

namespace {

QVariant DiagnosisValue(const TCodeSet &ACode, int AColumn)
{
    switch (AColumn) {
    case 1: return ACode.FormattedDiagnosisCode();
    case 2: return ACode.ShortDesc();
    default: return {};
    }
}

QVariant ProcedureValue(const TCodeSet &ACode, int AColumn)
{
    switch (AColumn) {
    case 1: return ACode.CodeID();
    case 2: return ACode.ShortDesc();
    case 3: return ACode.AdmissionCount();
    case 4: return ACode.FormattedICD9Proc();
    default: return {};
    }
}

template <class TEditor>
bool EditCode(QWidget *, int ACodesetPK)
{
    TEditor editor(nullptr, ACodesetPK);
    return ShowModal(editor) == mrOk;
}

} // namespace

TfmICD10DiagnosticLookUp::TfmICD10DiagnosticLookUp(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity)
    : TfmICD10LookUp(AOwner, AFormMode, AShowNewEditDelete, ASecurity,
                     {"ICD10 Diagnostic Look Up", "ICD10 Records", {"Code", "Description"}, &TCodesetList::GetAllICD10Diagnostic,
                      &DiagnosisValue, &EditCode<TfmICD10DiagnosticEdit>})
{
    btnFilter->setText("Filter For ICD9");
    btnFilter->setToolTip("Narrow List To Equivalents Of Existing ICD9");
    ConnectGuarded(btnFilter, [this] { btnFilterClick(); });
    resize(640, 520);
}

void TfmICD10DiagnosticLookUp::btnFilterClick()
{
    TfmLookUpICD9 icd9(nullptr, 0);
    if (ShowModal(icd9) != mrOk || icd9.CodeSetPK() <= 0) return;
    const int key = icd9.CodeSetPK();
    LoadGrid([key] { return TCodesetList::GetAllICD10DiagnosticFromICD9(key); });
}

// ---- TfmICD10PCSLookup

TfmICD10PCSLookup::TfmICD10PCSLookup(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity)
    : TfmICD10LookUp(AOwner, AFormMode, AShowNewEditDelete, ASecurity,
                     {"ICD10 Procedure Coding System", "Codes", {"Code", "Description", "Admissions", "ICD9 Equiv."},
                      &TCodesetList::GetAllICD10PCS, &ProcedureValue, &EditCode<TfmICD10PCSEdit>})
{
    btnFilter->setText("Filter By CPT");
    btnPricing = DialogButton("&Pricing", pnNewEditDelete);
    pnNewEditDelete->layout()->addWidget(btnPricing);
    pmGrid = new QMenu(this);
    miShowEquivalentCPTs = pmGrid->addAction("Show Equivelant CPTs");
    gLookUp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gLookUp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmGrid->popup(gLookUp->viewport()->mapToGlobal(at)); });
    connect(miShowEquivalentCPTs, &QAction::triggered, this, [this] { RunGuarded([this] { ShowEquivalentCPTs(); }); });
    ConnectGuarded(btnFilter, [this] { btnFilterClick(); });
    ConnectGuarded(btnPricing, [this] { btnPricingClick(); });
    resize(760, 520);
}

void TfmICD10PCSLookup::btnFilterClick()
{
    TfmInventorySearchBasic search(nullptr, stProcedure);
    if (ShowModal(search) != mrOk || search.CodesetPK() <= 0) return;
    const std::unique_ptr<TCodeSet> cpt = TCodesetList::GetSingleCode(search.CodesetPK());
    const QString icd9 = cpt ? cpt->ICD9Proc().trimmed() : QString();
    if (icd9.isEmpty()) return;
    LoadGrid([icd9] { return TCodesetList::GetAllICD10PCSFromICD9Proc(icd9); });
}

void TfmICD10PCSLookup::btnPricingClick()
{
    if (pnNewEditDelete->isHidden()) return;
    FPrimaryKey = GetSelectedPK();
    if (FPrimaryKey < 0) return;
    TfmItemPricing pricing(nullptr, FPrimaryKey, FPricing);
    ShowModal(pricing);
}

void TfmICD10PCSLookup::ShowEquivalentCPTs()
{
    const int key = GetSelectedPK();
    if (key <= 0) return;
    TfmICD10ToCPT cpt(nullptr, 0, false, FPricing, key);
    ShowModal(cpt);
}

// ---- shared instances

namespace {

TfmICD10DiagnosticLookUp *DiagnosticForm = nullptr;
TfmICD10PCSLookup *PCSForm = nullptr;

void FreeAtQuit()
{
    static bool connected = false;
    if (connected || !qApp) return;
    connected = true;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &FreeICD10LookUps);
}

TfmICD10DiagnosticLookUp *DiagnosticFormFor(bool AMaintenance, int ASecurity)
{
    if (!DiagnosticForm) DiagnosticForm = new TfmICD10DiagnosticLookUp(nullptr, 0, true, 2);
    FreeAtQuit();
    DiagnosticForm->SetMaintenance(AMaintenance, ASecurity, 0);
    return DiagnosticForm;
}

TfmICD10PCSLookup *PCSFormFor(bool AMaintenance, int ASecurity, int APricing)
{
    if (!PCSForm) PCSForm = new TfmICD10PCSLookup(nullptr, 0, true, 2);
    FreeAtQuit();
    PCSForm->SetMaintenance(AMaintenance, ASecurity, APricing);
    return PCSForm;
}

} // namespace

TfmICD10DiagnosticLookUp *GetICD10DiagnosticSelectForm() { return DiagnosticFormFor(false, 0); }
TfmICD10DiagnosticLookUp *GetICD10DiagnosticMaintenanceForm(int ASecurity) { return DiagnosticFormFor(true, ASecurity); }
TfmICD10PCSLookup *GetICD10PCSSelectForm() { return PCSFormFor(false, 0, 0); }
TfmICD10PCSLookup *GetICD10PCSMaintenanceForm(int ASecurity, int APricing) { return PCSFormFor(true, ASecurity, APricing); }

void FreeICD10LookUps()
{
    delete DiagnosticForm;
    DiagnosticForm = nullptr;
    delete PCSForm;
    PCSForm = nullptr;
}

bool PickICD10DiagnosisWindow(TCodeChoice &AChoice)
{
    TfmICD10DiagnosticLookUp &form = *GetICD10DiagnosticSelectForm();
    if (ShowModal(form) != mrOk) return false;
    AChoice.CodeSetPK = form.PrimaryKey();
    AChoice.Code = form.Code().remove('.');   // stored without its dot
    AChoice.FormattedCode = form.FormattedCode();
    AChoice.Description = form.Description();
    return true;
}

bool PickICD10ProcedureWindow(TCodeChoice &AChoice)
{
    TfmICD10PCSLookup &form = *GetICD10PCSSelectForm();
    if (ShowModal(form) != mrOk) return false;
    AChoice.CodeSetPK = form.PrimaryKey();
    AChoice.Code = AChoice.FormattedCode = form.Code();
    AChoice.Description = form.Description();
    return true;
}

// ---- editors

TfmICD10DiagnosticEdit::TfmICD10DiagnosticEdit(QWidget *AOwner, int ACodesetPK)
    : TfmICD10DiagnosticEdit(AOwner, ACodesetPK, ctICD10, "Edit ICD10 Diagnostic Code")
{
}

TfmICD10DiagnosticEdit::TfmICD10DiagnosticEdit(QWidget *AOwner, int ACodesetPK, int ACodeType, const QString &ACaption)
    : TfmBaseModalForm(AOwner), FCodesetPK(ACodesetPK)
{
    setWindowTitle(ACaption);
    FCode = TCodesetList::GetSingleCode(ACodesetPK);
    if (!FCode) {
        FCode = std::make_unique<TCodeSet>();
        FCode->SetTaxable(false);
        FCode->SetClaimCharge(false);
        FCode->SetCodeTypePK(ACodeType);
    }
    auto *form = new QFormLayout(gbModal);
    ebCode = new QLineEdit(FCode->CodeID(), gbModal);
    ebCode->setMaxLength(10);
    ebDescription = new QLineEdit(FCode->ShortDesc(), gbModal);
    ebDescription->setMaxLength(50);
    form->addRow(EntryCaption("Code", true), ebCode);
    form->addRow(EntryCaption("Description", false), ebDescription);
    gbModal->setMinimumWidth(420);
}

TfmICD10DiagnosticEdit::~TfmICD10DiagnosticEdit() = default;

void TfmICD10DiagnosticEdit::TakeValues()
{
    FCode->SetCodeID(ebCode->text().trimmed());
    FCode->SetShortDesc(ebDescription->text().trimmed());
}

bool TfmICD10DiagnosticEdit::ValidateAndSave()
{
    TakeValues();
    if (FCode->CodeID().isEmpty()) {
        MessageDlg("You must enter a Code.", mtError, mbOK, this);
        return false;
    }
    FCode->Save();
    FCodesetPK = FCode->CodeSetPK();
    return true;
}

TfmICD10PCSEdit::TfmICD10PCSEdit(QWidget *AOwner, int ACodesetPK)
    : TfmICD10DiagnosticEdit(AOwner, ACodesetPK, ctICD10PCS, "ICD10 Procedure Ccode Edit")
{
    meICD9 = new QLineEdit(gbModal);
    meICD9->setInputMask("99.90; ");
    meICD9->setText(FCode->ICD9Proc().trimmed());
    static_cast<QFormLayout *>(gbModal->layout())->addRow(EntryCaption("ICD9", false), meICD9);
}

void TfmICD10PCSEdit::TakeValues()
{
    TfmICD10DiagnosticEdit::TakeValues();
    FCode->SetICD9Proc(MaskedValue(*meICD9).trimmed());
}
