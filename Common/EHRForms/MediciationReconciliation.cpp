#include "MediciationReconciliation.h"

#include "BusyCursor.h"
#include "ChartTime.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PendingEdits.h"
#include "TDBGrid.h"
#include "TFileLogger.h"
#include "TFormKeys.h"
#include "TfmChartSheetForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// "Continue" or "Discontinue" from a drop-down; the empty entry chooses neither.
class TContinueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->addItems({"", "Continue", "Discontinue"});
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};

const QMap<QString, QString> SourceBoxes{{"PatientMedicationList", "ckbPatientMedList"},
                                         {"PatientOrFamilyRecall", "ckbRecall"},
                                         {"Other", "ckbOther"}};
} // namespace

TfmMediciationReconciliation::TfmMediciationReconciliation(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmBaseChartForm(AOwner, AAdmission)
{
    setWindowTitle("Mediciation Reconciliation");
    auto box = [this](const QString &caption, const QString &name) {
        auto *b = new QCheckBox(caption, pnChartData);
        b->setObjectName(name);
        return b;
    };
    ckbPatientMedList = box("Patient Medication List", "ckbPatientMedList");
    ckbRecall = box("Patient/Family Recall", "ckbRecall");
    ckbOther = box("Other", "ckbOther");
    ebOther = new QLineEdit(pnChartData);
    ebOther->setObjectName("ebOther");
    ebOther->setMaxLength(100);
    btnVerified = DialogButton("Mark As Verified", pnChartData);
    btnVerified->setObjectName("btnVerified");
    ckbReviewed = box("Medications reviewed with patient including dose, indications for use and side effects", "ckbReviewed");
    ckbCopyToPatient = box("Copy Given To Patient On Discharge", "ckbCopyToPatient");
    btnSave = DialogButton("Save", pnChartData);
    btnSave->setObjectName("btnSave");
    gMedReconcile = new TDBGrid(pnChartData);
    gMedReconcile->setObjectName("gMedReconcile");

    auto *top = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(ckbPatientMedList), static_cast<QWidget *>(ckbRecall), static_cast<QWidget *>(ckbOther)})
        top->addWidget(w);
    top->addWidget(ebOther, 1);
    top->addWidget(btnVerified);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ckbReviewed);
    bottom->addWidget(ckbCopyToPatient);
    bottom->addStretch();
    bottom->addWidget(btnSave);
    auto *layout = new QVBoxLayout(pnChartData);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(gMedReconcile, 1);
    layout->addLayout(bottom);

    ConfigureMedSourceRules(FState);
    FState.OnChanged = [this](const QString &name) { Refresh(name); };
    for (auto it = SourceBoxes.begin(); it != SourceBoxes.end(); ++it) {
        const QString name = it.key();
        connect(findChild<QCheckBox *>(it.value()), &QCheckBox::toggled, this, [this, name](bool on) {
            if (!FRefreshing) FState.SetChecked(name, on);
        });
    }
    connect(ebOther, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!FRefreshing) FState.SetText("OtherText", t);
    });
    for (QCheckBox *b : {ckbReviewed, ckbCopyToPatient})
        connect(b, &QCheckBox::toggled, this, [this] { FState.SetModified(true); });
    ConnectGuarded(btnSave, [this] { btnSaveClick(); });
    ConnectGuarded(btnVerified, [this] { btnVerifiedClick(); });
    auto *cells = new TTextWidthDelegate(
        {{mcTradename, 100}, {mcDose, 100}, {mcRoute, 20}, {mcFrequency, 100}, {mcIndications, 100}}, gMedReconcile);
    cells->SetReader(mcLastDoseDate, [](const QString &t) { return ParseDateText(t).has_value(); }, "date");
    cells->SetReader(mcLastDoseTime, [](const QString &t) { return ParseTimeText(t).has_value(); }, "time");
    gMedReconcile->setItemDelegate(cells);
    gMedReconcile->setItemDelegateForColumn(mcAdmission, new TContinueDelegate(gMedReconcile));
    gMedReconcile->setItemDelegateForColumn(mcDischarge, new TContinueDelegate(gMedReconcile));
    // Insert and Delete act on the grid's rows while it has the focus (a cell being typed keeps its Delete).
    auto *keys = new TFormKeys(this);
    const auto inGrid = [this] {
        const QWidget *f = focusWidget();
        return f && (f == gMedReconcile || gMedReconcile->isAncestorOf(f));
    };
    keys->Bind(Qt::Key_Insert, [this] { RunGuarded([this] { InsertRow(); }); }, inGrid);
    keys->Bind(Qt::Key_Delete, [this] { RunGuarded([this] { DeleteRow(); }); }, inGrid);

    Load();
    const TMedSummary s = SummaryOfStoredRows(FSource->List());
    FState.SetChecked("PatientMedicationList", s.PatientMedicationList);
    FState.SetChecked("PatientOrFamilyRecall", s.PatientOrFamilyRecall);
    FState.SetChecked("Other", s.Other);
    FState.SetText("OtherText", s.OtherText);
    ckbReviewed->setChecked(s.Reviewed);
    ckbCopyToPatient->setChecked(s.CopyToPatient);
    Refresh("OtherText");
    FState.SetModified(false);
}

TfmMediciationReconciliation::~TfmMediciationReconciliation() { gMedReconcile->SetSourceModel(nullptr); }

void TfmMediciationReconciliation::Load()
{
    const TBusyCursor busy;
    auto list = PaddedMedList(TMedReconcileList::GetAllForAdmission(FAdmission->AdmissionPK()), FAdmission->AdmissionPK(),
                              FAdmission->PatientPK(), FAdmission->AccountNumber());
    if (FSource) {
        FSource->Reset(std::move(list));
    } else {
        FSource = std::make_unique<TMedSource>(
            std::move(list), MedColumnCaptions(), [](const TMedReconcile &m, int c) { return MedCell(m, c); },
            [](TMedReconcile &m, int c, const QVariant &v) { return StoreMedCell(m, c, v); },
            QList<int>{mcTradename, mcDose, mcRoute, mcFrequency, mcLastDoseDate, mcLastDoseTime, mcIndications,
                       mcAdmission, mcDischarge, mcReferPCP});
        gMedReconcile->SetSourceModel(FSource.get());
        gMedReconcile->SetEditable(true);
        gMedReconcile->SetAllowSorting(false);
        gMedReconcile->SetCheckColumn(mcReferPCP, "True", "False");
        gMedReconcile->setColumnHidden(mcPK, true);
        const std::pair<int, int> widths[] = {{mcTradename, 220}, {mcDose, 110}, {mcRoute, 80}, {mcFrequency, 120},
                                               {mcLastDoseDate, 100}, {mcLastDoseTime, 100}, {mcIndications, 220},
                                               {mcAdmission, 110}, {mcDischarge, 110}, {mcReferPCP, 80}};
        for (const auto &[column, width] : widths) gMedReconcile->setColumnWidth(column, width);
        connect(FSource.get(), &QAbstractItemModel::dataChanged, this, [this] { FGridEdited = true; });
    }
    FGridEdited = false;
}

void TfmMediciationReconciliation::InsertRow()
{
    auto m = std::make_unique<TMedReconcile>();
    m->SetAdmissionPK(FAdmission->AdmissionPK());
    m->SetPatientPK(FAdmission->PatientPK());
    m->SetAccNo(FAdmission->AccountNumber());
    const int row = FSource->Append(std::move(m));
    gMedReconcile->setCurrentIndex(FSource->index(row, mcTradename));
}

void TfmMediciationReconciliation::DeleteRow()
{
    const int row = gMedReconcile->currentIndex().row();
    if (row < 0 || row >= FSource->rowCount()) return;
    if (MessageDlg(ConfirmDeleteText, mtConfirmation, mbYesNo, this) != mrYes) return;
    FSource->Remove(row);
    FGridEdited = true;
}

void TfmMediciationReconciliation::Refresh(const QString &AName)
{
    FRefreshing = true;
    if (AName == "OtherText") {
        if (ebOther->text() != FState.Text(AName)) ebOther->setText(FState.Text(AName));
        ebOther->setEnabled(FState.Enabled(AName));
    } else if (auto *b = findChild<QCheckBox *>(SourceBoxes.value(AName))) {
        b->setChecked(FState.Checked(AName));
    }
    FRefreshing = false;
}

TMedSummary TfmMediciationReconciliation::Summary() const
{
    return {FState.Checked("PatientMedicationList"), FState.Checked("PatientOrFamilyRecall"), FState.Checked("Other"),
            FState.Text("OtherText"), ckbReviewed->isChecked(), ckbCopyToPatient->isChecked()};
}

void TfmMediciationReconciliation::btnSaveClick()
{
    if (!CommitPendingEdits(this)) return;
    if (const QString failure = ValidateMeds(FSource->List()); !failure.isEmpty()) {
        MessageDlg(failure, mtError, mbOK, this);
        return;
    }
    try {
        ApplySummary(FSource->List(), Summary());
        SaveChartListWithRemovals(FSource->List(), "MedReconcile", FSource->RemovedKeys());
        Load();
    } catch (const ERecordChanged &e) {
        // Another workstation saved the list meanwhile: nothing was written; the edits stay unless reloaded.
        TFileLogger::Error(FillChartErrorText("Error Saving Medication Recocilliation for %s: %s", FAdmission->AccountNumber(), e));
        if (AskReloadChanged(e.Message(), this)) {
            Load();
            FState.SetModified(false);
        }
        return;
    } catch (const std::exception &e) {
        TFileLogger::Error(FillChartErrorText("Error Saving Medication Recocilliation for %s: %s", FAdmission->AccountNumber(), e));
        throw;
    }
    FState.SetModified(false);
    MessageDlg("Records Saved", mtInformation, mbOK, this);
}

void TfmMediciationReconciliation::btnVerifiedClick()
{
    MarkMedsVerified(FSource->List(), CurrentUserName, UtcNow());
    FSource->List().Save();
    Load();
    MessageDlg("Records Marked As Verified", mtInformation, mbOK, this);
}

void TfmMediciationReconciliation::closeEvent(QCloseEvent *AEvent)
{
    if ((FState.Modified() || FGridEdited) &&
        MessageDlg("Discard changes to record?", mtConfirmation, mbYesNo, this) != mrYes) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
}
