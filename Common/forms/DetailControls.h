#pragma once
// Building the detail dialogs of the master data: labelled data-aware controls in a form layout, the labels of
// required fields drawn in blue.
//
//   auto *form = new QFormLayout(gbDetail);
//   ebCode = AddDBEdit(form, "Code", cdsRecord, "CODE", true);
//   cbType = AddDBCombo(form, "Type", cdsRecord, "PROVIDERTYPE", {{"Individual", "I"}, {"Organization", "O"}}, true);

#include <QString>
#include <utility>
#include <vector>

class QFormLayout;
class QLabel;
class QWidget;
class TClientDataSet;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;

// A drop-down entry: the text shown and the value stored.
using TComboItems = std::vector<std::pair<QString, QString>>;

// The caption of a field; blue when the field is required.
QLabel *FieldLabel(const QString &ACaption, bool ARequired, QWidget *AParent = nullptr);
// Draws a caption as required (blue) or as plain text in the window text colour.
void SetLabelRequired(QLabel *ALabel, bool ARequired);

TDBEdit *AddDBEdit(QFormLayout *AForm, const QString &ACaption, TClientDataSet *ADataSet, const QString &AField,
                   bool ARequired = false);
TDBLookupComboBox *AddDBCombo(QFormLayout *AForm, const QString &ACaption, TClientDataSet *ADataSet,
                              const QString &AField, const TComboItems &AItems, bool ARequired = false);
TDBCheckBox *AddDBCheck(QFormLayout *AForm, const QString &ACaption, TClientDataSet *ADataSet, const QString &AField,
                        const QString &AChecked = "T", const QString &AUnchecked = "F");
// The label the form layout shows for a field's control.
QLabel *LabelOf(QFormLayout *AForm, QWidget *AControl);

// Checks the fields in order: the first that is NULL shows its message (error box, OK) and gives false.
bool RequireFields(TClientDataSet &ARecord, const std::vector<std::pair<const char *, const char *>> &AFields,
                   QWidget *AParent = nullptr);
// The same for fields whose trimmed text must not be empty.
bool RequireTexts(TClientDataSet &ARecord, const std::vector<std::pair<const char *, const char *>> &AFields,
                  QWidget *AParent = nullptr);
// The billing id code and its qualifier go together: exactly one of them empty (trimmed) shows "You must enter
// Both a Billing ID Code and a Billing ID Code Qualifier." and gives false. With qualifier "XX" the id code is the
// national provider id itself, so NPI is cleared.
bool CheckBillingIDCode(TClientDataSet &ARecord, QWidget *AParent = nullptr);
