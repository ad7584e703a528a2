#pragma once
// The detail dialogs of the default conditions and symptoms: an ICD-9 diagnosis code picked with the code
// look-up, and the text the default gives it.
//
// The "Code" box shows the stored code formatted (250.00) with its description as the hint; its button opens
// "ICD9 Search". OK needs a code picked in this dialog ("You must select a code."), even for an existing row,
// and then writes CODESETPK, CODEID (the code as the look-up formats it) and SHORTDESC (its description).

#include "TfmListRowDetail.h"

class QLineEdit;
class QToolButton;
class TDBEdit;

class TfmLookUpDetail : public TfmListRowDetail
{
    Q_OBJECT
public:
    TfmLookUpDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord, const QString &ACaption,
                    const QString &ATextCaption, const QString &ATextField);

    QLineEdit *ebCode;
    QToolButton *btnFindCode;
    TDBEdit *edText;

    int CodeSetPK() const { return iCodeSetPK; }
    // The code look-up in pick mode; OK there takes its code.
    void btnFindCodeClick();

protected:
    bool Validate() override;
    int iCodeSetPK = -1;
};

class TfmDefaultConditionDetail : public TfmLookUpDetail
{
    Q_OBJECT
public:
    TfmDefaultConditionDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord)
        : TfmLookUpDetail(AOwner, AList, ANewRecord, "Default Condition Detail", "Comorbidity Description",
                          "COMORBIDITYDESC")
    {
    }
};

class TfmDefaultSymptomDetail : public TfmLookUpDetail
{
    Q_OBJECT
public:
    TfmDefaultSymptomDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord)
        : TfmLookUpDetail(AOwner, AList, ANewRecord, "Default Symptom Detail", "Symptom Description", "SYMPTOMDESC")
    {
    }
};
