#include "TfmPATWorksheetPrint.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "SQLQuery.h"
#include "ScheduleRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmPATWorkSheet.h"
#include "TfmNewTemplateName.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>

// ---------------------------------------------------------------- the chooser

TfmPATWorksheetPrint::TfmPATWorksheetPrint(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setObjectName("fmPATWorksheetPrint");
    setWindowTitle("PAT Worksheet Print");
    gbModal->setTitle("Templates");
    cdsFolders = new TClientDataSet(MainConnection, this);
    cdsFolders->SetCommandText("SELECT * FROM RPT_FOLDER WHERE FOLDERTYPE = 'PATWORKSHEET'");
    cdsFolders->SetUpdateTableName("RPT_FOLDER");
    cdsFolders->SetKeyFields("FOLDERPK");
    cdsFolders->Open();
    if (cdsFolders->IsEmpty()) AppendReportFolder(*cdsFolders, "PATWORKSHEET", "PATWorksheet");
    cdsFolders->First();
    FFolderPK = cdsFolders->FieldByName("FOLDERPK").AsInteger();

    cdsTemplates = new TClientDataSet(MainConnection, this);
    cdsTemplates->SetCommandText("SELECT RPTITEMPK, FOLDERPK, DESCRIPT FROM RPT_ITEM WHERE FOLDERPK = :FOLDERPK ORDER BY DESCRIPT");
    cdsTemplates->SetUpdateTableName("RPT_ITEM");
    cdsTemplates->SetKeyFields("RPTITEMPK");
    cdsTemplates->ParamByName("FOLDERPK").SetAsInteger(FFolderPK);
    cdsTemplates->Open();
    ShowColumns(*cdsTemplates, {{"DESCRIPT", "Worksheet Print Name"}});
    grdTemplates = new TDBGrid(gbModal);
    grdTemplates->setObjectName("grdTemplates");
    grdTemplates->SetDataSet(cdsTemplates);
    ppmTemplates = new QMenu(this);
    ppmiRename = ppmTemplates->addAction("Rename");
    ppmiRemove = ppmTemplates->addAction("Remove");
    pnOptions = new QWidget(gbModal);
    ckbCreateNew = new QCheckBox("Create New Template", pnOptions);
    ckbEdit = new QCheckBox("Open For Editing", pnOptions);
    ckbUseSelected = new QCheckBox("Use Selected As Starting Point", pnOptions);
    ckbUseSelected->hide();
    auto *options = new QVBoxLayout(pnOptions);
    for (QCheckBox *c : {ckbCreateNew, ckbUseSelected, ckbEdit}) options->addWidget(c);
    auto *layout = new QVBoxLayout(gbModal);
    layout->addWidget(grdTemplates);
    layout->addWidget(pnOptions);
    const bool designer = dmMain->MySecurity.EditWristbandTemplate == 2;
    pnOptions->setVisible(designer);
    if (designer) {
        grdTemplates->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grdTemplates, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { ppmTemplates->popup(grdTemplates->viewport()->mapToGlobal(at)); });
    }
    connect(ckbCreateNew, &QCheckBox::clicked, this, [this] { ckbCreateNewClick(); });
    connect(ckbEdit, &QCheckBox::clicked, this, [this] { ckbEditClick(); });
    connect(ppmiRename, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiRenameClick(); }); });
    connect(ppmiRemove, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiRemoveClick(); }); });
    resize(460, 420);
}

QString TfmPATWorksheetPrint::GetNewTemplateName(const QString &ACurrentName)
{
    TfmNewTemplateName dialog(this, ACurrentName);
    return ShowModal(dialog) == mrOk ? dialog.TemplateName() : QString();
}

void TfmPATWorksheetPrint::ckbCreateNewClick()
{
    if (ckbCreateNew->isChecked()) {
        ckbEdit->setChecked(false);
        ckbUseSelected->show();
    } else {
        ckbUseSelected->hide();
        ckbUseSelected->setChecked(false);
    }
}

void TfmPATWorksheetPrint::ckbEditClick()
{
    if (!ckbEdit->isChecked()) return;
    ckbCreateNew->setChecked(false);
    ckbUseSelected->hide();
    ckbUseSelected->setChecked(false);
}

bool TfmPATWorksheetPrint::ValidateAndSave()
{
    const bool selected = !cdsTemplates->IsEmpty();
    // A new or opened template goes to the designer: without its right, say so before a name is asked and an
    // empty template stored.
    if ((ckbCreateNew->isChecked() || ckbEdit->isChecked()) && ScheduleReportDesignLevel() < 2) {
        MessageDlg(QString("Cannot Edit Report: ") + PermissionDeniedText, mtError, mbOK, this);
        return false;
    }
    if (ckbCreateNew->isChecked()) {
        const QString name = GetNewTemplateName(QString());
        if (name.isEmpty()) return false;
        if (ckbUseSelected->isChecked()) {
            if (!selected) {
                MessageDlg("You must select a template.", mtError, mbOK, this);
                return false;
            }
            FSelectedTemplate = cdsTemplates->FieldByName("RPTITEMPK").AsInteger();
            FUseSelected = true;
        }
        FCreateNew = true;
        FReportName = name;
        return true;
    }
    if (!selected) {
        MessageDlg("You must select a report template.", mtError, mbOK, this);
        return false;
    }
    FSelectedTemplate = cdsTemplates->FieldByName("RPTITEMPK").AsInteger();
    FCreateNew = false;
    FOpenForEditing = ckbEdit->isChecked();
    FUseSelected = ckbUseSelected->isChecked();
    FReportName = cdsTemplates->FieldByName("DESCRIPT").AsString();
    return true;
}

void TfmPATWorksheetPrint::ppmiRenameClick()
{
    if (cdsTemplates->IsEmpty()) return;
    const QString name = GetNewTemplateName(cdsTemplates->FieldByName("DESCRIPT").AsString());
    if (name.isEmpty()) return;
    cdsTemplates->Edit();
    cdsTemplates->FieldByName("DESCRIPT").SetAsString(name.left(60));
    cdsTemplates->Post();
    ApplyOrRaise(*cdsTemplates);
}

void TfmPATWorksheetPrint::ppmiRemoveClick()
{
    if (cdsTemplates->IsEmpty()) return;
    if (MessageDlg("Are you absolutely sure you want to remove the template \"" + cdsTemplates->FieldByName("DESCRIPT").AsString()
                       + "\"?\n\rIf you do you will be unable to print this template again.",
                   mtConfirmation, mbYesNo, this)
        != mrYes)
        return;
    cdsTemplates->Delete();
    ApplyOrRaise(*cdsTemplates);
}

// ---------------------------------------------------------------- the report

TfmPATWorksheetReport::TfmPATWorksheetReport(QWidget *AOwner, TDateTime APrintDate, int AReportPK, int AFolderPK,
                                             const QString &AReportName, int ACreateFromPK)
    : TfmBaseReportForm(AOwner, ScheduleReportDesignLevel()), FDate(APrintDate), FCreateFromPK(ACreateFromPK),
      FFolderPK(AFolderPK), FReportPK(AReportPK), FCreateNew(AReportPK == -1)
{
    setWindowTitle("PAT Worksheet Print");
    FReportName = AReportName;
    TSQLConnection &conn = *MainConnection;
    const TDialect d(conn);
    cdsPATWorkSheet = new TClientDataSet(&conn, this);
    cdsPATWorkSheet->SetCommandText(
        "SELECT PATWorksheet.*, ADMISSION.ADMITDATE AdmissionTime, ADMISSION.PATIENTPK PatientPK, PROVIDER.LASTORGNAME "
        "PhysicianLast, PROVIDER.FNAME PhysicianFirst, PATIENT.LNAME PatientLast, PATIENT.FNAME PatientFirst, PATIENT.DOB "
        "PatientDOB, PATIENT.GENDER Gender, PATIENT.INITIALWT Weight, PATIENT.HEIGHT Height, "
        + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"})
        + " PatientFullName, ADMISSION.PRIMARYPROCNOTE ProcedureNote, ADMISSION.PROVIDERPK ProviderPK, CODESET.CODEID "
          "ProcedureCode, CODESET.SHORTDESC ProcedureDesc, SUBLOCATION.DESCRIPT OperatingRoom "
        + PATWorksheetFrom + " WHERE ADMISSION.ADMITDATE >= :FROMDATE AND ADMISSION.ADMITDATE < :TODATE ORDER BY ADMISSION.ADMITDATE");
    cdsPATWorkSheet->AddCalcField("AdmitDate", ftDateTime);
    cdsPATWorkSheet->AddCalcField("AdmitTime", ftDateTime);
    cdsPATWorkSheet->AddCalcField("Allergies", ftString, 512);
    cdsPATWorkSheet->AddCalcField("Medications", ftString, 512);
    cdsPATWorkSheet->AddCalcField("MRN", ftString, 30);
    cdsPATWorkSheet->AddCalcField("Anesthesiologist", ftString, 50);
    cdsPATWorkSheet->OnCalcFields = [this](TClientDataSet &ds) { CalcFields(ds); };
    cdsAppointment = new TClientDataSet(&conn, this);
    cdsAppointment->SetCommandText(PATAppointmentQuery("ANESTHESIOLOGIST.LNAME AnesthesiaLast"));
    OpenWorksheets();
    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsPATWorkSheet));

    // The template item by its key; a new one (from a starting template when asked) when there is none.
    cdsItems->Close();
    cdsItems->SetCommandText("SELECT * FROM RPT_ITEM WHERE RPTITEMPK = :RPTITEMPK");
    cdsItems->ParamByName("RPTITEMPK").SetAsInteger(FReportPK);
    cdsItems->Open();
    if (cdsItems->IsEmpty()) {
        QByteArray start;
        if (FCreateNew && FCreateFromPK > 0) {
            TSQLQuery q(conn);
            q.SetSQL("SELECT TEMPLATE FROM RPT_ITEM WHERE RPTITEMPK = :PK");
            q.ParamByName("PK").SetAsInteger(FCreateFromPK);
            q.Open();
            if (!q.Eof()) start = q.FieldByName("TEMPLATE").AsBytes();
        }
        AppendTemplateItem(FFolderPK, FReportName, start.isEmpty() ? nullptr : &start);
    }
    cdsItems->First();
}

void TfmPATWorksheetReport::OpenWorksheets()
{
    cdsPATWorkSheet->Close();
    cdsPATWorkSheet->ParamByName("FROMDATE").SetAsDateTime(DateOf(FDate));
    cdsPATWorkSheet->ParamByName("TODATE").SetAsDateTime(DateOf(FDate) + 1.0);
    cdsPATWorkSheet->Open();
}

void TfmPATWorksheetReport::CalcFields(TClientDataSet &ds)
{
    const TDateTime admit = ds.FieldByName("AdmissionTime").AsDateTime();
    ds.FieldByName("AdmitDate").SetAsDateTime(DateOf(admit));
    ds.FieldByName("AdmitTime").SetAsDateTime(TimeOf(admit));
    if (ds.FieldByName("PatientPK").IsNull()) return;
    const int patient = ds.FieldByName("PatientPK").AsInteger();
    TSQLConnection &conn = *MainConnection;
    if (ds.FieldByName("Allergies").AsString().isEmpty()) {
        TSQLQuery q(conn);
        q.SetSQL("SELECT Allergy FROM TBL_ALLERGY WHERE PatientPK = :PK AND DATEREMOVED IS NULL AND (NKDA IS NULL OR "
                 "NKDA <> 'T') AND (NKA IS NULL OR NKA <> 'T') ORDER BY ItemID");
        q.ParamByName("PK").SetAsInteger(patient);
        QStringList items;
        for (q.Open(); !q.Eof(); q.Next()) items << q.FieldByName("Allergy").AsString().trimmed();
        ds.FieldByName("Allergies").SetAsString(JoinThreePerLine(items).left(512));
    }
    if (ds.FieldByName("Medications").AsString().isEmpty()) {
        TSQLQuery q(conn);
        q.SetSQL("SELECT TRADENAME FROM MEDICATION WHERE PATIENTPK = :PK AND REMOVALDATE IS NULL AND (MEDSTATUS = 'CT' OR "
                 "MEDSTATUS = 'HT') ORDER BY MEDICATIONPK");
        q.ParamByName("PK").SetAsInteger(patient);
        QStringList items;
        for (q.Open(); !q.Eof(); q.Next()) items << q.FieldByName("TRADENAME").AsString().trimmed();
        ds.FieldByName("Medications").SetAsString(JoinThreePerLine(items).left(512));
    }
    ds.FieldByName("MRN").SetAsString(
        MakeRecordNumber(patient, ds.FieldByName("PatientFirst").AsString(), ds.FieldByName("AdmissionPK").AsInteger()));
    if (ds.FieldByName("Anesthesiologist").AsString().isEmpty() && !ds.FieldByName("ProviderPK").IsNull()) {
        cdsAppointment->Close();
        cdsAppointment->ParamByName("PATIENT").SetAsInteger(patient);
        cdsAppointment->ParamByName("PROVIDER").SetAsInteger(ds.FieldByName("ProviderPK").AsInteger());
        cdsAppointment->ParamByName("FROMTIME").SetAsDateTime(DateOf(FDate));
        cdsAppointment->ParamByName("TOTIME").SetAsDateTime(DateOf(FDate) + 1.0);
        cdsAppointment->Open();
        if (!cdsAppointment->IsEmpty())
            ds.FieldByName("Anesthesiologist").SetAsString(cdsAppointment->FieldByName("AnesthesiaLast").AsString().left(50));
    }
}

void PrintPATWorksheets(TDateTime ADay, QWidget *AParent)
{
    TfmPATWorksheetPrint chooser(AParent);
    if (ShowModal(chooser) != mrOk) return;
    TfmPATWorksheetReport report(AParent, ADay, chooser.FCreateNew ? -1 : chooser.FSelectedTemplate, chooser.FFolderPK,
                                 chooser.FReportName, chooser.FUseSelected ? chooser.FSelectedTemplate : 0);
    if (report.LoadReportFromTemplate(report.ReportName()) && !chooser.FCreateNew && !chooser.FOpenForEditing)
        report.PrintReport();
    else
        report.EditReport();
}
