#pragma once
// "Departments" kept from the administration program: the department look-up with "&New", "&Edit" and
// "&Delete" (keys Insert, F2 and Delete), and the detail dialog "Department Detail".

#include "TfmListRowDetail.h"
#include "TfmLookUpDepartment.h"

class TDBEdit;
class TDBLookupComboBox;
class TFormKeys;

class TfmDepartment : public TfmLookUpDepartment
{
    Q_OBJECT
public:
    // Mode 1 keeps the table (no OK, "&Close"), 0 picks. New, Edit and Delete need ASecurity 2 or more.
    TfmDepartment(QWidget *AOwner, int AFormMode, int ASecurity);

    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    bool HasCurrentRow() const;
    int FSecurity;
};

class TfmDepartmentDetail : public TfmListRowDetail
{
    Q_OBJECT
public:
    TfmDepartmentDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord);

    TDBEdit *edCODE;
    TDBEdit *edDESCRIPT;
    TDBLookupComboBox *lcbLocation;
    TClientDataSet *cdsLocations;

protected:
    bool Validate() override;
};

// The list opener: the picked DEPARTMENTPK or -1.
int ShowDepartments(int AFormMode, int ASecurity);
