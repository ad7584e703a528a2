#pragma once
// The base of every per-admission chart window: a child window of the chart's main window that keeps its own
// copy of the admission and of the admission's patient, shows a read-only admission header ("Admission
// Detail") and gives the derived window the panel below it (pnChartData). It frees itself when closed.
//
// The patient is read from the main database when the window is made; an admission whose patient row is missing
// refuses to open with EChartError (the chart cannot be kept for nobody).

#include "TAdmission.h"
#include "TPatient.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;

class TfmBaseChartForm : public QWidget
{
    Q_OBJECT
public:
    TfmBaseChartForm(QWidget *AOwner, const TAdmission &AAdmission);
    ~TfmBaseChartForm() override;

    const TAdmission &Admission() const { return *FAdmission; }
    const TPatient &Patient() const { return *FPatient; }

    QGroupBox *gbAdmisisonDetail;
    QLabel *lbPatientName, *lbDOB, *lbDOS, *lbPhysician, *lbAccNo, *lbAgenOnDOS, *lbProcedure;
    QCheckBox *ckbInPatient, *ckbOutPatient, *ckbObervation23Hour;
    QWidget *pnChartData;

protected:
    std::unique_ptr<TAdmission> FAdmission;
    std::unique_ptr<TPatient> FPatient;
};

// The age shown in the header: "Unknown" for a missing date of birth (day 2 or before), else whole years on
// the admission date.
QString AgeOnDateText(const TPatient &APatient, TDateTime ADate);
