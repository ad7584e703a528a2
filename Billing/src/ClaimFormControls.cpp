#include "ClaimFormControls.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QRegularExpression>
#include <QSpinBox>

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

#include <QDateEdit>

QDateEdit *PlainDateEdit(QWidget *AParent, const QString &AName)
{
    auto *edit = new QDateEdit(AParent);
    edit->setObjectName(AName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("MM/dd/yyyy");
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
