#include "PatientListDialogs.h"

#include "BusyCursor.h"
#include "ChartTime.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "TDBGrid.h"
#include "TFormKeys.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The list, or one new line to type into.
template <class TList> std::unique_ptr<TList> ListOrOneLine(std::unique_ptr<TList> AList)
{
    if (AList) return AList;
    auto list = std::make_unique<TList>();
    list->Add(std::make_unique<typename TList::TItem>());
    return list;
}

// The grid of a list dialog: editable, the key column hidden, Insert appends a line, Delete in the grid takes the
// current one out after the delete question, Enter and Esc to the grid.
template <class TSource>
TDBGrid *BuildListGrid(TfmBaseModalForm &ADialog, TSource &ASource, TFormKeys *AKeys, const QList<int> &AHidden,
                       const QMap<int, int> &AWidths)
{
    const TBusyCursor busy;
    ADialog.gbModal->setTitle("List");
    auto *grid = new TDBGrid(ADialog.gbModal);
    grid->setObjectName("gList");
    grid->SetSourceModel(&ASource);
    grid->SetEditable(true);
    grid->SetAllowSorting(false);
    for (int c : AHidden) grid->setColumnHidden(c, true);
    grid->setItemDelegate(new TTextWidthDelegate(AWidths, grid));
    grid->setMinimumSize(560, 260);
    auto *layout = qobject_cast<QVBoxLayout *>(ADialog.gbModal->layout());
    if (!layout) layout = new QVBoxLayout(ADialog.gbModal);
    layout->addWidget(grid);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) AKeys->Unbind(key);
    AKeys->Bind(Qt::Key_Insert, [&ASource, grid] {
        grid->SetFocusedRecord(ASource.Append(std::make_unique<typename TSource::TItem>()));
    });
    AKeys->Bind(
        Qt::Key_Delete,
        [&ADialog, &ASource, grid] {
            const int row = grid->currentIndex().row();
            if (row < 0 || row >= ASource.rowCount()) return;
            if (MessageDlg(ConfirmDeleteText, mtConfirmation, mbYesNo, &ADialog) == mrYes) ASource.Remove(row);
        },
        [&ADialog, grid] {
            const QWidget *f = ADialog.focusWidget();
            return f && (f == grid || grid->isAncestorOf(f));
        });
    return grid;
}
// Saves the patient's list with the lines taken out, in one transaction. A line another workstation changed or
// removed meanwhile refuses the whole save: the lines stay for another try unless the user reloads them.
template <class TSource>
bool SaveListDialog(TfmBaseModalForm &ADialog, TSource &ASource, int APatientPK, const QString &ATable, const char *ASavedText)
{
    using TList = std::remove_reference_t<decltype(ASource.List())>;
    for (const auto &line : ASource.List()) line->SetPatientPK(APatientPK);
    int saved = 0;
    try {
        saved = SaveChartListWithRemovals(ASource.List(), ATable, ASource.RemovedKeys());
    } catch (const ERecordChanged &e) {
        if (AskReloadChanged(e.Message(), &ADialog)) ASource.Reset(ListOrOneLine(TList::GetAllForPatient(APatientPK)));
        return false;
    }
    MessageDlg(QString(ASavedText).arg(saved), mtInformation, mbOK, &ADialog);
    return true;
}
} // namespace

std::unique_ptr<TAllergySource> MakeAllergySource(int APatientPK)
{
    return std::make_unique<TAllergySource>(
        ListOrOneLine(TPatientAllergyList::GetAllForPatient(APatientPK)),
        QStringList{"Patient Allergy PK", "Allergy", "Reaction", "Added", "AddedBy", "Alert"},
        [](const TPatientAllergy &a, int column) -> QVariant {
            switch (column) {
            case 0: return a.PatientAllergyPK();
            case 1: return a.Allergy();
            case 2: return a.Reaction();
            case 3: return IsDateSet(a.Created()) ? DateTimeText(UtcToLocal(a.Created())) : QString();
            case 4: return a.CreatedBy();
            case 5: return a.Alert();
            default: return {};
            }
        },
        [](TPatientAllergy &a, int column, const QVariant &value) {
            if (column == 1) a.SetAllergy(value.toString());
            else if (column == 2) a.SetReaction(value.toString());
            else return false;
            return true;
        },
        QList<int>{1, 2});
}

std::unique_ptr<THospitalizationSource> MakeHospitalizationSource(int APatientPK)
{
    return std::make_unique<THospitalizationSource>(
        ListOrOneLine(TPatientHospitalizationList::GetAllForPatient(APatientPK)),
        QStringList{"PatientHospatilizationPK", "Reason", "Date"},
        [](const TPatientHospitalization &h, int column) -> QVariant {
            switch (column) {
            case 0: return h.PatientHospitalizationPK();
            case 1: return h.HospitalizationReason();
            case 2: return h.HospitalizationDate();
            default: return {};
            }
        },
        [](TPatientHospitalization &h, int column, const QVariant &value) {
            if (column == 1) h.SetHospitalizationReason(value.toString());
            else if (column == 2) h.SetHospitalizationDate(value.toString());
            else return false;
            return true;
        },
        QList<int>{1, 2});
}

TfmPatientAllergies::TfmPatientAllergies(QWidget *AOwner, const TPatient &APatient)
    : TfmBaseModalForm(AOwner), FPatientPK(APatient.PatientPK()), FSource(MakeAllergySource(APatient.PatientPK()))
{
    setWindowTitle("Patient Allergies - " + APatient.PatientName());
    btnOK->setText("&Save");
    gList = BuildListGrid(*this, *FSource, FKeys, {0, 5}, {{1, 50}, {2, 100}});
}

TfmPatientAllergies::~TfmPatientAllergies() { gList->SetSourceModel(nullptr); }

bool TfmPatientAllergies::ValidateAndSave()
{
    return SaveListDialog(*this, *FSource, FPatientPK, "PatientAllergy", "%1 Allergy Records Saved.");
}

TfmPatientHospitalizations::TfmPatientHospitalizations(QWidget *AOwner, const TPatient &APatient)
    : TfmBaseModalForm(AOwner), FPatientPK(APatient.PatientPK()), FSource(MakeHospitalizationSource(APatient.PatientPK()))
{
    setWindowTitle("Patient Surgeries/Hospitalizations - " + APatient.PatientName());
    gList = BuildListGrid(*this, *FSource, FKeys, {0}, {{1, 100}, {2, 25}});
}

TfmPatientHospitalizations::~TfmPatientHospitalizations() { gList->SetSourceModel(nullptr); }

bool TfmPatientHospitalizations::ValidateAndSave()
{
    return SaveListDialog(*this, *FSource, FPatientPK, "PatientHospitalization", "%1 Hospitalization Records Saved.");
}
