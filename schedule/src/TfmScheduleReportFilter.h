#pragma once
// "Filter" of the daily schedule: a day, the physicians and the locations that have appointments that day (each
// a check list), and the grouping ("Location" or "Physician"). Changing the day fills both lists again.
//
//   TfmScheduleReportFilter filter(nullptr);
//   if (ShowModal(filter) == mrOk) print(filter.FSelectedProviderPKs, filter.FSelectedLocationPKs, filter.FDateFrom);
//
// OK needs at least one physician and one location.

#include "TDateTime.h"
#include "TfmBaseModalForm.h"

#include <QStringList>

class QComboBox;
class QDateEdit;
class QListWidget;

class TfmScheduleReportFilter : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmScheduleReportFilter(QWidget *AOwner = nullptr);

    QDateEdit *dtReportDate;     // "Select Date"
    QListWidget *clbPhysicians, *clbLocations;
    QComboBox *cbGroupBy;        // "Location", "Physician"

    QStringList FProviderPKs, FLocationPKs;                   // the keys offered, in list order
    QStringList FSelectedProviderPKs, FSelectedLocationPKs;   // the ticked keys, after OK
    TDateTime FDateFrom = 0, FDateTo = 0;
    bool FGroupBy = false;                                    // true: by physician

    void dtReportDateChange();
    int GetProviderCount() const { return int(FSelectedProviderPKs.size()); }
    int GetLocationCount() const { return int(FSelectedLocationPKs.size()); }
    int GetProviderPK(int AIndex) const { return FSelectedProviderPKs.value(AIndex).toInt(); }
    int GetLocationPK(int AIndex) const { return FSelectedLocationPKs.value(AIndex).toInt(); }
    // Ticks the entry of the key (tests and keyboard users alike).
    static void Tick(QListWidget *AList, const QStringList &AKeys, int AKey, bool AChecked = true);

protected:
    bool ValidateAndSave() override;
};
