#pragma once
// "Insurance Detail": one payer (table INSURANCE): code and name, billing address, EDI identity, Medicare and
// Medicaid flags, claim bundling, pricing defaults for new plans, filing indicator and the provider id it expects.
//
//   TfmInsuranceDetail dlg(nullptr, -1);   // a new payer
//   if (ShowModal(dlg) == mrOk) payers->Refresh(), payers->Locate("INSURANCEPK", dlg.FInsurancePK);

#include "DetailControls.h"
#include "TfmSingleRecordEdit.h"

class QCheckBox;
class QLabel;

class TfmInsuranceDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmInsuranceDetail(QWidget *AOwner, int AInsurancePK);

    int FInsurancePK = -1;   // the key saved last
    QCheckBox *cbNoPayerID;
    QLabel *lblIDCode;
    QLabel *lblIDCodeQualifier;
    QLabel *lblEntityIDCode;
    QLabel *lblEntityTypeQualifier;

    // "No Payer ID" clicked: the four EDI labels lose their blue while it is checked.
    void cbNoPayerIDClick();

protected:
    int SaveRecord() override;
};

// The filing indicators (caption, code) in list order; the plan dialog offers them too.
extern const TComboItems FilingIndicators;

// The warning about the provider id a payer expects; empty when the type fits the payer.
QString CheckProviderIDType(const QString &AMedicaid, const QString &AMedicare, const QString &AFilingCode,
                            const QString &AProviderIDType);
