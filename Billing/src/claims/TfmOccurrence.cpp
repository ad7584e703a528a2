#include "TfmOccurrence.h"

#include "ClaimFormControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

bool GetOccurrenceDate(QString &ACode, TDateTime &ADate)
{
    bool result = false;
    {
        TfmOccurrence dlg;
        dlg.setWindowTitle("Occurrence Date");
        dlg.bCheckTo = false;
        dlg.LoadDateCodes();
        ShowModal(dlg);
        ADate = dlg.dtFrom;
        ACode = dlg.sCode;
        result = dlg.bContinue;
    }
    QApplication::restoreOverrideCursor();
    return result;
}

bool GetOccurrenceSpan(QString &ACode, TDateTime &AFrom, TDateTime &ATo)
{
    bool result = false;
    {
        TfmOccurrence dlg;
        dlg.setWindowTitle("Occurrence Span");
        dlg.bCheckTo = true;
        dlg.lbDateTo->setVisible(true);
        dlg.dtDateTo->setVisible(true);
        dlg.lbDate->setText("Date From");
        dlg.LoadSpanCodes();
        ShowModal(dlg);
        AFrom = dlg.dtFrom;
        ATo = dlg.dtTo;
        ACode = dlg.sCode;
        result = dlg.bContinue;
    }
    QApplication::restoreOverrideCursor();
    return result;
}

TfmOccurrence::TfmOccurrence(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    setObjectName("fmOccurrence");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbDetail = frame.Box;
    gbDetail->setTitle("Detail");
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    auto *grid = new QGridLayout(gbDetail);
    cbCodes = new QComboBox(gbDetail);
    cbCodes->setObjectName("cbCodes");
    cbCodes->setMinimumWidth(320);
    grid->addWidget(new QLabel("Code", gbDetail), 0, 0);
    grid->addWidget(cbCodes, 0, 1);
    lbDate = new QLabel("Date", gbDetail);
    lbDate->setObjectName("lbDate");
    dtDateFrom = PlainDateEdit(gbDetail, "dtDateFrom");
    grid->addWidget(lbDate, 1, 0);
    grid->addWidget(dtDateFrom, 1, 1);
    lbDateTo = new QLabel("Date To", gbDetail);
    lbDateTo->setObjectName("lbDateTo");
    dtDateTo = PlainDateEdit(gbDetail, "dtDateTo");
    grid->addWidget(lbDateTo, 2, 0);
    grid->addWidget(dtDateTo, 2, 1);
    lbDateTo->setVisible(false);
    dtDateTo->setVisible(false);
    connect(btnOK, &QPushButton::clicked, this, &TfmOccurrence::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmOccurrence::btnCancelClick);
}

void TfmOccurrence::LoadCodes(const std::initializer_list<std::pair<const char *, const char *>> &ACodes)
{
    cbCodes->clear();
    slCodes.clear();
    for (const auto &[caption, code] : ACodes) {
        cbCodes->addItem(caption);
        slCodes << code;
    }
    cbCodes->setCurrentIndex(-1);
}

void TfmOccurrence::LoadSpanCodes()
{
    LoadCodes({{"Qualifying Stay Dates (SNF Only)", "70"},
               {"Prior Hospital Stay Dates", "71"},
               {"First/Last Visit (Outpatient)", "72"},
               {"Benifit Elibility Period", "73"},
               {"Non Covered level Of Care/Leave Of Absence", "74"},
               {"SNF Level Of Care During Inpatient Stay", "75"},
               {"Patient liability Period", "76"},
               {"Provider Liability Period", "77"},
               {"SNF Prior Stay Dates", "78"},
               {"PRO/UR Approved Stay Dates", "M0"},
               {"Provider Liability - No Utilization", "M1"},
               {"Inpatient Respite Dates", "M2"},
               {"ICF level Of Care", "M3"},
               {"Residiential Level Of Care", "M4"}});
}

void TfmOccurrence::LoadDateCodes()
{
    LoadCodes({{"Date Of Accident/Injury", "01"},
               {"Date Of Accident/Injury - No Fault State", "02"},
               {"Date Accident (Result Of Third Party/Tort)", "03"},
               {"Date Employment Related Accident", "04"},
               {"Date Accident (No Liability Or Coverage)", "05"},
               {"Crime Victim - Date of Crime", "06"},
               {"Start Infertility Treatment Cycle", "09"},
               {"Last Menstrual Period", "10"},
               {"Onset of Symptoms/Illness", "11"},
               {"Date Onset (Chronicly Dependent Individual)", "12"},
               {"Datre Last Therapy", "16"},
               {"Date Outpatient Occ. Therapy Plan Est/Reviewed", "17"},
               {"Date Retirement Of Patient/Benificiery", "18"},
               {"Date Of Retirement - Patients Spouse", "19"},
               {"Date Gaurentee Of Payment Began", "20"},
               {"Date UR Notce Received", "21"},
               {"Date Active Care Ended", "22"},
               {"Date Insurance Denied", "24"},
               {"Date Benifits Terminated By Primary Payer", "25"},
               {"Date SNF Bed Available", "26"},
               {"Date Hospice Cert/Recert", "27"},
               {"Date Comp. Outpatient Rehab Plan Est./Reviewed", "28"},
               {"Date Outpatient Phys Therapy Plan Est./Reviewed", "29"},
               {"Date OutP. Speech Path. Plan Est./Reviewed", "30"},
               {"Date Benificiery Notified Intent to Bill (Accomodations)", "31"},
               {"Date Benificiery Notified Intent to Bill (Treatments)", "32"},
               {"First Day Medicare Coord ESRD EGHP", "33"},
               {"Date Election Extended Cate Facilities", "34"},
               {"Date Physical Therapy Start", "35"},
               {"Date Inpatient Disch. Covered Transplant", "36"},
               {"Date Inpatient Disch. Non Covered Transplant", "37"},
               {"Date Start home IV Treatment", "38"},
               {"Date Disch. Continous IV Therapy", "39"},
               {"Sheduled Date of Admission (Oupatient Only)", "40"},
               {"Date First Test Preadmisison Testing", "41"},
               {"Date of Discharge", "42"},
               {"Scheduled Date of Cancelled Surgery", "43"},
               {"Date Occ. Therapy Started", "44"},
               {"Date Speech Therapy Started", "45"},
               {"Date Cardiac Rehab Started", "46"},
               {"Date Cost Outlier Status Begins", "47"},
               {"Birthdate Insured A", "A1"},
               {"Effective Date - Insured A Policy", "A2"},
               {"Date Benifits Exhausted - Insured A", "A3"},
               {"Split Bill Date", "A4"},
               {"Birthdate Insured B", "B1"},
               {"Effective Date - Insured B Policy", "B2"},
               {"Date Benifits Exhausted - Insured B", "B3"},
               {"Birthdate Insured C", "C1"},
               {"Effective Date - Insured C Policy", "C2"},
               {"Date Benifits Exhausted - Insured C", "C3"},
               {"Birthdate Insured D", "E1"},
               {"Effective Date - Insured D Policy", "E2"},
               {"Date Benifits Exhausted - Insured D", "E3"},
               {"Birthdate Insured E", "F1"},
               {"Effective Date - Insured E Policy", "F2"},
               {"Date Benifits Exhausted - Insured E", "F3"},
               {"Birthdate Insured F", "G1"},
               {"Effective Date - Insured F Policy", "G2"},
               {"Date Benifits Exhausted - Insured F", "G3"}});
}

void TfmOccurrence::btnOKClick()
{
    const int index = cbCodes->currentIndex();
    if (index < 0 || index >= slCodes.size()) {
        MessageDlg("You must select a Code", mtError, mbOK, this);
        return;
    }
    sCode = slCodes[index];
    if (EditDate(dtDateFrom) < 0) {
        MessageDlg("You must select a From Date.", mtError, mbOK, this);
        return;
    }
    dtFrom = EditDate(dtDateFrom);
    if (bCheckTo) {
        if (EditDate(dtDateTo) < 0) {
            MessageDlg("You must select a To Date.", mtError, mbOK, this);
            return;
        }
        dtTo = EditDate(dtDateTo);
    }
    bContinue = true;
    done(mrOk);
}

void TfmOccurrence::btnCancelClick() { done(mrCancel); }
