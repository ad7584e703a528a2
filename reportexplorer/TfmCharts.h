#pragma once
// The explorer's three charts: how many months payers take to pay an invoice, and a year's receipts of a billing
// provider by physician and by physician group. Each window asks its parameters at the top, shows the chart and
// prints it; the last choices are kept in the user's preferences.

#include "Currency.h"

#include <QDate>
#include <QDialog>
#include <vector>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class TSQLConnection;

// One slice of a receipts chart.
struct TReceiptsRow
{
    QString Name;
    Currency Months[12];
    Currency YearTotal;
    QString Pct;          // the share of all rows, five characters with two decimals
    QString SliceLabel;   // "<name> (<pct>%)"
};

// The share of a total as five characters with two decimals (fewer when the number is wider); "0.00" when the
// total nets to 0.
QString SharePercent(Currency APart, Currency ATotal);
// Months to payment and the number of insurer receipts that took that long.
std::vector<std::pair<int, int>> ReadReimbursementTimes(TSQLConnection &AConnection, int ABillingProviderPK, int APayerPK,
                                                        QDate AFrom, QDate ATo, QString *ASql = nullptr);
std::vector<TReceiptsRow> ReadReceiptsByPhysician(TSQLConnection &AConnection, int ABillingProviderPK, int AYear,
                                                  QString *ASql = nullptr);
std::vector<TReceiptsRow> ReadReceiptsByPhysicianGroup(TSQLConnection &AConnection, int ABillingProviderPK, int AYear,
                                                       QString *ASql = nullptr);

class TfmChartBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfmChartBase(QWidget *AOwner);
    virtual void OpenChartData() = 0;
    void btnPrintClick();

    QGroupBox *gbParameters;
    QComboBox *cbBillingProvider;
    QPushButton *btnOpenData, *btnPrint, *btnClose;
    QWidget *chrtView;   // the chart library's view, made by the chart module

    int BillingProviderPK() const;
    QString BillingProviderName() const;

protected:
    QHBoxLayout *FParameters;
    QVBoxLayout *FLayout;
    void LoadBillingProviders(const char *ASection);
    void SetTitle(const QStringList &ALines);
};

class TfmReimbursementTimes : public TfmChartBase
{
    Q_OBJECT
public:
    explicit TfmReimbursementTimes(QWidget *AOwner);
    void OpenChartData() override;
    QComboBox *cbPayer;
    QDateEdit *deFrom, *deTo;
    QLabel *lblNote;
    std::vector<std::pair<int, int>> Data;
};

class TfmReceiptsByPhysician : public TfmChartBase
{
    Q_OBJECT
public:
    explicit TfmReceiptsByPhysician(QWidget *AOwner, bool AByGroup = false);
    void OpenChartData() override;
    QSpinBox *seYear;
    std::vector<TReceiptsRow> Data;

protected:
    bool FByGroup;
};

class TfmReceiptsByPhysicianGroup : public TfmReceiptsByPhysician
{
    Q_OBJECT
public:
    explicit TfmReceiptsByPhysicianGroup(QWidget *AOwner) : TfmReceiptsByPhysician(AOwner, true) {}
};
