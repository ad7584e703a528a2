#include "TfmFacesheetView.h"

#include "ClientDataSet.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FaceSheetData.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TSecurityControl.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A list view of codes: the code as caption, the description beside it, in database order.
QTreeWidget *CodeList(QWidget *AParent, TClientDataSet &ACodes)
{
    auto *list = new QTreeWidget(AParent);
    list->setHeaderLabels({"Code", "Description"});
    list->setRootIsDecorated(false);
    for (ACodes.First(); !ACodes.Eof(); ACodes.Next())
        new QTreeWidgetItem(list, {ACodes.FieldByName("CODEID").AsString(), ACodes.FieldByName("SHORTDESC").AsString()});
    return list;
}

} // namespace

TfmFacesheetView::TfmFacesheetView(QWidget *AOwner, int APatientPK, int AAdmissionPK, int AAppointmentPK)
    : QDialog(AOwner), FPatientPK(APatientPK), FAdmissionPK(AAdmissionPK), FAppointmentPK(AAppointmentPK)
{
    setObjectName("fmFacesheetView");
    setWindowTitle("Facesheet");
    ApplyDesignedFont(this);
    TSQLConnection &conn = *MainConnection;
    cdsFaceSheet = new TClientDataSet(&conn, this);
    cdsFaceSheet->SetCommandText(FaceSheetQuery(TDialect(conn)));
    AddFaceSheetCalcFields(*cdsFaceSheet);
    cdsFaceSheet->OnCalcFields = [](TClientDataSet &ds) { CalcFaceSheetFields(ds); };
    cdsFaceSheet->ParamByName("PK").SetAsInteger(AAdmissionPK);
    cdsFaceSheet->Open();
    cdsAddlProcs = new TClientDataSet(&conn, this);
    cdsAddlProcs->SetCommandText("SELECT CODESET.CODEID, CODESET.SHORTDESC, ADDLPROC.PROCNOTE FROM ADDLPROC INNER JOIN "
                                 "CODESET ON CODESET.CODESETPK = ADDLPROC.CODESETPK WHERE ADDLPROC.ADMISSIONPK = :PK");
    cdsAddlProcs->ParamByName("PK").SetAsInteger(AAdmissionPK);
    cdsAddlProcs->Open();
    cdsAddlDiags = new TClientDataSet(&conn, this);
    cdsAddlDiags->SetCommandText("SELECT CODESET.CODEID, CODESET.SHORTDESC FROM SECONDARYDIAG INNER JOIN CODESET ON "
                                 "CODESET.CODESETPK = SECONDARYDIAG.CODESETPK WHERE SECONDARYDIAG.ADMISSIONPK = :PK");
    cdsAddlDiags->ParamByName("PK").SetAsInteger(AAdmissionPK);
    cdsAddlDiags->Open();

    auto *grid = new QGridLayout;
    auto *top = new QFormLayout;
    top->addRow("Patient", Value("PatientName"));
    top->addRow("SSN", Value("SSN"));
    top->addRow("Physician", Value("PrimaryPhysician"));
    top->addRow("DOB", Value("PatientDOB"));
    top->addRow("Acct #", Value("AccNo"));
    grid->addLayout(top, 0, 0);
    const auto box = [this](const QString &title, const std::vector<std::pair<QString, QString>> &rows) {
        auto *group = new QGroupBox(title, this);
        auto *form = new QFormLayout(group);
        for (const auto &[caption, field] : rows) form->addRow(caption, Value(field));
        return group;
    };
    grid->addWidget(box("Address", {{"", "Address1"}, {"", "Address2"}, {"", "City"}, {"", "State"}, {"", "Zip"}}), 0, 1);
    grid->addWidget(box("Phone", {{"HM:", "HomePhone"}, {"WK:", "WorkPhone"}, {"MBL:", "CellPhone"}}), 0, 2);
    grid->addWidget(box("Physical Dimensions", {{"Height:", "Height"}, {"Weight:", "Weight"}, {"Ideal Weight:", "IdealWeight"}}),
                    1, 0);
    for (const auto &[title, prefix, column] :
         {std::tuple{"Primary Insurance", "Primary", 1}, std::tuple{"Secondary Insurance", "Secondary", 2}}) {
        const QString p = prefix;
        grid->addWidget(box(title, {{"", p + "Payer"},
                                    {"Group No", p + "GroupNo"},
                                    {"Patient No", p + "PatientNo"},
                                    {"Start", p + "StartDate"},
                                    {"End", p + "EndDate"},
                                    {"Insured Address", p + "InsuredAddress1"},
                                    {"", p + "InsuredAddress2"},
                                    {"", p + "InsuredCity"},
                                    {"", p + "InsuredState"},
                                    {"", p + "InsuredZip"},
                                    {"Insured Last Name", p + "InsuredLastName"},
                                    {"Insured First Name", p + "InsuredFirstName"},
                                    {"DOB", p + "InsuredDOB"}}),
                        1, column);
    }
    auto *diagnoses = new QGroupBox("Additional Diagnoses", this);
    lvDiagnoses = CodeList(diagnoses, *cdsAddlDiags);
    (new QVBoxLayout(diagnoses))->addWidget(lvDiagnoses);
    auto *procedures = new QGroupBox("Additional Procedures", this);
    lvProcedures = CodeList(procedures, *cdsAddlProcs);
    (new QVBoxLayout(procedures))->addWidget(lvProcedures);
    grid->addWidget(diagnoses, 2, 0);
    grid->addWidget(procedures, 2, 1, 1, 2);
    grid->addWidget(box("Admission Details", {{"Admitted", "AdmitDate"},
                                              {"Discharged", "DischargeDate"},
                                              {"Admission Diagnosis", "FormattedAdmDiagCode"},
                                              {"", "AdmittingDiagnosis"},
                                              {"Primary Procedure", "ProcedureCode"},
                                              {"", "PrimaryProcedure"},
                                              {"", "ProcedureNote"}}),
                    3, 0, 1, 3);
    btnClose = DialogButton("&Close", this);
    btnPrint = DialogButton("&Print", this);
    btnPrint->setVisible(dmMain->MySecurity.PrintFaceSheet > 0);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow({}, {btnPrint, btnClose}));
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { done(mrOk); });
    (new TFormKeys(this))->Bind(Qt::Key_Escape, btnClose);

    for (auto it = FLabels.cbegin(); it != FLabels.cend(); ++it) it.value()->setText(Shown(it.key()));
}

QLabel *TfmFacesheetView::Value(const QString &AField)
{
    auto *label = new QLabel(this);
    label->setObjectName("lbl" + AField);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FLabels[AField] = label;
    return label;
}

QString TfmFacesheetView::Shown(const QString &AField) const
{
    if (!cdsFaceSheet->Active() || cdsFaceSheet->IsEmpty()) return QString();
    const TField &f = cdsFaceSheet->FieldByName(AField);
    if (f.IsNull()) return QString();
    if (f.DataType() == ftDateTime) return FormatDateTime("ddddd", f.AsDateTime(), LocaleFormatSettings());
    return f.AsString();
}
