#include "TfmInvoiceHeaderDetail.h"

#include "AccountEntryRoutines.h"
#include "AccountEntryServices.h"
#include "AccountFormat.h"
#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "RegistrationServices.h"
#include "TDBGrid.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TTransaction.h"
#include "TdmMain.h"
#include "TfmPrepaymentSelect.h"
#include "PendingEdits.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const HeaderSql =
    "SELECT TRANSACTIONPK, LINETYPE, TRANSACTIONTYPE, TRANSACTIONNO, INVOICENO, CREDITNO, PATIENTPK, ADMISSIONPK, "
    "TRANSACTIONDATE, BILLINGPROVIDERPK, PAYTOPROVIDERPK, INSURANCEPK, INVOICETYPEPK, PHYSICIANGROUPPK, DEPOSITTOPK, "
    "DISCOUNTAMOUNT, TAX, TOTAL, PREPAID, PREPAY, PAYMENTPLAN, ADDED, ADDEDBY, LASTUPDATED, LASTUPDATEDBY "
    "FROM TX WHERE TRANSACTIONPK = :PK";

// The lines of an invoice (kind 0, by INVOICENO) or a credit (kind 1, by CREDITNO) that still bill an existing
// service event of an existing code. %1 is the number column.
const char *const LinesSql =
    "SELECT TX.TRANSACTIONPK, TX.LINETYPE, TX.TRANSACTIONTYPE, TX.TRANSACTIONNO, TX.INVOICENO, TX.CREDITNO, "
    "TX.PATIENTPK, TX.ADMISSIONPK, TX.TRANSACTIONDATE, TX.BILLINGPROVIDERPK, TX.INSURANCEPK, TX.UNITS, TX.UNITCOST, "
    "TX.DISCOUNTAMOUNT, TX.TAX, TX.SERVICEEVENTPK, TX.ITEMCODE, TX.ITEMDESC, TX.PREPAY, CODESET.HCPCS "
    "FROM TX INNER JOIN SERVICEEVENT ON SERVICEEVENT.SERVICEEVENTPK = TX.SERVICEEVENTPK "
    "INNER JOIN CODESET ON CODESET.CODESETPK = SERVICEEVENT.CODESETPK "
    "WHERE TX.LINETYPE = 1 AND TX.TRANSACTIONTYPE = :KIND AND TX.%1 = :NO ORDER BY TX.TRANSACTIONPK";

const char *const ServiceEventsSql =
    "SELECT SERVICEEVENT.SERVICEEVENTPK, SERVICEEVENT.COSTPERUNIT, SERVICEEVENT.UNITS, SERVICEEVENT.SERVICEDATE, "
    "SERVICEEVENT.LINEITEMTYPE, SERVICEEVENT.CODESETPK, CODESET.CODEID, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, "
    "CODESET.MOD4, CODETYPE.MODSEPARATOR, CODESET.SHORTDESC, CODESET.HCPCS "
    "FROM SERVICEEVENT INNER JOIN CODESET ON CODESET.CODESETPK = SERVICEEVENT.CODESETPK "
    "LEFT JOIN CODETYPE ON CODETYPE.CODETYPEPK = CODESET.CODETYPEPK "
    "WHERE SERVICEEVENT.ADMISSIONPK = :ADMISSIONPK AND COALESCE(SERVICEEVENT.EXCLUDEFROMCLAIM, 'F') <> 'T' "
    "AND COALESCE(CODESET.INCIDENTAL, 'F') <> 'T' "
    "ORDER BY SERVICEEVENT.SERVICEDATE, SERVICEEVENT.SERVICEEVENTPK";

// The payers of the visit's primary and secondary coverage.
const char *const PayersSql =
    "SELECT INSURANCE.INSURANCEPK, INSURANCE.DESCRIPT FROM ADMISSION "
    "INNER JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK "
    "INNER JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK "
    "INNER JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK WHERE ADMISSION.ADMISSIONPK = :PK "
    "UNION "
    "SELECT INSURANCE.INSURANCEPK, INSURANCE.DESCRIPT FROM ADMISSION "
    "INNER JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.SECINSURANCEPK "
    "INNER JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK "
    "INNER JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK WHERE ADMISSION.ADMISSIONPK = :PK";

// Invoice types offered for an admit type (%1: IA for hospital admissions, PA otherwise) and the invoice's own.
const char *const InvoiceTypesSql =
    "SELECT INVOICETYPEPK, CODE, DESCRIPT FROM INVOICETYPE "
    "WHERE (COALESCE(%1, 'T') = 'T' AND COALESCE(ACTIVE, 1) <> 0) "
    "OR INVOICETYPEPK = (SELECT INVOICETYPEPK FROM TX WHERE TRANSACTIONPK = :TRANSACTIONPK) ORDER BY CODE";

const char *const PhysicianGroupsSql =
    "SELECT PHYSICIANGROUPPK, CODE, DESCRIPT FROM PHYSICIANGROUP "
    "WHERE PHYSICIANGROUPPK IN (SELECT PHYSICIANGROUPPK FROM PHYSICIANGROUP_PROVIDER_LINK WHERE PROVIDERPK = :PROVIDERPK) "
    "OR PHYSICIANGROUPPK = (SELECT PHYSICIANGROUPPK FROM TX WHERE TRANSACTIONPK = :TRANSACTIONPK) ORDER BY DESCRIPT";

const char *const ReceiptUpdateFailedText = "Receipt record for prepayment could not be updated.";

// The window's own changes of its rows, as opposed to the user's.
class TLoading
{
public:
    explicit TLoading(bool &flag) : FFlag(flag), FWas(flag) { flag = true; }
    ~TLoading() { FFlag = FWas; }

private:
    bool &FFlag;
    bool FWas;
};

bool Editing(const TClientDataSet &ds) { return ds.State() == dsEdit || ds.State() == dsInsert; }

} // namespace

TfmInvoiceHeaderDetail::TfmInvoiceHeaderDetail(QWidget *AOwner, int ATransactionPK, int AAdmissionPK, int APatientPK,
                                               int AAdmitType, int AInsurancePK)
    : TfmBaseModalForm(AOwner), FTransactionPK(ATransactionPK), FAdmissionPK(AAdmissionPK), FPatientPK(APatientPK),
      FAdmitType(AAdmitType), FInsurancePK(AInsurancePK)
{
    setWindowTitle("Invoice Header");
    CreateDataSets();
    CreateControls();

    cdsBillingProvider->Open();
    cdsPayToProvider->Open();
    cdsDepositTo->Open();
    cdsAdmissions->ParamByName("PATIENTPK").SetAsInteger(FPatientPK);
    cdsAdmissions->Open();
    cdsPayer->ParamByName("PK").SetAsInteger(FAdmissionPK);
    cdsPayer->Open();
    LoadInvoiceTypes(FTransactionPK, cdsAdmissions->IsEmpty() ? 0 : cdsAdmissions->FieldByName("ADMITTYPE").AsInteger());

    cdsHeader->ParamByName("PK").SetAsInteger(FTransactionPK);
    cdsHeader->Open();
    if (cdsHeader->IsEmpty()) StartInvoice();
    else LoadInvoice();

    grdLines->SetDataSet(cdsLines);   // once open: its columns are the fields shown
    UpdatePrepaymentFlag();
    if (PeriodLocked(cdsHeader->FieldByName("TRANSACTIONDATE").AsDateTime())) SetReadOnly();
    else btnReSync->setVisible(UserRights().InvoiceReSync == 2);
    FOpenedRow = RowSnapshot(*cdsHeader);
    FLoading = false;
}

TfmInvoiceHeaderDetail::~TfmInvoiceHeaderDetail() { FLoading = true; }

void TfmInvoiceHeaderDetail::CreateDataSets()
{
    auto make = [this](const QString &sql) { return NewScreenDataSet(this, sql); };
    cdsHeader = make(HeaderSql);
    cdsHeader->SetUpdateTableName("TX");
    cdsHeader->SetKeyFields("TRANSACTIONPK");
    cdsHeader->AddCalcField("LINETOTAL", ftCurrency);
    ShowAsDocumentNumber(cdsHeader->AddField("TRANSACTIONNO", ftString, 20));
    cdsHeader->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("LINETOTAL").SetAsCurrency(ds.FieldByName("TOTAL").AsCurrency()
                                                  + ds.FieldByName("DISCOUNTAMOUNT").AsCurrency()
                                                  + ds.FieldByName("TAX").AsCurrency());
    };
    connect(cdsHeader, &TClientDataSet::FieldChanged, this, [this](int index) {
        if (FLoading) return;
        const QString name = cdsHeader->Fields(index).FieldName().toUpper();
        if (name == "ADMISSIONPK") RunGuarded([this] { AdmissionChanged(); });
        else if (name == "BILLINGPROVIDERPK") RunGuarded([this] { UpdatePrepaymentFlag(); });
    });

    cdsServiceEvents = make(ServiceEventsSql);
    cdsServiceEvents->AddCalcField("DISPLAYCODE", ftString, 100);
    cdsServiceEvents->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("DISPLAYCODE").SetAsString(ServiceDisplayCode(
            ds.FieldByName("LINEITEMTYPE").AsInteger(), ds.FieldByName("CODEID").AsString(),
            {ds.FieldByName("MOD1").AsString(), ds.FieldByName("MOD2").AsString(), ds.FieldByName("MOD3").AsString(),
             ds.FieldByName("MOD4").AsString()},
            ds.FieldByName("MODSEPARATOR").AsString(), ds.FieldByName("SHORTDESC").AsString()));
    };

    cdsLines = make(QString(LinesSql).arg("INVOICENO"));
    cdsLines->SetUpdateTableName("TX");
    cdsLines->SetKeyFields("TRANSACTIONPK");
    // The grid's columns, in order; every other field is hidden.
    TField &item = cdsLines->AddCalcField("ITEM", ftString, 100);
    item.DisplayLabel = "Item";
    item.DisplayWidth = 30;
    AddDateField(*cdsLines, "TRANSACTIONDATE", "Date of Service");
    cdsLines->AddField("UNITS", ftInteger).DisplayLabel = "Qty";
    AddMoneyField(*cdsLines, "UNITCOST", "Cost Per Unit");
    AddMoneyField(*cdsLines, "DISCOUNTAMOUNT", "Discount");
    AddMoneyField(*cdsLines, "LINETOTAL", "Total", true);
    TField &hcpcs = cdsLines->AddField("HCPCS", ftString, 15);
    hcpcs.DisplayLabel = "HCPCS";
    hcpcs.ReadOnly = true;
    hcpcs.InUpdate = false;
    ShowOnlyFields(*cdsLines, {"ITEM", "TRANSACTIONDATE", "UNITS", "UNITCOST", "DISCOUNTAMOUNT", "LINETOTAL", "HCPCS"});
    cdsLines->OnCalcFields = [this](TClientDataSet &ds) {
        const TField &event = ds.FieldByName("SERVICEEVENTPK");
        // The code of the visit's eligible service events only: a line of an event since excluded shows none.
        QVariant code;
        if (!event.IsNull() && cdsServiceEvents->Active())
            code = cdsServiceEvents->Lookup("SERVICEEVENTPK", {TValue(event.AsInteger())}, "DISPLAYCODE");
        ds.FieldByName("ITEM").SetAsString(code.toString());
        ds.FieldByName("LINETOTAL").SetAsCurrency(ds.FieldByName("UNITCOST").AsCurrency() * int64_t(ds.FieldByName("UNITS").AsInteger())
                                                 + ds.FieldByName("DISCOUNTAMOUNT").AsCurrency()
                                                 + ds.FieldByName("TAX").AsCurrency());
    };

    cdsAdmissions = make("SELECT ADMISSIONPK, ADMITDATE, ADMITTYPE, PROVIDERPK, INVOICETYPEPK FROM ADMISSION "
                         "WHERE PATIENTPK = :PATIENTPK ORDER BY ADMITDATE DESC");
    cdsAdmissions->AddField("ADMITDATE", ftDateTime).DisplayFormat = "mm/dd/yyyy";

    const QString providers = "SELECT BILLINGPROVIDERPK, BILLINGPROVIDERID, LASTORGNAME, FNAME, X12TYPE FROM BILLINGPROVIDER "
                              "ORDER BY LASTORGNAME";
    auto providerName = [](TClientDataSet &ds) {
        QString name = ds.FieldByName("BILLINGPROVIDERID").AsString().trimmed() + ": "
                       + ds.FieldByName("LASTORGNAME").AsString().trimmed();
        const QString first = ds.FieldByName("FNAME").AsString().trimmed();
        if (!first.isEmpty()) name += ", " + first;
        ds.FieldByName("PROVIDERNAME").SetAsString(name);
    };
    cdsBillingProvider = make(providers);
    cdsBillingProvider->AddCalcField("PROVIDERNAME", ftString, 120);
    cdsBillingProvider->OnCalcFields = providerName;
    cdsPayToProvider = make(providers);
    cdsPayToProvider->AddCalcField("PROVIDERNAME", ftString, 120);
    cdsPayToProvider->OnCalcFields = providerName;

    cdsPayer = make(PayersSql);
    cdsInvoiceType = make(QString(InvoiceTypesSql).arg("PA"));
    cdsPhysGroup = make(PhysicianGroupsSql);
    cdsDepositTo = make("SELECT DEPOSITTOPK, CODE, DESCRIPT FROM DEPOSITTO ORDER BY DESCRIPT");
}

void TfmInvoiceHeaderDetail::CreateControls()
{
    gbModal->setTitle("Invoice Header");
    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](int column, const QString &caption, QWidget *control, QWidget *extra = nullptr) {
        AddFormRow(grid, row, column, caption, control, extra);
    };
    auto combo = [this](const char *name, TClientDataSet *list, const QString &key, const QString &shown,
                        const QString &field) { return NewLookupCombo(gbModal, name, list, key, shown, cdsHeader, field); };
    auto edit = [this](const char *name, const QString &field, bool readOnly) {
        return NewDBEdit(gbModal, name, cdsHeader, field, readOnly);
    };
    auto plus = [this](const char *name, const QString &caption) { return NewFieldButton(gbModal, name, caption); };

    cbdbAdmission = combo("cbdbAdmission", cdsAdmissions, "ADMISSIONPK", "ADMITDATE", "ADMISSIONPK");
    ebdbTransactionNo = edit("ebdbTransactionNo", "TRANSACTIONNO", true);
    addRow(0, "Visit", cbdbAdmission);
    addRow(1, "Trans No:", ebdbTransactionNo);
    ++row;
    dtdbTransactionDate = new TDBDateEdit(gbModal);
    dtdbTransactionDate->setObjectName("dtdbTransactionDate");
    dtdbTransactionDate->Bind(cdsHeader, "TRANSACTIONDATE");
    cbdbBillingProvider = combo("cbdbBillingProvider", cdsBillingProvider, "BILLINGPROVIDERPK", "PROVIDERNAME", "BILLINGPROVIDERPK");
    addRow(0, "Transaction Date", dtdbTransactionDate);
    addRow(1, "Billing Provider", cbdbBillingProvider);
    ++row;
    cbdbPayer = combo("cbdbPayer", cdsPayer, "INSURANCEPK", "DESCRIPT", "INSURANCEPK");
    cbdbPayToProvider = combo("cbdbPayToProvider", cdsPayToProvider, "BILLINGPROVIDERPK", "PROVIDERNAME", "PAYTOPROVIDERPK");
    ClearFieldOnDelete(cbdbPayToProvider, Qt::ControlModifier);
    addRow(0, "Payer", cbdbPayer);
    addRow(1, "Pay To Provider", cbdbPayToProvider);
    ++row;
    cbdbInvoiceType = combo("cbdbInvoiceType", cdsInvoiceType, "INVOICETYPEPK", "CODE", "INVOICETYPEPK");
    btnAddInvoiceType = plus("btnAddInvoiceType", "+");
    cbdbPhysGroup = combo("cbdbPhysGroup", cdsPhysGroup, "PHYSICIANGROUPPK", "DESCRIPT", "PHYSICIANGROUPPK");
    btnAddPhysGroup = plus("btnAddPhysGroup", "+");
    addRow(0, "InvoiceType", cbdbInvoiceType, btnAddInvoiceType);
    addRow(1, "Physician Group", cbdbPhysGroup, btnAddPhysGroup);
    ++row;
    cbdbDepositTo = combo("cbdbDepositTo", cdsDepositTo, "DEPOSITTOPK", "DESCRIPT", "DEPOSITTOPK");
    btnAddDepositTo = plus("btnAddDepositTo", "+");
    ebdbPrepayment = edit("ebdbPrepayment", "PREPAID", true);
    btnFindPrepayment = plus("btnFindPrepayment", "...");
    btnFindPrepayment->setToolTip("Find Prepayment");
    addRow(0, "Deposit To", cbdbDepositTo, btnAddDepositTo);
    addRow(1, "Prepayment", ebdbPrepayment, btnFindPrepayment);
    ++row;
    lbPrePay = new QLabel("Patient Has Prepayments", gbModal);
    lbPrePay->setObjectName("lbPrePay");
    lbPrePay->setStyleSheet("color: red; font-weight: bold;");
    lbPrePay->hide();
    grid->addWidget(lbPrePay, row, 4, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(3, 16);

    auto *gbLines = new QGroupBox("Line Items", gbModal);
    grdLines = new TDBGrid(gbLines);
    grdLines->SetMinimumRows(5);
    grdLines->setObjectName("grdLines");
    grdLines->SetEditable(true);
    grdLines->setMinimumSize(760, 240);
    grdLines->installEventFilter(this);
    pmLines = new QMenu(this);
    miDeleteLine = pmLines->addAction("Delete");
    grdLines->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdLines, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmLines->popup(grdLines->viewport()->mapToGlobal(pos)); });
    connect(miDeleteLine, &QAction::triggered, this, [this] { RunGuarded([this] { miDeleteLineClick(); }); });
    auto *linesLayout = new QVBoxLayout(gbLines);
    linesLayout->addWidget(grdLines);

    ebdbSubTotal = edit("ebdbSubTotal", "TOTAL", true);
    ebdbDicount = edit("ebdbDicount", "DISCOUNTAMOUNT", false);
    ebdbTotalTax = edit("ebdbTotalTax", "TAX", true);
    ebdbInvoiceTotal = edit("ebdbInvoiceTotal", "LINETOTAL", true);
    connect(ebdbDicount, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { ebdbDicountExit(); }); });
    auto *totals = new QGridLayout;
    int t = 0;
    for (auto [caption, control] : {std::pair<const char *, TDBEdit *>{"Sub Total", ebdbSubTotal},
                                    {"Total Discount", ebdbDicount},
                                    {"Total Tax", ebdbTotalTax},
                                    {"Invoice Total", ebdbInvoiceTotal}}) {
        totals->addWidget(new QLabel(caption, gbModal), t, 1);
        totals->addWidget(control, t++, 2);
    }
    totals->setColumnStretch(0, 1);

    auto *layout = new QVBoxLayout(gbModal);
    layout->addLayout(grid);
    layout->addWidget(gbLines, 1);
    layout->addLayout(totals);

    btnUpdate = DialogButton("&Update", pnBottom);
    btnUpdate->setObjectName("btnUpdate");
    btnUpdate->setToolTip("Update Total On Invoice Header");
    btnReSync = DialogButton("Re-Sync", pnBottom);
    btnReSync->setObjectName("btnReSync");
    btnReSync->setToolTip("Re-Sync Items With Admission");
    if (auto *bottom = qobject_cast<QHBoxLayout *>(pnBottom->layout())) {
        bottom->insertWidget(0, btnUpdate);
        bottom->insertWidget(1, btnReSync);
    }
    connect(btnUpdate, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnUpdateClick(); }); });
    connect(btnReSync, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnReSyncClick(); }); });
    connect(btnAddInvoiceType, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddInvoiceTypeClick(); }); });
    connect(btnAddPhysGroup, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddPhysGroupClick(); }); });
    connect(btnAddDepositTo, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddDepositToClick(); }); });
    connect(btnFindPrepayment, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnFindPrepaymentClick(); }); });
}

// ---------------------------------------------------------------- opening

void TfmInvoiceHeaderDetail::LoadInvoice()
{
    TLoading loading(FLoading);
    // The visit first, so its service events and physician groups are there when the lines are read.
    ReloadServiceEvents();
    LoadPhysicianGroups(VisitValue("PROVIDERPK").toInt(), FTransactionPK);
    const int kind = cdsHeader->FieldByName("TRANSACTIONTYPE").AsInteger();
    cdsLines->SetCommandText(QString(LinesSql).arg(kind == 1 ? "CREDITNO" : "INVOICENO"));
    cdsLines->ParamByName("KIND").SetAsInteger(kind);
    cdsLines->ParamByName("NO").SetAsString(cdsHeader->FieldByName(kind == 1 ? "CREDITNO" : "INVOICENO").AsString());
    cdsLines->Open();
    setWindowTitle("Transaction Detail - " + cdsHeader->FieldByName("TRANSACTIONNO").AsString());
    FPrepaymentNo = cdsHeader->FieldByName("PREPAID").AsString();
    dtdbTransactionDate->SetReadOnly(true);
    cdsHeader->Edit();
}

void TfmInvoiceHeaderDetail::StartInvoice()
{
    TLoading loading(FLoading);
    // The billing providers that bill this kind of visit (X12TYPE 2 bills both).
    if (FAdmitType == 0 || FAdmitType == 1) {
        cdsBillingProvider->SetFilter(QString("X12TYPE = %1 OR X12TYPE = 2").arg(FAdmitType));
        cdsBillingProvider->SetFiltered(true);
    }
    cdsBillingProvider->First();

    cdsHeader->Append();
    if (FAdmissionPK > 0) cdsHeader->FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    const QVariant admitDate = VisitValue("ADMITDATE");
    const TDateTime start = dmMain->PeriodStart();
    const bool beforeStart = !admitDate.isValid() || (start != -1 && admitDate.toDouble() < start);
    cdsHeader->FieldByName("TRANSACTIONDATE").SetAsDateTime(beforeStart ? Date() : DateOf(admitDate.toDouble()));
    cdsHeader->FieldByName("PATIENTPK").SetAsInteger(FPatientPK);
    if (FInsurancePK > 0) cdsHeader->FieldByName("INSURANCEPK").SetAsInteger(FInsurancePK);
    cdsHeader->FieldByName("TRANSACTIONTYPE").SetAsInteger(ttInvoice);
    cdsHeader->FieldByName("LINETYPE").SetAsInteger(ltHeader);
    cdsHeader->FieldByName("PREPAY").SetAsString("F");
    cdsHeader->FieldByName("PAYMENTPLAN").SetAsInteger(0);
    if (!cdsBillingProvider->IsEmpty())
        cdsHeader->FieldByName("BILLINGPROVIDERPK").SetAsInteger(cdsBillingProvider->FieldByName("BILLINGPROVIDERPK").AsInteger());
    AdmissionChanged();

    cdsLines->ParamByName("KIND").SetAsInteger(ttInvoice);
    cdsLines->ParamByName("NO").SetValue(NullValue(ftString));
    cdsLines->Open();
    ReSyncLines();
    RecalculateTotals(true);
}

void TfmInvoiceHeaderDetail::SetReadOnly()
{
    FReadOnly = true;
    if (cdsHeader->State() == dsEdit) cdsHeader->Cancel();
    ShowReadOnly(this);
    grdLines->SetEditable(false);
    btnReSync->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{btnUpdate, btnAddInvoiceType, btnAddPhysGroup, btnAddDepositTo,
                                                       btnFindPrepayment})
        w->setEnabled(false);
    miDeleteLine->setEnabled(false);
}

QVariant TfmInvoiceHeaderDetail::VisitValue(const QString &AField) const
{
    const TField &admission = cdsHeader->FieldByName("ADMISSIONPK");
    if (admission.IsNull() || !cdsAdmissions->Active()) return {};
    return cdsAdmissions->Lookup("ADMISSIONPK", {TValue(admission.AsInteger())}, AField);
}

void TfmInvoiceHeaderDetail::ReloadServiceEvents()
{
    const TField &admission = cdsHeader->FieldByName("ADMISSIONPK");
    cdsServiceEvents->Close();
    cdsServiceEvents->ParamByName("ADMISSIONPK").SetValue(admission.IsNull() ? NullValue(ftInteger) : TValue(admission.AsInteger()));
    cdsServiceEvents->Open();
    FBilledElsewhere.clear();
    if (admission.IsNull()) return;
    TSQLQuery billed(*MainConnection);
    billed.SetSQL("SELECT SERVICEEVENTPK, INVOICENO FROM TX WHERE LINETYPE = 1 AND TRANSACTIONTYPE = 0 "
                  "AND ADMISSIONPK = :ADMISSIONPK AND SERVICEEVENTPK IS NOT NULL AND INVOICENO IS NOT NULL "
                  "AND INVOICENO <> :INVOICENO ORDER BY TRANSACTIONPK");
    billed.ParamByName("ADMISSIONPK").SetAsInteger(admission.AsInteger());
    billed.ParamByName("INVOICENO").SetAsString(cdsHeader->FieldByName("INVOICENO").AsString());
    for (billed.Open(); !billed.Eof(); billed.Next())
        FBilledElsewhere.insert(billed.FieldByName("SERVICEEVENTPK").AsInteger(), billed.FieldByName("INVOICENO").AsString());
}

void TfmInvoiceHeaderDetail::LoadInvoiceTypes(int ATransactionPK, int AAdmitType)
{
    FInvoiceTypesAdmitType = AAdmitType;
    cdsInvoiceType->Close();
    cdsInvoiceType->SetCommandText(QString(InvoiceTypesSql).arg(AAdmitType == 1 ? "IA" : "PA"));
    cdsInvoiceType->ParamByName("TRANSACTIONPK").SetAsInteger(ATransactionPK > 0 ? ATransactionPK : -1);
    cdsInvoiceType->Open();
}

void TfmInvoiceHeaderDetail::LoadPhysicianGroups(int AProviderPK, int ATransactionPK)
{
    cdsPhysGroup->Close();
    cdsPhysGroup->ParamByName("PROVIDERPK").SetAsInteger(AProviderPK);
    cdsPhysGroup->ParamByName("TRANSACTIONPK").SetAsInteger(ATransactionPK > 0 ? ATransactionPK : -1);
    cdsPhysGroup->Open();
}

// ---------------------------------------------------------------- lines and totals

void TfmInvoiceHeaderDetail::AdmissionChanged()
{
    TLoading loading(FLoading);
    ReloadServiceEvents();
    ReSyncLines();
    RecalculateTotals(true);
    const bool editing = Editing(*cdsHeader);
    if (editing) {
        LoadInvoiceTypes(FTransactionPK, VisitValue("ADMITTYPE").toInt());
        const QVariant type = VisitValue("INVOICETYPEPK");
        if (type.isValid()) cdsHeader->FieldByName("INVOICETYPEPK").SetAsInteger(type.toInt());
        else cdsHeader->FieldByName("INVOICETYPEPK").Clear();
    }
    LoadPhysicianGroups(VisitValue("PROVIDERPK").toInt(), FTransactionPK);
    if (editing && cdsPhysGroup->RecordCount() == 1)
        cdsHeader->FieldByName("PHYSICIANGROUPPK").SetAsInteger(cdsPhysGroup->FieldByName("PHYSICIANGROUPPK").AsInteger());
}

void TfmInvoiceHeaderDetail::ReSyncLines(bool AAskForBilledElsewhere)
{
    if (!cdsLines->Active() || FReadOnly) return;
    // Asked for on purpose, a service another invoice of the visit bills is added again only when the user says so.
    bool addBilledElsewhere = false;
    if (AAskForBilledElsewhere && !FBilledElsewhere.isEmpty()) {
        QStringList billed;
        for (cdsServiceEvents->First(); !cdsServiceEvents->Eof(); cdsServiceEvents->Next()) {
            const auto invoice = FBilledElsewhere.constFind(cdsServiceEvents->FieldByName("SERVICEEVENTPK").AsInteger());
            if (invoice != FBilledElsewhere.cend())
                billed << cdsServiceEvents->FieldByName("DISPLAYCODE").AsString() + " is billed on invoice "
                              + DocumentNumberText(*invoice);
        }
        if (!billed.isEmpty())
            addBilledElsewhere =
                MessageDlg("Another invoice of this visit already bills:\n" + billed.join('\n')
                               + "\n\nAdd these services to this invoice as well?",
                           mtConfirmation, mbYesNo, this) == mrYes;
    }
    TLoading loading(FLoading);
    cdsLines->DisableControls();
    try {
        cdsLines->Cancel();
        while (!cdsLines->IsEmpty()) {
            cdsLines->First();
            cdsLines->Delete();
        }
        TField &hcpcs = cdsLines->FieldByName("HCPCS");
        for (cdsServiceEvents->First(); !cdsServiceEvents->Eof(); cdsServiceEvents->Next()) {
            const TClientDataSet &event = *cdsServiceEvents;
            // A service is billed once: one already on another invoice of the visit is not pulled in again.
            if (!addBilledElsewhere && FBilledElsewhere.contains(event.FieldByName("SERVICEEVENTPK").AsInteger())) continue;
            cdsLines->Append();
            cdsLines->FieldByName("SERVICEEVENTPK").SetAsInteger(event.FieldByName("SERVICEEVENTPK").AsInteger());
            if (!event.FieldByName("SERVICEDATE").IsNull())
                cdsLines->FieldByName("TRANSACTIONDATE").SetAsDateTime(DateOf(event.FieldByName("SERVICEDATE").AsDateTime()));
            CopyFieldValue(cdsLines->FieldByName("UNITCOST"), event.FieldByName("COSTPERUNIT"));
            CopyFieldValue(cdsLines->FieldByName("UNITS"), event.FieldByName("UNITS"));
            cdsLines->FieldByName("ITEMCODE").SetAsString(event.FieldByName("DISPLAYCODE").AsString().left(25));
            cdsLines->FieldByName("ITEMDESC").SetAsString(event.FieldByName("SHORTDESC").AsString());
            cdsLines->FieldByName("PREPAY").SetAsString("F");
            hcpcs.ReadOnly = false;
            CopyFieldValue(hcpcs, event.FieldByName("HCPCS"));
            hcpcs.ReadOnly = true;
            cdsLines->Post();
        }
        cdsLines->First();
    } catch (...) {
        cdsLines->FieldByName("HCPCS").ReadOnly = true;
        cdsLines->EnableControls();
        throw;
    }
    cdsLines->EnableControls();
}

void TfmInvoiceHeaderDetail::RecalculateTotals(bool AWrite)
{
    Currency tax, discount, cost;
    if (cdsLines->Active()) {
        cdsLines->CheckBrowseMode();
        const TField &fTax = cdsLines->FieldByName("TAX");
        const TField &fDiscount = cdsLines->FieldByName("DISCOUNTAMOUNT");
        const TField &fCost = cdsLines->FieldByName("UNITCOST");
        const TField &fUnits = cdsLines->FieldByName("UNITS");
        for (int r = 0; r < cdsLines->RecordCount(); ++r) {
            auto money = [&](const TField &f) { return StorageToCurrency(f.DataType(), cdsLines->RowValue(r, f.Index())); };
            tax += money(fTax);
            discount += money(fDiscount);
            cost += money(fCost) * int64_t(StorageToInt64(fUnits.DataType(), cdsLines->RowValue(r, fUnits.Index())));
        }
    }
    if (!AWrite || FReadOnly || !Editing(*cdsHeader)) return;
    TLoading loading(FLoading);
    // Exact money: the sums are whole ten-thousandths already.
    cdsHeader->FieldByName("TAX").SetAsCurrency(tax);
    cdsHeader->FieldByName("TOTAL").SetAsCurrency(cost + discount);
}

void TfmInvoiceHeaderDetail::ebdbDicountExit()
{
    if (FReadOnly || !Editing(*cdsHeader)) return;
    TField &discount = cdsHeader->FieldByName("DISCOUNTAMOUNT");
    if (!discount.IsNull() && discount.AsCurrency() >= Currency(0)) discount.SetAsCurrency(-discount.AsCurrency());
}

void TfmInvoiceHeaderDetail::UpdatePrepaymentFlag()
{
    const TField &provider = cdsHeader->FieldByName("BILLINGPROVIDERPK");
    lbPrePay->setVisible(!provider.IsNull() && CountOpenPrepayments(FPatientPK, provider.AsInteger()) > 0);
}

// ---------------------------------------------------------------- commands

void TfmInvoiceHeaderDetail::btnUpdateClick() { RecalculateTotals(true); }

void TfmInvoiceHeaderDetail::btnReSyncClick()
{
    ReSyncLines(true);
    RecalculateTotals(true);
}

void TfmInvoiceHeaderDetail::btnAddInvoiceTypeClick()
{
    ShowInvoiceTypes(1);
    LoadInvoiceTypes(FTransactionPK, FInvoiceTypesAdmitType);
}

void TfmInvoiceHeaderDetail::btnAddPhysGroupClick()
{
    if (cdsHeader->FieldByName("ADMISSIONPK").IsNull()) {
        MessageDlg("You must forst select an Admission.", mtError, mbOK);
        return;
    }
    const int provider = VisitValue("PROVIDERPK").toInt();
    ShowPhysicianGroups(provider);
    LoadPhysicianGroups(provider, FTransactionPK);
}

void TfmInvoiceHeaderDetail::btnAddDepositToClick()
{
    ShowDepositTo(1);
    cdsDepositTo->Close();
    cdsDepositTo->Open();
}

void TfmInvoiceHeaderDetail::btnFindPrepaymentClick()
{
    TfmPrepaymentSelect select(this, cdsHeader->FieldByName("BILLINGPROVIDERPK").AsInteger(), FPatientPK);
    if (ShowModal(select) != mrOk) return;
    if (!Editing(*cdsHeader)) cdsHeader->Edit();
    cdsHeader->FieldByName("PREPAID").SetAsString(select.TransactionNo());
}

void TfmInvoiceHeaderDetail::miDeleteLineClick()
{
    if (FReadOnly || !cdsLines->Active() || cdsLines->IsEmpty()) return;
    cdsLines->Delete();
}

bool TfmInvoiceHeaderDetail::eventFilter(QObject *watched, QEvent *event)
{
    // Delete in the "Date of Service" column empties the date.
    if (watched == grdLines && event->type() == QEvent::KeyPress && !FReadOnly
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier
        && grdLines->currentIndex().isValid()
        && grdLines->currentIndex().column() == grdLines->ColumnOf("TRANSACTIONDATE") && !cdsLines->IsEmpty()) {
        RunGuarded([this] {
            cdsLines->Edit();
            cdsLines->FieldByName("TRANSACTIONDATE").Clear();
            cdsLines->Post();
        });
        return true;
    }
    return TfmBaseModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- saving

bool TfmInvoiceHeaderDetail::SaveInvoice()
{
    if (FReadOnly) return true;
    if (!CommitPendingEdits(this)) return false;
    if (!CheckAccess(UserRights().BillingModule, anEdit, this)) return false;
    if (!Editing(*cdsHeader)) cdsHeader->Edit();
    cdsLines->CheckBrowseMode();

    const TField &dateField = cdsHeader->FieldByName("TRANSACTIONDATE");
    if (dateField.IsNull()) {
        MessageDlg("You must enter a Transaction Date.", mtError, mbOK);
        return false;
    }
    const TDateTime date = dateField.AsDateTime();
    if (!CheckPeriodStart(date, this)) return false;
    if (!ConfirmFutureDate(date, this)) return false;
    const QVariant admitDate = VisitValue("ADMITDATE");
    if (admitDate.isValid() && DateOf(date) > DateOf(admitDate.toDouble())
        && MessageDlg("Transaction date of " + ShortDateText(date) + " is different from admission date of "
                          + ShortDateText(admitDate.toDouble()) + ".\r\n\r\nDo you wish to continue?",
                      mtConfirmation, mbYesNo)
               != mrYes)
        return false;

    // The header's totals follow lines changed here; an unchanged invoice keeps its stored totals, a rounding
    // correction included.
    if (cdsLines->ChangeCount() > 0) RecalculateTotals(true);

    if (!cdsHeader->FieldByName("PREPAID").AsString().trimmed().isEmpty()) {
        const TPrepaymentReceipt receipt = ReadPrepayment(cdsHeader->FieldByName("PREPAID").AsString());
        const Currency amount = cdsHeader->FieldByName("LINETOTAL").AsCurrency();
        if (amount + receipt.Total < Currency(0)) {
            const Currency shown = receipt.Total < Currency(0) ? -receipt.Total : receipt.Total;
            MessageDlg("Invoice Total  exceeds prepayment total of " + QLocale().currencySymbol()
                           + FormatCurr("#0.00", shown, LocaleFormatSettings()),
                       mtError, mbOK);
            return false;
        }
        if (RefusedAsUsedElsewhere(receipt, cdsHeader->FieldByName("INVOICENO").AsString())) return false;
    }
    // An invoice without a billing provider would vanish from the account, its claim, the rollover and statements.
    if (cdsHeader->FieldByName("BILLINGPROVIDERPK").IsNull()) {
        MessageDlg("You must select a Billing Provider.", mtError, mbOK);
        return false;
    }
    if (cdsHeader->FieldByName("INVOICETYPEPK").IsNull()) {
        MessageDlg("You must select an Invoice Type", mtError, mbOK);
        return false;
    }
    if (cdsHeader->FieldByName("PHYSICIANGROUPPK").IsNull()) {
        MessageDlg("You must select a Physician Group", mtError, mbOK);
        return false;
    }

    TLoading loading(FLoading);
    // Keys and numbers come before the transaction (their procedures run on a connection of their own); a save
    // refused below keeps them for the next try.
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
        cdsHeader->FieldByName("INVOICENO").SetAsString(number);
        cdsHeader->FieldByName("TRANSACTIONNO").SetAsString(number);
    }
    for (const char *money : {"DISCOUNTAMOUNT", "TAX"})
        if (cdsHeader->FieldByName(money).IsNull()) cdsHeader->FieldByName(money).SetAsCurrency(Currency(0));

    const TClientDataSet &h = *cdsHeader;
    const int kind = h.FieldByName("TRANSACTIONTYPE").AsInteger();
    const char *numberField = kind == 1 ? "CREDITNO" : "INVOICENO";
    const QString number = h.FieldByName(numberField).AsString();
    const bool written = SaveHeaderAndLines(
        *cdsHeader, *cdsLines,
        [&] {
            if (cdsLines->FieldByName("SERVICEEVENTPK").IsNull()) return false;   // bills nothing: deleted
            if (cdsLines->FieldByName("TRANSACTIONPK").IsNull())
                cdsLines->FieldByName("TRANSACTIONPK").SetAsInteger(TNextPK::GetNextTransactionPK());
            for (const char *copied : {"ADMISSIONPK", "PATIENTPK", "TRANSACTIONTYPE", "BILLINGPROVIDERPK", "INSURANCEPK"})
                CopyFieldValue(cdsLines->FieldByName(copied), h.FieldByName(copied));
            cdsLines->FieldByName("LINETYPE").SetAsInteger(ltInvoiceLine);
            cdsLines->FieldByName(numberField).SetAsString(number);
            cdsLines->FieldByName("TRANSACTIONNO").SetAsString(number);
            return true;
        },
        [&] {
            ApplyOrThrow(*cdsHeader);
            if (!LinkPrepayment(h.FieldByName("PREPAID").AsString(), h.FieldByName("INVOICENO").AsString(),
                                h.FieldByName("ADMISSIONPK").Value()))
                return false;
            PropagateBillingProvider(h.FieldByName("INVOICENO").AsString(), h.FieldByName("BILLINGPROVIDERPK").AsInteger());
            ApplyOrThrow(*cdsLines);
            return true;
        });
    if (written) FPrepaymentNo = h.FieldByName("PREPAID").AsString();
    return written;
}

TfmInvoiceHeaderDetail::TPrepaymentReceipt TfmInvoiceHeaderDetail::ReadPrepayment(const QString &APrepaid)
{
    TPrepaymentReceipt receipt;
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT TX.TOTAL, TX.INVOICENO, PATIENT.LNAME, PATIENT.FNAME, PATIENT.PATIENTID FROM TX "
             "LEFT JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK "
             "WHERE TX.TRANSACTIONTYPE = 2 AND TX.TRANSACTIONNO = :NO");
    q.ParamByName("NO").SetAsString(APrepaid);
    q.Open();
    if (q.Eof()) return receipt;
    receipt.Found = true;
    receipt.Total = q.FieldByName("TOTAL").AsCurrency();
    receipt.InvoiceNo = q.FieldByName("INVOICENO").AsString();
    receipt.Patient = q.FieldByName("LNAME").AsString().trimmed() + ", " + q.FieldByName("FNAME").AsString().trimmed()
                      + " (" + q.FieldByName("PATIENTID").AsString() + ")";
    return receipt;
}

bool TfmInvoiceHeaderDetail::RefusedAsUsedElsewhere(const TPrepaymentReceipt &AReceipt, const QString &AInvoiceNo)
{
    if (!AReceipt.Found || AReceipt.InvoiceNo.trimmed().isEmpty() || AReceipt.InvoiceNo == AInvoiceNo) return false;
    MessageDlg("Prepayment No. used by invoice " + AReceipt.InvoiceNo + " for patient " + AReceipt.Patient, mtError, mbOK);
    return true;
}

bool TfmInvoiceHeaderDetail::LinkPrepayment(const QString &APrepaid, const QString &AInvoiceNo, const QVariant &AAdmissionPK)
{
    try {
        // A prepayment the invoice no longer names is free again.
        if (APrepaid.trimmed() != FPrepaymentNo.trimmed() && !FPrepaymentNo.trimmed().isEmpty())
            MainConnection->ExecSQL("UPDATE TX SET INVOICENO = NULL, ADMISSIONPK = NULL "
                                    "WHERE TRANSACTIONTYPE = 2 AND TRANSACTIONNO = :NO",
                                    {{"NO", FPrepaymentNo}});
        if (APrepaid.trimmed().isEmpty()) return true;
        if (RefusedAsUsedElsewhere(ReadPrepayment(APrepaid), AInvoiceNo)) return false;
        MainConnection->ExecSQL("UPDATE TX SET INVOICENO = :INVOICENO, ADMISSIONPK = :ADMISSIONPK "
                                "WHERE TRANSACTIONTYPE = 2 AND TRANSACTIONNO = :NO",
                                {{"INVOICENO", AInvoiceNo},
                                 {"ADMISSIONPK", AAdmissionPK.isValid() ? TValue(AAdmissionPK.toInt()) : NullValue(ftInteger)},
                                 {"NO", APrepaid}});
        return true;
    } catch (const EDatabaseError &) {
        MessageDlg(ReceiptUpdateFailedText, mtError, mbOK);
        return false;
    }
}

void TfmInvoiceHeaderDetail::PropagateBillingProvider(const QString &AInvoiceNo, int ABillingProviderPK)
{
    MainConnection->ExecSQL("UPDATE TX SET BILLINGPROVIDERPK = :BP WHERE LINETYPE = 0 AND TRANSACTIONTYPE <> 0 "
                            "AND INVOICENO = :NO AND (BILLINGPROVIDERPK IS NULL OR BILLINGPROVIDERPK <> :BP)",
                            {{"BP", ABillingProviderPK}, {"NO", AInvoiceNo}});
}

// ---------------------------------------------------------------- closing

void TfmInvoiceHeaderDetail::done(int r)
{
    if (r != mrOk && !FReadOnly && KeepOpenForUnsaved(*cdsHeader, FOpenedRow, *cdsLines)) return;
    FLoading = true;   // the window no longer reacts to its rows
    TfmBaseModalForm::done(r);
}

bool ShowInvoiceHeaderDetail(int ATransactionPK, int AAdmissionPK, int APatientPK, int AAdmitType, int AInsurancePK)
{
    TfmInvoiceHeaderDetail dialog(nullptr, ATransactionPK, AAdmissionPK, APatientPK, AAdmitType, AInsurancePK);
    return ShowModal(dialog) == mrOk;
}
