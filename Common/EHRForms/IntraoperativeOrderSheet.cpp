#include "IntraoperativeOrderSheet.h"

#include "BusyCursor.h"
#include "Dialogs.h"
#include "PendingEdits.h"
#include "FormRoutines.h"
#include "OrderSheetTemplate.h"
#include "TDBGrid.h"
#include "TfmOrderSheetTemplates.h"
#include "UserRights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

int TIntraOpDataSource::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FItems.Count(); }

int TIntraOpDataSource::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 5; }

QVariant TIntraOpDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const TIntraOpOrderSheetItem &item = *FItems.Get(index.row());
    if (index.column() == colSelected && role == Qt::CheckStateRole) return item.Selected() ? Qt::Checked : Qt::Unchecked;
    if (index.column() == colSelected && role == Qt::DisplayRole) return {};   // the box alone, no "true"
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case colPK: return item.IntraOpOrderSheetItemPK();
    case colSelected: return item.Selected();
    case colDescript: return item.DescriptionText();
    case colUnits: return item.HasUnits() ? item.UnitValue() : QString();
    default: return item.HasUnits() ? item.UnitDescript() : QString();
    }
}

bool TIntraOpDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid()) return false;
    TIntraOpOrderSheetItem &item = *FItems.Get(index.row());
    if (index.column() == colSelected) {
        item.SetSelected(role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool());
    } else if (index.column() == colUnits && item.HasUnits()) {
        item.SetUnitValue(value.toString().left(10));
    } else {
        return false;   // the order's text and unit are the template's; an amount without a unit is not kept
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TIntraOpDataSource::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == colSelected) f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    if (index.column() == colUnits && FItems.Get(index.row())->HasUnits()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TIntraOpDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions{"Key", "Ordered", "Order", "Amount", "Unit"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions.size())
        return captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

std::unique_ptr<TIntraOpOrderSheet> OpenOrderSheetFor(const TAdmission &AAdmission, int ASecurity)
{
    if (auto sheets = TIntraOpOrderSheetList::GetIntraOpOrderSheetsForAdmission(AAdmission.AdmissionPK()))
        return std::make_unique<TIntraOpOrderSheet>(*sheets->Get(0));
    int templatePK = -1;
    {
        TfmOrderSheetTemplates picker(nullptr, 0, true, ASecurity);
        if (ShowModal(picker) != mrOk) return nullptr;
        templatePK = picker.PrimaryKey();
    }
    auto sheet = std::make_unique<TIntraOpOrderSheet>();
    sheet->SetPatientPK(AAdmission.PatientPK());
    sheet->SetAdmissionPK(AAdmission.AdmissionPK());
    if (auto lines = TOrderSheetTemplateItemList::GetAllForTemplate(templatePK))
        for (const auto &line : *lines) {
            auto item = std::make_unique<TIntraOpOrderSheetItem>();
            item->SetDescriptionText(line->ItemText());
            item->SetHasUnits(line->HasAmount());
            item->SetUnitDescript(line->AmountUnits());
            sheet->Items.Add(std::move(item));
        }
    return sheet;
}

TfmIntraoperativeOrderSheet *OpenIntraoperativeOrderSheet(const TAdmission &AAdmission)
{
    auto sheet = OpenOrderSheetFor(AAdmission, UserRights().NoteTemplateAccess);
    return sheet ? new TfmIntraoperativeOrderSheet(nullptr, AAdmission, std::move(sheet)) : nullptr;
}

TfmIntraoperativeOrderSheet::TfmIntraoperativeOrderSheet(QWidget *AOwner, const TAdmission &AAdmission,
                                                         std::unique_ptr<TIntraOpOrderSheet> ASheet)
    : TfmBaseChartForm(AOwner, AAdmission), FOrderSheet(std::move(ASheet))
{
    setWindowTitle("Intraoperative Order Sheet");
    gOrderSheetItems = new TDBGrid(pnChartData);
    gOrderSheetItems->setObjectName("gOrderSheetItems");
    gOrderSheetItems->SetEditable(true);
    auto *other = new QGroupBox("Other", pnChartData);
    memOther = new QPlainTextEdit(other);
    memOther->setObjectName("memOther");
    memOther->setPlainText(FOrderSheet->OtherOrders());
    memOther->setMaximumHeight(120);
    btnSave = DialogButton("Save", other);
    ConnectGuarded(btnSave, [this] { btnSaveClick(); });
    auto *otherLayout = new QHBoxLayout(other);
    otherLayout->addWidget(memOther, 1);
    otherLayout->addWidget(btnSave, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(pnChartData);
    layout->addWidget(gOrderSheetItems, 1);
    layout->addWidget(other);
    BindGrid();
    connect(memOther, &QPlainTextEdit::textChanged, this, [this] { FModified = true; });
}

void TfmIntraoperativeOrderSheet::closeEvent(QCloseEvent *AEvent)
{
    if (FModified && MessageDlg("Discard changes to record?", mtConfirmation, mbYesNo, this) != mrYes) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
}

TfmIntraoperativeOrderSheet::~TfmIntraoperativeOrderSheet() { gOrderSheetItems->SetSourceModel(nullptr); }

void TfmIntraoperativeOrderSheet::BindGrid()
{
    const TBusyCursor busy(gOrderSheetItems);
    gOrderSheetItems->SetSourceModel(nullptr);
    FSource = std::make_unique<TIntraOpDataSource>(FOrderSheet->Items);
    gOrderSheetItems->SetSourceModel(FSource.get());
    gOrderSheetItems->setColumnHidden(TIntraOpDataSource::colPK, true);
    connect(FSource.get(), &QAbstractItemModel::dataChanged, this, [this] { FModified = true; });
}

void TfmIntraoperativeOrderSheet::btnSaveClick()
{
    if (!CommitPendingEdits(this)) return;
    FOrderSheet->SetOtherOrders(memOther->toPlainText().split('\n').join("\r\n"));
    FOrderSheet->SaveAll();
    // Read back what was stored, so the lines carry their keys and a second save updates them.
    if (auto stored = TIntraOpOrderSheetList::GetSingleIntraOpOrderSheet(FOrderSheet->IntraOpOrderSheetPK())) {
        FOrderSheet = std::move(stored);
        BindGrid();
    }
    FModified = false;
}
