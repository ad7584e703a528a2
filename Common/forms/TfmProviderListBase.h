#pragma once
// What the providers and the physicians windows share: a list of PROVIDER rows with their payer reference ids
// beneath, New, Edit and Delete acting on the level that had the focus last (the reference ids through
// "Insurance ID Detail").

#include "TfmMasterDetailList.h"

class TfmProviderListBase : public TfmMasterDetailList
{
    Q_OBJECT
public:
    // The same objects as the frame's, by the names of these windows.
    TDBGrid *gProviders;
    TDBGrid *gRefIds;
    QGroupBox *gbProviders;
    TClientDataSet *cdsProviders;
    TClientDataSet *cdsRefIds;

    bool HasProvider() const { return HasMaster(); }
    int CurrentProviderPK() const;   // -1 when there is no current provider

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    // Reads the list and the reference ids again.
    void ReadBothLevels();

protected:
    TfmProviderListBase(QWidget *AOwner, int AFormMode, const QString &AOrderCode, const QString &AOrderName,
                        const QString &ANameField);
    // The provider level's steps.
    virtual void NewProvider() = 0;
    virtual void EditProvider() = 0;
    // Reads the reference ids of the list again.
    virtual void ReadRefIds() = 0;
    // Gives the reference ids their query (every id with its payer, and the condition handed in) and table.
    void PrepareRefIds(const QString &ACondition);

private:
    void RefIdDialog(int AInsuranceProviderRefPK);
};
