#include "ReportParameterRoutines.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DateEditText.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TfmReportParameterDialog::TfmReportParameterDialog(QWidget *AOwner, const QString &ACaption)
    : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle(ACaption);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    FBody = new QVBoxLayout(this);
    FBody->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &TfmReportParameterDialog::btnCancelClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
}

void TfmReportParameterDialog::btnOKClick()
{
    RunGuarded([this] {
        if (ValidateSelection()) done(mrOk);
    });
}

void TfmReportParameterDialog::btnCancelClick() { done(mrCancel); }

QGroupBox *TfmReportParameterDialog::AddGroup(const QString &ACaption, QFormLayout *&AForm)
{
    auto *box = new QGroupBox(ACaption, this);
    AForm = new QFormLayout(box);
    AddSection(box);
    return box;
}

void TfmReportParameterDialog::AddSection(QWidget *ASection, int AStretch)
{
    FBody->insertWidget(FBody->count() - 1, ASection, AStretch);
}

bool TfmReportParameterDialog::Refuse(const QString &AText)
{
    MessageDlg(AText, mtError, mbOK, this);
    return false;
}

int ReadParameterInteger(const QString &ASection, const QString &AKey, int ADefault)
{
    bool ok = false;
    const int value = ReadSetting(ASection, AKey).trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

void WriteParameterInteger(const QString &ASection, const QString &AKey, int AValue)
{
    WriteSetting(ASection, AKey, QString::number(AValue));
}

bool ReadParameterFlag(const QString &ASection, const QString &AKey) { return ReadSetting(ASection, AKey) == "T"; }

void WriteParameterFlag(const QString &ASection, const QString &AKey, bool AValue)
{
    WriteSetting(ASection, AKey, AValue ? "T" : "N");
}

bool ReadParameterDate(const QString &ASection, const QString &AYearKey, const QString &AMonthKey,
                       const QString &ADayKey, TDateTime &ADate)
{
    const int year = ReadParameterInteger(ASection, AYearKey, 0);
    const int month = ReadParameterInteger(ASection, AMonthKey, 0);
    const int day = ReadParameterInteger(ASection, ADayKey, 0);
    return year > 0 && TryEncodeDate(year, month, day, ADate);
}

void WriteParameterDate(const QString &ASection, const QString &AYearKey, const QString &AMonthKey,
                        const QString &ADayKey, TDateTime ADate)
{
    int year, month, day;
    DecodeDate(ADate, year, month, day);
    WriteParameterInteger(ASection, AYearKey, year);
    WriteParameterInteger(ASection, AMonthKey, month);
    WriteParameterInteger(ASection, ADayKey, day);
}

TDateTime ReportPeriodStart()
{
    TClientDataSet practice(MainConnection);
    practice.SetCommandText("SELECT PERIODSTART FROM PRACTICE_SYSTEM");
    practice.Open();
    if (practice.IsEmpty() || practice.FieldByName("PERIODSTART").IsNull()) return -1;
    return practice.FieldByName("PERIODSTART").AsDateTime();
}

QStringList MonthNames()
{
    return {"January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
}

QDateEdit *NewParameterDateEdit(QWidget *AParent)
{
    auto *edit = new TDateEdit(AParent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(EditDateFormat());
    edit->setDate(QDate::currentDate());
    return edit;
}

TDateTime DateEditValue(const QDateEdit *AEdit) { return FromQDate(AEdit->date()); }

void SetDateEditValue(QDateEdit *AEdit, TDateTime AValue) { AEdit->setDate(ToQDate(AValue)); }

// ---------------------------------------------------------------- list drop-down

TListCombo::TListCombo(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    connect(this, &QComboBox::currentIndexChanged, this, &TListCombo::Chosen);
}

void TListCombo::SetList(TClientDataSet *AList, const QString &AKeyField, const QString &AShownField)
{
    FList = AList;
    FKeyField = AKeyField;
    FShownField = AShownField;
    Reload();
}

void TListCombo::Reload()
{
    const QSignalBlocker block(this);
    clear();
    if (FList && FList->Active()) {
        const int key = FList->FieldByName(FKeyField).Index();
        const int shown = FList->FieldByName(FShownField).Index();
        for (int r = 0; r < FList->RecordCount(); ++r)
            addItem(FList->RowDisplayText(r, shown), FList->RowValue(r, key));
    }
    setCurrentIndex(-1);
}

bool TListCombo::SetKey(const QVariant &AKey)
{
    int index = -1;
    for (int i = 0; i < count() && index < 0; ++i)
        if (itemData(i).toString() == AKey.toString()) index = i;
    setCurrentIndex(index);
    return HasChoice();
}

int TListCombo::Key() const { return HasChoice() ? currentData().toInt() : -1; }

QString TListCombo::KeyText() const { return HasChoice() ? currentData().toString() : QString(); }

void TListCombo::Chosen(int AIndex)
{
    if (AIndex < 0 || !FList || !FList->Active()) return;
    const QVariant key = itemData(AIndex);
    const TField &field = FList->FieldByName(FKeyField);
    FList->Locate(FKeyField, field.DataType() == ftString ? TValue(key.toString()) : TValue(key.toInt()));
}

// ---------------------------------------------------------------- payers

TPayerCombo::TPayerCombo(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
}

void TPayerCombo::Fill()
{
    clear();
    FKeys.clear();
    addItem("[All]");
    FKeys << "0";
    TClientDataSet payers(MainConnection);
    payers.SetCommandText("SELECT INSURANCEPK, DESCRIPT\nFROM INSURANCE\nORDER BY  DESCRIPT");
    payers.Open();
    for (payers.First(); !payers.Eof(); payers.Next()) {
        addItem(payers.FieldByName("DESCRIPT").AsString());
        FKeys << payers.FieldByName("INSURANCEPK").AsString();
    }
    setCurrentIndex(-1);
}

void TPayerCombo::SetPayerKey(int AKey) { setCurrentIndex(FKeys.indexOf(QString::number(AKey))); }

int TPayerCombo::PayerKey() const { return HasChoice() ? FKeys.value(currentIndex()).toInt() : -1; }

// ---------------------------------------------------------------- lists

const char *const BillingProviderListSQL = "SELECT BILLINGPROVIDER.BILLINGPROVIDERPK PK,\n"
                                           "BILLINGPROVIDER.BILLINGPROVIDERID CODE, \n"
                                           "BILLINGPROVIDER.LASTORGNAME LNAME, \n"
                                           "BILLINGPROVIDER.FNAME FNAME\n"
                                           "FROM BILLINGPROVIDER";

QString RowPersonName(const TClientDataSet &AList, const QString &ALastField, const QString &AFirstField)
{
    return FormatPersonName(AList.FieldByName(ALastField).AsString(), AList.FieldByName(AFirstField).AsString(), QString());
}

void AddPersonNameField(TClientDataSet &AList, const QString &AField, const QString &ALastField, const QString &AFirstField)
{
    if (!AList.FindField(AField)) AList.AddCalcField(AField, ftString, 100);
    AList.OnCalcFields = [=](TClientDataSet &ds) { ds.FieldByName(AField).SetAsString(RowPersonName(ds, ALastField, AFirstField)); };
}

void OpenBillingProviderList(TClientDataSet &AList)
{
    AList.SetConnection(MainConnection);
    AList.SetCommandText(BillingProviderListSQL);
    AddPersonNameField(AList, "Description", "LNAME", "FNAME");
    AList.Open();
}

void AddAllRow(TClientDataSet &AList, const QString &AKeyField, const QString &ATextField, const QString &AText)
{
    AList.First();
    AList.Insert();
    AList.FieldByName(AKeyField).SetAsInteger(0);
    AList.FieldByName(ATextField).SetAsString(AText);
    AList.Post();
    AList.MergeChangeLog();
}
