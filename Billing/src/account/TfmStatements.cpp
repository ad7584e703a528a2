#include "TfmStatements.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TBillingReports.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TdmMain.h"
#include "TfmStatementMessages.h"
#include "PendingEdits.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

namespace {

// The hourglass and a paused grid for a batch of row work; both come back however the work ends.
struct TBusy
{
    explicit TBusy(TClientDataSet &ds) : DataSet(ds)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DataSet.DisableControls();
    }
    ~TBusy()
    {
        DataSet.EnableControls();
        QApplication::restoreOverrideCursor();
    }
    TClientDataSet &DataSet;
};

// The statement line's columns with their text widths (0: not text).
struct TColumn
{
    const char *Name;
    TFieldType Type;
    int Size;
};
const TColumn StatementColumns[] = {
    {"PATIENTSTATEMENTPK", ftInteger, 0}, {"BILLINGPROVIDERPK", ftInteger, 0}, {"PATIENTPK", ftInteger, 0},
    {"PERIODENDING", ftDateTime, 0},      {"DATEOFSERVICE", ftDateTime, 0},    {"AMOUNTBILLED", ftCurrency, 0},
    {"AMOUNTOWED", ftCurrency, 0},        {"SERVICES", ftString, 250},         {"BALANCECURRENT", ftCurrency, 0},
    {"BALANCE30DAY", ftCurrency, 0},      {"BALANCE60DAY", ftCurrency, 0},     {"BALANCE90DAY", ftCurrency, 0},
    {"BALANCE120DAY", ftCurrency, 0},     {"PATNAME", ftString, 100},          {"PATADDRESS", ftString, 100},
    {"PATCITY", ftString, 50},            {"PATSTATE", ftString, 5},           {"PATPOSTCODE", ftString, 10},
    {"PATCOUNTRY", ftString, 50},         {"BPNAME", ftString, 100},           {"BPADDRESS", ftString, 100},
    {"BPCITY", ftString, 50},             {"BPSTATE", ftString, 5},            {"BPZIP", ftString, 10},
    {"NOPRINT", ftString, 1},             {"STATEMENTMESSAGE", ftBlob, 0},
};

// The ageing buckets of the invoice row and the statement columns they fill.
const std::pair<const char *, const char *> AgeingColumns[] = {
    {"BALANCECURRENT", "BALANCECURRENT"}, {"BALANCE30", "BALANCE30DAY"},   {"BALANCE60", "BALANCE60DAY"},
    {"BALANCE90", "BALANCE90DAY"},        {"BALANCE120", "BALANCE120DAY"},
};

QString Address(const QString &AAdd1, const QString &AAdd2)
{
    return AAdd2.isEmpty() ? AAdd1 : AAdd1 + ", " + AAdd2;
}

} // namespace

TfmStatements::TfmStatements(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodStartDate, int APatientPK,
                             int ABalanceFilter)
    : QDialog(AOwner), FBillingProviderPK(ABillingProviderPK), FBalanceFilter(ABalanceFilter), FPatientPK(APatientPK),
      FPeriodStartDate(APeriodStartDate)
{
    setObjectName("fmStatements");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Patient Statements");
    cdsStatements = new TClientDataSet(MainConnection, this);
    cdsUnpaidInvoices = new TClientDataSet(MainConnection, this);
    cdsPrepayments = new TClientDataSet(MainConnection, this);
    cdsMessage = new TClientDataSet(MainConnection, this);

    gbStaementDetails = new QGroupBox("Staements", this);
    gStatements = new TDBGrid(gbStaementDetails);
    gStatements->setObjectName("gStatements");
    (new QVBoxLayout(gbStaementDetails))->addWidget(gStatements);
    btnSave = DialogButton("&Save", this);
    btnSave->setObjectName("btnSave");
    btnSave->setEnabled(false);
    btnPrint = DialogButton("Print", this);
    btnPrint->setObjectName("btnPrint");
    btnClose = DialogButton("&Close", this);
    btnClose->setObjectName("btnClose");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbStaementDetails, 1);
    layout->addLayout(ButtonRow({btnSave, btnPrint}, {btnClose}));
    resize(900, 600);

    gStatements->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(this);
    ppmiStatementMessage = menu->addAction("Statement Message");
    ppmiStatementMessage->setObjectName("ppmiStatementMessage");
    connect(gStatements, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(gStatements->viewport()->mapToGlobal(p)); });
    connect(ppmiStatementMessage, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiStatementMessageClick(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { RunGuarded([this] { SaveStatements(); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        const bool ctrl = QApplication::keyboardModifiers() & Qt::ControlModifier;
        RunGuarded([this, ctrl] { btnPrintClick(ctrl); });
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });

    TClientDataSet &s = *cdsStatements;
    for (const TColumn &c : StatementColumns) s.AddField(c.Name, c.Type, c.Size).Visible = false;
    s.SetUpdateTableName("PATIENTSTATEMENT");
    s.SetKeyFields("PATIENTSTATEMENTPK");
    s.AfterPost = [this](TClientDataSet &) { UpdateSaveButton(); };

    LoadStatements();
    GenerateStatements();

    const auto show = [&s](const char *field, const char *caption) {
        TField &f = s.FieldByName(field);
        f.Visible = true;
        f.DisplayLabel = caption;
    };
    show("PATNAME", "Patient");
    show("DATEOFSERVICE", "Date Of Service");
    show("AMOUNTBILLED", "Amount Billed");
    show("SERVICES", "Services");
    show("AMOUNTOWED", "Amount Owed");
    show("NOPRINT", "Don't Print");
    s.FieldByName("SERVICES").DisplayWidth = 36;
    for (TField *f : {&s.FieldByName("PATNAME"),
                      &s.FieldByName("DATEOFSERVICE"), &s.FieldByName("AMOUNTBILLED"), &s.FieldByName("SERVICES"),
                      &s.FieldByName("AMOUNTOWED")})
        f->ReadOnly = true;
    gStatements->SetDataSet(cdsStatements);
    gStatements->SetAllowSorting(false);
    gStatements->SetEditable(true);
    gStatements->SetCheckColumn(gStatements->ColumnOf("NOPRINT"), "T", "F");
    const int patient = gStatements->ColumnOf("PATNAME");
    gStatements->SetGroupColumn(patient);
    gStatements->setColumnHidden(patient, true);
    gStatements->ExpandAll();
    UpdateSaveButton();
}

// ---------------------------------------------------------------- period arithmetic

TDateTime TfmStatements::PeriodEnding(TDateTime APeriodStart) { return CutOff(APeriodStart) - 1; }

TDateTime TfmStatements::CutOff(TDateTime APeriodStart) { return IncMonth(DateOf(APeriodStart), 1); }

QString TfmStatements::BalanceFilterSql(int ABalanceFilter)
{
    QStringList buckets{"BAL120"};
    if (ABalanceFilter != 120) buckets << "BAL90";
    if (ABalanceFilter != 120 && ABalanceFilter != 90) buckets << "BAL60";
    if (ABalanceFilter != 120 && ABalanceFilter != 90 && ABalanceFilter != 60) buckets << "BAL30";
    if (ABalanceFilter != 120 && ABalanceFilter != 90 && ABalanceFilter != 60 && ABalanceFilter != 30)
        buckets << "BALCURRENT";
    QStringList terms;
    for (const QString &b : buckets) terms << "COALESCE(PATIENTBALANCE." + b + ",0)";
    return "AND (" + terms.join(" + ") + ") > 0.00 ";
}

// ---------------------------------------------------------------- loading and generating

void TfmStatements::LoadStatements()
{
    TClientDataSet &s = *cdsStatements;
    QStringList columns;
    for (const TColumn &c : StatementColumns) columns << QString("PATIENTSTATEMENT.%1 %1").arg(c.Name);
    QString sql = "SELECT " + columns.join(", ") +
                  "\nFROM PATIENTSTATEMENT"
                  "\nWHERE PATIENTSTATEMENT.BILLINGPROVIDERPK=:PK"
                  "\nAND PATIENTSTATEMENT.PERIODENDING=:PERIODEND";
    if (FPatientPK > 0) sql += "\nAND PATIENTSTATEMENT.PATIENTPK=:PATIENTPK";
    sql += "\nORDER BY PATIENTSTATEMENT.PATNAME, PATIENTSTATEMENT.DATEOFSERVICE";
    s.Close();
    s.SetCommandText(sql);
    s.ParamByName("PK").SetAsInteger(FBillingProviderPK);
    s.ParamByName("PERIODEND").SetAsDateTime(PeriodEnding(FPeriodStartDate));
    if (FPatientPK > 0) s.ParamByName("PATIENTPK").SetAsInteger(FPatientPK);
    s.Open();
}

void TfmStatements::GenerateStatements()
{
    const TDialect d(*MainConnection);
    const auto amount = [&d](const QString &tx) {
        return "(" + d.IsNull(tx + ".TOTAL", "0") + "+" + d.IsNull(tx + ".TAX", "0") + "+" +
               d.IsNull(tx + ".DISCOUNTAMOUNT", "0") + ")";
    };
    QString sql =
        "SELECT TXCURR.TRANSACTIONPK TRANSACTIONPK, TXCURR.TRANSACTIONDATE TRANSACTIONDATE, "
        "ADMISSION.ADMITDATE SURGERYDATE, ADMISSION.ADMITTYPE ADMITTYPE, "
        "PATIENT.PATIENTPK PATIENTPK, PATIENT.LNAME LNAME, PATIENT.FNAME FNAME, PATIENT.ADD1 PATADD1, "
        "PATIENT.ADD2 PATADD2, PATIENT.CITY PATCITY, "
        "PATIENT.POSTCODE PATPOSTCODE, PATIENT.STATE PATSTATE, PATIENT.COUNTRY PATCOUNTRY, "
        "BILLINGPROVIDER.LASTORGNAME BPLNAME, BILLINGPROVIDER.FNAME BPFNAME, BILLINGPROVIDER.ADD1 BPADD1, "
        "BILLINGPROVIDER.ADD2 BPADD2, BILLINGPROVIDER.CITY BPCITY, "
        "BILLINGPROVIDER.POSTALCODE BPZIP, BILLINGPROVIDER.STATE BPSTATE, " +
        amount("TXCURR") + " INVTOTAL, SUM(" + amount("TX") + ") RCPTTOTAL, " +
        "LOCATION.FACILITYCODE FACILITYCODE, "
        "PATIENTBALANCE.BAL120 BALANCE120, PATIENTBALANCE.BAL90 BALANCE90, PATIENTBALANCE.BAL60 BALANCE60, "
        "PATIENTBALANCE.BAL30 BALANCE30, PATIENTBALANCE.BALCURRENT BALANCECURRENT "
        // An invoice without a visit (a sale of non-claim items) is owed like any other: the visit is optional.
        "\nFROM TX TXCURR "
        "INNER JOIN PATIENT ON PATIENT.PATIENTPK=TXCURR.PATIENTPK "
        "INNER JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK=TXCURR.BILLINGPROVIDERPK "
        "INNER JOIN PATIENTBALANCE ON PATIENTBALANCE.BILLINGPROVIDERPK=TXCURR.BILLINGPROVIDERPK "
        "  AND PATIENTBALANCE.PATIENTPK=TXCURR.PATIENTPK "
        "LEFT OUTER JOIN ADMISSION ON ADMISSION.ADMISSIONPK=TXCURR.ADMISSIONPK "
        "LEFT OUTER JOIN LOCATION ON LOCATION.LOCATIONPK=ADMISSION.LOCATIONPK "
        "LEFT OUTER JOIN TX ON TXCURR.INVOICENO=TX.INVOICENO "
        "  AND TX.TRANSACTIONTYPE<>0 AND TX.TRANSACTIONDATE<:CUTOFF1 "
        "\nWHERE TXCURR.LINETYPE=0 AND  TXCURR.TRANSACTIONTYPE=0 ";
    if (FPatientPK > 0) sql += "AND TXCURR.PATIENTPK=:PATIENTPK ";
    sql += "\n" +
           BalanceFilterSql(FBalanceFilter) +
           "\nAND PATIENTBALANCE.PERIODSTARTDATE=:PERIODSTART "
           "AND TXCURR.BILLINGPROVIDERPK=:BILLINGPROVIDERPK "
           "AND TXCURR.TRANSACTIONDATE<:CUTOFF2 "
           "\nAND Abs(" + amount("TXCURR") + " + COALESCE(( SELECT SUM(" + amount("TXR") + ") FROM TX TXR "
           "WHERE TXR.INVOICENO=TXCURR.INVOICENO AND TXR.TRANSACTIONTYPE<>0 AND TXR.LINETYPE=0 "
           "AND TXR.TRANSACTIONDATE<:CUTOFF3 ) , 0.00)) <> 0.00 "
           // one row per invoice header, even when two invoices look alike
           "\nGROUP BY TXCURR.TRANSACTIONPK, TXCURR.TRANSACTIONDATE, ADMISSION.ADMITDATE, ADMISSION.ADMITTYPE, "
           "PATIENT.LNAME , PATIENT.FNAME, PATIENT.PATIENTPK, PATIENT.ADD1, PATIENT.ADD2, PATIENT.CITY, "
           "PATIENT.POSTCODE, PATIENT.STATE, PATIENT.COUNTRY, "
           "BILLINGPROVIDER.LASTORGNAME, BILLINGPROVIDER.FNAME, BILLINGPROVIDER.ADD1, BILLINGPROVIDER.ADD2, "
           "BILLINGPROVIDER.CITY, BILLINGPROVIDER.POSTALCODE, BILLINGPROVIDER.STATE, "
           "TXCURR.TOTAL,TXCURR.TAX,TXCURR.DISCOUNTAMOUNT, LOCATION.FACILITYCODE, "
           "PATIENTBALANCE.BAL120, PATIENTBALANCE.BAL90, PATIENTBALANCE.BAL60, PATIENTBALANCE.BAL30, "
           "PATIENTBALANCE.BALCURRENT "
           "\nORDER BY PATIENT.LNAME, PATIENT.FNAME, COALESCE(ADMISSION.ADMITDATE, TXCURR.TRANSACTIONDATE), "
           "TXCURR.TRANSACTIONPK";

    const TDateTime cutOff = CutOff(FPeriodStartDate);
    TClientDataSet &inv = *cdsUnpaidInvoices;
    inv.Close();
    inv.SetCommandText(sql);
    for (const char *p : {"CUTOFF1", "CUTOFF2", "CUTOFF3"}) inv.ParamByName(p).SetAsDateTime(cutOff);
    inv.ParamByName("PERIODSTART").SetAsDateTime(DateOf(FPeriodStartDate));
    inv.ParamByName("BILLINGPROVIDERPK").SetAsInteger(FBillingProviderPK);
    if (FPatientPK > 0) inv.ParamByName("PATIENTPK").SetAsInteger(FPatientPK);
    inv.Open();

    cdsPrepayments->SetCommandText("SELECT TRANSACTIONDATE, TOTAL \nFROM TX\nWHERE BILLINGPROVIDERPK=:BILLINGPROVIDERPK\n"
                                   "AND PATIENTPK=:PATIENTPK\nAND TRANSACTIONTYPE=2\nAND LINETYPE=0\n"
                                   "AND INVOICENO IS NULL");

    TClientDataSet &s = *cdsStatements;
    // Patients with lines stored before this run get none; those of this run get all their invoices.
    std::set<int> stored;
    for (s.First(); !s.Eof(); s.Next()) stored.insert(s.FieldByName("PATIENTPK").AsInteger());
    std::set<int> prepaymentsListed;
    {
        const TBusy busy(s);
        for (inv.First(); !inv.Eof(); inv.Next()) {
            const int patient = inv.FieldByName("PATIENTPK").AsInteger();
            if (stored.count(patient)) continue;
            if (prepaymentsListed.insert(patient).second) {
                cdsPrepayments->Close();
                cdsPrepayments->ParamByName("BILLINGPROVIDERPK").SetAsInteger(FBillingProviderPK);
                cdsPrepayments->ParamByName("PATIENTPK").SetAsInteger(patient);
                cdsPrepayments->Open();
                for (cdsPrepayments->First(); !cdsPrepayments->Eof(); cdsPrepayments->Next())
                    AppendLine("Prepayment", DateOf(cdsPrepayments->FieldByName("TRANSACTIONDATE").AsDateTime()), Currency(0),
                               cdsPrepayments->FieldByName("TOTAL").AsCurrency());
                cdsPrepayments->Close();
            }
            const Currency invoiceTotal = inv.FieldByName("INVTOTAL").AsCurrency();
            const Currency owed = invoiceTotal + inv.FieldByName("RCPTTOTAL").AsCurrency();
            if ((owed < Currency(0) ? -owed : owed) <= Currency::FromRaw(100)) continue;
            QString services = "Office Visit";
            if (inv.FieldByName("ADMITTYPE").AsInteger() != 0) services = "Hospital Services";
            else if (inv.FieldByName("FACILITYCODE").AsString() == "21") services = "Physician Services/Surgical Services";
            // Without a visit the invoice's own date is its date of service.
            const TField &served = inv.FieldByName(inv.FieldByName("SURGERYDATE").IsNull() ? "TRANSACTIONDATE" : "SURGERYDATE");
            AppendLine(services, DateOf(served.AsDateTime()), invoiceTotal, owed);
        }
    }
    inv.Close();
    s.First();
    gbStaementDetails->setTitle(QString("Statements (Records Found = %1)").arg(s.RecordCount()));
}

void TfmStatements::AppendLine(const QString &AServices, TDateTime ADateOfService, Currency AAmountBilled,
                               Currency AAmountOwed)
{
    const TClientDataSet &inv = *cdsUnpaidInvoices;
    TClientDataSet &s = *cdsStatements;
    const auto text = [&s](const char *field, const QString &value) {
        TField &f = s.FieldByName(field);
        f.SetAsString(f.Size() > 0 ? value.left(f.Size()) : value);
    };
    const auto col = [&inv](const char *field) { return inv.FieldByName(field).AsString(); };
    s.Append();
    s.FieldByName("BILLINGPROVIDERPK").SetAsInteger(FBillingProviderPK);
    s.FieldByName("PATIENTPK").SetAsInteger(inv.FieldByName("PATIENTPK").AsInteger());
    text("PATNAME", FormatPersonName(col("LNAME"), col("FNAME"), QString()));
    text("PATADDRESS", Address(col("PATADD1"), col("PATADD2")));
    text("PATCITY", col("PATCITY"));
    text("PATPOSTCODE", col("PATPOSTCODE"));
    text("PATSTATE", col("PATSTATE"));
    text("PATCOUNTRY", col("PATCOUNTRY"));
    s.FieldByName("DATEOFSERVICE").SetAsDateTime(ADateOfService);
    s.FieldByName("AMOUNTBILLED").SetAsCurrency(AAmountBilled);
    s.FieldByName("AMOUNTOWED").SetAsCurrency(AAmountOwed);
    text("SERVICES", AServices);
    text("BPNAME", FormatPersonName(col("BPLNAME"), col("BPFNAME"), QString()));
    text("BPADDRESS", Address(col("BPADD1"), col("BPADD2")));
    text("BPCITY", col("BPCITY"));
    text("BPZIP", col("BPZIP"));
    text("BPSTATE", col("BPSTATE"));
    for (const auto &[from, to] : AgeingColumns) {
        if (inv.FieldByName(from).IsNull()) s.FieldByName(to).Clear();
        else s.FieldByName(to).SetAsCurrency(inv.FieldByName(from).AsCurrency());
    }
    s.FieldByName("PERIODENDING").SetAsDateTime(PeriodEnding(FPeriodStartDate));
    s.FieldByName("NOPRINT").SetAsString("F");
    s.Post();
}

void TfmStatements::UpdateSaveButton() { btnSave->setEnabled(cdsStatements->ChangeCount() > 0); }

// ---------------------------------------------------------------- save, message, print

bool TfmStatements::SaveStatements()
{
    if (!CommitPendingEdits(this)) return false;
    TClientDataSet &s = *cdsStatements;
    int errors = 0;
    {
        const TBusy busy(s);
        s.CheckBrowseMode();
        for (s.First(); !s.Eof(); s.Next()) {
            if (!s.FieldByName("PATIENTSTATEMENTPK").IsNull()) continue;
            const int key = TNextPK::GetNextStatementPK();
            s.Edit();
            s.FieldByName("PATIENTSTATEMENTPK").SetAsInteger(key);
            s.Post();
        }
        errors = s.ApplyUpdates(0);
    }
    if (errors != 0) {
        // Nothing was written: the lines keep their changes for another try.
        const QString why = s.ApplyErrors().empty() ? QString() : "\n" + s.ApplyErrors().front().Message;
        MessageDlg("The statements could not be saved." + why, mtError, mbOK, this);
        UpdateSaveButton();
        return false;
    }
    ShowMessage("Statements Saved");
    btnSave->setEnabled(false);
    return true;
}

void TfmStatements::ppmiStatementMessageClick()
{
    TClientDataSet &s = *cdsStatements;
    if (s.IsEmpty() || s.FieldByName("PATIENTSTATEMENTPK").IsNull()) return;
    const int patient = s.FieldByName("PATIENTPK").AsInteger();
    const int line = s.FieldByName("PATIENTSTATEMENTPK").AsInteger();
    int messagePK = -1;
    {
        TfmStatementMessages messages(nullptr, true, dmMain->MySecurity.DBMaintain);
        if (ShowModal(messages) != mrOk) return;
        messagePK = messages.RecordPK();
    }
    cdsMessage->Close();
    cdsMessage->SetCommandText("SELECT MESSAGETEXT \nFROM STATEMENTMESSAGE\nWHERE STATEMENTMESSAGEPK=:PK");
    cdsMessage->ParamByName("PK").SetAsInteger(messagePK);
    cdsMessage->Open();
    const QByteArray text = cdsMessage->IsEmpty() ? QByteArray() : cdsMessage->FieldByName("MESSAGETEXT").AsBytes();
    cdsMessage->Close();
    {
        const TBusy busy(s);
        for (s.First(); !s.Eof(); s.Next()) {
            if (s.FieldByName("PATIENTPK").AsInteger() != patient) continue;
            s.Edit();
            if (text.isNull()) s.FieldByName("STATEMENTMESSAGE").Clear();
            else s.FieldByName("STATEMENTMESSAGE").SetAsBytes(text);
            s.Post();
        }
        s.Locate("PATIENTSTATEMENTPK", line);
    }
    btnSave->setEnabled(true);
}

void TfmStatements::btnPrintClick(bool ADesign)
{
    const bool design = ADesign && dmMain->MySecurity.BillingReports == 2;
    // The library prints stored lines only: a run printed before it is saved would print nothing of it.
    if (!CommitPendingEdits(this)) return;
    cdsStatements->CheckBrowseMode();
    if (cdsStatements->ChangeCount() > 0) {
        if (MessageDlg("The statements are not saved yet, and only saved statements print.\nSave them now?",
                       mtConfirmation, mbYesNo, this) != mrYes)
            return;
        if (!SaveStatements()) return;
    }
    int statement = -1;
    if (FPatientPK > 0) statement = cdsStatements->IsEmpty() ? 0 : cdsStatements->FieldByName("PATIENTSTATEMENTPK").AsInteger();
    TBillingReports::RunReport([&](TBillingReports &r) { r.GetPatientStatements(nullptr, statement, design); },
                               FReportsFolder);
}
