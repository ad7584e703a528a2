#include "ClaimFormControls.h"
#include "DateEdits.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QRegularExpression>
#include <QSpinBox>

#include "DBControls.h"
#include "TFormKeys.h"

QComboBox *ValueCombo(QWidget *AParent, const QString &AName, const std::vector<TComboEntry> &AEntries)
{
    auto *box = new QComboBox(AParent);
    box->setObjectName(AName);
    for (const TComboEntry &e : AEntries) box->addItem(QString::fromUtf8(e.Shown), QString::fromUtf8(e.Stored));
    box->setCurrentIndex(-1);
    return box;
}

void ChooseValue(QComboBox *ABox, const QString &AValue)
{
    ABox->setCurrentIndex(AValue.isEmpty() ? -1 : ABox->findData(AValue));
}

QString ChosenValue(const QComboBox *ABox)
{
    return ABox->currentIndex() < 0 ? QString() : ABox->currentData().toString();
}

namespace {
QDoubleSpinBox *NumberEdit(QWidget *AParent, const QString &AName, const QString &APrefix)
{
    auto *edit = new QDoubleSpinBox(AParent);
    edit->setObjectName(AName);
    edit->setRange(-99999999.99, 99999999.99);
    edit->setDecimals(2);
    edit->setPrefix(APrefix);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}
} // namespace

QDoubleSpinBox *MoneyEdit(QWidget *AParent, const QString &AName) { return NumberEdit(AParent, AName, "$"); }
QDoubleSpinBox *DecimalEdit(QWidget *AParent, const QString &AName) { return NumberEdit(AParent, AName, QString()); }

QSpinBox *WholeNumberEdit(QWidget *AParent, const QString &AName)
{
    auto *edit = new QSpinBox(AParent);
    edit->setObjectName(AName);
    edit->setRange(-999999, 999999);
    edit->setGroupSeparatorShown(true);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

Currency EditMoney(const QDoubleSpinBox *AEdit) { return Currency::FromDouble(AEdit->value()); }

QString AnesthesiaTimeText(TDateTime AValue)
{
    if (AValue < 0) return QString();
    int h, m, s, ms;
    DecodeTime(AValue, h, m, s, ms);
    return QString("%1:%2").arg(h, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0'));
}

bool ReadTimeText(const QString &AText, TDateTime &AValue)
{
    static const QRegularExpression re("^(\\d{1,2}):?(\\d{2})$");
    const auto m = re.match(AText.trimmed());
    if (!m.hasMatch()) return false;
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
    if (h > 23 || mi > 59) return false;
    AValue = EncodeTime(h, mi, 0, 0);
    return true;
}

TDBLookupComboBox *FieldCombo(QWidget *AParent, const char *AName, TClientDataSet *AData, const char *AField,
                              const std::vector<TComboEntry> &AItems)
{
    auto *box = new TDBLookupComboBox(AParent);
    box->setObjectName(AName);
    for (const TComboEntry &e : AItems) box->AddItem(e.Shown, e.Stored);
    box->Bind(AData, AField);
    return box;
}

TDBCheckBox *FieldCheck(QWidget *AParent, const char *ACaption, const char *AName, TClientDataSet *AData,
                        const char *AField, const char *AChecked, const char *AUnchecked)
{
    auto *box = new TDBCheckBox(ACaption, AParent);
    box->setObjectName(AName);
    box->SetValues(AChecked, AUnchecked);
    box->Bind(AData, AField);
    return box;
}

TClaimAuthorisationControls AddAuthorisationControls(QWidget *AParent, QFormLayout *AForm, TClientDataSet *AClaim)
{
    TClaimAuthorisationControls c;
    c.ProviderSignature = FieldCheck(AParent, "Provider Signature On File", "ckbdbProviderSignature", AClaim,
                                     "PROVIDERSIGNATURE", "Y", "N");
    AForm->addRow(c.ProviderSignature);
    c.PatientAssignedBenifits = FieldCheck(AParent, "Patient Has Assigned Benifits", "ckbdbPatientAssignedBenifits",
                                           AClaim, "BENIFITSASSIGNMENT", "Y", "N");
    AForm->addRow(c.PatientAssignedBenifits);
    c.ProviderAcceptCode = FieldCombo(AParent, "cbdbProviderAcceptCode", AClaim, "PROVIDERACCEPTCODE",
                                      {{"Assigned", "A"}, {"Clinician Lab Services Only", "B"},
                                       {"Not Assigned", "C"}, {"Patient Refuses", "P"}});
    AForm->addRow("Acceptence of Assignment", c.ProviderAcceptCode);
    c.InfoRelease = FieldCombo(AParent, "cbdbInfoRelease", AClaim, "INFORELEASECODE",
                               {{"Allowed", "Y"}, {"Not Allowed", "N"}, {"Limited/Restricted", "M"},
                                {"On File At Service Provider", "A"}, {"On File At Payor/Plan Sponsor", "O"},
                                {"Informed Consent Fderal Regulation", "I"}});
    AForm->addRow("Release Of Information", c.InfoRelease);
    c.SignatureSource = FieldCombo(AParent, "cbdbSignatureSource", AClaim, "PATSIGNATURESOURCE",
                                   {{"Signed HCFA 1500 Form On File", "C"}, {"HCFA 1500 Block 12 & 13 On File", "B"},
                                    {"HCFA Block 13 On File", "M"}, {"HCFA 1500 Block 12 on File", "S"},
                                    {"Provider Generated Patient Not Present", "P"}});
    AForm->addRow("Patient Signature Source", c.SignatureSource);
    return c;
}

const std::vector<TComboEntry> &ClaimNoteTypes()
{
    static const std::vector<TComboEntry> types = {{"Additional Information", "ADD"},
                                                   {"Certification Narative", "CER"},
                                                   {"Goals, Rehab, Petenial, Discharge Plans", "DCP"},
                                                   {"Diagnosis Description", "DGN"},
                                                   {"Payment", "PMT"},
                                                   {"Third Party Organisation Notes", "TPO"}};
    return types;
}

std::vector<TComboEntry> SpecialProgramCodes(const char *ANone)
{
    return {{ANone, ""},
            {"EPSDT/CHAP", "01"},
            {"Handicapped Children Program", "02"},
            {"Special Federal Funding", "03"},
            {"Disability", "05"},
            {"Induced Abotion - Danger To Life", "07"},
            {"Induced Abortion - Rape or Incest", "08"},
            {"Second opinion Or Surgery", "09"}};
}

void KeepChoices(TDBLookupComboBox *ABox, const QStringList &AValues)
{
    std::vector<std::pair<QString, QVariant>> kept;
    for (int i = 0; i < ABox->count(); ++i) {
        const QString value = ABox->itemData(i).toString();
        if (value.isEmpty() || AValues.contains(value)) kept.emplace_back(ABox->itemText(i), ABox->itemData(i));
    }
    ABox->ClearItems();
    for (const auto &[text, value] : kept) ABox->AddItem(text, value);
}

#include <QDateEdit>

QDateEdit *PlainDateEdit(QWidget *AParent, const QString &AName)
{
    auto *edit = new TDateEdit(AParent);
    edit->setObjectName(AName);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(QDate(1899, 12, 30));
    edit->setSpecialValueText(" ");
    edit->setDate(edit->minimumDate());
    return edit;
}

void SetEditDate(QDateEdit *AEdit, TDateTime AValue)
{
    AEdit->setDate(AValue > 2.0 ? ToQDate(AValue) : AEdit->minimumDate());
}

TDateTime EditDate(const QDateEdit *AEdit)
{
    return AEdit->date() == AEdit->minimumDate() ? -1.0 : FromQDate(AEdit->date());
}

TFormKeys *AddOKCancel(QDialog *ADialog, QBoxLayout *ALayout, QPushButton *&AOK, QPushButton *&ACancel,
                       const std::function<void()> &AOKClick, const std::function<void()> &ACancelClick)
{
    AOK = DialogButton("&OK", ADialog);
    AOK->setObjectName("btnOK");
    ACancel = DialogButton("&Cancel", ADialog);
    ACancel->setObjectName("btnCancel");
    ALayout->addLayout(ButtonRow({}, {AOK, ACancel}));
    QObject::connect(AOK, &QPushButton::clicked, ADialog, [AOKClick] { RunGuarded(AOKClick); });
    QObject::connect(ACancel, &QPushButton::clicked, ADialog, ACancelClick);
    auto *keys = new TFormKeys(ADialog);
    keys->Bind(Qt::Key_Return, AOK);
    keys->Bind(Qt::Key_Escape, ACancel);
    return keys;
}
