#include "TfmLineitem.h"

#include "CommonRoutines.h"
#include "DBControls.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "SQLQuery.h"
#include "StoredProc.h"
#include "TButtonEdit.h"
#include "TCodeSetFunctions.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TNextPK.h"
#include "TfmInventorySearchBasic.h"
#include "PendingEdits.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const AdmissionPayerSql =
    "SELECT ADMISSION.INSURANCEHISTORYPK, ADMISSION.ADMITDATE, ADMISSION.DISCHARGEDATE, "
    "INSURANCEHISTORY.INSURANCEPLANPK, INSURANCE.INSURANCEPK, Coalesce(INSURANCE.SELFPAY, 'F') SELFPAY "
    "FROM ADMISSION, INSURANCEHISTORY, INSURANCEPLAN, INSURANCE "
    "WHERE ADMISSION.INSURANCEHISTORYPK = INSURANCEHISTORY.INSURANCEHISTORYPK "
    "AND INSURANCEHISTORY.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK "
    "AND INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK AND ADMISSION.ADMISSIONPK=:ADMISSIONPK";

const char *const ItemFeesSql =
    "SELECT ITEM.ITEMPK, ITEM.BASEFEE, ITEM.INSURANCEFEE, ITEM.MINUTECHARGE, ITEM.INSURANCEMINUTECHARGE, "
    "ITEM.INCREMENT, CODESET.AWP, CODESET.NONDIMINISH FROM ITEM, CODESET "
    "WHERE ITEM.CODESETPK=CODESET.CODESETPK AND CODESET.CODESETPK=:CODESETPK";

const char *const PayerPricingSql =
    "SELECT ItemPayerPricingPK, InsurancePK, ItemPK, Customary, MinuteCharge, Increment, QtyLimit, Notify "
    "FROM ItemPayerPricing WHERE ItemPK=:ITEMPK AND InsurancePK=:INSURANCEPK";

TValue FieldValue(const TField &AField) { return TValue(AField.DataType(), AField.Value()); }

const Currency OneCent = Currency::FromRaw(100);

// A money column that holds 0.01 or more.
bool AtLeastOneCent(const TField &AField) { return !AField.IsNull() && AField.AsCurrency() >= OneCent; }

bool InEndDateRange(const QString &ARevenueCode)
{
    const QString code = ARevenueCode.trimmed();
    return !code.isEmpty() && code >= "0193" && code <= "0210";
}

QLabel *AddRow(QFormLayout *AForm, const QString &ACaption, QWidget *AField)
{
    auto *label = new QLabel(ACaption);
    AForm->addRow(label, AField);
    return label;
}

} // namespace

TfmLineitem::TfmLineitem(QWidget *AOwner, int AServiceEventPK, int ACodeSetPK, int AAdmissionPK, int ALineItemType)
    : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Line Item");
    cdsLine = new TClientDataSet(MainConnection, this);
    cdsLine->SetCommandText("SELECT * FROM SERVICEEVENT WHERE SERVICEEVENTPK=:SERVICEEVENTPK");
    cdsLine->SetUpdateTableName("SERVICEEVENT");
    cdsAdmission = new TClientDataSet(MainConnection, this);
    cdsAdmission->SetCommandText(AdmissionPayerSql);
    cdsStockRooms = new TClientDataSet(MainConnection, this);
    cdsStockRooms->SetCommandText("SELECT STOCKROOMPK, DESCRIPT FROM STOCKROOM WHERE PULLFROM<>0 ORDER BY DESCRIPT");

    gbDetail = new QGroupBox("Detail", this);
    auto *form = new QFormLayout(gbDetail);
    beItem = new TButtonEdit;
    beItem->setObjectName("beItem");
    beItem->setMinimumWidth(320);
    lblItem = AddRow(form, "Item", beItem);
    dtServiceDate = new TDBDateEdit;
    dtServiceDate->Bind(cdsLine, "SERVICEDATE");
    lblServiceDate = AddRow(form, "Service Date", dtServiceDate);
    dtEndDate = new TDBDateEdit;
    dtEndDate->Bind(cdsLine, "ENDDATE");
    lblEndDate = AddRow(form, "End Date", dtEndDate);
    neQty = new QLineEdit;
    neQty->setObjectName("neQty");
    neQty->setAlignment(Qt::AlignRight);
    lblQty = AddRow(form, "Qty", neQty);
    auto *cost = new QWidget;
    auto *costLayout = new QHBoxLayout(cost);
    costLayout->setContentsMargins(0, 0, 0, 0);
    ebUnitCost = new TDBEdit;
    ebUnitCost->Bind(cdsLine, "COSTPERUNIT");
    ebMinuteRate = new TDBEdit;
    ebMinuteRate->Bind(cdsLine, "MINUTERATE");
    costLayout->addWidget(ebUnitCost);
    costLayout->addWidget(ebMinuteRate);
    lblUnitCost = AddRow(form, "Unit Cost", cost);
    ebBaseCharge = new TDBEdit;
    ebBaseCharge->Bind(cdsLine, "BASECHARGE");
    lblBaseCharge = AddRow(form, "Base Charge", ebBaseCharge);
    cbExcludeFromClaim = new TDBCheckBox("Exclude From Claim");
    cbExcludeFromClaim->Bind(cdsLine, "EXCLUDEFROMCLAIM");
    cbExcludeFromClaim->SetValues("T", "F");
    form->addRow(QString(), cbExcludeFromClaim);
    lcbPulledFrom = new TDBLookupComboBox;
    lcbPulledFrom->SetListSource(cdsStockRooms, "STOCKROOMPK", "DESCRIPT");
    lcbPulledFrom->Bind(cdsLine, "STOCKROOMPK");
    lblPulledFrom = AddRow(form, "Pulled From", lcbPulledFrom);
    ebRevenueCode = new TDBEdit;
    ebRevenueCode->Bind(cdsLine, "REVENUECODE");
    lblRevenueCode = AddRow(form, "Revenue Code", ebRevenueCode);

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbDetail);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TfmLineitem::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmLineitem::btnCancelClick);
    connect(beItem, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnItemClick(); }); });
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK);
    FKeys->Bind(Qt::Key_Escape, btnCancel);

    // Create: the former item and stock room, the inventory switch, the stock rooms.
    FAdjustInvenotry = InventoryAdjusted();
    cdsStockRooms->Open();
    cdsStockRooms->First();
    if (ALineItemType == ltItem) {
        const int saved = ReadSetting("LineItem", "StockRoomPK").trimmed().toInt();
        if (saved >= 1) cdsStockRooms->Locate("STOCKROOMPK", TValue(saved));
        if (!cdsStockRooms->IsEmpty()) FPreselectedStockRoomPK = cdsStockRooms->FieldByName("STOCKROOMPK").AsInteger();
    }
    FServiceEventPK = AServiceEventPK;
    FCodeSetPK = ACodeSetPK;
    FAdmissionPK = AAdmissionPK;
    FLineItemType = ALineItemType;
    FIncrement = 1;
    ShowPulledFrom(false);
    SetMinutePricing(false, "Qty", "Unit Cost");
    LoadLine();
}

TfmLineitem::~TfmLineitem()
{
    if (PulledFromShown() && cdsLine->Active() && !cdsLine->IsEmpty()) {
        const TField *room = cdsLine->FindField("STOCKROOMPK");
        if (room && !room->IsNull()) WriteSetting("LineItem", "StockRoomPK", room->AsString());
    }
}

QVariant TfmLineitem::Scalar(const QString &ASql, int APK) const
{
    return cdsLine->Connection()->ExecScalar(ASql, {{"PK", APK}});
}

bool TfmLineitem::NonDiminishing(int ACodeSetPK) const
{
    return Scalar("Select NONDIMINISH FROM CODESET WHERE CODESETPK=:PK", ACodeSetPK).toString() == "T";
}

bool TfmLineitem::Incidental(int ACodeSetPK) const
{
    return Scalar("Select Coalesce(INCIDENTAL, 'F') Incidental FROM CODESET WHERE CODESETPK=:PK", ACodeSetPK).toString()
           == "T";
}

bool TfmLineitem::ChargedByMinute() const { return lblBaseCharge->isVisibleTo(this); }
bool TfmLineitem::EndDateApplies() const { return lblEndDate->isVisibleTo(this); }
bool TfmLineitem::PulledFromShown() const { return lblPulledFrom->isVisibleTo(this); }

void TfmLineitem::ShowPulledFrom(bool AShown)
{
    lblPulledFrom->setVisible(AShown);
    lcbPulledFrom->setVisible(AShown);
    // A new item line starts in the stock room used last.
    if (AShown && FNew && FPreselectedStockRoomPK > 0 && cdsLine->FieldByName("STOCKROOMPK").IsNull())
        cdsLine->FieldByName("STOCKROOMPK").SetAsInteger(FPreselectedStockRoomPK);
}

void TfmLineitem::SetMinutePricing(bool AByMinute, const QString &AQtyCaption, const QString &ACostCaption)
{
    lblQty->setText(AQtyCaption);
    lblUnitCost->setText(ACostCaption);
    ebUnitCost->setVisible(!AByMinute);
    ebMinuteRate->setVisible(AByMinute);
    lblBaseCharge->setVisible(AByMinute);
    ebBaseCharge->setVisible(AByMinute);
}

void TfmLineitem::ApplyRevenueCodeRule(bool AClearEndDate)
{
    const bool range = InEndDateRange(cdsLine->FieldByName("REVENUECODE").AsString());
    lblServiceDate->setText(range ? "Start Date" : "Service Date");
    lblEndDate->setVisible(range);
    dtEndDate->setVisible(range);
    if (!range && AClearEndDate && !cdsLine->FieldByName("ENDDATE").IsNull()) cdsLine->FieldByName("ENDDATE").Clear();
}

void TfmLineitem::LoadLine()
{
    cdsAdmission->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsAdmission->Open();
    cdsLine->ParamByName("SERVICEEVENTPK").SetAsInteger(FServiceEventPK);
    cdsLine->Open();
    if (!cdsLine->IsEmpty()) {
        TClientDataSet &l = *cdsLine;
        FOriginalQty = l.FieldByName("UNITS").AsInteger();
        const int item = l.FieldByName("CODESETPK").AsInteger();
        if (FLineItemType == ltItem) ShowPulledFrom(!NonDiminishing(item));
        l.Edit();
        FOriginalItemPK = item;
        FOriginalStockRoomPK = l.FieldByName("STOCKROOMPK").IsNull() ? 0 : l.FieldByName("STOCKROOMPK").AsInteger();
        l.FieldByName("REVENUECODE").SetAsString(TCodeSetFunctions::GetRevenueCode(item));
        ApplyRevenueCodeRule(false);
        if (l.FieldByName("MINUTES").IsNull()) {
            SetMinutePricing(false, "Qty", "Unit Cost");
            SetQuantity(l.FieldByName("UNITS").AsInteger());
        } else {
            SetMinutePricing(true, "Minutes", "Minute Rate");
            SetQuantity(l.FieldByName("MINUTES").AsInteger());
            // The increment of the item's pricing, so that a change of the minutes is charged as when it was
            // priced (not per minute).
            const TItemPrice price = LookUpPrice(item);
            if (price.ByMinute) FIncrement = price.Increment;
        }
        ShowItemText();
        return;
    }
    FNew = true;
    FOriginalQty = 0;
    TClientDataSet &l = *cdsLine;
    l.Append();
    l.FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    if (!cdsAdmission->IsEmpty() && !cdsAdmission->FieldByName("ADMITDATE").IsNull())
        l.FieldByName("SERVICEDATE").SetAsDateTime(cdsAdmission->FieldByName("ADMITDATE").AsDateTime());
    l.FieldByName("LINEITEMTYPE").SetAsInteger(FLineItemType);
    l.FieldByName("ADDEDBY").SetAsString(CurrentUserName.left(25));
    const TDateTime now = Now();
    l.FieldByName("TIMEADDED").SetAsDateTime(DateOf(now) + TimeToMinute(now));
    l.FieldByName("EXCLUDEFROMCLAIM").SetAsString("F");
    l.FieldByName("RELATEDTOPRIMARYDIAG").SetAsString("T");
    SetQuantity(1);
    if (FCodeSetPK > 0) {
        l.FieldByName("CODESETPK").SetAsInteger(FCodeSetPK);
        PriceItem(FCodeSetPK);
        if (FLineItemType == ltItem) ShowPulledFrom(!NonDiminishing(FCodeSetPK));
        l.FieldByName("REVENUECODE").SetAsString(TCodeSetFunctions::GetRevenueCode(FCodeSetPK));
        ShowItemText();
    }
    ApplyRevenueCodeRule(false);   // no item yet: a service date without an end date
}

void TfmLineitem::btnItemClick()
{
    static const TSearchType searches[] = {stProcedure, stInventory, stDrug};
    TfmInventorySearchBasic search(this, searches[FLineItemType]);
    if (ShowModal(search) != mrOk) return;
    ChooseItem(search.CodesetPK());
}

void TfmLineitem::ChooseItem(int ACodeSetPK)
{
    TClientDataSet &l = *cdsLine;
    if (l.State() != dsEdit && l.State() != dsInsert) l.Edit();
    l.FieldByName("CODESETPK").SetAsInteger(ACodeSetPK);
    if (FLineItemType == ltItem) {
        l.FieldByName("EXCLUDEFROMCLAIM").SetAsString(Incidental(ACodeSetPK) ? "T" : "F");
        const bool nonDiminishing = NonDiminishing(ACodeSetPK);
        ShowPulledFrom(!nonDiminishing);
        if (nonDiminishing) l.FieldByName("STOCKROOMPK").Clear();
    } else {
        ShowPulledFrom(false);
        l.FieldByName("STOCKROOMPK").Clear();
        if (FLineItemType == ltDrug) l.FieldByName("EXCLUDEFROMCLAIM").SetAsString(Incidental(ACodeSetPK) ? "T" : "F");
    }
    PriceItem(ACodeSetPK);
    l.FieldByName("REVENUECODE").SetAsString(TCodeSetFunctions::GetRevenueCode(ACodeSetPK));
    ApplyRevenueCodeRule(true);
    ShowItemText();
}

TfmLineitem::TItemPrice TfmLineitem::LookUpPrice(int ACodeSetPK) const
{
    TItemPrice price;
    TSQLQuery fees(*cdsLine->Connection());
    fees.SetSQL(ItemFeesSql);
    fees.ParamByName("CODESETPK").SetAsInteger(ACodeSetPK);
    fees.Open();
    if (fees.Eof()) return price;
    price.Found = true;
    price.AWP = FieldValue(fees.FieldByName("AWP"));
    const bool selfPay = !cdsAdmission->IsEmpty() && cdsAdmission->FieldByName("SELFPAY").AsString() == "T";
    TSQLQuery pricing(*cdsLine->Connection());
    pricing.SetSQL(PayerPricingSql);
    pricing.ParamByName("ITEMPK").SetAsInteger(fees.FieldByName("ITEMPK").AsInteger());
    if (!cdsAdmission->IsEmpty() && !cdsAdmission->FieldByName("INSURANCEPK").IsNull())
        pricing.ParamByName("INSURANCEPK").SetAsInteger(cdsAdmission->FieldByName("INSURANCEPK").AsInteger());
    else
        pricing.ParamByName("INSURANCEPK").SetValue(NullValue(ftInteger));
    pricing.Open();
    if (!pricing.Eof() && !selfPay) {
        if (AtLeastOneCent(pricing.FieldByName("MinuteCharge"))) {
            price.ByMinute = true;
            price.MinuteRate = FieldValue(pricing.FieldByName("MinuteCharge"));
            price.BaseCharge = FieldValue(pricing.FieldByName("Customary"));
            price.Increment = std::max(1, pricing.FieldByName("Increment").AsInteger());
        } else {
            price.CostCaption = "Unit Charge";
            price.CostPerUnit = FieldValue(pricing.FieldByName("Customary"));
        }
        return price;
    }
    if (AtLeastOneCent(fees.FieldByName("MINUTECHARGE"))) {
        price.ByMinute = true;
        price.MinuteRate = FieldValue(fees.FieldByName(selfPay ? "MINUTECHARGE" : "INSURANCEMINUTECHARGE"));
        price.BaseCharge = FieldValue(fees.FieldByName(selfPay ? "BASEFEE" : "INSURANCEFEE"));
        price.Increment = std::max(1, fees.FieldByName("INCREMENT").AsInteger());
    } else {
        price.CostPerUnit = FieldValue(fees.FieldByName(selfPay ? "BASEFEE" : "INSURANCEFEE"));
    }
    return price;
}

void TfmLineitem::PriceItem(int ACodeSetPK)
{
    TClientDataSet &l = *cdsLine;
    const TItemPrice price = LookUpPrice(ACodeSetPK);
    FIncrement = price.Increment;
    if (price.Found) l.FieldByName("AWP").SetValue(price.AWP);
    if (price.ByMinute) {
        SetMinutePricing(true, "Minutes", "Minute Rate");
        l.FieldByName("MINUTERATE").SetValue(price.MinuteRate);
        l.FieldByName("BASECHARGE").SetValue(price.BaseCharge);
        return;
    }
    SetMinutePricing(false, "Qty", price.CostCaption);
    l.FieldByName("MINUTERATE").Clear();
    l.FieldByName("BASECHARGE").Clear();
    l.FieldByName("COSTPERUNIT").SetValue(price.CostPerUnit);
}

void TfmLineitem::ShowItemText()
{
    const TField &code = cdsLine->FieldByName("CODESETPK");
    if (code.IsNull()) {
        beItem->SetText(QString());
        return;
    }
    QString description, text;
    switch (FLineItemType) {
    case ltService: text = GetCodeWithModifiers(code.AsInteger(), description); break;
    case ltItem: text = GetCodeAndDescription(code.AsInteger(), description); break;
    default: text = GetFormattedNDC(code.AsInteger(), description); break;
    }
    beItem->SetText(text + ": " + description);
}

double TfmLineitem::Quantity() const
{
    QString text = neQty->text().trimmed();
    bool negative = false;
    if (text.startsWith('(') && text.endsWith(')')) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    const QLocale locale;
    text.remove(locale.groupSeparator());
    if (locale.decimalPoint() != ".") {
        text.remove(',');
        text.replace(locale.decimalPoint(), ".");
    } else {
        text.remove(',');
    }
    const double value = text.toDouble();
    return negative ? -value : value;
}

void TfmLineitem::SetQuantity(double AValue)
{
    neQty->setText(FormatFloat("#,0;(#,0)", AValue, LocaleFormatSettings()));
}

bool TfmLineitem::ValidateLine()
{
    TClientDataSet &l = *cdsLine;
    if (l.State() != dsEdit && l.State() != dsInsert) l.Edit();
    const auto refuse = [this](const QString &AText) {
        MessageDlg(AText, mtError, mbOK, this);
        return false;
    };
    if (l.FieldByName("SERVICEEVENTPK").IsNull())
        l.FieldByName("SERVICEEVENTPK").SetAsInteger(TNextPK::GetNextServiceEventPK());
    if (l.FieldByName("CODESETPK").IsNull()) return refuse("You must select an Item.");
    if (l.FieldByName("SERVICEDATE").IsNull())
        return refuse(EndDateApplies() ? "You must enter a Start Date." : "You must enter a Service Date.");
    if (EndDateApplies() && l.FieldByName("ENDDATE").IsNull()) return refuse("You must enter an End Date.");
    const bool byMinute = ChargedByMinute();
    if (byMinute && l.FieldByName("MINUTERATE").IsNull()) return refuse("You must enter a Minute Charge.");
    if (byMinute && l.FieldByName("BASECHARGE").IsNull()) return refuse("You must enter a Base Charge.");
    if (FLineItemType == ltItem && !NonDiminishing(l.FieldByName("CODESETPK").AsInteger())
        && l.FieldByName("STOCKROOMPK").IsNull())
        return refuse("You must select the stock room the item was pulled from.");
    const int quantity = int(Round(Quantity()));
    if (quantity == 0)
        return refuse(byMinute ? "You must enter a number of Minutes." : "You must enter a Quantity.");
    if (byMinute) {
        l.FieldByName("UNITS").SetAsInteger(1);
        l.FieldByName("MINUTES").SetAsInteger(quantity);
        const int64_t increments = Round(double(quantity) / double(FIncrement));
        l.FieldByName("COSTPERUNIT")
            .SetAsCurrency(l.FieldByName("MINUTERATE").AsCurrency() * increments
                           + l.FieldByName("BASECHARGE").AsCurrency());
    } else {
        // A line switched to an item charged per unit keeps no minutes of its former item.
        l.FieldByName("UNITS").SetAsInteger(quantity);
        l.FieldByName("MINUTES").Clear();
    }
    return true;
}

bool InventoryAdjusted()
{
    return MainConnection->ExecScalar("SELECT ADJUSTINVENTORY FROM BILLINGCONFIG").toLongLong() != 0;
}

void RecordInventoryUsage(TSQLConnection &AConnection, int ACodeSetPK, int AAdmissionPK, int AQuantity, int AStockRoomPK)
{
    if (AQuantity == 0) return;
    TSQLStoredProc proc(AConnection, "Inventory_RecordUsage");
    proc.Params().Add("@CodesetPK", ftInteger).SetAsInteger(ACodeSetPK);
    proc.Params().Add("@AdmissionPK", ftInteger).SetAsInteger(AAdmissionPK);
    proc.Params().Add("@Quantity", ftInteger).SetAsInteger(AQuantity);
    proc.Params().Add("@UserName", ftString).SetAsString(CurrentUserName);
    proc.Params().Add("@StockRoomPK", ftInteger).SetAsInteger(AStockRoomPK);
    proc.ExecProc();
}

void TfmLineitem::RecordInventory()
{
    const TClientDataSet &l = *cdsLine;
    const int units = l.FieldByName("UNITS").AsInteger();
    const int item = l.FieldByName("CODESETPK").AsInteger();
    const int room = l.FieldByName("STOCKROOMPK").IsNull() ? 0 : l.FieldByName("STOCKROOMPK").AsInteger();
    const bool existed = FOriginalItemPK != -1;
    if (existed && (item != FOriginalItemPK || room != FOriginalStockRoomPK)) {
        // What was taken before goes back where it came from; the line's quantity is taken from its room now.
        TSQLConnection &connection = *l.Connection();
        if (FOriginalStockRoomPK > 0) RecordInventoryUsage(connection, FOriginalItemPK, FAdmissionPK, -FOriginalQty, FOriginalStockRoomPK);
        if (room > 0) RecordInventoryUsage(connection, item, FAdmissionPK, units, room);
    } else if (room > 0) {
        RecordInventoryUsage(*l.Connection(), item, FAdmissionPK, units - FOriginalQty, room);
    }
}

bool TfmLineitem::SaveLine()
{
    if (!ValidateLine()) return false;
    TClientDataSet &l = *cdsLine;
    l.Post();
    const Currency total = l.FieldByName("COSTPERUNIT").AsCurrency() * int64_t(l.FieldByName("UNITS").AsInteger());
    if (MessageDlg("Total Charge $" + FormatCurr("#0.00", total) + ". Apply Updates?", mtConfirmation, mbYesNo, this)
        != mrYes) {
        l.Edit();
        return false;
    }
    try {
        TDBTransaction transaction(*l.Connection());
        if (l.ApplyUpdates(0) != 0) {
            const QString why = l.ApplyErrors().empty() ? QString() : l.ApplyErrors().front().Message;
            transaction.Rollback();
            l.Edit();
            if (!why.isEmpty()) MessageDlg(why, mtError, mbOK, this);
            return false;
        }
        FServiceEventPK = l.FieldByName("SERVICEEVENTPK").AsInteger();
        if (FLineItemType == ltItem && FAdjustInvenotry) RecordInventory();
        transaction.Commit();
    } catch (...) {
        if (l.State() == dsBrowse && !l.IsEmpty()) l.Edit();
        throw;
    }
    return true;
}

void TfmLineitem::btnOKClick()
{
    if (!CommitPendingEdits(this)) return;
    RunGuarded([this] {
        if (SaveLine()) done(mrOk);
    });
}

void TfmLineitem::btnCancelClick() { done(mrCancel); }

void TfmLineitem::reject() { btnCancelClick(); }

TfmServiceItem::TfmServiceItem(QWidget *AOwner, int AServiceEventPK, int ACodeSetPK, int AAdmissionPK)
    : TfmLineitem(AOwner, AServiceEventPK, ACodeSetPK, AAdmissionPK, ltService)
{
    setWindowTitle("Service Item");
}

TfmHospitalItem::TfmHospitalItem(QWidget *AOwner, int AServiceEventPK, int ACodeSetPK, int AAdmissionPK)
    : TfmLineitem(AOwner, AServiceEventPK, ACodeSetPK, AAdmissionPK, ltItem)
{
    setWindowTitle("Item");
}

TfmDrugitem::TfmDrugitem(QWidget *AOwner, int AServiceEventPK, int ACodeSetPK, int AAdmissionPK)
    : TfmLineitem(AOwner, AServiceEventPK, ACodeSetPK, AAdmissionPK, ltDrug)
{
    setWindowTitle("Drug Item");
}

bool ShowChargeLine(TLineItemType AKind, int &AServiceEventPK, int AAdmissionPK, int ACodeSetPK)
{
    std::unique_ptr<TfmLineitem> form;
    switch (AKind) {
    case ltService: form = std::make_unique<TfmServiceItem>(nullptr, AServiceEventPK, ACodeSetPK, AAdmissionPK); break;
    case ltItem: form = std::make_unique<TfmHospitalItem>(nullptr, AServiceEventPK, ACodeSetPK, AAdmissionPK); break;
    case ltDrug: form = std::make_unique<TfmDrugitem>(nullptr, AServiceEventPK, ACodeSetPK, AAdmissionPK); break;
    }
    const bool ok = ShowModal(*form) == mrOk;
    if (ok) AServiceEventPK = form->ServiceEventPK();
    form.reset();
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return ok;
}
