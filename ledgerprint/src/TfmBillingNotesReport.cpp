#include "TfmBillingNotesReport.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "LibraryApplication.h"
#include "RegistrationServices.h"
#include "ReportLayout.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"
#include "TdmMain.h"
#include "TfmDateRangeSelect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace {

TReportTemplate BillingNotesLayout()
{
    TReportTemplate t = FixedReport("Billing Notes", "pplNotes");
    t.PageHeader.Height = 14;
    AddLabel(t.PageHeader, "lbTitle", "Billing Notes", 0, 2, 203, 14, true).Align = THAlign::Center;
    TReportGroup &patient = AddGroup(t.Body, "grpPatient", "PAT");
    patient.Header.Height = 15;
    AddField(patient.Header, "dbPat", "PAT", 0, 1, 150).Font.Bold = true;
    AddLabel(patient.Header, "lbNoteDate", "Note Date", 0, 9, 38, 10, true);
    AddLabel(patient.Header, "lbAddedBy", "Added By", 40, 9, 30, 10, true);
    AddLabel(patient.Header, "lbAdmitDate", "Admit/Visit Date", 72, 9, 30, 10, true);
    AddLabel(patient.Header, "lbNote", "Note", 104, 9, 98, 10, true);
    TReportBand &detail = t.Body.Detail;
    detail.Height = 6;
    AddField(detail, "dbAdded", "ADDED", 0, 0, 38, "ddddd t");
    AddField(detail, "dbAddedBy", "ADDEDBY", 40, 0, 30);
    AddField(detail, "dbAdmitDate", "ADMITDATE", 72, 0, 30, "ddddd");
    TReportComponent &note = AddField(detail, "dbNote", "NOTETEXT", 104, 0, 98);
    note.Kind = TComponentKind::Memo;
    note.WordWrap = true;
    note.Stretch = true;
    t.PageFooter.Height = 8;
    AddPageNumber(t.PageFooter, 2);
    return t;
}

} // namespace

QString NotePlainText(const QString &ANote)
{
    return Qt::mightBeRichText(ANote) ? QTextDocumentFragment::fromHtml(ANote).toPlainText() : ANote;
}

TfmBillingNotesReport::TfmBillingNotesReport(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Billing Notes");
    sSQL = "SELECT BILLINGNOTE.ADDED, BILLINGNOTE.ADDEDBY, BILLINGNOTE.NOTE, ADMISSION.ADMITDATE, PATIENT.PATIENTID, "
           "PATIENT.LNAME, PATIENT.FNAME FROM BILLINGNOTE "
           "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = BILLINGNOTE.ADMISSIONPK "
           "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK";
    cdsBillingNotes = new TClientDataSet(MainConnection, this);
    // Declared in the grid's order.
    cdsBillingNotes->AddField("ADDED", ftDateTime).DisplayLabel = "Note Date";
    cdsBillingNotes->AddField("ADDEDBY", ftString, 50).DisplayLabel = "Added By";
    cdsBillingNotes->AddCalcField("PAT", ftString, 110).DisplayLabel = "Patient";
    TField &admit = cdsBillingNotes->AddField("ADMITDATE", ftDateTime);
    admit.DisplayLabel = "Admin/Visit Date";
    admit.DisplayFormat = "ddddd";
    TField &note = cdsBillingNotes->AddField("NOTE", ftMemo);
    note.DisplayLabel = "Note";
    note.OnGetText = [](const TField &f) { return NotePlainText(f.AsString()).left(50); };
    for (const char *name : {"PATIENTID", "LNAME", "FNAME"}) cdsBillingNotes->AddField(name, ftString, 50).Visible = false;
    cdsBillingNotes->AddCalcField("NOTETEXT", ftMemo).Visible = false;
    cdsBillingNotes->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PAT").SetAsString(
            PatientNameText(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString()));
        ds.FieldByName("NOTETEXT").SetAsString(NotePlainText(ds.FieldByName("NOTE").AsString()));
    };

    cdsPatient = new TClientDataSet(MainConnection, this);
    cdsPatient->SetCommandText("SELECT PATIENTPK, LNAME, FNAME FROM PATIENT WHERE PATIENTPK = :PK");
    cdsAdmission = new TClientDataSet(MainConnection, this);
    cdsAdmission->SetCommandText("SELECT ADMISSIONPK, ADMITDATE, ADMITTYPE FROM ADMISSION WHERE PATIENTPK = :PK "
                                 "ORDER BY ADMITDATE DESC");
    cdsAdmission->AddField("ADMISSIONPK", ftInteger);
    cdsAdmission->AddField("ADMITDATE", ftDateTime);
    cdsAdmission->AddField("ADMITTYPE", ftInteger);
    cdsAdmission->AddCalcField("ADM", ftString, 40);
    cdsAdmission->OnCalcFields = [](TClientDataSet &ds) {
        const TField &type = ds.FieldByName("ADMITTYPE");
        if (type.IsNull()) return;
        ds.FieldByName("ADM").SetAsString(ShortDateText(DateOf(ds.FieldByName("ADMITDATE").AsDateTime()))
                                          + (type.AsInteger() != 0 ? "(Hospital)" : "(Office)"));
    };

    rgFilter = new TRadioGroup("Filter", {"Admission/Visit", "Admission/Visit Date Range", "Note Date Range"}, this);
    rgFilter->setObjectName("rgFilter");
    rgFilter->SetItemIndex(0);
    auto *gbSelection = new QGroupBox("Selection", this);
    ckbPatient = new QCheckBox("By Patient", gbSelection);
    ckbPatient->setChecked(true);
    btnebPatient = new TButtonEdit(gbSelection);
    btnebPatient->setObjectName("btnebPatient");
    pnAdmission = new QWidget(gbSelection);
    cbdbAdmission = new QComboBox(pnAdmission);
    cbdbAdmission->setObjectName("cbdbAdmission");
    auto *admission = new QFormLayout(pnAdmission);
    admission->setContentsMargins(0, 0, 0, 0);
    admission->addRow("Admission", cbdbAdmission);
    auto *clear = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), cbdbAdmission, nullptr, nullptr,
                                Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, this, [this] { cbdbAdmission->setCurrentIndex(-1); });
    pnDateRange = new QWidget(gbSelection);
    dtFrom = NewReportDateEdit(Date(), pnDateRange);
    dtTo = NewReportDateEdit(Date(), pnDateRange);
    auto *range = new QHBoxLayout(pnDateRange);
    range->setContentsMargins(0, 0, 0, 0);
    range->addWidget(new QLabel("From", pnDateRange));
    range->addWidget(dtFrom);
    range->addWidget(new QLabel("To", pnDateRange));
    range->addWidget(dtTo);
    pnDateRange->hide();
    btnGetNotes = DialogButton("Get Notes", gbSelection);
    auto *selection = new QVBoxLayout(gbSelection);
    auto *patientRow = new QHBoxLayout;
    patientRow->addWidget(ckbPatient);
    patientRow->addWidget(btnebPatient, 1);
    selection->addLayout(patientRow);
    selection->addWidget(pnAdmission);
    selection->addWidget(pnDateRange);
    selection->addWidget(btnGetNotes, 0, Qt::AlignRight);

    auto *gbNotes = new QGroupBox("Notes", this);
    tvNotes = new TDBGrid(gbNotes);
    tvNotes->setObjectName("tvNotes");
    tvNotes->SetDataSet(cdsBillingNotes);
    auto *notes = new QVBoxLayout(gbNotes);
    notes->addWidget(tvNotes);
    btnPrint = DialogButton("&Print", this);
    btnClose = DialogButton("&Close", this);
    auto *top = new QHBoxLayout;
    top->addWidget(rgFilter);
    top->addWidget(gbSelection, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbNotes, 1);
    layout->addLayout(ButtonRow({btnPrint}, {btnClose}));
    resize(820, 560);

    connect(rgFilter, &TRadioGroup::Clicked, this, [this] { rgFilterClick(); });
    connect(ckbPatient, &QCheckBox::clicked, this, [this] { ckbPatientClick(); });
    connect(btnebPatient, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnebPatientButtonClick(); }); });
    connect(btnebPatient, &TButtonEdit::TextChanged, this, [this] { RunGuarded([this] { btnebPatientChange(); }); });
    connect(btnebPatient, &TButtonEdit::DeletePressed, this, [this] { btnebPatient->SetText(QString()); });
    connect(btnGetNotes, &QPushButton::clicked, this, [this] { RunGuarded([this] { LoadNotes(); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnPrintClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);

    rptNotes.Template = BillingNotesLayout();
    if (MainConnection) rptNotes.SetConnection(MainConnection->Database());
    rptNotes.SetDataPipeline("pplNotes", std::make_shared<TDataSetPipeline>(*cdsBillingNotes));
}

TfmBillingNotesReport::~TfmBillingNotesReport() { delete tvNotes; }

void TfmBillingNotesReport::rgFilterClick()
{
    const bool byAdmission = rgFilter->ItemIndex() == 0;
    if (byAdmission) {
        ckbPatient->setChecked(true);
        ckbPatientClick();
    }
    pnAdmission->setVisible(byAdmission);
    pnDateRange->setVisible(!byAdmission);
}

void TfmBillingNotesReport::ckbPatientClick()
{
    if (rgFilter->ItemIndex() == 0) ckbPatient->setChecked(true);
    btnebPatient->setEnabled(ckbPatient->isChecked());
}

void TfmBillingNotesReport::btnebPatientButtonClick()
{
    bool restricted = false, collections = false, lawsuit = false;
    const int userID = dmMain ? dmMain->MySecurity.UserID : 0;
    const int key = LookUpPatient(0, userID, restricted, collections, lawsuit, false);
    if (key > 0) btnebPatient->SetText(LoadPatient(key));
}

void TfmBillingNotesReport::btnebPatientChange()
{
    const QString text = btnebPatient->Text();
    if (text.trimmed().isEmpty()) {
        if (FPatientPK > 0) LoadPatient(-1);
        return;
    }
    if (text == FPatientName && FPatientPK > 0) return;
    // Typed text never stays: the loaded patient's name comes back, or the box empties.
    btnebPatient->SetText(FPatientPK > 0 ? FPatientName : QString());
}

QString TfmBillingNotesReport::LoadPatient(int APatientPK)
{
    cdsPatient->ParamByName("PK").SetAsInteger(APatientPK);
    if (cdsPatient->Active()) cdsPatient->Refresh();
    else cdsPatient->Open();
    const bool found = cdsPatient->RecordCount() == 1;
    FPatientPK = found ? APatientPK : -1;
    FPatientName = found ? PatientNameText(cdsPatient->FieldByName("LNAME").AsString(),
                                           cdsPatient->FieldByName("FNAME").AsString())
                         : QString();
    cdsAdmission->ParamByName("PK").SetAsInteger(FPatientPK);
    if (cdsAdmission->Active()) cdsAdmission->Refresh();
    else cdsAdmission->Open();
    cbdbAdmission->clear();
    for (cdsAdmission->First(); !cdsAdmission->Eof(); cdsAdmission->Next())
        cbdbAdmission->addItem(cdsAdmission->FieldByName("ADM").AsString(),
                               cdsAdmission->FieldByName("ADMISSIONPK").AsInteger());
    cbdbAdmission->setCurrentIndex(cbdbAdmission->count() > 0 ? 0 : -1);
    return FPatientName;
}

void TfmBillingNotesReport::LoadNotes()
{
    cdsBillingNotes->Close();
    QStringList where;
    TParamValues params;
    const int filter = rgFilter->ItemIndex();
    if (filter == 0) {
        if (FPatientPK <= 0) {
            MessageDlg("You must select a Patient.", mtError, mbOK, this);
            return;
        }
        if (cbdbAdmission->currentIndex() < 0) {
            where << "ADMISSION.PATIENTPK = :PATIENTPK";
            params.push_back({"PATIENTPK", FPatientPK});
        } else {
            where << "BILLINGNOTE.ADMISSIONPK = :ADMISSIONPK";
            params.push_back({"ADMISSIONPK", cbdbAdmission->currentData().toInt()});
        }
    } else {
        if (FPatientPK > 0) {
            where << "ADMISSION.PATIENTPK = :PATIENTPK";
            params.push_back({"PATIENTPK", FPatientPK});
        }
        const QString column = filter == 1 ? "ADMISSION.ADMITDATE" : "BILLINGNOTE.ADDED";
        where << column + " >= :DATEFROM" << column + " < :DATETO";
        // The "To" day is included, as in the library's other reports.
        params.push_back({"DATEFROM", DateTimeValue(FromQDate(dtFrom->date()))});
        params.push_back({"DATETO", DateTimeValue(IncDay(FromQDate(dtTo->date()), 1))});
    }
    cdsBillingNotes->SetCommandText(sSQL + " WHERE " + where.join(" AND ") + " ORDER BY BILLINGNOTE.ADDED DESC");
    for (const auto &[name, value] : params) cdsBillingNotes->ParamByName(name).SetValue(value);
    cdsBillingNotes->Open();
}

void TfmBillingNotesReport::btnPrintClick()
{
    if (cdsBillingNotes->Active() && cdsBillingNotes->RecordCount() > 0) rptNotes.Print();
}
