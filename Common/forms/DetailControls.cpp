#include "DetailControls.h"

#include "CommonRoutines.h"

#include "DBControls.h"
#include "Dialogs.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>

QLabel *FieldLabel(const QString &ACaption, bool ARequired, QWidget *AParent)
{
    auto *label = new QLabel(ACaption, AParent);
    SetLabelRequired(label, ARequired);
    return label;
}

void SetLabelRequired(QLabel *ALabel, bool ARequired)
{
    QPalette p = ALabel->palette();
    p.setColor(QPalette::WindowText, ARequired ? QColor(Qt::blue) : QApplication::palette().color(QPalette::WindowText));
    ALabel->setPalette(p);
}

TDBEdit *AddDBEdit(QFormLayout *AForm, const QString &ACaption, TClientDataSet *ADataSet, const QString &AField,
                   bool ARequired)
{
    auto *edit = new TDBEdit(AForm->parentWidget());
    edit->Bind(ADataSet, AField);
    AForm->addRow(FieldLabel(ACaption, ARequired, AForm->parentWidget()), edit);
    return edit;
}

TDBLookupComboBox *AddDBCombo(QFormLayout *AForm, const QString &ACaption, TClientDataSet *ADataSet,
                              const QString &AField, const TComboItems &AItems, bool ARequired)
{
    auto *combo = new TDBLookupComboBox(AForm->parentWidget());
    for (const auto &[shown, stored] : AItems) combo->AddItem(shown, stored);
    combo->Bind(ADataSet, AField);
    AForm->addRow(FieldLabel(ACaption, ARequired, AForm->parentWidget()), combo);
    return combo;
}

TDBCheckBox *AddDBCheck(QFormLayout *AForm, const QString &ACaption, TClientDataSet *ADataSet, const QString &AField,
                        const QString &AChecked, const QString &AUnchecked)
{
    auto *check = new TDBCheckBox(ACaption, AForm->parentWidget());
    check->SetValues(AChecked, AUnchecked);
    check->Bind(ADataSet, AField);
    AForm->addRow(QString(), check);
    return check;
}

QLabel *LabelOf(QFormLayout *AForm, QWidget *AControl)
{
    return qobject_cast<QLabel *>(AForm->labelForField(AControl));
}

namespace {
bool Require(TClientDataSet &ARecord, const std::vector<std::pair<const char *, const char *>> &AFields,
             QWidget *AParent, bool ATrimmedText)
{
    for (const auto &[field, text] : AFields) {
        const TField &f = ARecord.FieldByName(field);
        if (ATrimmedText ? f.AsString().trimmed().isEmpty() : f.IsNull()) {
            MessageDlg(text, mtError, mbOK, AParent);
            return false;
        }
    }
    return true;
}
} // namespace

bool RequireFields(TClientDataSet &ARecord, const std::vector<std::pair<const char *, const char *>> &AFields,
                   QWidget *AParent)
{
    return Require(ARecord, AFields, AParent, false);
}

bool RequireTexts(TClientDataSet &ARecord, const std::vector<std::pair<const char *, const char *>> &AFields,
                  QWidget *AParent)
{
    return Require(ARecord, AFields, AParent, true);
}

bool CheckBillingIDCode(TClientDataSet &ARecord, QWidget *AParent)
{
    const QString qualifier = ARecord.FieldByName("IDCODEQUALIFIER").AsString().trimmed();
    if (ARecord.FieldByName("IDCODE").AsString().trimmed().isEmpty() != qualifier.isEmpty()) {
        MessageDlg("You must enter Both a Billing ID Code and a Billing ID Code Qualifier.", mtError, mbOK, AParent);
        return false;
    }
    // An NPI typed with a wrong check digit would only come back as a payer's rejection.
    const QString npi = qualifier == "XX" ? ARecord.FieldByName("IDCODE").AsString().trimmed()
                                          : ARecord.FieldByName("NPI").AsString().trimmed();
    if (!npi.isEmpty() && !IsValidNPI(npi)) {
        MessageDlg(QString("The National Provider ID %1 is not valid: it must be ten digits with a matching check digit.").arg(npi),
                   mtError, mbOK, AParent);
        return false;
    }
    if (qualifier == "XX") ARecord.FieldByName("NPI").Clear();
    return true;
}
