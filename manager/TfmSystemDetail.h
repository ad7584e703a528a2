#pragma once
// "System Detail": the one row of PRACTICE_SYSTEM that every program reads (tax ID, trusted domain, system code,
// default file folder, working hours, mobile time-out, billing switches; the billing period start shown only).
// A child window of the main window, maximised, without border buttons; "&Save" checks and stores the row, then
// opens it again. Leaving it with unsaved changes asks "Discard changes to record?".

#include "ClientDataSet.h"
#include "DBControls.h"

#include <QTimeEdit>
#include <QWidget>
#include <functional>

class QPushButton;
class QTabWidget;
class QToolButton;

// A time of day over a date-time field.
class TDBTimeEdit : public QTimeEdit, public TDataAwareControl
{
    Q_OBJECT
public:
    explicit TDBTimeEdit(QWidget *AParent = nullptr);

protected:
    void DataChange() override;
    void UpdateReadOnly() override;

private:
    bool FLoading = false;
};

class TfmSystemDetail : public QWidget
{
    Q_OBJECT
public:
    explicit TfmSystemDetail(QWidget *AOwner = nullptr);

    QTabWidget *pcSystem;
    TDBEdit *edTAXID;
    TDBEdit *edTRUSTDOMAIN;
    TDBEdit *edSYSTEMCODE;
    TDBEdit *edDEFFILEDIR;
    QToolButton *btnDefFileDir;
    TDBDateEdit *dePERIODSTART;
    TDBTimeEdit *teSTARTHOUR;
    TDBTimeEdit *teENDHOUR;
    TDBEdit *edMobileTimeOut;
    TDBCheckBox *cbTRANSONADMIT;
    TDBCheckBox *cbAUTODISCOUNT;
    QPushButton *btnSave;
    TClientDataSet cdsSystem;

    // The folder picker ("Select a directory"); replaceable for tests. Empty when nothing was chosen.
    static std::function<QString(QWidget *AParent, const QString &AStart)> SelectDirectory;

    void OpenRow();
    // Checks and stores the row; true when stored.
    bool SaveRow();
    void btnDefFileDirClick();

protected:
    void closeEvent(QCloseEvent *AEvent) override;
};
