#include "TfmPending.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridDataSets.h"
#include "Preferences.h"
#include "SQLQuery.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const PendingSql =
    "SELECT ADMISSION.ADMISSIONPK, ADMISSION.ADMITDATE, ADMISSION.DISCHARGEDATE, ADMISSION.PRINCIPALPROCEDUREPK, "
    "ADMISSION.PRINCIPALPROCDATE, ADMISSION.ADMITTYPE, ADMISSION.HIDEFROMPENDING, "
    "CASE WHEN ADMISSION.INVOICETYPEPK IS NULL THEN 'None' ELSE (SELECT INVOICETYPE.CODE FROM INVOICETYPE "
    "WHERE INVOICETYPE.INVOICETYPEPK = ADMISSION.INVOICETYPEPK) END InvoiceType, "
    "PATIENT.PATIENTPK, PATIENT.LNAME, PATIENT.FNAME, CODESET.CODEID, CODESET.SHORTDESC, "
    "PROVIDER.LASTORGNAME PROVLNAME, PROVIDER.FNAME PROVFNAME "
    "FROM ADMISSION, CODESET, PROVIDER, PATIENT "
    "WHERE ADMISSION.PRINCIPALPROCEDUREPK=CODESET.CODESETPK AND ADMISSION.PROVIDERPK=PROVIDER.PROVIDERPK "
    "AND ADMISSION.PATIENTPK=PATIENT.PATIENTPK "
    "AND ADMISSION.ADMISSIONPK NOT IN (SELECT TX.ADMISSIONPK FROM TX WHERE TX.PATIENTPK=PATIENT.PATIENTPK "
    "AND TX.TRANSACTIONTYPE=0 AND TX.LINETYPE=0 AND TX.ADMISSIONPK IS NOT NULL) "
    "AND ADMISSION.ADMITTYPE<2 AND Coalesce(ADMISSION.HIDEFROMPENDING, 'F') <> 'T' "
    "AND ADMISSION.POSTPONED<>1 AND ADMISSION.CANCELLED<>1 AND ADMISSION.CANCELDATE IS NULL";

QString Name(const TClientDataSet &ADataSet, const char *ALast, const char *AFirst)
{
    return ADataSet.FieldByName(ALast).AsString().trimmed() + ", " + ADataSet.FieldByName(AFirst).AsString().trimmed();
}

} // namespace

TfmPending::TfmPending(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Pending");
    cdsPending = new TClientDataSet(MainConnection, this);
    // The one patient kept off the list, when the installation names one (a key, always bound).
    bool excluded = false;
    const int excludedPatient = ReadSetting("PendingInvoices", "ExcludedPatient").trimmed().toInt(&excluded);
    cdsPending->SetCommandText(QString(PendingSql) + (excluded ? " AND PATIENT.PATIENTPK<>:EXCLUDED" : "")
                               // A patient's admissions follow one another by date on every engine.
                               + " ORDER BY PATIENT.LNAME, ADMISSION.ADMITDATE, ADMISSION.ADMISSIONPK");
    if (excluded) cdsPending->ParamByName("EXCLUDED").SetAsInteger(excludedPatient);
    cdsPending->SetUpdateTableName("ADMISSION");
    cdsPending->SetKeyFields("ADMISSIONPK");
    const auto column = [this](const QString &AName, TFieldType AType, int ASize, const QString &ACaption, bool ACalc) {
        TField &f = ACalc ? cdsPending->AddCalcField(AName, AType, ASize) : cdsPending->AddField(AName, AType, ASize);
        f.DisplayLabel = ACaption;
    };
    column("PATNAME", ftString, 75, "Patient", true);
    column("ADMITDATE", ftDateTime, 0, "Admitted", false);
    column("DISCHARGEDATE", ftDateTime, 0, "Discharged", false);
    column("PROVNAME", ftString, 75, "Attending", true);
    column("InvoiceType", ftString, 10, "Type", false);
    column("MRN", ftString, 25, "MRN #", true);
    cdsPending->AddCalcField("ADMTYPE", ftString, 10);
    cdsPending->AfterOpen = [](TClientDataSet &ds) {
        ShowOnlyFields(ds, {{"PATNAME", ""}, {"ADMITDATE", ""}, {"DISCHARGEDATE", ""}, {"PROVNAME", ""},
                            {"InvoiceType", ""}, {"MRN", ""}});
    };
    cdsPending->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PATNAME").SetAsString(Name(ds, "LNAME", "FNAME"));
        ds.FieldByName("PROVNAME").SetAsString(Name(ds, "PROVLNAME", "PROVFNAME"));
        const int type = ds.FieldByName("ADMITTYPE").AsInteger();
        ds.FieldByName("ADMTYPE").SetAsString(type == 0 ? "Office" : type == 1 ? "Hospital" : QString());
        ds.FieldByName("MRN").SetAsString(MakeRecordNumber(ds.FieldByName("PATIENTPK").AsInteger(),
                                                           ds.FieldByName("FNAME").AsString(),
                                                           ds.FieldByName("ADMISSIONPK").AsInteger()));
    };

    gbPending = new QGroupBox("Pending", this);
    gPending = new TDBGrid(gbPending);
    gPending->SetDataSet(cdsPending);
    gPending->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *pending = new QVBoxLayout(gbPending);
    pending->addWidget(gPending);
    gbAdditional = new QGroupBox("Additional", this);
    auto *additional = new QFormLayout(gbAdditional);
    lblAttending = new QLabel(gbAdditional);
    lblProcedure = new QLabel(gbAdditional);
    lvAddlProcs = new TDBGrid(gbAdditional);
    lvAddlProcs->SetColumns({"Code", "Description", "Date"});
    lvAddlProcs->SetAllowSorting(false);
    additional->addRow("Attending:", lblAttending);
    additional->addRow("Procedure:", lblProcedure);
    additional->addRow(new QLabel("Additional Procedures", gbAdditional));
    additional->addRow(lvAddlProcs);
    cbHospitalOnly = new QCheckBox("Hospital Only", this);
    btnClose = DialogButton("&Close", this);
    ppmPending = new QMenu(this);
    miHideFromPending = ppmPending->addAction("Hide From Pending");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbPending, 3);
    layout->addWidget(gbAdditional, 2);
    layout->addLayout(ButtonRow({cbHospitalOnly}, {btnClose}));
    resize(820, 620);

    connect(cbHospitalOnly, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cbHospitalOnlyClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(miHideFromPending, &QAction::triggered, this, [this] { RunGuarded([this] { miHideFromPendingClick(); }); });
    connect(gPending, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { ppmPending->popup(gPending->viewport()->mapToGlobal(APos)); });
    connect(cdsPending, &TClientDataSet::CurrentChanged, this, [this] { RunGuarded([this] { ShowAdditional(); }); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);

    cbHospitalOnly->setChecked(ReadSetting("PendingInvoices", "ShowHospital") == "T");
    FormCreate();
}

void TfmPending::FormCreate()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        OpenLaidOut(*cdsPending);
        if (cbHospitalOnly->isChecked()) cbHospitalOnlyClick();
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    ShowAdditional();
}

void TfmPending::cbHospitalOnlyClick()
{
    if (cbHospitalOnly->isChecked()) {
        cdsPending->SetFilter("ADMITTYPE=1");
        cdsPending->SetFiltered(true);
    } else {
        cdsPending->SetFiltered(false);
        cdsPending->SetFilter(QString());
    }
}

void TfmPending::ShowAdditional()
{
    lvAddlProcs->ClearRows();
    const bool row = cdsPending->Active() && !cdsPending->IsEmpty();
    lblAttending->setText(row ? cdsPending->FieldByName("PROVNAME").AsString() : QString());
    lblProcedure->setText(row ? cdsPending->FieldByName("CODEID").AsString().trimmed() + " "
                                    + cdsPending->FieldByName("SHORTDESC").AsString().trimmed()
                              : QString());
    if (!row) return;
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT ADDLPROC.CODESETPK, ADDLPROC.PROCDATE, CODESET.CODEID, CODESET.SHORTDESC FROM ADDLPROC, CODESET "
             "WHERE ADDLPROC.CODESETPK=CODESET.CODESETPK AND ADDLPROC.ADMISSIONPK=:ADMISSIONPK");
    q.ParamByName("ADMISSIONPK").SetAsInteger(cdsPending->FieldByName("ADMISSIONPK").AsInteger());
    for (q.Open(); !q.Eof(); q.Next()) {
        const TField &date = q.FieldByName("PROCDATE");
        lvAddlProcs->AddRow({q.FieldByName("CODEID").AsString().trimmed(), q.FieldByName("SHORTDESC").AsString().trimmed(),
                             date.IsNull() ? QString() : FormatDateTime("ddddd", date.AsDateTime(), LocaleFormatSettings())});
    }
}

void TfmPending::miHideFromPendingClick()
{
    if (!cdsPending->Active() || cdsPending->IsEmpty()) return;
    cdsPending->Edit();
    cdsPending->FieldByName("HIDEFROMPENDING").SetAsString("T");
    cdsPending->Post();
    if (cdsPending->ApplyUpdates(0) != 0) {
        const QString why = cdsPending->ApplyErrors().empty() ? QString() : cdsPending->ApplyErrors().front().Message;
        cdsPending->CancelUpdates();
        MessageDlg(why, mtError, mbOK, this);
        return;
    }
    cdsPending->Refresh();
}

void TfmPending::done(int r)
{
    WriteSetting("PendingInvoices", "ShowHospital", cbHospitalOnly->isChecked() ? "T" : "F");
    cdsPending->Close();
    QDialog::done(r);
}

void ShowPendingAdmissionsWindow()
{
    TfmPending pending(nullptr);
    ShowModal(pending);
}
