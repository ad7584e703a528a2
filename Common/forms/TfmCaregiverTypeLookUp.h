#pragma once
// "Caregiver Types": the caregiver types by code and description, to pick one or to maintain the list. New,
// Edit and Delete need the level handed in at 2. The grid's sort is kept in the section "CaregiverTypeLookUp".

#include "TCaregiverType.h"
#include "TListDataSource.h"
#include "TfmSingleRecordLookupUnbound.h"

#include <memory>

class TfmCaregiverTypeLookUp : public TfmSingleRecordLookupUnbound
{
    Q_OBJECT
public:
    TfmCaregiverTypeLookUp(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity);
    ~TfmCaregiverTypeLookUp() override;

    using TSource = TListDataSource<TCaregiverTypeList>;
    TSource &Source() { return *FSource; }

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    // Installs a new source over a fresh list of the types.
    void RebuildGrid();

protected:
    int GetSelectedPK() override;

private:
    int FocusedKey() const;
    std::unique_ptr<TSource> FSource;
    int FSecurity;
};
