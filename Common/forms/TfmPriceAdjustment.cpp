#include "TfmPriceAdjustment.h"

#include "ClientDataSet.h"
#include "Currency.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"
#include "TCodeSetFunctions.h"
#include "PendingEdits.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const PriceColumns[] = {"BASEFEE", "MINUTECHARGE", "INCREMENT"};

// A price column's value after a change (as read when unchanged); empty counts as 0.
double PriceValue(const TClientDataSet &ARow, const char *AColumn)
{
    const TField &f = ARow.FieldByName(AColumn);
    return f.IsNull() ? 0.0 : f.AsFloat();
}

} // namespace

QString PriceAdjustmentCode(const TClientDataSet &ARow)
{
    const QString code = ARow.FieldByName("CODEID").AsString().trimmed();
    const int type = ARow.FieldByName("CODETYPEPK").AsInteger();
    if (type == 3 || type == 7) return FormatNDC(code).left(15);
    if (type != 1) return code.left(15);
    QString shown = code;
    const QString separator = ARow.FieldByName("MODSEPARATOR").AsString();
    for (const char *mod : {"MOD1", "MOD2", "MOD3", "MOD4"}) {
        const QString m = ARow.FieldByName(mod).AsString().trimmed();
        if (!m.isEmpty()) shown += separator + m;
    }
    return shown.left(15);
}

// ---- TdmPriceAdjustment

TdmPriceAdjustment::TdmPriceAdjustment(QObject *AOwner, TFormNotification AFormNotification)
    : QObject(AOwner), FFormNotification(std::move(AFormNotification))
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database");
    cdsCodeType = new TClientDataSet(MainConnection, this);
    cdsCodeType->SetCommandText("SELECT CODETYPEPK, CODETYPEID, DESCRIPT FROM CODETYPE WHERE CODETYPEPK IN (1, 3, 5, 6, 7, 8) ORDER BY DESCRIPT");

    cdsCodeSet = new TClientDataSet(MainConnection, this);
    TField &display = cdsCodeSet->AddCalcField("CODEDISPLAY", ftString, 15);
    display.DisplayLabel = "Code";
    cdsCodeSet->AddField("SHORTDESC", ftString, 60).DisplayLabel = "Description";
    cdsCodeSet->AddField("TYPENAME", ftString, 50).DisplayLabel = "Code Type";
    cdsCodeSet->AddField("AWP", ftCurrency).DisplayLabel = "AWP/Cost";
    cdsCodeSet->AddField("BASEFEE", ftCurrency).DisplayLabel = "Base Fee";
    cdsCodeSet->AddField("MINUTECHARGE", ftCurrency).DisplayLabel = "Per Min Chg";
    cdsCodeSet->AddField("INCREMENT", ftInteger).DisplayLabel = "Increment";
    for (const char *hidden : {"CODESETPK", "CODEID", "LONGDESC", "MOD1", "MOD2", "MOD3", "MOD4", "CODETYPEPK", "MODSEPARATOR",
                               "DESCRIPT", "ITEMPK"})
        cdsCodeSet->AddField(hidden, QString(hidden).endsWith("PK") ? ftInteger : ftString, 200).Visible = false;
    for (const char *readOnly : {"SHORTDESC", "TYPENAME"}) cdsCodeSet->FieldByName(readOnly).ReadOnly = true;
    for (const char *price : PriceColumns) cdsCodeSet->FieldByName(price).InUpdate = false;
    cdsCodeSet->OnCalcFields = [](TClientDataSet &ds) { ds.FieldByName("CODEDISPLAY").SetAsString(PriceAdjustmentCode(ds)); };
    cdsCodeSet->SetCommandText(
        "SELECT CODESET.CODESETPK, CODESET.CODEID, CODESET.SHORTDESC, CODESET.LONGDESC, CODESET.MOD1, CODESET.MOD2, "
        "CODESET.MOD3, CODESET.MOD4, CODESET.CODETYPEPK, CODESET.AWP, CODETYPE.MODSEPARATOR, CODETYPE.DESCRIPT, "
        "CODETYPE.DESCRIPT AS TYPENAME, ITEM.ITEMPK, ITEM.BASEFEE, ITEM.MINUTECHARGE, ITEM.INCREMENT "
        "FROM CODESET INNER JOIN ITEM ON CODESET.CODESETPK = ITEM.CODESETPK "
        "INNER JOIN CODETYPE ON CODESET.CODETYPEPK = CODETYPE.CODETYPEPK "
        "WHERE CODESET.CODETYPEPK IN (1, 3, 5, 6, 7, 8)");
    cdsCodeSet->SetUpdateTableName("CODESET");
    cdsCodeSet->SetKeyFields("CODESETPK");
    cdsCodeSet->BeforeUpdateRecord = [this](TClientDataSet &ds, TUpdateKind kind, bool &applied) {
        if (kind != ukModify) {   // the grid neither inserts nor deletes
            applied = true;
            return;
        }
        WritePrice(ds);
    };
    cdsCodeSet->AfterPost = [this](TClientDataSet &ds) {
        if (ds.ChangeCount() > 0 && FFormNotification) FFormNotification(1);
    };
    cdsCodeSet->AfterApplyUpdates = [this](TClientDataSet &, int) {
        if (FFormNotification) FFormNotification(2);
    };
    cdsCodeType->Open();
    cdsCodeSet->Open();
}

TdmPriceAdjustment::~TdmPriceAdjustment()
{
    cdsCodeSet->Close();
    cdsCodeType->Close();
}

void TdmPriceAdjustment::WritePrice(TClientDataSet &ARow)
{
    const double fee = PriceValue(ARow, "BASEFEE");
    const double minute = PriceValue(ARow, "MINUTECHARGE");
    const double increment = PriceValue(ARow, "INCREMENT");
    auto money = [](double v) { return v >= 0.01 ? TValue(Currency::FromDouble(RoundToDecimals(v, 2))) : NullValue(ftCurrency); };
    MainConnection->ExecSQL("UPDATE ITEM SET BASEFEE = :B, MINUTECHARGE = :M, INCREMENT = :I WHERE ITEMPK = :K",
                            {{"B", money(fee)},
                             {"M", money(minute)},
                             {"I", increment >= 1 ? TValue(int(increment)) : NullValue(ftInteger)},
                             {"K", ARow.FieldByName("ITEMPK").OldValue().toInt()}});
}

void TdmPriceAdjustment::ApplyMultipliersToDataSet(int AMulitiplierType, int ACodeTypePK, double AMultiplier)
{
    const double factor = AMulitiplierType == 1 ? 1.0 + AMultiplier / 100.0 : AMultiplier;
    const int keep = cdsCodeSet->FieldByName("CODESETPK").AsInteger();
    cdsCodeSet->DisableControls();
    for (cdsCodeSet->First(); !cdsCodeSet->Eof(); cdsCodeSet->Next()) {
        if (cdsCodeSet->FieldByName("CODETYPEPK").AsInteger() != ACodeTypePK) continue;
        const Currency cost = cdsCodeSet->FieldByName("AWP").AsCurrency();
        if (cost < Currency::FromDouble(0.01)) continue;
        cdsCodeSet->Edit();
        cdsCodeSet->FieldByName("BASEFEE").SetAsCurrency(Currency::FromDouble(RoundToDecimals(cost.ToDouble() * factor, 2)));
        cdsCodeSet->Post();
    }
    cdsCodeSet->Locate("CODESETPK", TValue(keep));
    cdsCodeSet->EnableControls();
}

// ---- TfmPriceAdjustment

TfmPriceAdjustment::TfmPriceAdjustment(QWidget *AOwner, int ASecurity) : QDialog(AOwner), FSecurity(ASecurity)
{
    ApplyDesignedFont(this);
    setWindowTitle("Price Adjustment");
    dm = new TdmPriceAdjustment(this, [this](int type) { return Notification(type); });
    gPrices = new TDBGrid(this);
    gPrices->SetDataSet(dm->cdsCodeSet);
    gPrices->SetEditable(true);
    gPrices->SetGroupColumn(gPrices->ColumnOf("TYPENAME"));
    btnClose = DialogButton("&Close", this);
    btnApply = DialogButton("&Apply", this);
    btnOK = DialogButton("&OK", this);
    btnItemPriceMultipier = DialogButton("Multipiers", this);
    btnApply->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gPrices, 1);
    layout->addLayout(ButtonRow({btnItemPriceMultipier}, {btnApply, btnOK, btnClose}));
    resize(820, 560);

    ConnectGuarded(btnApply, [this] { btnApplyClick(); });
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    ConnectGuarded(btnClose, [this] { btnCloseClick(); });
    ConnectGuarded(btnItemPriceMultipier, [this] { btnItemPriceMultipierClick(); });
    (new TFormKeys(this))->Bind(Qt::Key_Escape, btnClose);
}

TfmPriceAdjustment::~TfmPriceAdjustment() { delete gPrices; }

bool TfmPriceAdjustment::Notification(int ANotificationType)
{
    btnApply->setEnabled(ANotificationType == 1);
    return true;
}

void TfmPriceAdjustment::btnApplyClick()
{
    if (!CheckAccess(FSecurity, anEdit, this)) return;
    dm->cdsCodeSet->ApplyUpdates(-1);
    if (dm->cdsCodeSet->ChangeCount() == 0) dm->cdsCodeSet->Refresh();
}

void TfmPriceAdjustment::btnOKClick()
{
    if (!CommitPendingEdits(this)) return;
    if (!CheckAccess(FSecurity, anEdit, this)) return;
    if (dm->cdsCodeSet->ApplyUpdates(-1) == 0) done(mrOk);
}

void TfmPriceAdjustment::btnCloseClick()
{
    TClientDataSet &rows = *dm->cdsCodeSet;
    rows.CheckBrowseMode();
    if (rows.ChangeCount() > 0 && MessageDlg("Cancel Updates?", mtConfirmation, mbYesNo, this) != mrYes) return;
    rows.CancelUpdates();
    done(mrCancel);
}

void TfmPriceAdjustment::reject() { btnClose->click(); }

void TfmPriceAdjustment::btnItemPriceMultipierClick()
{
    TfmCostMultiplier multiplier(this, dm->cdsCodeType);
    if (ShowModal(multiplier) != mrOk) return;
    const QString amount = FormatFloat("#0.00", multiplier.Multiplier(), LocaleFormatSettings());
    const QString question = multiplier.MultiplierType() == 1
                                 ? "This operation will set the Item Price at AWP/Cost + " + amount + " %. Are You Sure?"
                                 : "This operation will set the Item Price at AWP/Cost * " + amount + ". Are You Sure?";
    if (MessageDlg(question, mtConfirmation, mbYes | mbCancel, this) != mrYes) return;
    dm->ApplyMultipliersToDataSet(multiplier.MultiplierType(), multiplier.CodeTypePK(), multiplier.Multiplier());
}

// ---- TfmCostMultiplier

TfmCostMultiplier::TfmCostMultiplier(QWidget *AOwner, TClientDataSet *ACodeTypes)
    : QDialog(AOwner, FixedDialogFlags), FCodeTypes(ACodeTypes)
{
    ApplyDesignedFont(this);
    setWindowTitle("Cost Multiplier");
    auto *gbApplyTo = new QGroupBox("Apply To", this);
    cbCodeType = new QComboBox(gbApplyTo);
    for (ACodeTypes->First(); !ACodeTypes->Eof(); ACodeTypes->Next())
        cbCodeType->addItem(ACodeTypes->FieldByName("DESCRIPT").AsString(), ACodeTypes->FieldByName("CODETYPEPK").AsInteger());
    cbCodeType->setCurrentIndex(-1);
    (new QVBoxLayout(gbApplyTo))->addWidget(cbCodeType);
    rgMarkUpMethod = new TRadioGroup("Mark Up Method", {"Multiply By", "Mark Up %"}, this);
    rgMarkUpMethod->SetItemIndex(0);
    auto *gbAmount = new QGroupBox("Amount", this);
    ebAmount = new QLineEdit(gbAmount);
    (new QVBoxLayout(gbAmount))->addWidget(ebAmount);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbApplyTo);
    layout->addWidget(rgMarkUpMethod);
    layout->addWidget(gbAmount);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TfmCostMultiplier::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
}

void TfmCostMultiplier::btnOKClick()
{
    if (cbCodeType->currentIndex() < 0) {
        MessageDlg("You must select a Code Type", mtError, mbOK, this);
        return;
    }
    FCodeTypePK = cbCodeType->currentData().toInt();
    FMultiplierType = rgMarkUpMethod->ItemIndex() == 1 ? 1 : 2;
    double amount = 0;
    if (!TryStrToFloat(ebAmount->text().trimmed(), amount, LocaleFormatSettings())) {
        MessageDlg("You must enter a valid Multiplier Amount", mtError, mbOK, this);
        return;
    }
    FMultiplier = amount;
    done(mrOk);
}
