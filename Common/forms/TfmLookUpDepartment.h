#pragma once
// The department look-up: every department with its location, ordered and searched by code or description.
//
// Keys, whatever control has the focus: Enter clicks OK while it is shown, Esc clicks Cancel; Up and Down in a
// search box move through the list.

#include "ClientDataSet.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDBGrid;
class TRadioGroup;

class TfmLookUpDepartment : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLookUpDepartment(QWidget *AOwner = nullptr);
    ~TfmLookUpDepartment() override;   // remembers the order ("DepartmentLookUp"/"OrderBy")

    TRadioGroup *rgSearch;   // "Order By": "Code", "Description"
    QLineEdit *ebCode;
    QLineEdit *ebDescript;
    TDBGrid *grdDepartments;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TClientDataSet cdsDepartments;

    int DepartmentPK() const { return FDepartmentPK; }   // -1 until OK on a row

    int OrderIndex() const;   // 0 by code, 1 by description
    void SetOrderIndex(int AIndex);
    void btnOKClick();

private:
    void ApplyOrder();
    void Search(const QString &AField, const QString &AText);

    int FDepartmentPK = -1;
};

// Shows the department look-up; the chosen DEPARTMENTPK, or -1.
int SelectDepartment();
