#include "TfmApplicationConfig.h"

#include "DBControls.h"
#include "DatasetRoutines.h"
#include "FormRoutines.h"
#include "TDBRadioGroup.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const std::vector<std::pair<const char *, const char *>> ICD10Choices = {{"CPT/ICD9", "0"}, {"Prompt", "1"}, {"ICD10", "2"}};
} // namespace

TfmApplicationConfig::TfmApplicationConfig(QWidget *AOwner, bool AEdit, const TConfigTable &ATable)
    : QDialog(AOwner, FixedDialogFlags), FTable(ATable), FEdit(AEdit)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle(FTable.Caption);
    gbOptions = new QGroupBox("Configuration Options", this);
    flOptions = new QFormLayout(gbOptions);
    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton("&Close", this);
    btnOK->setVisible(FEdit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbOptions, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnClose}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnOK, &QPushButton::clicked, this, &TfmApplicationConfig::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);

    cdsConfig.SetConnection(MainConnection);
    cdsConfig.SetCommandText(FTable.SQL);
    cdsConfig.SetUpdateTableName(FTable.Table);
    cdsConfig.SetKeyFields(FTable.KeyField);
    for (const TControl &c : FTable.Controls) {
        QWidget *control;
        if (c.Items.empty()) {
            auto *check = new TDBCheckBox(c.Caption, gbOptions);
            check->SetValues(c.Checked, c.Unchecked);
            check->Bind(&cdsConfig, c.Column);
            control = check;
        } else {
            QStringList texts, values;
            for (const auto &[text, value] : c.Items) texts << text, values << value;
            auto *list = new TDBRadioGroup(c.Caption, texts, values, gbOptions);
            list->SetColumns(c.Columns);
            list->Bind(&cdsConfig, c.Column);
            control = list;
        }
        control->setObjectName(QString("db") + c.Column);
        if (c.Hint) control->setToolTip(c.Hint);
        flOptions->addRow(control);
        FControls.emplace_back(c.Column, control);
    }
    OpenRow();
}

QWidget *TfmApplicationConfig::ControlOf(const QString &AColumn) const
{
    for (const auto &[column, control] : FControls)
        if (column.compare(AColumn, Qt::CaseInsensitive) == 0) return control;
    return nullptr;
}

void TfmApplicationConfig::OpenRow()
{
    if (cdsConfig.Active()) cdsConfig.Refresh();
    else cdsConfig.Open();
    if (cdsConfig.RecordCount() == 0) {
        if (FEdit) {
            CreateDefaultRow();
        } else {
            ShowPermissionDenied(this);
            FAborted = true;
        }
        return;
    }
    cdsConfig.First();   // with several rows, the first is the one
    if (FEdit) cdsConfig.Edit();
    else ShowReadOnly(this);
}

bool TfmApplicationConfig::CreateDefaultRow()
{
    cdsConfig.Append();
    for (const auto &[column, value] : FTable.DefaultRow) cdsConfig.FieldByName(column).SetValue(value);
    return true;
}

bool TfmApplicationConfig::SaveRow() { return ConfirmApplyUpdates(cdsConfig); }

void TfmApplicationConfig::btnOKClick()
{
    if (!FEdit) return;
    RunGuarded([this] {
        if (SaveRow()) done(mrOk);
    });
}

void TfmApplicationConfig::done(int AResult)
{
    if (AResult != mrOk && KeepOpenForChanges(cdsConfig)) return;
    QDialog::done(AResult == QDialog::Rejected ? int(mrCancel) : AResult);
}

TfmRegistrationConfig::TfmRegistrationConfig(QWidget *AOwner, bool AEdit)
    : TfmApplicationConfig(
          AOwner, AEdit,
          {"Registration Module Configuration",
           "Select RegistrationConfig.RegistrationConfigPK RegistrationConfigPK, RegistrationConfig.ForceProvider "
           "ForceProvider, RegistrationConfig.GenderOnWristband GenderOnWristband, RegistrationConfig.ICD10Settings "
           "ICD10Settings, RegistrationConfig.ProcedureICD10 ProcedureICD10 From RegistrationConfig",
           "RegistrationConfig",
           "REGISTRATIONCONFIGPK",
           {{"Force Provider", "FORCEPROVIDER", "T", "F"},
            {"Print Gender On Wristband", "GenderOnWristband", "-1", "0"},
            {"ICD10 Settings", "ICD10Settings", nullptr, nullptr, ICD10Choices},
            {"ICD10 Procedue Settings", "ProcedureICD10", nullptr, nullptr, ICD10Choices, "Only Valid On ICD10 Admissions"}},
           {{"REGISTRATIONCONFIGPK", 1}, {"FORCEPROVIDER", "T"}, {"GenderOnWristband", 0}, {"ICD10Settings", 0}}})
{
}

TfmReportModuleConfig::TfmReportModuleConfig(QWidget *AOwner, bool AEdit)
    : TfmApplicationConfig(AOwner, AEdit,
                           {"Report Module Config", "SELECT REPORTMODULECONFIGPK, LOGGING, RESETLOG FROM REPORTMODULECONFIG",
                            "REPORTMODULECONFIG",
                            "REPORTMODULECONFIGPK",
                            {{"RAP Logging On", "LOGGING", "T", "F"}, {"Reset RAP Log", "RESETLOG", "T", "F"}},
                            {{"REPORTMODULECONFIGPK", 1}, {"LOGGING", "F"}, {"RESETLOG", "F"}}})
{
}

TfmBillingConfig::TfmBillingConfig(QWidget *AOwner, bool AEdit)
    : TfmApplicationConfig(AOwner, AEdit,
                           {"Billing Module Options",
                            "SELECT * FROM BillingConfig",
                            "BillingConfig",
                            "BillingConfigPK",
                            {{"Move Insurance Plans", "ShiftPlans", "-1", "0"},
                             {"Enforce Transaction Privileges", "EnforceTransactionPrivileges", "-1", "0"},
                             {"Adjust Inventory", "ADJUSTINVENTORY", "-1", "0"},
                             {"PreferenceCards/Groups", "PreferenceCardType", nullptr, nullptr,
                              {{"Item Groups", "0"}, {"Preference Cards", "1"}}, nullptr, 2},
                             {"ICD10 Settings", "ICD10Settings", nullptr, nullptr, ICD10Choices}},
                            {{"BillingConfigPK", 1}, {"ShiftPlans", 0}, {"ICD10Settings", 0}}})
{
}

TfmStokvarConfig::TfmStokvarConfig(QWidget *AOwner, bool AEdit)
    : TfmApplicationConfig(AOwner, AEdit,
                           {"Stokvar Config", "Select * From StokvarConfig", "StokvarConfig", "StokvarConfigPK",
                            {{"Prompt On Scan", "PromptOnScan", "-1", "0"}}, {{"StokvarConfigPK", 1}, {"PromptOnScan", -1}}})
{
}
