#pragma once
// "Caregiver Type Detail": the code (required) and description of one caregiver type; OK saves it.

#include "TfmBaseModalForm.h"

#include <memory>

class QLineEdit;
class TCaregiverType;

class TfmCaregiverTypeDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // A key without a row starts a new type.
    TfmCaregiverTypeDetail(QWidget *AOwner, int ACaregiverTypePK);
    ~TfmCaregiverTypeDetail() override;

    int CaregiverTypePK() const { return FCaregiverTypePK; }

    QLineEdit *ebCode;
    QLineEdit *ebDescription;

    bool ValidateAndSave() override;

private:
    std::unique_ptr<TCaregiverType> FCaregiverType;
    int FCaregiverTypePK = 0;
};
