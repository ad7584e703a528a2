#include "TfmScheduleReportFilter.h"

#include "Dialogs.h"
#include "SQLQuery.h"
#include "TDataServices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>

namespace {

// The rows of the day into the list, unticked; their keys in list order.
void FillDayList(QListWidget *AList, QStringList &AKeys, const QString &ASQL, TDateTime ADay,
                 const std::function<QString(TSQLQuery &)> &AText)
{
    AList->clear();
    AKeys.clear();
    TSQLQuery q(*MainConnection);
    q.SetSQL(ASQL);
    q.ParamByName("FROMTIME").SetAsDateTime(DateOf(ADay));
    q.ParamByName("TOTIME").SetAsDateTime(DateOf(ADay) + 1.0);
    for (q.Open(); !q.Eof(); q.Next()) {
        auto *item = new QListWidgetItem(AText(q), AList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        AKeys << QString::number(q.Fields(0).AsInteger());
    }
}

} // namespace

TfmScheduleReportFilter::TfmScheduleReportFilter(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setObjectName("fmScheduleReportFilter");
    setWindowTitle("Filter");
    gbModal->setTitle("Select Report Parameters");
    dtReportDate = new QDateEdit(QDate::currentDate(), gbModal);
    dtReportDate->setCalendarPopup(true);
    clbPhysicians = new QListWidget(gbModal);
    clbLocations = new QListWidget(gbModal);
    cbGroupBy = new QComboBox(gbModal);
    cbGroupBy->addItems({"Location", "Physician"});
    auto *form = new QFormLayout(gbModal);
    form->addRow("Select Date", dtReportDate);
    form->addRow("Physicians", clbPhysicians);
    form->addRow("Locations", clbLocations);
    form->addRow("Group By", cbGroupBy);
    dtReportDateChange();
    connect(dtReportDate, &QDateEdit::dateChanged, this, [this] { dtReportDateChange(); });
}

void TfmScheduleReportFilter::dtReportDateChange()
{
    const TDateTime day = FromQDate(dtReportDate->date());
    FillDayList(clbPhysicians, FProviderPKs,
                "SELECT DISTINCT PROVIDER.PROVIDERPK, PROVIDER.FNAME, PROVIDER.LASTORGNAME FROM PROVIDER INNER JOIN "
                "APPOINTMENT ON APPOINTMENT.PROVIDERPK = PROVIDER.PROVIDERPK WHERE APPOINTMENT.APPOINTMENTTIME >= :FROMTIME "
                "AND APPOINTMENT.APPOINTMENTTIME < :TOTIME ORDER BY PROVIDER.LASTORGNAME, PROVIDER.FNAME",
                day, [](TSQLQuery &q) { return q.FieldByName("FNAME").AsString() + " " + q.FieldByName("LASTORGNAME").AsString(); });
    FillDayList(clbLocations, FLocationPKs,
                "SELECT DISTINCT SUBLOCATION.SUBLOCATIONPK, SUBLOCATION.DESCRIPT FROM SUBLOCATION INNER JOIN APPOINTMENT ON "
                "APPOINTMENT.SUBLOCATIONPK = SUBLOCATION.SUBLOCATIONPK WHERE APPOINTMENT.APPOINTMENTTIME >= :FROMTIME AND "
                "APPOINTMENT.APPOINTMENTTIME < :TOTIME ORDER BY SUBLOCATION.DESCRIPT",
                day, [](TSQLQuery &q) { return q.FieldByName("DESCRIPT").AsString(); });
}

void TfmScheduleReportFilter::Tick(QListWidget *AList, const QStringList &AKeys, int AKey, bool AChecked)
{
    const int row = int(AKeys.indexOf(QString::number(AKey)));
    if (row >= 0) AList->item(row)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

bool TfmScheduleReportFilter::ValidateAndSave()
{
    const auto ticked = [](const QListWidget *list, const QStringList &keys) {
        QStringList chosen;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) chosen << keys.value(i);
        return chosen;
    };
    const QStringList providers = ticked(clbPhysicians, FProviderPKs), locations = ticked(clbLocations, FLocationPKs);
    if (providers.isEmpty()) {
        MessageDlg("You must select at least one Physician.", mtError, mbOK, this);
        return false;
    }
    if (locations.isEmpty()) {
        MessageDlg("You must select at least one Location.", mtError, mbOK, this);
        return false;
    }
    FSelectedProviderPKs = providers;
    FSelectedLocationPKs = locations;
    FDateFrom = FDateTo = FromQDate(dtReportDate->date());
    FGroupBy = cbGroupBy->currentIndex() == 1;
    return true;
}
