#include "TfmBaseChartForm.h"

#include "ChartRecordStore.h"
#include "Format.h"
#include "FormRoutines.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

QString AgeOnDateText(const TPatient &APatient, TDateTime ADate)
{
    if (APatient.DOB() < 2.0) return "Unknown";
    return QString::number(APatient.GetAgeOnDate(ADate));
}

TfmBaseChartForm::TfmBaseChartForm(QWidget *AOwner, const TAdmission &AAdmission)
    : QWidget(AOwner), FAdmission(std::make_unique<TAdmission>(AAdmission))
{
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyDesignedFont(this);
    resize(1275, 659);
    FPatient = TPatientList::GetSinglePatient(FAdmission->PatientPK());
    if (!FPatient)
        throw EChartError(QString("The patient of account %1 was not found, so the chart cannot be opened.")
                              .arg(FAdmission->AccountNumber()));

    gbAdmisisonDetail = new QGroupBox("Admission Detail", this);
    auto *grid = new QGridLayout(gbAdmisisonDetail);
    auto value = [&](const QString &name, const QString &text) {
        auto *l = new QLabel(text, gbAdmisisonDetail);
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto caption = [&](const QString &text, int row, int column, QLabel *l) {
        grid->addWidget(new QLabel(text, gbAdmisisonDetail), row, column);
        grid->addWidget(l, row, column + 1);
    };
    const TFormatSettings fs = LocaleFormatSettings();
    lbPatientName = value("lbPatientName", FAdmission->PatientName() + " (" + FPatient->Gender() + ")");
    // A missing date (day 2 or before) shows empty, never as 30 December 1899.
    const auto dateText = [&fs](TDateTime date) { return date < 2.0 ? QString() : FormatDateTime("ddddd", date, fs); };
    lbDOB = value("lbDOB", dateText(FPatient->DOB()));
    lbDOS = value("lbDOS", dateText(FAdmission->AdmissionDate()));
    lbPhysician = value("lbPhysician", FAdmission->Physician());
    lbAccNo = value("lbAccNo", FAdmission->AccountNumber());
    lbAgenOnDOS = value("lbAgenOnDOS", AgeOnDateText(*FPatient, FAdmission->AdmissionDate()));
    lbProcedure = value("lbProcedure", FAdmission->PrincipalProcedure());
    caption("Patient: ", 0, 0, lbPatientName);
    caption("Date of Birth: ", 0, 2, lbDOB);
    caption("Date Of Surgery: ", 0, 4, lbDOS);
    caption("Physician: ", 1, 0, lbPhysician);
    caption("ACC #", 1, 2, lbAccNo);
    caption("Age On DOS:", 1, 4, lbAgenOnDOS);
    caption("Procedure:", 2, 0, lbProcedure);
    auto box = [&](const QString &name, const QString &text, bool checked) {
        auto *b = new QCheckBox(text, gbAdmisisonDetail);
        b->setObjectName(name);
        b->setChecked(checked);
        // The stay type is the admission's: shown, never changed here.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    ckbInPatient = box("ckbInPatient", "Inpatient", FAdmission->InPatient());
    ckbOutPatient = box("ckbOutPatient", "Outpatient", FAdmission->OutPatient());
    ckbObervation23Hour = box("ckbObervation23Hour", "23 Hour Observation", FAdmission->Observation23Hour());
    auto *stay = new QHBoxLayout;
    stay->addWidget(ckbInPatient);
    stay->addWidget(ckbOutPatient);
    stay->addWidget(ckbObervation23Hour);
    stay->addStretch();
    grid->addLayout(stay, 2, 2, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    pnChartData = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbAdmisisonDetail);
    layout->addWidget(pnChartData, 1);
}

TfmBaseChartForm::~TfmBaseChartForm() = default;
