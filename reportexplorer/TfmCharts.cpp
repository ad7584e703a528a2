#include "TfmCharts.h"
#include "DateText.h"
#include "DateEdits.h"

#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "KestaChartModule.h"
#include "KestaviewRoutines.h"
#include "Preferences.h"
#include "RuntimeLibrary.h"
#include "SQLConnection.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TdmKestaview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

struct TChartApi
{
    VELMORA_KESTA_CHART_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

// The chart and print libraries are opened when the first chart window is made, not at the program's start.
const TChartApi &Charts()
{
    static const TChartApi loaded = [] {
        TChartApi api;
        QString error;
        if (!OpenProgramModule(VELMORA_KESTA_CHART_MODULE, {VELMORA_KESTA_CHART_FUNCTIONS(VELMORA_RUNTIME_ENTRY)}, error))
            throw std::runtime_error(qPrintable(QString("Charts (%1) could not be loaded: %2").arg(VELMORA_KESTA_CHART_MODULE, error)));
        return api;
    }();
    return loaded;
}

const char *const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

Currency MoneyOf(const QVariant &v) { return v.isNull() ? Currency() : Currency::FromDouble(v.toDouble()); }

// The month columns and the year's total of a receipts query over `alias`.TRANSACTIONDATE and `alias`.TOTAL.
QString MonthSums(const TDialect &d, const QString &alias)
{
    QStringList cols;
    for (int m = 0; m < 12; ++m)
        cols << QString("COALESCE(SUM(CASE WHEN %1 = %2 THEN %3.TOTAL END), 0) AS %4")
                    .arg(d.Month(alias + ".TRANSACTIONDATE"))
                    .arg(m + 1)
                    .arg(alias, MonthNames[m]);
    cols << QString("COALESCE(SUM(%1.TOTAL), 0) AS YearTotal").arg(alias);
    return cols.join(",\n");
}

std::vector<TReceiptsRow> ReadReceiptRows(TSQLConnection &conn, const QString &sql, const TParamValues &params)
{
    std::vector<TReceiptsRow> rows;
    TSQLQuery q(conn);
    q.SetSQL(sql);
    for (const auto &[name, value] : params) q.ParamByName(name).SetValue(value);
    q.Open();
    Currency total;
    for (; !q.Eof(); q.Next()) {
        TReceiptsRow r;
        r.Name = q.FieldByName("RowName").AsString();
        for (int m = 0; m < 12; ++m) r.Months[m] = MoneyOf(q.FieldByName(MonthNames[m]).Value());
        r.YearTotal = MoneyOf(q.FieldByName("YearTotal").Value());
        total = total + r.YearTotal;
        rows.push_back(r);
    }
    for (TReceiptsRow &r : rows) {
        r.Pct = SharePercent(r.YearTotal, total);
        r.SliceLabel = r.Name + " (" + r.Pct + "%)";
    }
    return rows;
}

TParamValues YearParams(int ABillingProviderPK, int AYear)
{
    return {{"BP", ABillingProviderPK},
            {"DATEFROM", DateTimeValue(EncodeDate(AYear, 1, 1))},
            {"DATETO", DateTimeValue(EncodeDate(AYear + 1, 1, 1))}};
}

} // namespace

QString SharePercent(Currency APart, Currency ATotal)
{
    const double total = ATotal.ToDouble();
    if (std::fabs(total) < 0.009 || std::fabs(APart.ToDouble()) < 0.009) return "0.00";
    const double pct = APart.ToDouble() / total * 100;
    // Like STR(x, 5, 2): fewer decimals when the number is wider, right-aligned in five characters.
    for (int decimals = 2; decimals >= 0; --decimals) {
        const QString text = QString::number(pct, 'f', decimals);
        if (text.size() <= 5) return text.rightJustified(5, ' ');
    }
    return "*****";
}

std::vector<std::pair<int, int>> ReadReimbursementTimes(TSQLConnection &AConnection, int ABillingProviderPK, int APayerPK,
                                                        QDate AFrom, QDate ATo, QString *ASql)
{
    const TDialect d(AConnection);
    QString sql = "SELECT MonthsToPayment, COUNT(*) AS Num FROM (\n"
                  "SELECT " + d.MonthsBetween("INVOICE.TRANSACTIONDATE", "RECEIPT.TRANSACTIONDATE") + " AS MonthsToPayment\n"
                  "FROM TX INVOICE\n"
                  "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INVOICE.ADMISSIONPK\n"
                  "JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK\n"
                  "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INVOICE.INSURANCEPK\n"
                  "JOIN TX RECEIPT ON RECEIPT.INVOICENO = INVOICE.INVOICENO\n"
                  "WHERE INVOICE.TRANSACTIONTYPE = 0 AND INVOICE.LINETYPE = 0\n"
                  "AND INVOICE.BILLINGPROVIDERPK = :BP\n"
                  "AND INVOICE.TRANSACTIONDATE >= :DATEFROM AND INVOICE.TRANSACTIONDATE < :DATETO\n"
                  "AND RECEIPT.RECEIPTTYPE = 'I'\n";
    if (APayerPK > 0) sql += "AND INVOICE.INSURANCEPK = :PAYER\n";
    sql += ") T\nGROUP BY MonthsToPayment\nORDER BY MonthsToPayment";
    if (ASql) *ASql = sql;
    TSQLQuery q(AConnection);
    q.SetSQL(sql);
    q.ParamByName("BP").SetAsInteger(ABillingProviderPK);
    q.ParamByName("DATEFROM").SetAsDateTime(FromQDateTime(AFrom.startOfDay()));
    q.ParamByName("DATETO").SetAsDateTime(FromQDateTime(ATo.addDays(1).startOfDay()));
    if (APayerPK > 0) q.ParamByName("PAYER").SetAsInteger(APayerPK);
    q.Open();
    std::vector<std::pair<int, int>> rows;
    for (; !q.Eof(); q.Next()) rows.emplace_back(q.FieldByName("MonthsToPayment").AsInteger(), q.FieldByName("Num").AsInteger());
    return rows;
}

std::vector<TReceiptsRow> ReadReceiptsByPhysician(TSQLConnection &AConnection, int ABillingProviderPK, int AYear, QString *ASql)
{
    const TDialect d(AConnection);
    const QString sql = "SELECT " + d.Concat({"PROVIDER.LASTORGNAME", "', '", "PROVIDER.FNAME"}) + " AS RowName,\n"
                        + MonthSums(d, "TX") + "\n"
                        "FROM TX\n"
                        "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
                        "JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK\n"
                        "WHERE PROVIDER.INTERNAL = 'T' AND TX.TRANSACTIONTYPE = 2 AND TX.BILLINGPROVIDERPK = :BP\n"
                        "AND TX.TRANSACTIONDATE >= :DATEFROM AND TX.TRANSACTIONDATE < :DATETO\n"
                        "GROUP BY PROVIDER.PROVIDERPK, PROVIDER.LASTORGNAME, PROVIDER.FNAME\n"
                        "ORDER BY 1";
    if (ASql) *ASql = sql;
    return ReadReceiptRows(AConnection, sql, YearParams(ABillingProviderPK, AYear));
}

std::vector<TReceiptsRow> ReadReceiptsByPhysicianGroup(TSQLConnection &AConnection, int ABillingProviderPK, int AYear, QString *ASql)
{
    const TDialect d(AConnection);
    // A receipt counts once per group, however many header rows its invoice has.
    const QString sql = "SELECT PHYSICIANGROUP.DESCRIPT AS RowName,\n" + MonthSums(d, "RECEIPT") + "\n"
                        "FROM TX RECEIPT\n"
                        "JOIN (SELECT DISTINCT INVOICENO, PHYSICIANGROUPPK FROM TX\n"
                        "      WHERE TRANSACTIONTYPE = 0 AND LINETYPE = 0) INVOICE ON INVOICE.INVOICENO = RECEIPT.INVOICENO\n"
                        "JOIN PHYSICIANGROUP ON PHYSICIANGROUP.PHYSICIANGROUPPK = INVOICE.PHYSICIANGROUPPK\n"
                        "WHERE RECEIPT.TRANSACTIONTYPE = 2 AND RECEIPT.BILLINGPROVIDERPK = :BP\n"
                        "AND RECEIPT.TRANSACTIONDATE >= :DATEFROM AND RECEIPT.TRANSACTIONDATE < :DATETO\n"
                        "GROUP BY PHYSICIANGROUP.PHYSICIANGROUPPK, PHYSICIANGROUP.DESCRIPT\n"
                        "ORDER BY 1";
    if (ASql) *ASql = sql;
    return ReadReceiptRows(AConnection, sql, YearParams(ABillingProviderPK, AYear));
}

// ---------------------------------------------------------------- the base

TfmChartBase::TfmChartBase(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle("Chart Base");
    gbParameters = new QGroupBox("Query Parameters", this);
    FParameters = new QHBoxLayout(gbParameters);
    cbBillingProvider = new QComboBox(gbParameters);
    cbBillingProvider->setMinimumWidth(220);
    FParameters->addWidget(new QLabel("Billing Provider", gbParameters));
    FParameters->addWidget(cbBillingProvider);
    btnOpenData = DialogButton("Get Data", gbParameters);
    chrtView = Charts().VelmoraKestaChartView(this);
    btnPrint = DialogButton("Print", this);
    btnClose = DialogButton("&Close", this);
    FLayout = new QVBoxLayout(this);
    FLayout->addWidget(gbParameters);
    FLayout->addWidget(chrtView, 1);
    FLayout->addLayout(ButtonRow({}, {btnPrint, btnClose}));
    ConnectGuarded(btnOpenData, [this] { OpenChartData(); });
    ConnectGuarded(btnPrint, [this] { btnPrintClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 640);
}

void TfmChartBase::LoadBillingProviders(const char *ASection)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT BILLINGPROVIDERPK, LASTORGNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    q.Open();
    for (; !q.Eof(); q.Next()) cbBillingProvider->addItem(q.FieldByName("LASTORGNAME").AsString(), q.FieldByName("BILLINGPROVIDERPK").AsInteger());
    const int kept = ReadIntegerSetting(ASection, "BPPK");
    if (kept > 0 && cbBillingProvider->findData(kept) >= 0) cbBillingProvider->setCurrentIndex(cbBillingProvider->findData(kept));
}

int TfmChartBase::BillingProviderPK() const { return cbBillingProvider->currentIndex() < 0 ? 0 : cbBillingProvider->currentData().toInt(); }

QString TfmChartBase::BillingProviderName() const { return cbBillingProvider->currentText(); }

void TfmChartBase::SetTitle(const QStringList &ALines) { Charts().VelmoraKestaChartTitle(chrtView, ALines.join("<br>")); }

void TfmChartBase::btnPrintClick()
{
    Charts().VelmoraKestaChartPrint(chrtView, windowTitle(), [](QDialog &preview) { ShowModal(preview); });
}

// ---------------------------------------------------------------- reimbursement times

TfmReimbursementTimes::TfmReimbursementTimes(QWidget *AOwner) : TfmChartBase(AOwner)
{
    setWindowTitle("Reimbursement Times");
    cbPayer = new QComboBox(gbParameters);
    cbPayer->addItem("[All]", 0);
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT INSURANCEPK, DESCRIPT FROM INSURANCE ORDER BY DESCRIPT");
    q.Open();
    for (; !q.Eof(); q.Next()) cbPayer->addItem(q.FieldByName("DESCRIPT").AsString(), q.FieldByName("INSURANCEPK").AsInteger());
    deFrom = new TDateEdit(gbParameters);
    deTo = new TDateEdit(gbParameters);
    for (QDateEdit *e : {deFrom, deTo}) e->setCalendarPopup(true);
    FParameters->addWidget(new QLabel("Payer", gbParameters));
    FParameters->addWidget(cbPayer);
    FParameters->addWidget(new QLabel("From Date", gbParameters));
    FParameters->addWidget(deFrom);
    FParameters->addWidget(new QLabel("To Date", gbParameters));
    FParameters->addWidget(deTo);
    FParameters->addStretch();
    FParameters->addWidget(btnOpenData);
    lblNote = new QLabel("Shows Only Remimbursement Times when A Check Is Recieved From The Payer. Excludes Self Pay And "
                         "Invoices Where Check From Payer Not Yet Received.", this);
    lblNote->setWordWrap(true);
    FLayout->insertWidget(2, lblNote);
    Charts().VelmoraKestaChartHideLegend(chrtView);
    LoadBillingProviders("RTChart");
    const auto date = [](const char *y, const char *m, const char *d) {
        const QDate v(ReadIntegerSetting("RTChart", y), ReadIntegerSetting("RTChart", m), ReadIntegerSetting("RTChart", d));
        return v.isValid() ? v : QDate::currentDate();
    };
    deFrom->setDate(date("FromYear", "FromMonth", "FromDay"));
    deTo->setDate(date("ToYear", "ToMonth", "ToDay"));
}

void TfmReimbursementTimes::OpenChartData()
{
    const TBusyCursor wait;
    const int payer = cbPayer->currentData().toInt();
    SetTitle({"Reimbursement Times " + DateText(deFrom->date()) + " - "
                  + DateText(deTo->date()) + (payer > 0 ? "(" + cbPayer->currentText() + ")" : "(All Payers)"),
              BillingProviderName()});
    QString sql;
    Data = ReadReimbursementTimes(*MainConnection, BillingProviderPK(), payer, deFrom->date(), deTo->date(), &sql);
    kestaview::WriteReportLog(sql);
    TKestaChartBars bars{"Number Of Claims", {}, {}, "Months", "Number Of Claims"};
    for (const auto &[monthsToPay, count] : Data) {
        bars.Counts << count;
        bars.Categories << QString::number(monthsToPay);
    }
    Charts().VelmoraKestaChartBars(chrtView, bars);
    WriteIntegerSetting("RTChart", "BPPK", BillingProviderPK());
    WriteIntegerSetting("RTChart", "FromYear", deFrom->date().year());
    WriteIntegerSetting("RTChart", "FromMonth", deFrom->date().month());
    WriteIntegerSetting("RTChart", "FromDay", deFrom->date().day());
    WriteIntegerSetting("RTChart", "ToYear", deTo->date().year());
    WriteIntegerSetting("RTChart", "ToMonth", deTo->date().month());
    WriteIntegerSetting("RTChart", "ToDay", deTo->date().day());
}

// ---------------------------------------------------------------- receipts

TfmReceiptsByPhysician::TfmReceiptsByPhysician(QWidget *AOwner, bool AByGroup) : TfmChartBase(AOwner), FByGroup(AByGroup)
{
    setWindowTitle(AByGroup ? "Receipts By Physician Group" : "Receipts By Physician");
    const char *section = AByGroup ? "RBPGChart" : "RBPChart";
    seYear = new QSpinBox(gbParameters);
    seYear->setRange(0, 10000);
    FParameters->addWidget(new QLabel("Year", gbParameters));
    FParameters->addWidget(seYear);
    FParameters->addStretch();
    FParameters->addWidget(btnOpenData);
    Charts().VelmoraKestaChartHideLegend(chrtView);
    LoadBillingProviders(section);
    const int year = ReadIntegerSetting(section, "Year");
    seYear->setValue(year > 0 ? year : QDate::currentDate().year());
}

void TfmReceiptsByPhysician::OpenChartData()
{
    const TBusyCursor wait;
    const char *section = FByGroup ? "RBPGChart" : "RBPChart";
    const int year = seYear->value();
    if (!FByGroup) SetTitle({"Receipts By Physician " + QString::number(year), BillingProviderName()});
    QString sql;
    Data = FByGroup ? ReadReceiptsByPhysicianGroup(*MainConnection, BillingProviderPK(), year, &sql)
                    : ReadReceiptsByPhysician(*MainConnection, BillingProviderPK(), year, &sql);
    kestaview::WriteReportLog(sql);
    TKestaChartSlices slices;
    for (const TReceiptsRow &r : Data) {
        slices.Labels << r.SliceLabel;
        slices.Values << std::fabs(r.YearTotal.ToDouble());
    }
    Charts().VelmoraKestaChartPie(chrtView, slices);
    if (FByGroup) SetTitle({"Receipts By Physician Group" + QString::number(year), BillingProviderName()});
    WriteIntegerSetting(section, "BPPK", BillingProviderPK());
    WriteIntegerSetting(section, "Year", year);
}
