#include "TfmICD10ToCPT.h"

#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

namespace {

const char *const SortSection = "ICD10ToCPT";
const char *const Captions[] = {"", "Code", "Description", "Fee", "Minute Charge"};

QVariant FeeText(Currency AFee)
{
    return AFee > Currency() ? QVariant("$" + FormatFloat("#0.00", AFee.ToDouble(), LocaleFormatSettings())) : QVariant();
}

} // namespace

// ---- TGridDataSource

TGridDataSource::TGridDataSource(int ACodesetPK, QObject *AParent) : QAbstractTableModel(AParent), FCodesetPK(ACodesetPK)
{
    FCPTCodes = TICD10LinkList::GetAllForICD10(FCodesetPK);
    if (!FCPTCodes) FCPTCodes = std::make_unique<TICD10LinkList>();
}

void TGridDataSource::Refresh()
{
    beginResetModel();
    FCPTCodes.reset();
    try {
        FCPTCodes = TICD10LinkList::GetAllForICD10(FCodesetPK);
    } catch (...) {
        endResetModel();
        throw;
    }
    if (!FCPTCodes) FCPTCodes = std::make_unique<TICD10LinkList>();
    endResetModel();
}

QVariant TGridDataSource::Value(int ARecord, int AColumn) const
{
    if (!FCPTCodes || ARecord < 0 || ARecord >= FCPTCodes->Count()) return {};
    const TICD10Link &link = *FCPTCodes->GetICD10Link(ARecord);
    switch (AColumn) {
    case 0: return link.ICD10LinkPK();
    case 1: return link.DisplayCode();
    case 2: return link.ShortDesc();
    case 3: return FeeText(link.BaseFee());
    case 4: return FeeText(link.MinuteCharge());
    default: return {};
    }
}

int TGridDataSource::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() || !FCPTCodes ? 0 : FCPTCodes->Count();
}

int TGridDataSource::columnCount(const QModelIndex &AParent) const { return AParent.isValid() ? 0 : 5; }

QVariant TGridDataSource::data(const QModelIndex &AIndex, int ARole) const
{
    if (ARole == Qt::DisplayRole) return Value(AIndex.row(), AIndex.column());
    if (ARole == Qt::EditRole) {   // fees sort by amount, not by their text
        const TICD10Link &link = *FCPTCodes->GetICD10Link(AIndex.row());
        if (AIndex.column() == 3) return link.BaseFee().ToDouble();
        if (AIndex.column() == 4) return link.MinuteCharge().ToDouble();
        return Value(AIndex.row(), AIndex.column());
    }
    return {};
}

QVariant TGridDataSource::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal || ASection < 0 || ASection > 4) return {};
    return Captions[ASection];
}

// ---- TfmICD10ToCPT

TfmICD10ToCPT::TfmICD10ToCPT(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity, int ACodesetPK)
    : TfmSingleRecordLookupUnbound(AOwner, AFormMode, AShowNewEditDelete, ASecurity), FSecurity(ASecurity),
      FCodesetPK(ACodesetPK)
{
    setWindowTitle("ICD10 To CPT");
    resize(720, 460);
    gbGrid->setTitle("CPT Codes");
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) b->hide();   // this window adds, edits and deletes nothing
    pmGrid = new QMenu(this);
    miMigrateFee = pmGrid->addAction("Migrate Fee To ICD10");
    gLookUp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gLookUp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmGrid->popup(gLookUp->viewport()->mapToGlobal(at)); });
    connect(miMigrateFee, &QAction::triggered, this, [this] { RunGuarded([this] { MigrateFee(); }); });

    LoadGrid();
    RestoreGridSort(tvData, SortSection);
}

TfmICD10ToCPT::~TfmICD10ToCPT()
{
    SaveGridSort(tvData, SortSection);
    tvData->SetSourceModel(nullptr);
    delete FDataSource;
}

void TfmICD10ToCPT::LoadGrid()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gLookUp->setUpdatesEnabled(false);
    const std::unique_ptr<TfmICD10ToCPT, void (*)(TfmICD10ToCPT *)> restore(this, [](TfmICD10ToCPT *f) {
        f->gLookUp->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    tvData->SetSourceModel(nullptr);
    delete FDataSource;
    FDataSource = nullptr;
    FDataSource = new TGridDataSource(FCodesetPK, this);
    tvData->SetSourceModel(FDataSource);
    gLookUp->hideColumn(0);
    const int widths[] = {0, 124, 368, 80, 103};
    for (int c = 1; c < 5; ++c) gLookUp->setColumnWidth(c, widths[c]);
}

int TfmICD10ToCPT::GetSelectedPK()
{
    const int record = tvData->FocusedRecord();
    if (record < 0) {
        MessageDlg(MustSelectRecordText, mtError, mbOK, this);
        return -1;
    }
    return tvData->Value(record, 0).toInt();
}

void TfmICD10ToCPT::MigrateFee()
{
    if (FSecurity < 2) {
        ShowPermissionDenied(this);
        return;
    }
    const int key = GetSelectedPK();
    if (key < 1) return;
    const TICD10Link *link = nullptr;
    for (const auto &l : *FDataSource->CPTCodes())
        if (l->ICD10LinkPK() == key) link = l.get();
    if (!link) return;
    TProcedureCall("dbo.Demographics_MigrateItem").Add("@FromPK", link->CPTPK()).Add("@ToPK", FCodesetPK).Execute();
    ShowMessage("Fee Migrated", this);
}
