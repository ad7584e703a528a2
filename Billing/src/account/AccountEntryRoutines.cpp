#include "AccountEntryRoutines.h"

#include "CommonRoutines.h"
#include "DBControls.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "TDBRadioGroup.h"
#include "TDataServices.h"
#include "TdmMain.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace {

// The amount of a header row, each part NULL read as 0.
QString RowAmount(const TDialect &d, const QString &alias)
{
    const QString p = alias.isEmpty() ? QString() : alias + ".";
    return d.IsNull(p + "DISCOUNTAMOUNT", "0.00") + " + " + d.IsNull(p + "TAX", "0.00") + " + " + d.IsNull(p + "TOTAL", "0.00");
}

void Reopen(TClientDataSet &ds, const QString &sql = QString())
{
    ds.Close();
    if (!ds.Connection()) ds.SetConnection(MainConnection);
    if (!sql.isEmpty()) ds.SetCommandText(sql);
}

constexpr __int128 MaxPercentHundredths = 1000000000;

class TExitFilter : public QObject
{
public:
    TExitFilter(QWidget *control, std::function<void()> handler) : QObject(control), FHandler(std::move(handler))
    {
        control->installEventFilter(this);
    }
    void Run() const { FHandler(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) FHandler();
        return false;
    }

private:
    std::function<void()> FHandler;
};

} // namespace

// ---------------------------------------------------------------- texts

QString PadDocumentNo(int ANumber) { return QString::number(ANumber).rightJustified(20, '0'); }

QString ShortDateText(TDateTime ADate)
{
    return ADate == 0 ? QString() : FormatDateTime("ddddd", ADate, LocaleFormatSettings());
}

QString DollarText(Currency AAmount) { return "$" + FormatCurr("#0.00", AAmount, LocaleFormatSettings()); }

const std::vector<std::pair<QString, QString>> &ReceiptTypes()
{
    static const std::vector<std::pair<QString, QString>> types = {
        {"Patient", "P"},
        {"Insurance", "I"},
        {"Attorney", "A"},
        {"Collection Agency", "C"},
        {"Disability Determination", "D"},
        {"Letter Of Protection", "L"},
        {"Physician", "H"},
    };
    return types;
}

const QStringList &PaymentMethods()
{
    static const QStringList methods = {"Cash", "Cheque", "Credit", "Lock Box"};
    return methods;
}

// ---------------------------------------------------------------- datasets

void OpenInvoiceHeader(TClientDataSet &ADataSet, const QString &AInvoiceNo)
{
    Reopen(ADataSet);
    const TDialect d(*ADataSet.Connection());
    ADataSet.SetCommandText("SELECT INVOICENO, TRANSACTIONDATE, BILLINGPROVIDERPK, PATIENTPK, INSURANCEPK, ADMISSIONPK, "
                            "ALLOWEDAMOUNT, PCTALLOWED, "
                            + RowAmount(d, "") + " TransactionTotal, (SELECT Sum(" + RowAmount(d, "OTX")
                            + ") FROM TX OTX WHERE OTX.LINETYPE=0 AND OTX.INVOICENO=TX.INVOICENO) Outstanding "
                              "FROM TX WHERE LINETYPE=0 AND TRANSACTIONTYPE=0 AND INVOICENO=:INVOICENO");
    if (!ADataSet.FindField("TransactionTotal")) {
        ADataSet.AddField("TransactionTotal", ftCurrency);
        ADataSet.AddField("Outstanding", ftCurrency);
        ADataSet.AddField("ALLOWEDAMOUNT", ftCurrency);
        ADataSet.AddField("PCTALLOWED", ftCurrency);
    }
    ADataSet.ParamByName("INVOICENO").SetAsString(AInvoiceNo);
    ADataSet.Open();
}

void OpenTransNotes(TClientDataSet &ADataSet, int ATransNoteType)
{
    Reopen(ADataSet, "SELECT TRANSNOTEPK, TRANSNOTE FROM TRANSNOTE WHERE TRANSNOTETYPE=:TNTYPE");
    ADataSet.ParamByName("TNTYPE").SetAsInteger(ATransNoteType);
    ADataSet.Open();
}

void OpenDepositTo(TClientDataSet &ADataSet)
{
    Reopen(ADataSet, "SELECT DEPOSITTOPK, CODE, DESCRIPT FROM DEPOSITTO ORDER BY DESCRIPT");
    ADataSet.Open();
}

void OpenBillingProviders(TClientDataSet &ADataSet)
{
    Reopen(ADataSet, "SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    if (!ADataSet.FindField("FullName")) ADataSet.AddCalcField("FullName", ftString, 110);
    ADataSet.OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("FullName")
            .SetAsString(FormatPersonName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString(), ""));
    };
    ADataSet.Open();
}

void OpenVisitPayers(TClientDataSet &ADataSet, int AAdmissionPK)
{
    const QString payerOf = "SELECT INSURANCE.INSURANCEPK InsurancePK, INSURANCE.INSURANCEID Code, INSURANCE.DESCRIPT Descript "
                            "FROM INSURANCE, INSURANCEPLAN, INSURANCEHISTORY, ADMISSION "
                            "WHERE INSURANCE.INSURANCEPK=INSURANCEPLAN.INSURANCEPK "
                            "AND INSURANCEPLAN.INSURANCEPLANPK=INSURANCEHISTORY.INSURANCEPLANPK ";
    Reopen(ADataSet, payerOf + "AND INSURANCEHISTORY.INSURANCEHISTORYPK=ADMISSION.INSURANCEHISTORYPK "
                               "AND ADMISSION.ADMISSIONPK=:PK UNION "
                     + payerOf + "AND INSURANCEHISTORY.INSURANCEHISTORYPK=ADMISSION.SECINSURANCEPK "
                                 "AND ADMISSION.ADMISSIONPK=:SECPK");
    for (const char *p : {"PK", "SECPK"}) {
        if (AAdmissionPK > 0) ADataSet.ParamByName(p).SetAsInteger(AAdmissionPK);
        else ADataSet.ParamByName(p).SetValue(NullValue(ftInteger));   // no visit: no payers
    }
    ADataSet.Open();
}

// ---------------------------------------------------------------- checks

bool Refuse(const QString &AText, QWidget *AParent)
{
    MessageDlg(AText, mtError, mbOK, AParent);
    return false;
}

bool TransactionRightGranted(bool AEnforce, int ALevel, QWidget *AParent)
{
    if (!AEnforce || ALevel == 2) return true;
    ShowPermissionDenied(AParent);
    return false;
}

bool PeriodLocked(TDateTime ADate) { return ADate < dmMain->PeriodStart() && int(dmMain->MySecurity.UserID) != 1; }

bool CheckPeriodStart(TDateTime ADate, QWidget *AParent)
{
    if (!PeriodLocked(ADate)) return true;
    return Refuse("Transaction date must be after the period start date of " + ShortDateText(dmMain->PeriodStart()), AParent);
}

bool ConfirmFutureDate(TDateTime ADate, QWidget *AParent)
{
    if (DateOf(ADate) <= Date()) return true;
    return MessageDlg("You have selected a transaction date of " + ShortDateText(ADate) + ". This is after the current date of "
                          + ShortDateText(Date()) + ". Are you sure yopu wish to use this date?",
                      mtConfirmation, mbYesNo, AParent)
           == mrYes;
}

bool CheckInvoiceDate(TDateTime ADate, TDateTime AInvoiceDate, QWidget *AParent)
{
    if (DateOf(ADate) >= DateOf(AInvoiceDate)) return true;
    return Refuse("Transaction must be dated after the original invoice date of " + ShortDateText(AInvoiceDate), AParent);
}

// ---------------------------------------------------------------- allowed amount

bool ParseAllowedAmount(const QString &AText, Currency &AAmount)
{
    QString text = AText.trimmed();
    text.remove('$');
    return Currency::TryParse(text.trimmed(), AAmount);
}

bool AllowedAmountGiven(Currency AAmount) { return AAmount >= Currency::FromRaw(90); }

bool AllowedPercent(Currency AAllowed, Currency ATotal, Currency &APercent)
{
    if (ATotal.IsZero()) return false;
    // Hundredths of a percent, exact: allowed * 10000 / total, halves to even.
    const __int128 num = __int128(AAllowed.Raw()) * 10000;
    const __int128 den = ATotal.Raw();
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 absDen = den < 0 ? -den : den;
    if (twice > absDen || (twice == absDen && q % 2 != 0)) q += ((num < 0) != (den < 0)) ? -1 : 1;
    // PCTALLOWED holds up to 9,999,999.99: a larger percent has no stored form.
    if (q >= MaxPercentHundredths || q <= -MaxPercentHundredths) return false;
    APercent = Currency::FromRaw(int64_t(q) * 100);
    return true;
}

void WriteAllowedAmount(TSQLConnection &AConnection, const QString &AInvoiceNo, Currency AAllowed, Currency ATotal)
{
    Currency percent;
    const bool known = AllowedPercent(AAllowed, ATotal, percent);
    AConnection.ExecSQL("UPDATE TX SET ALLOWEDAMOUNT=:AMOUNT, PCTALLOWED=:PCT "
                        "WHERE TRANSACTIONTYPE=0 AND LINETYPE=0 AND INVOICENO=:INVOICENO",
                        {{"AMOUNT", AAllowed}, {"PCT", known ? TValue(percent) : NullValue(ftCurrency)}, {"INVOICENO", AInvoiceNo}});
}

// ---------------------------------------------------------------- the edited row

void CopyTransNoteText(TClientDataSet &ARecord, TClientDataSet &ANotes)
{
    const TField &key = ARecord.FieldByName("TRANSNOTEPK");
    if (key.IsNull() || !ANotes.Active()) return;
    const QVariant text = ANotes.Lookup("TRANSNOTEPK", {TValue(key.AsInteger())}, "TRANSNOTE");
    if (text.isValid()) ARecord.FieldByName("TRANSNOTE").SetAsString(text.toString());
}

void StampRow(TClientDataSet &ARecord, bool ANew)
{
    ARecord.FieldByName(ANew ? "ADDED" : "LASTUPDATED").SetAsDateTime(Date());
    ARecord.FieldByName(ANew ? "ADDEDBY" : "LASTUPDATEDBY").SetAsString(CurrentUserName);
}

bool FieldAmount(TClientDataSet &ARecord, const QString &AField, Currency &AAmount)
{
    const TField &f = ARecord.FieldByName(AField);
    if (f.IsNull()) return false;
    AAmount = f.AsCurrency();
    return true;
}

void EnsureEditing(TClientDataSet &ARecord)
{
    if (ARecord.State() != dsEdit && ARecord.State() != dsInsert) ARecord.Edit();
}

// ---------------------------------------------------------------- controls

TDBLookupComboBox *ListCombo(const char *AName, TClientDataSet *ARecord, const QString &AField, TClientDataSet *AList,
                             const QString &AKeyField, const QString &AListField, QWidget *AParent)
{
    auto *combo = new TDBLookupComboBox(AParent);
    combo->setObjectName(AName);
    combo->SetListSource(AList, AKeyField, AListField);
    combo->Bind(ARecord, AField);
    return combo;
}

QWidget *InvoiceHeaderPanel(QWidget *AParent, QLabel *&ADate, QLabel *&AAmount, QLabel *&AOutstanding)
{
    auto *panel = new QWidget(AParent);
    panel->setObjectName("pnInvoice");
    auto *header = new QGridLayout(panel);
    header->setContentsMargins(0, 0, 0, 0);
    ADate = new QLabel(panel);
    AAmount = new QLabel(panel);
    AOutstanding = new QLabel(panel);
    header->addWidget(new QLabel("Original Invoice Date:", panel), 0, 0);
    header->addWidget(ADate, 0, 1);
    header->addWidget(new QLabel("Amount: ", panel), 0, 2);
    header->addWidget(AAmount, 0, 3);
    header->addWidget(new QLabel("Outstanding:", panel), 0, 4);
    header->addWidget(AOutstanding, 0, 5);
    return panel;
}

TDBLookupComboBox *ReceivedFromCombo(TClientDataSet *ARecord, QWidget *AParent, size_t ACount)
{
    auto *combo = BoundControl<TDBLookupComboBox>("cbdbReceiptType", ARecord, "RECEIPTTYPE", AParent);
    for (size_t i = 0; i < ACount && i < ReceiptTypes().size(); ++i) combo->AddItem(ReceiptTypes()[i].first, ReceiptTypes()[i].second);
    return combo;
}

TDBRadioGroup *PaymentTypeGroup(TClientDataSet *ARecord, QWidget *AParent)
{
    auto *group = BoundControl<TDBRadioGroup>("rgdbPaymentType", ARecord, "PAYMENTMETHOD", AParent, "Payment Type",
                                              PaymentMethods(), QStringList{"0", "1", "2", "3"});
    group->SetColumns(4);
    return group;
}

void AddPayerReceivedFrom(QFormLayout *AForm, TClientDataSet *ARecord, TClientDataSet *APayers,
                          TDBLookupComboBox *&ACombo, TDBCheckBox *&ACheckBox)
{
    QWidget *parent = AForm->parentWidget();
    ACombo = ListCombo("cbdbPayerReceivedFrom", ARecord, "PayerReceivedFrom", APayers, "InsurancePK", "Descript", parent);
    AForm->addRow(new QLabel("Payer Received From (Leave BlankIf Not From Payer)", parent));
    AForm->addRow(ACombo);
    ACheckBox = BoundControl<TDBCheckBox>("ckbdbReceiptFromSecondary", ARecord, "ReceiptFromSecondary", parent,
                                          "Received From Secondary Insurance");
    ACheckBox->SetValues("-1", "0");
    AForm->addRow(ACheckBox);
}

QPushButton *PlusButton(const QString &AName, QWidget *AParent)
{
    auto *b = new QPushButton("+", AParent);
    b->setObjectName(AName);
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance("...") + 14);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QWidget *WithButton(QWidget *AControl, QWidget *AButton)
{
    auto *row = new QWidget(AControl->parentWidget());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(AControl, 1);
    layout->addWidget(AButton);
    return row;
}

void OnExit(QWidget *AControl, std::function<void()> AHandler) { new TExitFilter(AControl, std::move(AHandler)); }

void LeaveFocusedControl(QWidget *AForm)
{
    for (QWidget *w = AForm->focusWidget(); w && w != AForm; w = w->parentWidget())
        for (QObject *child : w->children())
            if (auto *filter = dynamic_cast<TExitFilter *>(child)) return filter->Run();
}
