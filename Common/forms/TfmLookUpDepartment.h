#pragma once
// The department look-up: every department with its location, ordered and searched by code or description.

#include "ClientDataSet.h"
#include "DataSetModel.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

class TfmLookUpDepartment : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLookUpDepartment(QWidget *AOwner = nullptr);
    ~TfmLookUpDepartment() override;   // remembers the order ("DepartmentLookUp"/"OrderBy")

    QGroupBox *rgSearch;   // "Order By": "Code", "Description"
    QLineEdit *ebCode;
    QLineEdit *ebDescript;
    QTableView *grdDepartments;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TClientDataSet cdsDepartments;

    int DepartmentPK() const { return FDepartmentPK; }   // -1 until OK on a row

    int OrderIndex() const;   // 0 by code, 1 by description
    void SetOrderIndex(int AIndex);
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyOrder();
    void Search(const QString &AField, const QString &AText);

    QButtonGroup *FOrder;
    TDataSetModel *FModel = nullptr;
    int FDepartmentPK = -1;
};

// Shows the department look-up; the chosen DEPARTMENTPK, or -1.
int SelectDepartment();
