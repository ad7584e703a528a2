#pragma once
// The windows of the one-row configuration tables that other programs read: registration, report explorer
// logging, billing options and the inventory program's options. One base window holds the row; each table adds
// its controls and its default row.
//
//   ShowApplicationConfig<TfmBillingConfig>(dmMain->MySecurity.ApplicationConfig == 2);
//
// With the edit flag the row is edited ("&OK" saves after "Apply Updates?"); without it the row is only shown.
// A table without a row gets its default row (stored only by OK) when editing; otherwise the refusal is shown
// and no window opens (Aborted). Closing with unsaved changes asks "Discard changes to record?".

#include "ClientDataSet.h"
#include "Dialogs.h"

#include <QDialog>
#include <QVariant>
#include <utility>
#include <vector>

class QFormLayout;
class QGroupBox;
class QPushButton;

class TfmApplicationConfig : public QDialog
{
    Q_OBJECT
public:
    QGroupBox *gbOptions;   // "Configuration Options"
    QFormLayout *flOptions;
    QPushButton *btnOK;
    QPushButton *btnClose;
    TClientDataSet cdsConfig;

    bool Edit() const { return FEdit; }
    // No row to show and no right to create one: the window must not open.
    bool Aborted() const { return FAborted; }
    void btnOKClick();
    // The control of a column.
    QWidget *ControlOf(const QString &AColumn) const;

protected:
    // A control of the row: a check box (checked, unchecked value) or a list of choices (text, value).
    struct TControl
    {
        const char *Caption;
        const char *Column;
        const char *Checked = nullptr;
        const char *Unchecked = nullptr;
        std::vector<std::pair<const char *, const char *>> Items{};
        const char *Hint = nullptr;
        int Columns = 1;   // of a list
    };
    struct TConfigTable
    {
        QString Caption;
        QString SQL;
        QString Table;
        QString KeyField;
        std::vector<TControl> Controls;
        std::vector<std::pair<const char *, QVariant>> DefaultRow;
    };
    TfmApplicationConfig(QWidget *AOwner, bool AEdit, const TConfigTable &ATable);
    void done(int AResult) override;

private:
    void OpenRow();
    // Appends the table's default row, left in edit; true when made.
    bool CreateDefaultRow();
    bool SaveRow();

    TConfigTable FTable;
    bool FEdit;
    bool FAborted = false;
    std::vector<std::pair<QString, QWidget *>> FControls;
};

class TfmRegistrationConfig : public TfmApplicationConfig
{
    Q_OBJECT
public:
    TfmRegistrationConfig(QWidget *AOwner, bool AEdit);
};

class TfmReportModuleConfig : public TfmApplicationConfig
{
    Q_OBJECT
public:
    TfmReportModuleConfig(QWidget *AOwner, bool AEdit);
};

class TfmBillingConfig : public TfmApplicationConfig
{
    Q_OBJECT
public:
    TfmBillingConfig(QWidget *AOwner, bool AEdit);
};

class TfmStokvarConfig : public TfmApplicationConfig
{
    Q_OBJECT
public:
    TfmStokvarConfig(QWidget *AOwner, bool AEdit);
};

// Creates the window and shows it modally unless its creation was refused.
template <class T> void ShowApplicationConfig(bool AEdit)
{
    T window(nullptr, AEdit);
    if (!window.Aborted()) ShowModal(window);
}
