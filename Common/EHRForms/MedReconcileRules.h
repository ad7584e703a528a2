#pragma once
// The medication reconciliation without widgets: the grid's cells over the list (the last dose shown and
// typed in local time, stored in UTC), the summary boxes taken from the stored rows, the source boxes' rule,
// the check before a save and the verification mark.

#include "ChartFormState.h"
#include "MedReconcile.h"

#include <QTimeZone>

// The grid shows at least this many rows: the stored ones, then new ones to type into.
constexpr int MedGridRows = 14;
enum TMedColumn { mcPK, mcTradename, mcDose, mcRoute, mcFrequency, mcLastDoseDate, mcLastDoseTime, mcIndications,
                  mcAdmission, mcDischarge, mcReferPCP, mcCount };
QStringList MedColumnCaptions();

// The loaded list (none: an empty one) padded with new rows of the admission.
std::unique_ptr<TMedReconcileList> PaddedMedList(std::unique_ptr<TMedReconcileList> AList, int AAdmissionPK,
                                                 int APatientPK, const QString &AAccNo);

QVariant MedCell(const TMedReconcile &AMed, int AColumn, const QTimeZone &AZone = QTimeZone::systemTimeZone());
// Stores an edited cell; false for a column that takes no edits and for a date or time that does not read.
bool StoreMedCell(TMedReconcile &AMed, int AColumn, const QVariant &AValue,
                  const QTimeZone &AZone = QTimeZone::systemTimeZone());

// The summary shown once for the list, from its stored rows (key 1 or more): a source only when every stored
// row names it, the first such of medication list, recall, other; reviewed and copy only when every stored row
// says so. A list without stored rows starts with the medication list and neither reviewed nor copy.
struct TMedSummary
{
    bool PatientMedicationList = false, PatientOrFamilyRecall = false, Other = false;
    QString OtherText;
    bool Reviewed = false, CopyToPatient = false;
    bool operator==(const TMedSummary &) const = default;
};
TMedSummary SummaryOfStoredRows(const TMedReconcileList &AList);
// The summary into every row, the new ones included.
void ApplySummary(TMedReconcileList &AList, const TMedSummary &ASummary);

// The source boxes ("PatientMedicationList", "PatientOrFamilyRecall", "Other") are exclusive; "OtherText" is
// enabled only with "Other".
void ConfigureMedSourceRules(TChartFormState &AState);

// The first failure of the rows with a medication name ("You must enter dosages for all records.", ...);
// empty when the list may be saved.
QString ValidateMeds(const TMedReconcileList &AList);
// Every row verified by the user at the moment (UTC).
void MarkMedsVerified(TMedReconcileList &AList, const QString &AUser, TDateTime AUtcNow);
