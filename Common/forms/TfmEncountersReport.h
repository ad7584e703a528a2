#pragma once
// The printed "Encounters Report": a patient's encounters, all or of a range of days, oldest or newest first,
// shown as a screen preview; and the printout of one encounter.
//
//   ShowEncountersReport(patientPK);        // the window with its range choice, modal
//   PrintPatientEncounter(encounterPK);     // the preview of that one encounter
//
// The layout lives in the window (letter paper): a header per patient with the title, the patient's name and the
// range, per encounter its date, author, type and contact method and then the note; "Printed:" and the page
// number at the foot of each page.

#include "Params.h"
#include "Report.h"
#include "ReportPipeline.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;

class TfmEncountersReport : public QDialog
{
    Q_OBJECT
public:
    explicit TfmEncountersReport(QWidget *AOwner = nullptr);

    int PatientPK = -1;

    QGroupBox *gbDateRange;        // "Select Date Range"
    QCheckBox *cbAll;              // "All": while checked the dates are disabled
    QDateEdit *deFrom;
    QDateEdit *deTo;               // the earliest date of each edit shows empty
    QCheckBox *cbMostRecentFirst;
    QPushButton *btnPrint;
    QPushButton *btnClose;

    // "&Print": checks the range, reads the patient's encounters and previews them.
    void btnPrintClick();
    // Reads the encounters of the patient (range and order from the window) into the report; false, after
    // "You must select a valid date range.", when the range is not valid.
    bool LoadPatientEncounters();
    // Reads the one encounter into the report (title "Patient Encounter:", no range).
    void LoadEncounter(int APatientEncounterPK);

    TReport Report;
    std::shared_ptr<TMemoryPipeline> Rows() const { return FRows; }
    QString RangeLabel() const { return FRangeLabel; }

private:
    void LoadRows(const QString &ACondition, TParamValues AParams, bool ANewestFirst);
    void BuildLayout(const QString &ATitle);

    QString FSQL;
    QString FRangeLabel;
    std::shared_ptr<TMemoryPipeline> FRows;
};

void PrintPatientEncounter(int APatientEncounterPK);
void ShowEncountersReport(int APatientPK);
