#include "TfmInvoiceDetail.h"

#include "AccountEntryRoutines.h"
#include "AccountEntryServices.h"
#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "RegistrationServices.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TTransaction.h"
#include "TfmInvoiceLineDetail.h"
#include "PendingEdits.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The payer new invoices are billed to until another is chosen.
constexpr int DefaultPayerPK = 1;
} // namespace

TfmInvoiceDetail::TfmInvoiceDetail(QWidget *AOwner, int ATransactionPK, int APatientPK)
    : TfmBaseModalForm(AOwner), FTransactionPK(ATransactionPK), FPatientPK(APatientPK)
{
    setWindowTitle("Invoice");
    gbModal->setTitle("Invoice");
    // This window's grids, and every grid opened after it, show nothing when empty.
    TDBGrid::SetDefaultEmptyText(QString());

    auto make = [this](const QString &sql) { return NewScreenDataSet(this, sql); };
    cdsBillingProvider = make("SELECT BILLINGPROVIDERPK, LASTORGNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    cdsInvoiceType = make("SELECT INVOICETYPEPK, CODE, DESCRIPT FROM INVOICETYPE ORDER BY CODE");
    cdsTransNote = make("SELECT TRANSNOTEPK, TRANSNOTE FROM TRANSNOTE WHERE TRANSNOTETYPE = 0 ORDER BY TRANSNOTE");
    cdsHeader = make("SELECT TRANSACTIONPK, LINETYPE, PATIENTPK, TRANSACTIONNO, TRANSACTIONTYPE, TRANSACTIONDATE, "
                     "INSURANCEPK, INVOICENO, BILLINGPROVIDERPK, TRANSNOTEPK, TRANSNOTE, INVOICETYPEPK, DISCOUNTAMOUNT, "
                     "TAX, TOTAL, PREPAY, PAYMENTPLAN, ADDED, ADDEDBY, LASTUPDATED, LASTUPDATEDBY FROM TX WHERE TRANSACTIONPK = :PK");
    cdsHeader->SetUpdateTableName("TX");
    cdsHeader->SetKeyFields("TRANSACTIONPK");
    cdsLines = make("SELECT TX.TRANSACTIONPK, TX.LINETYPE, TX.PATIENTPK, TX.TRANSACTIONNO, TX.TRANSACTIONTYPE, "
                    "TX.TRANSACTIONDATE, TX.INVOICENO, TX.UNITS, TX.UNITCOST, TX.DISCOUNTAMOUNT, TX.TAX, TX.TOTAL, "
                    "TX.INSURANCEPK, TX.BILLINGPROVIDERPK, TX.CODESETPK, TX.PREPAY, TX.ITEMCODE, TX.ITEMDESC, CODESET.CODEID, "
                    "CODESET.SHORTDESC, "
                    "CODESET.HCPCS FROM TX INNER JOIN CODESET ON CODESET.CODESETPK = TX.CODESETPK "
                    "WHERE TX.LINETYPE = 1 AND TX.INVOICENO = :NO ORDER BY TX.TRANSACTIONPK");
    cdsLines->SetUpdateTableName("TX");
    cdsLines->SetKeyFields("TRANSACTIONPK");
    cdsLines->AddField("CODEID", ftString, 15).DisplayLabel = "Code";
    TField &description = cdsLines->AddField("SHORTDESC", ftString, 60);
    description.DisplayLabel = "Description";
    description.DisplayWidth = 30;
    cdsLines->AddField("UNITS", ftInteger).DisplayLabel = "Qty";
    AddMoneyField(*cdsLines, "UNITCOST", "Unit Cost");
    AddMoneyField(*cdsLines, "LINETOTAL", "Total", true);
    cdsLines->AddField("HCPCS", ftString, 15).DisplayLabel = "HCPCS";
    ShowOnlyFields(*cdsLines, {"CODEID", "SHORTDESC", "UNITS", "UNITCOST", "LINETOTAL", "HCPCS"});
    cdsLines->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("LINETOTAL").SetAsCurrency(ds.FieldByName("UNITCOST").AsCurrency()
                                                  * int64_t(ds.FieldByName("UNITS").AsInteger()));
    };

    // ---- controls
    auto combo = [this](const char *name, TClientDataSet *list, const QString &key, const QString &shown,
                        const QString &field) { return NewLookupCombo(gbModal, name, list, key, shown, cdsHeader, field); };
    auto edit = [this](const char *name, const QString &field) { return NewDBEdit(gbModal, name, cdsHeader, field); };
    auto small = [this](const char *name, const QString &caption) { return NewFieldButton(gbModal, name, caption); };
    dtdbTransactionDate = new TDBDateEdit(gbModal);
    dtdbTransactionDate->setObjectName("dtdbTransactionDate");
    dtdbTransactionDate->Bind(cdsHeader, "TRANSACTIONDATE");
    ebdbAmount = edit("ebdbAmount", "TOTAL");
    ebdbAmount->SetReadOnly(true);   // the lines' sum
    ebdbDiscount = edit("ebdbDiscount", "DISCOUNTAMOUNT");
    ebdbTax = edit("ebdbTax", "TAX");
    cbdbBillingProvider = combo("cbdbBillingProvider", cdsBillingProvider, "BILLINGPROVIDERPK", "LASTORGNAME", "BILLINGPROVIDERPK");
    cbdbInvoiceType = combo("cbdbInvoiceType", cdsInvoiceType, "INVOICETYPEPK", "CODE", "INVOICETYPEPK");
    btnAddInvoiceType = small("btnAddInvoiceType", "+");
    cbdbTransNote = combo("cbdbTransNote", cdsTransNote, "TRANSNOTEPK", "TRANSNOTE", "TRANSNOTEPK");
    btnAddTransNote = small("btnAddTransNote", "+");
    ebPayer = new QLineEdit(gbModal);
    ebPayer->setObjectName("ebPayer");
    ebPayer->setReadOnly(true);
    btnFindPayer = small("btnFindPayer", "...");
    btnFindPayer->setToolTip("Find Payer");

    auto *header = new QGridLayout;
    int row = 0;
    auto add = [&](int column, const QString &caption, QWidget *control, QWidget *extra = nullptr) {
        AddFormRow(header, row, column, caption, control, extra);
    };
    add(0, "Transaction Date", dtdbTransactionDate);
    add(1, "Billling Provider", cbdbBillingProvider);
    ++row;
    add(0, "Amount", ebdbAmount);
    add(1, "InvoiceType", cbdbInvoiceType, btnAddInvoiceType);
    ++row;
    add(0, "Discount", ebdbDiscount);
    add(1, "Transaction Note", cbdbTransNote, btnAddTransNote);
    ++row;
    add(0, "Tax", ebdbTax);
    add(1, "Payer", ebPayer, btnFindPayer);
    header->setColumnStretch(4, 1);
    header->setColumnMinimumWidth(3, 16);

    auto *gbLines = new QGroupBox("Line Items", gbModal);
    grdLines = new TDBGrid(gbLines);
    grdLines->SetMinimumRows(5);
    grdLines->setObjectName("grdLines");
    grdLines->setMinimumSize(640, 220);
    btnNew = DialogButton("&New", gbLines);
    btnEdit = DialogButton("&Edit", gbLines);
    btnDelete = DialogButton("&Delete", gbLines);
    auto *lines = new QVBoxLayout(gbLines);
    lines->addWidget(grdLines, 1);
    lines->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {}));

    auto *layout = new QVBoxLayout(gbModal);
    layout->addLayout(header);
    layout->addWidget(gbLines, 1);

    connect(btnNew, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnDeleteClick(); }); });
    connect(btnAddInvoiceType, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddInvoiceTypeClick(); }); });
    connect(btnAddTransNote, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddTransNoteClick(); }); });
    connect(btnFindPayer, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnFindPayerClick(); }); });
    // The transaction keeps a copy of its note's text.
    connect(cdsHeader, &TClientDataSet::FieldChanged, this, [this](int index) {
        if (FLoading || cdsHeader->Fields(index).FieldName().compare("TRANSNOTEPK", Qt::CaseInsensitive) != 0) return;
        const TField &note = cdsHeader->FieldByName("TRANSNOTEPK");
        const QVariant text =
            note.IsNull() ? QVariant() : cdsTransNote->Lookup("TRANSNOTEPK", {TValue(note.AsInteger())}, "TRANSNOTE");
        if (text.isValid()) cdsHeader->FieldByName("TRANSNOTE").SetAsString(text.toString());
        else cdsHeader->FieldByName("TRANSNOTE").Clear();
    });

    // ---- the invoice
    cdsBillingProvider->Open();
    cdsInvoiceType->Open();
    cdsTransNote->Open();
    cdsHeader->ParamByName("PK").SetAsInteger(FTransactionPK);
    cdsHeader->Open();
    if (!cdsHeader->IsEmpty()) {
        FInvoiceNo = cdsHeader->FieldByName("INVOICENO").AsString();
        cdsHeader->Edit();
    } else {
        cdsHeader->Append();
        cdsHeader->FieldByName("TRANSACTIONTYPE").SetAsInteger(ttInvoice);
        cdsHeader->FieldByName("LINETYPE").SetAsInteger(ltHeader);
        cdsHeader->FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
        cdsHeader->FieldByName("TRANSACTIONDATE").SetAsDateTime(Date());
        cdsHeader->FieldByName("INSURANCEPK").SetAsInteger(DefaultPayerPK);
        cdsHeader->FieldByName("TOTAL").SetAsCurrency(Currency(0));
        cdsHeader->FieldByName("PREPAY").SetAsString("F");
        cdsHeader->FieldByName("PAYMENTPLAN").SetAsInteger(0);
    }
    ShowPayer();
    cdsLines->ParamByName("NO").SetAsString(FInvoiceNo);
    cdsLines->Open();
    grdLines->SetDataSet(cdsLines);   // once open: its columns are the fields shown
    // A user who may not save invoices sees this one as it stands, rather than building one that Save refuses.
    if (!CanEdit(UserRights().BillingModule)) {
        if (cdsHeader->State() == dsEdit || cdsHeader->State() == dsInsert) cdsHeader->Cancel();
        ShowReadOnly(this);
        for (QWidget *w : std::initializer_list<QWidget *>{btnNew, btnEdit, btnDelete, btnAddInvoiceType, btnAddTransNote,
                                                           btnFindPayer, btnOK})
            w->setEnabled(false);
    }
    FOpenedRow = RowSnapshot(*cdsHeader);
    FLoading = false;
}

TfmInvoiceDetail::~TfmInvoiceDetail() { FLoading = true; }

void TfmInvoiceDetail::ShowPayer()
{
    const TField &payer = cdsHeader->FieldByName("INSURANCEPK");
    ebPayer->setText(payer.IsNull() ? QString()
                                    : MainConnection->ExecScalar("SELECT DESCRIPT FROM INSURANCE WHERE INSURANCEPK = :PK",
                                                                 {{"PK", payer.AsInteger()}})
                                          .toString());
}

void TfmInvoiceDetail::SumLines()
{
    Currency sum;
    const TField &cost = cdsLines->FieldByName("UNITCOST");
    const TField &units = cdsLines->FieldByName("UNITS");
    for (int r = 0; r < cdsLines->RecordCount(); ++r)
        sum += StorageToCurrency(cost.DataType(), cdsLines->RowValue(r, cost.Index()))
               * int64_t(StorageToInt64(units.DataType(), cdsLines->RowValue(r, units.Index())));
    if (cdsHeader->State() != dsEdit && cdsHeader->State() != dsInsert) cdsHeader->Edit();
    cdsHeader->FieldByName("TOTAL").SetAsCurrency(sum);
}

void TfmInvoiceDetail::EditLine()
{
    bool posted = false;
    {
        TfmInvoiceLineDetail line(this, cdsLines);
        if (ShowModal(line) == mrOk) {
            cdsLines->Post();
            posted = true;
        }
    }
    if (!posted) {
        cdsLines->Cancel();
        return;
    }
    SumLines();
}

void TfmInvoiceDetail::btnNewClick()
{
    cdsLines->Append();
    EditLine();
}

void TfmInvoiceDetail::btnEditClick()
{
    if (cdsLines->IsEmpty()) return;
    cdsLines->Edit();
    EditLine();
}

void TfmInvoiceDetail::btnDeleteClick()
{
    if (cdsLines->IsEmpty()) return;
    cdsLines->Delete();
    SumLines();
}

void TfmInvoiceDetail::btnAddInvoiceTypeClick()
{
    ShowInvoiceTypes(1);
    cdsInvoiceType->Close();
    cdsInvoiceType->Open();
}

void TfmInvoiceDetail::btnAddTransNoteClick()
{
    ShowTransNotes(true, UserRights().DBMaintain, 0);
    cdsTransNote->Close();
    cdsTransNote->Open();
}

void TfmInvoiceDetail::btnFindPayerClick()
{
    const int payer = SelectPayer(0, false);
    if (payer <= 0) return;
    if (cdsHeader->State() != dsEdit && cdsHeader->State() != dsInsert) cdsHeader->Edit();
    cdsHeader->FieldByName("INSURANCEPK").SetAsInteger(payer);
    ShowPayer();
}

bool TfmInvoiceDetail::SaveInvoice()
{
    if (!CommitPendingEdits(this)) return false;
    if (!CheckAccess(UserRights().BillingModule, anEdit, this)) return false;
    cdsLines->CheckBrowseMode();
    if (cdsHeader->State() != dsEdit && cdsHeader->State() != dsInsert) cdsHeader->Edit();
    const TField &date = cdsHeader->FieldByName("TRANSACTIONDATE");
    if (date.IsNull()) {
        MessageDlg("You must enter a Transaction Date.", mtError, mbOK);
        return false;
    }
    if (!CheckPeriodStart(date.AsDateTime(), this)) return false;
    if (cdsLines->IsEmpty()) {
        MessageDlg("The Invoice must have Items.", mtError, mbOK);
        return false;
    }
    if (cdsHeader->FieldByName("BILLINGPROVIDERPK").IsNull()) {
        MessageDlg("You must select a Billing Provider.", mtError, mbOK);
        return false;
    }
    // The amount always follows the lines.
    SumLines();

    // Keys and the number come before the transaction (their procedures run on a connection of their own); a save
    // refused below keeps them for the next try.
    FLoading = true;
    // Who added or last changed the invoice, as on every other invoice.
    if (cdsHeader->FieldByName("TRANSACTIONPK").IsNull()) {
        cdsHeader->FieldByName("TRANSACTIONPK").SetAsInteger(TNextPK::GetNextTransactionPK());
        cdsHeader->FieldByName("ADDED").SetAsDateTime(Date());
        cdsHeader->FieldByName("ADDEDBY").SetAsString(CurrentUserName);
    } else {
        cdsHeader->FieldByName("LASTUPDATED").SetAsDateTime(Date());
        cdsHeader->FieldByName("LASTUPDATEDBY").SetAsString(CurrentUserName);
    }
    if (cdsHeader->FieldByName("INVOICENO").AsString().isEmpty()) {
        const QString number = FormatDocumentNo(TNextPK::GetNextInvoiceNo());
        cdsHeader->FieldByName("TRANSACTIONNO").SetAsString(number);
        cdsHeader->FieldByName("INVOICENO").SetAsString(number);
    }
    FLoading = false;
    const TClientDataSet &h = *cdsHeader;
    const bool written = SaveHeaderAndLines(
        *cdsHeader, *cdsLines,
        [&] {
            if (cdsLines->FieldByName("TRANSACTIONPK").IsNull())
                cdsLines->FieldByName("TRANSACTIONPK").SetAsInteger(TNextPK::GetNextTransactionPK());
            cdsLines->FieldByName("TRANSACTIONTYPE").SetAsInteger(ttInvoice);
            cdsLines->FieldByName("LINETYPE").SetAsInteger(ltInvoiceLine);
            for (const char *copied : {"PATIENTPK", "TRANSACTIONDATE", "INSURANCEPK", "BILLINGPROVIDERPK", "TRANSACTIONNO", "INVOICENO"})
                CopyFieldValue(cdsLines->FieldByName(copied), h.FieldByName(copied));
            cdsLines->FieldByName("PREPAY").SetAsString("F");
            // The line's own copy of its item, which the account's item list and the itemized bill show.
            cdsLines->FieldByName("ITEMCODE").SetAsString(cdsLines->FieldByName("CODEID").AsString().trimmed().left(25));
            cdsLines->FieldByName("ITEMDESC").SetAsString(cdsLines->FieldByName("SHORTDESC").AsString().trimmed().left(60));
            return true;
        },
        [this] {
            // The lines first: a header is never written without them.
            ApplyOrThrow(*cdsLines);
            ApplyOrThrow(*cdsHeader);
            return true;
        });
    if (written) FInvoiceNo = h.FieldByName("INVOICENO").AsString();
    return written;
}

void TfmInvoiceDetail::done(int r)
{
    if (r != mrOk && KeepOpenForUnsaved(*cdsHeader, FOpenedRow, *cdsLines)) return;
    FLoading = true;   // the window no longer reacts to its rows
    TfmBaseModalForm::done(r);
}

bool ShowInvoiceDetail(int ATransactionPK, int APatientPK)
{
    TfmInvoiceDetail dialog(nullptr, ATransactionPK, APatientPK);
    return ShowModal(dialog) == mrOk;
}
