#pragma once
// "Collections Export": the open invoices of one billing provider older than a chosen age, written one line each
// to a text file for the collection of overdue accounts (41 quoted, comma-separated fields).

#include "ClientDataSet.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TListCombo;

class TfmCollectionsExport : public QDialog
{
    Q_OBJECT
public:
    explicit TfmCollectionsExport(QWidget *AOwner = nullptr);
    ~TfmCollectionsExport() override;   // remembers the billing provider and the age

    void btnExportClick();
    void LoadReceivables();
    // False when the user cancelled (nothing is left of the file then).
    bool WriteCollectionsFile(const QString &AFileName);
    // One line of the file for the dataset's current row, without its line end.
    static QString CollectionsLine(const TClientDataSet &ADataSet);

    std::function<QString()> AskFileName;   // the save dialog; empty: cancelled

    QComboBox *cbAge;
    TListCombo *cbdbBillingProvider;
    QPushButton *btnExport, *btnClose;
    QLabel *lbDetails;
    QProgressBar *pbExport;
    TClientDataSet cdsBillingProvider;
    TClientDataSet cdsAR;

private:
    bool FExporting = false;
    bool FCancelled = false;
};
