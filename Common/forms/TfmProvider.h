#pragma once
// "Providers": the outside providers (individuals and organisations) or, in service-facility mode, the service
// facilities (PROVIDER rows with INTERNAL 'F'), each with its payer reference ids; picks one (form mode 0) or
// maintains them (mode 1).
//
//   int show = 0;
//   const int pk = TfmProvider::SelectProvider(0, show);   // -1 unless OK picked a provider; show: the filter left

#include "TfmProviderListBase.h"

class QComboBox;
class QLabel;

class TfmProvider : public TfmProviderListBase
{
    Q_OBJECT
public:
    TfmProvider(QWidget *AOwner, int AFormMode);
    ~TfmProvider() override;   // remembers the order ("Provider"/"OrderBy")

    // The pickers behind the services of the same names.
    static int SelectProvider(int AFormMode, int &AFilterIndex);
    static int SelectServiceFacility(int AFormMode);

    QLabel *lblShow;
    QComboBox *cbShow;   // "All", "Individuals", "Organisations"

    int FProviderPK = -1;
    QString FFirstName;
    QString FLastOrgName;

    bool ServiceFacilities() const { return FServiceFacilities; }
    void SetServiceFacilities(bool AValue);
    // Shows the rows of the "Show" choice (-1 as 0), or the service facilities only.
    void FilterProviders(int AFilterIndex, bool AServiceFacility);
    void btnOKClick();

protected:
    void NewProvider() override;
    void EditProvider() override;
    void ReadRefIds() override;
    void showEvent(QShowEvent *AEvent) override;

private:
    bool FServiceFacilities = false;
};

// "Type" of a provider row: "Organisation", "Individual" or "Service Facility".
QString ProviderTypeText(const QString &AProviderType);
