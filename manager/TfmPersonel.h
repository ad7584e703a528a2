#pragma once
// "Personel" (PERSONEL: the facility's staff with their designation and phones) and "Personel Types"
// (PERSONELTYPE: code and description), each with its one-record dialog, "Personel Detail" and
// "Personel Type Detail". New keys come from the tables' key procedures; after New the new row is current.

#include "TfmCodeTableLookup.h"
#include "TfmSingleRecordEdit.h"

class TDBEdit;
class TDBLookupComboBox;

class TfmPersonel : public TfmCodeTableLookup
{
    Q_OBJECT
public:
    TfmPersonel(QWidget *AOwner, int AFormMode, int ASecurity);

protected:
    bool ExecuteDetail(bool ANewRecord) override;
};

class TfmPersonelTypes : public TfmCodeTableLookup
{
    Q_OBJECT
public:
    TfmPersonelTypes(QWidget *AOwner, int AFormMode, int ASecurity);

protected:
    bool ExecuteDetail(bool ANewRecord) override;
};

class TfmPersonelDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmPersonelDetail(QWidget *AOwner, int APersonelPK);
    TDBEdit *edLNAME;
    TDBEdit *edFNAME;
    TDBLookupComboBox *lcbType;
    TDBEdit *edHOMEPHONE;
    TDBEdit *edMOBILEPHONE;
    TClientDataSet *cdsTypes;

    int SaveRecord() override;
};

class TfmPersonelTypeDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmPersonelTypeDetail(QWidget *AOwner, int APersonelTypePK);
    TDBEdit *edCODE;
    TDBEdit *edDESCRIPT;

    int SaveRecord() override;
};

// The list openers: the picked key or -1.
int ShowPersonel(int AFormMode, int ASecurity);
int ShowPersonelTypes(int AFormMode, int ASecurity);
