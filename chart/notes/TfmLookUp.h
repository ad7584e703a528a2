#pragma once
// The look-up bases of the chart's small code tables. TfmLookUp: a list of one dataset that picks a row (mode 0:
// OK and "&Cancel") or is browsed (any other mode: "&Close"), with New, Edit and Delete shown when edits are
// allowed. TfmLookUpCodeDescript adds ordering and searching by a code or a description column, remembers the
// order per user (section FRegistryKey, key "OrderBy") and deletes the current row after asking.
//
//   class TfmOpReportTemplate : public TfmLookUpCodeDescript { ... set FCodeField, FDescriptField,
//       FRegistryKey, open cdsLookUp, then ApplyStoredOrder(); };

#include "TfmSingleTableLookup.h"

class TfmLookUp : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    TfmLookUp(QWidget *AOwner, int FormMode, bool AllowEdits);

    bool AllowEdits() const { return FAllowEdits; }

protected:
    QString FRegistryKey;
    bool FAllowEdits;
};

class TfmLookUpCodeDescript : public TfmLookUp
{
    Q_OBJECT
public:
    using TfmLookUp::TfmLookUp;
    ~TfmLookUpCodeDescript() override;   // keeps the order

protected:
    // Reads "OrderBy" (not a whole number: by code) and applies it; descendants call it once their dataset is open.
    void ApplyStoredOrder();
    void DeleteRecord() override;
};
