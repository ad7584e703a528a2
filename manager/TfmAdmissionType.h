#pragma once
// "Admission Types": the admission types, and under the current one its standard items (kind, description, code,
// revenue code, units), with the detail dialog "Admission Type Detail" for a type's code and description.

#include "TfmCodeTableLookup.h"
#include "TfmListRowDetail.h"

class QGroupBox;
class QMenu;
class TDBEdit;

class TfmAdmissionType : public TfmCodeTableLookup
{
    Q_OBJECT
public:
    TfmAdmissionType(QWidget *AOwner, int AFormMode, int ASecurity);

    // The standard items of every type; the grid shows those of the current type.
    TClientDataSet *cdsItems;
    QGroupBox *gbItems;
    TDBGrid *gItems;
    // Hidden, as are its entries' actions.
    QPushButton *btnNewItem;
    QMenu *ppmNewItem;

    // The shown kind of an item's code type (USEDFOR) and of its measurement code.
    static QString ItemType(int AUsedFor);
    static QString UnitType(const QString &AMeasurementCode);

protected:
    bool ExecuteDetail(bool ANewRecord) override;
    // A type goes with its standard items, in one write.
    void DeleteRecord() override;
};

class TfmAdmissionTypeDetail : public TfmListRowDetail
{
    Q_OBJECT
public:
    TfmAdmissionTypeDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord);
    TDBEdit *edCODE;
    TDBEdit *edDESCRIPT;

protected:
    bool Validate() override;
};

// The list opener: the picked ADMISSIONTYPEPK or -1.
int ShowAdmissionTypes(int AFormMode, int ASecurity);
