#include "TfmCoverage.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"
#include "PendingEdits.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

TfmCoverage *CurrentCoverage = nullptr;

const char *const CopiedColumns[] = {"CUSTOMARY", "MINUTECHARGE", "INCREMENT", "QUANTITYLIMIT", "NOTIFICATION"};

// Restores the cursor and the grid's painting however the copy ends.
struct TBusy
{
    explicit TBusy(QWidget *AGrid) : Grid(AGrid)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Grid->setUpdatesEnabled(false);
    }
    ~TBusy()
    {
        Grid->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    QWidget *Grid;
};

void ResetCursor()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

} // namespace

// ---- TfmCoverage

TfmCoverage::TfmCoverage(QWidget *AOwner) : QDialog(AOwner), FPrevious(CurrentCoverage)
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database");
    ApplyDesignedFont(this);
    setWindowTitle("Coverage");
    sPlanSQL = "SELECT INSURANCEPLANPK FROM INSURANCEPLAN";

    cdsItem = new TClientDataSet(MainConnection, this);
    cdsItem->SetCommandText("SELECT ITEMPK, CODESETPK, BILLINGUNIT, BASEFEE, MINUTECHARGE, INCREMENT FROM ITEM WHERE CODESETPK=:PK");
    cdsItem->SetUpdateTableName("ITEM");
    cdsItem->SetKeyFields("ITEMPK");

    cdsCoverage = new TClientDataSet(MainConnection, this);
    cdsCoverage->AddCalcField("PLANNAME", ftString, 64).DisplayLabel = "Plan Name";
    cdsCoverage->AddField("CUSTOMARY", ftCurrency).DisplayLabel = "Customary";
    cdsCoverage->AddField("QUANTITYLIMIT", ftInteger).DisplayLabel = "Quantity Limit";
    cdsCoverage->AddField("NOTIFICATION", ftString, 1).DisplayLabel = "Notification";
    for (const char *hidden : {"INSURANCEITEMPK", "ITEMPK", "INSURANCEPLANPK", "MINUTECHARGE", "INCREMENT"})
        cdsCoverage->AddField(hidden, QString(hidden).endsWith("CHARGE") ? ftCurrency : ftInteger).Visible = false;
    for (const char *joined : {"DESCRIPT", "INSURANCEPK", "INSURANCEID", "INSURANCENAME"}) {
        TField &f = cdsCoverage->AddField(joined, QString(joined) == "INSURANCEPK" ? ftInteger : ftString, 50);
        f.Visible = false;
        f.InUpdate = false;
    }
    cdsCoverage->FieldByName("INSURANCENAME").DisplayLabel = "Payer";
    cdsCoverage->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PLANNAME").SetAsString(ds.FieldByName("INSURANCEID").AsString().trimmed() + ": "
                                               + ds.FieldByName("DESCRIPT").AsString().trimmed());
    };
    cdsCoverage->SetCommandText(
        "SELECT INSURANCEITEM.INSURANCEITEMPK, INSURANCEITEM.ITEMPK, INSURANCEITEM.INSURANCEPLANPK, INSURANCEITEM.CUSTOMARY, "
        "INSURANCEITEM.QUANTITYLIMIT, INSURANCEITEM.NOTIFICATION, INSURANCEITEM.MINUTECHARGE, INSURANCEITEM.INCREMENT, "
        "INSURANCEPLAN.DESCRIPT, INSURANCE.INSURANCEPK, INSURANCE.INSURANCEID, INSURANCE.DESCRIPT AS INSURANCENAME "
        "FROM INSURANCEITEM INNER JOIN INSURANCEPLAN ON INSURANCEITEM.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK "
        "INNER JOIN INSURANCE ON INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK "
        "WHERE INSURANCEITEM.ITEMPK = :ITEMPK ORDER BY INSURANCE.INSURANCEID");
    cdsCoverage->SetUpdateTableName("INSURANCEITEM");
    cdsCoverage->SetKeyFields("INSURANCEITEMPK");

    cdsPlans = new TClientDataSet(MainConnection, this);
    cdsPlans->AddField("INSURANCEPLANPK", ftInteger);
    cdsPlans->AddField("INSURANCEPK", ftInteger);
    cdsPlans->AddField("INSURANCEID", ftString, 10);
    cdsPlans->AddField("DESCRIPT", ftString, 50);
    cdsPlans->AddCalcField("PLANDISPLAY", ftString, 64);
    cdsPlans->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PLANDISPLAY").SetAsString(ds.FieldByName("INSURANCEID").AsString().trimmed() + ": "
                                                  + ds.FieldByName("DESCRIPT").AsString().trimmed());
    };
    cdsPlans->SetCommandText("SELECT INSURANCEPLAN.INSURANCEPLANPK, INSURANCEPLAN.INSURANCEPK, INSURANCE.INSURANCEID, "
                             "INSURANCEPLAN.DESCRIPT FROM INSURANCEPLAN INNER JOIN INSURANCE "
                             "ON INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK ORDER BY INSURANCE.INSURANCEID");

    gbBaseFee = new QGroupBox("Base Fee Information", this);
    auto *fee = new QHBoxLayout(gbBaseFee);
    auto *feeForm = new QFormLayout;
    edBASEFEE = AddFieldEdit(feeForm, "Base Fee", cdsItem, "BASEFEE", true);
    edMINUTECHARGE = AddFieldEdit(feeForm, "Minute Rate", cdsItem, "MINUTECHARGE");
    edINCREMENT = AddFieldEdit(feeForm, "Increment", cdsItem, "INCREMENT");
    btnToggle = DialogButton("Apply", gbBaseFee);
    fee->addLayout(feeForm, 1);
    fee->addWidget(btnToggle, 0, Qt::AlignBottom);

    auto *gbCoverage = new QGroupBox("Insurance Coverage", this);
    gCoverage = new TDBGrid(gbCoverage);
    gCoverage->SetAllowSorting(false);
    gCoverage->SetDataSet(cdsCoverage);
    (new QVBoxLayout(gbCoverage))->addWidget(gCoverage);

    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbBaseFee);
    layout->addWidget(gbCoverage, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnClose}));
    resize(620, 520);

    ConnectGuarded(btnToggle, [this] { btnToggleClick(); });
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);
    keys->Bind(Qt::Key_Insert, btnNew);
    keys->Bind(Qt::Key_F2, btnEdit);
    keys->Bind(Qt::Key_Delete, btnDelete);
    CurrentCoverage = this;
}

TfmCoverage::~TfmCoverage()
{
    if (CurrentCoverage == this) CurrentCoverage = FPrevious;
    delete gCoverage;   // the grid lets go of the dataset before it goes
}

int TfmCoverage::ItemPK() const
{
    const TField &key = cdsItem->FieldByName("ITEMPK");
    return key.IsNull() ? -1 : key.AsInteger();
}

bool TfmCoverage::ItemLocked() const { return edBASEFEE->ReadOnly(); }

void TfmCoverage::LockItem(bool ALocked)
{
    for (TDBEdit *edit : {edBASEFEE, edMINUTECHARGE, edINCREMENT}) edit->SetReadOnly(ALocked);
    btnToggle->setText(ALocked ? "Edit" : "Apply");
}

void TfmCoverage::OpenCoverage()
{
    cdsCoverage->Close();
    cdsCoverage->ParamByName("ITEMPK").SetAsInteger(ItemPK());
    cdsCoverage->Open();
    gCoverage->SetGroupColumn(gCoverage->ColumnOf("INSURANCENAME"));
}

void TfmCoverage::Load()
{
    cdsItem->Close();
    cdsItem->ParamByName("PK").SetAsInteger(iCodeSetPK);
    cdsItem->Open();
    const bool single = cdsItem->RecordCount() == 1;
    if (!single) {
        cdsItem->Append();
        cdsItem->FieldByName("CODESETPK").SetAsInteger(iCodeSetPK);
    }
    LockItem(single);
    OpenCoverage();
    cdsPlans->Close();
    cdsPlans->Open();
}

void TfmCoverage::btnToggleClick()
{
    if (ItemLocked()) {
        LockItem(false);
        cdsItem->Edit();
        return;
    }
    if (cdsItem->FieldByName("BASEFEE").IsNull()) {
        MessageDlg("You must enter a Base Fee.", mtError, mbOK, this);
        return;
    }
    ApplyOrRaise(*cdsItem);
    const int key = ItemPK();
    cdsItem->Close();
    cdsItem->Open();
    cdsItem->Locate("ITEMPK", TValue(key));
    LockItem(true);
    OpenCoverage();
}

bool TfmCoverage::ItemOK()
{
    cdsItem->CheckBrowseMode();
    if (cdsItem->ChangeCount() > 0) {
        if (MessageDlg("Apply changes to Item?", mtConfirmation, mbYesNo, this) != mrYes) {
            cdsItem->Edit();
            return false;
        }
        if (cdsItem->ApplyUpdates(0) != 0) {
            cdsItem->Edit();
            return false;
        }
    } else {
        cdsItem->CancelUpdates();
    }
    LockItem(true);
    return true;
}

void TfmCoverage::AfterDetail()
{
    const int option = ShowChargeOptions();
    const int plan = cdsCoverage->FieldByName("INSURANCEPLANPK").AsInteger();
    const int payer = MainConnection->ExecScalar("SELECT INSURANCEPK FROM INSURANCEPLAN WHERE INSURANCEPLANPK = :P", {{"P", plan}}).toInt();
    ApplyChargesToPlans(option, payer);
    OpenCoverage();
}

void TfmCoverage::btnNewClick()
{
    if (ItemPK() < 0 || !ItemOK()) return;
    if (ShowCoverageDetail(true, ItemPK())) AfterDetail();
}

void TfmCoverage::btnEditClick()
{
    if (!cdsCoverage->Active() || cdsCoverage->IsEmpty() || !ItemOK()) return;
    if (ShowCoverageDetail(false, ItemPK())) AfterDetail();
}

void TfmCoverage::btnDeleteClick()
{
    if (!cdsCoverage->Active() || cdsCoverage->IsEmpty() || cdsCoverage->FieldByName("INSURANCEITEMPK").IsNull()) return;
    ConfirmDeleteRecord(*cdsCoverage);
}

void TfmCoverage::ApplyChargesToPlans(int AOption, int AInsurancePK)
{
    if (AOption != 1 && AOption != 2) return;
    std::vector<TValue> values;
    for (const char *column : CopiedColumns) {
        const TField &f = cdsCoverage->FieldByName(column);
        values.emplace_back(f.DataType(), f.Value());
    }
    const int item = ItemPK();
    try {
        // Every plan's copy lands, or none does: a refused write undoes the others and its error is shown.
        TBusy busy(gCoverage);
        TDBTransaction transaction(*MainConnection);
        TClientDataSet plans(MainConnection);
        plans.SetCommandText(sPlanSQL + (AOption == 1 ? " WHERE INSURANCEPK = :INSURANCEPK" : ""));
        if (AOption == 1) plans.ParamByName("INSURANCEPK").SetAsInteger(AInsurancePK);
        plans.Open();
        TClientDataSet target(MainConnection);
        target.SetCommandText("SELECT INSURANCEITEMPK, ITEMPK, INSURANCEPLANPK, CUSTOMARY, QUANTITYLIMIT, NOTIFICATION, "
                              "MINUTECHARGE, INCREMENT FROM INSURANCEITEM WHERE ITEMPK = :ITEMPK AND INSURANCEPLANPK = :PLANPK");
        target.SetUpdateTableName("INSURANCEITEM");
        target.SetKeyFields("INSURANCEITEMPK");
        for (plans.First(); !plans.Eof(); plans.Next()) {
            const int plan = plans.FieldByName("INSURANCEPLANPK").AsInteger();
            target.Close();
            target.ParamByName("ITEMPK").SetAsInteger(item);
            target.ParamByName("PLANPK").SetAsInteger(plan);
            target.Open();
            if (target.RecordCount() > 1) continue;   // ambiguous: left alone
            if (target.IsEmpty()) {
                target.Append();
                target.FieldByName("INSURANCEPLANPK").SetAsInteger(plan);
            } else {
                target.Edit();
            }
            for (int i = 0; i < int(std::size(CopiedColumns)); ++i) target.FieldByName(CopiedColumns[i]).SetValue(values[i]);
            target.FieldByName("ITEMPK").SetAsInteger(item);
            target.Post();
            if (target.ApplyUpdates(0) != 0)
                throw EDatabaseError(target.ApplyErrors().empty() ? QString("The charges could not be copied to the plans.")
                                                                  : target.ApplyErrors().front().Message);
        }
        transaction.Commit();
    } catch (...) {
        OpenCoverage();
        throw;
    }
    OpenCoverage();
}

// ---- TfmCoverageDetail

TfmCoverageDetail::TfmCoverageDetail(TfmCoverage &ACoverage, bool ANewRecord, int AItemPK)
    : QDialog(&ACoverage, FixedDialogFlags), bNewRecord(ANewRecord), iItemPK(AItemPK), FCoverage(ACoverage)
{
    ApplyDesignedFont(this);
    setWindowTitle("Coverage Detail");
    TClientDataSet *rows = ACoverage.cdsCoverage;
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    frame.Box->setTitle("Coverage");
    auto *form = new QFormLayout(frame.Box);
    ACoverage.cdsPlans->Close();
    ACoverage.cdsPlans->Open();
    cbINSURANCEPLANPK = AddFieldLookup(form, "Insurance Plan", rows, "INSURANCEPLANPK", ACoverage.cdsPlans, "INSURANCEPLANPK",
                                       "PLANDISPLAY", true);
    edCUSTOMARY = AddFieldEdit(form, "Base Charge", rows, "CUSTOMARY", true);
    edQUANTITYLIMIT = AddFieldEdit(form, "Quantity Limit", rows, "QUANTITYLIMIT");
    cbNOTIFICATION = new TDBCheckBox("Notification", frame.Box);
    cbNOTIFICATION->SetValues("T", "F");
    cbNOTIFICATION->Bind(rows, "NOTIFICATION");
    form->addRow(QString(), cbNOTIFICATION);
    edMINUTECHARGE = AddFieldEdit(form, "Minute Charge", rows, "MINUTECHARGE");
    edINCREMENT = AddFieldEdit(form, "Increment", rows, "INCREMENT");
    frame.Box->setMinimumWidth(400);
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    if (bNewRecord) {
        rows->Append();
        rows->FieldByName("ITEMPK").SetAsInteger(iItemPK);
        rows->FieldByName("NOTIFICATION").SetAsString("F");
    } else {
        rows->Edit();
    }
}

void TfmCoverageDetail::btnOKClick()
{
    if (!CommitPendingEdits(this)) return;
    TClientDataSet &rows = *FCoverage.cdsCoverage;
    if (rows.FieldByName("INSURANCEPLANPK").IsNull()) {
        MessageDlg("You must select an Insurance Plan.", mtError, mbOK, this);
        return;
    }
    if (rows.FieldByName("CUSTOMARY").IsNull()) {
        MessageDlg("You must select a Customary Fee.", mtError, mbOK, this);
        return;
    }
    if (!ConfirmApplyUpdates(rows)) return;
    bContinue = true;
    done(mrOk);
}

void TfmCoverageDetail::done(int AResult)
{
    if (AResult != mrOk && KeepOpenForChanges(*FCoverage.cdsCoverage)) return;
    QDialog::done(AResult == QDialog::Rejected ? int(mrCancel) : AResult);
}

// ---- TfmChargeOptions

TfmChargeOptions::TfmChargeOptions(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Apply Charges");
    rgOptions = new TRadioGroup("Options", {"Only the Selected Plan", "All Plans Within The Insurance Co", "All Plans"}, this);
    rgOptions->SetItemIndex(0);
    btnOK = DialogButton("&OK", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rgOptions);
    layout->addLayout(ButtonRow({}, {btnOK}));
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    (new TFormKeys(this))->Bind(Qt::Key_Return, btnOK);
}

// ---- entry points

void ShowCoverage(int ACodeSetPK, int ASecurity)
{
    if (!CheckAccess(ASecurity, anEdit)) return;
    try {
        TfmCoverage coverage;   // the current coverage window while it lives
        coverage.iCodeSetPK = ACodeSetPK;
        coverage.Load();
        ShowModal(coverage);
    } catch (...) {
        ResetCursor();
        throw;
    }
    ResetCursor();
}

bool ShowCoverageDetail(bool ANewRecord, int AItemPK)
{
    if (!CurrentCoverage) return false;
    bool saved = false;
    {
        TfmCoverageDetail detail(*CurrentCoverage, ANewRecord, AItemPK);
        ShowModal(detail);
        saved = detail.bContinue;
    }
    ResetCursor();
    return saved;
}

int ShowChargeOptions()
{
    TfmChargeOptions options;
    ShowModal(options);
    return options.rgOptions->ItemIndex();
}
