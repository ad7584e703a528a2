#pragma once
// The base of the searchable one-table lists of the quality program (the complication list): the search box
// finds the first row whose text in the first sorted column begins with what was typed, and each column remembers
// its own search text, which comes back when the user sorts by that column again. New and Delete need the level
// handed in at 2 or more, Edit more than 0; Delete asks and removes the focused row.
//
//   class TfmComplications : public TfmSingleRecordLookUp {
//       TfmComplications(...) : TfmSingleRecordLookUp(...) { ...query...; Initialize(); }
//       void RestoreViewSettings() override; void SaveViewSettings() override; void OpenData() override;
//   };
//
// Descendants call Initialize at the end of their constructor and SaveViewSettings in their destructor.

#include "TfmSingleRecordLookupUnbound.h"

#include <QStringList>

class TClientDataSet;

class TfmSingleRecordLookUp : public TfmSingleRecordLookupUnbound
{
    Q_OBJECT
public:
    TfmSingleRecordLookUp(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity);

    int Security() const { return FSecurity; }
    // The search text remembered for each grid column.
    const QStringList &LookUps() const { return FLookUps; }
    int PrimaryKeyOfFocusedRow() { return GetSelectedPK(); }

    TClientDataSet *cdsLookUp;   // on the main connection; the descendant gives its query

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

protected:
    // Opens the data, gives each column an empty search text, restores the view and focuses the first row.
    void Initialize();
    virtual void RestoreViewSettings() = 0;
    virtual void SaveViewSettings() = 0;
    virtual void OpenData() = 0;
    // The focused row's key; 0 when there is none (OK still closes).
    int GetSelectedPK() override;
    virtual void NewRecord() {}
    virtual void EditRecord() {}
    // The first sorted column; -1 when none.
    int FirstSortedColumn() const;

    int FSecurity;
    QStringList FLookUps;
    bool FColumChanging = false;

private:
    void SearchChanged();
    void SortColumnChanged();
};
