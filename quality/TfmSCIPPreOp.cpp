#include "TfmSCIPPreOp.h"

#include "DBControls.h"
#include "Dialogs.h"
#include "TDBRadioGroup.h"
#include "TRadioGroup.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
QString DrugField(int AIndex, const char *ASuffix) { return QString("PreOpDrug%1%2").arg(AIndex + 1, 2, 10, QChar('0')).arg(ASuffix); }
} // namespace

const QStringList &TfmSCIPPreOp::AntibioticNames()
{
    static const QStringList names = {"Ancef (Cefazolin) 1 gm IV",         "Ancef (Cefazolin) 2 gm IV",
                                      "Cleocin (clindamycin) 600 mg IVPB", "Cleocin (clindamycin) 900 mg IVPB",
                                      "Vancomycin 1 gram IVPB",            "Gentamicin 100 mg IVPB",
                                      "Levaquin 500mg IVPB"};
    return names;
}

TfmSCIPPreOp::TfmSCIPPreOp(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK)
    : TfmSCIPBase(AOwner, ASCIPPRotocolPK, AAdmissionPK)
{
    setWindowTitle("SCIP Pre Op");
    gbModal->setTitle("Pre Op");
    ebPreOpTemp = AddEdit("PreOpTemp", gbModal);
    rgMRSA = AddMRSA({"Positive", "Negative", "Pending", "N/A"}, "PreOpMSRA", gbModal);
    ebA1CResults = AddEdit("PreOpA1CResults", gbModal);
    auto *drugs = new QGroupBox("Antibiotics", gbModal);
    auto *drugGrid = new QGridLayout(drugs);
    drugGrid->addWidget(new QLabel("Time Given", drugs), 0, 1);
    for (int i = 0; i < 7; ++i) {
        lblDrugName[i] = new QLabel(drugs);
        ebTimeGiven[i] = AddTime(DrugField(i, "TimeGiven"), drugs);
        drugGrid->addWidget(lblDrugName[i], i + 1, 0);
        drugGrid->addWidget(ebTimeGiven[i], i + 1, 1);
    }
    ebBloodSugar = AddEdit("PreOpDiabeticPreOpBloodSugar", gbModal);
    ebCoverageGiven = AddEdit("PreOpCoverageGiven", gbModal);
    auto *what = new QGroupBox("What?", gbModal);
    const auto check = [this, what](const QString &caption, const char *field) {
        auto *c = new TDBCheckBox(caption, what);
        c->Bind(cdsSCIPProtocol, field);
        c->SetValues("-1", "0");
        return c;
    };
    cbTEDHose = check("TED Hose", "PreOpTEDHose");
    cbFootPumps = check("Foot Pumps", "PreOpFootPumps");
    cbSCDs = check("SCD's", "PreOpSCDs");
    cbMedication = check("Medication", "PreOpMedication");
    auto *whatRow = new QHBoxLayout(what);
    for (QWidget *w : std::initializer_list<QWidget *>{cbTEDHose, cbFootPumps, cbSCDs, cbMedication}) whatRow->addWidget(w);

    auto *form = new QFormLayout(gbModal);
    form->addRow("Pre-Op Temp", ebPreOpTemp);
    form->addRow(rgMRSA);
    form->addRow("Current A1C Results", ebA1CResults);
    form->addRow(drugs);
    form->addRow(AddAnswer("Was the patient on beta blocker prior to surgery?", "PreOpBetaBlocker", false, gbModal));
    form->addRow(AddAnswer("Did the patient take ordered beta blocker WITHIN 24 HOURS OF surgery?", "PreOpBetaBlocker24hrs", true, gbModal));
    form->addRow(AddAnswer("Did the patient have 2 or more risk factors (CAD, HTN or diabetic)?", "PreOpRiskFactorsX2", false, gbModal));
    form->addRow("Diabetic preop blood sugar ", ebBloodSugar);
    form->addRow("Coverage given ", ebCoverageGiven);
    form->addRow(AddAnswer("Was the patient ordered DVT/VTE prophylaxis?", "PreOpOrderedProhylaxis", false, gbModal));
    form->addRow(what);
    form->addRow(AddAnswer("Is a pregnancy test required for patient? ", "PreOpPregancyTestRequired", false, gbModal));
    form->addRow(AddAnswer("Was a pregnancy test performed on patient? ", "PreOpPregancyTestDone", false, gbModal));
    Load();
}

void TfmSCIPPreOp::LoadSection()
{
    if (cdsSCIPProtocol->FieldByName("SCIPProtocolPK").IsNull()) {
        FUpdateType = 0;
        cdsSCIPProtocol->FieldByName("PreOpMSRA").SetAsString("N/A");
        for (int i = 0; i < AntibioticNames().size(); ++i)
            cdsSCIPProtocol->FieldByName(DrugField(i, "Name")).SetAsString(AntibioticNames()[i]);
        for (const char *field : {"PreOpBetaBlocker", "PreOpRiskFactorsX2", "PreOpOrderedProhylaxis",
                                  "PreOpPregancyTestRequired", "PreOpPregancyTestDone"})
            SetAnswer(field, 0);
        SetAnswer("PreOpBetaBlocker24hrs", 1);
    } else {
        FUpdateType = 1;
    }
    for (int i = 0; i < 7; ++i) lblDrugName[i]->setText(cdsSCIPProtocol->FieldByName(DrugField(i, "Name")).AsString());
}

bool TfmSCIPPreOp::CheckSection()
{
    if (AnswerGroup("PreOpBetaBlocker")->ItemIndex() == 0 && AnswerGroup("PreOpBetaBlocker24hrs")->ItemIndex() == 2) {
        MessageDlg("You must indicate if beta blockers were taken within 24 hrs of surgery.", mtError, mbOK, this);
        return false;
    }
    return true;
}
