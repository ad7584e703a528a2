#include "TfmLookUpDepartment.h"

#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmLookUpDepartment::TfmLookUpDepartment(QWidget *AOwner) : QDialog(AOwner)
{
    ApplyDesignedFont(this);
    setWindowTitle("Departments");
    rgSearch = new TRadioGroup("Order By", {"Code", "Description"}, this);
    auto *searchGroup = new QGroupBox("Enter Search String", this);
    auto *searchLayout = new QVBoxLayout(searchGroup);
    ebCode = new QLineEdit(searchGroup);
    ebDescript = new QLineEdit(searchGroup);
    searchLayout->addWidget(ebCode);
    searchLayout->addWidget(ebDescript);
    auto *top = new QHBoxLayout;
    top->addWidget(rgSearch);
    top->addWidget(searchGroup, 1);

    auto *gridGroup = new QGroupBox("Departments", this);
    auto *gridLayout = new QVBoxLayout(gridGroup);
    grdDepartments = new TDBGrid(gridGroup);
    grdDepartments->SetAllowSorting(false);   // the order is the radio group's
    gridLayout->addWidget(grdDepartments);

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    connect(btnOK, &QPushButton::clicked, this, &TfmLookUpDepartment::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gridGroup, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    resize(520, 420);

    cdsDepartments.SetConnection(MainConnection);
    cdsDepartments.SetCommandText("SELECT LOCATION.DESCRIPT AS LOCATIONDESC, DEPARTMENT.CODE, DEPARTMENT.DESCRIPT, "
                                  "DEPARTMENT.DEPARTMENTPK, DEPARTMENT.LOCATIONPK "
                                  "FROM DEPARTMENT JOIN LOCATION ON LOCATION.LOCATIONPK = DEPARTMENT.LOCATIONPK");
    cdsDepartments.SetUpdateTableName("DEPARTMENT");
    cdsDepartments.Open();
    cdsDepartments.FieldByName("LOCATIONDESC").DisplayLabel = "Location";
    cdsDepartments.FieldByName("CODE").DisplayLabel = "Code";
    cdsDepartments.FieldByName("DESCRIPT").DisplayLabel = "Description";
    cdsDepartments.FieldByName("DEPARTMENTPK").Visible = false;
    cdsDepartments.FieldByName("LOCATIONPK").Visible = false;
    grdDepartments->SetDataSet(&cdsDepartments);

    MoveGridWithArrowKeys(ebCode, grdDepartments);
    MoveGridWithArrowKeys(ebDescript, grdDepartments);
    connect(ebCode, &QLineEdit::textChanged, this, [this](const QString &t) { Search("CODE", t); });
    connect(ebDescript, &QLineEdit::textChanged, this, [this](const QString &t) { Search("DESCRIPT", t); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK, TFormKeys::WhileShown(btnOK));
    keys->Bind(Qt::Key_Escape, btnCancel);

    SetOrderIndex(StrToIntDef(ReadSetting("DepartmentLookUp", "OrderBy"), 0));
    connect(rgSearch, &TRadioGroup::Clicked, this, [this] { ApplyOrder(); });
}

TfmLookUpDepartment::~TfmLookUpDepartment()
{
    WriteSetting("DepartmentLookUp", "OrderBy", QString::number(OrderIndex()));
    grdDepartments->SetDataSet(nullptr);   // before the dataset goes
}

int TfmLookUpDepartment::OrderIndex() const { return rgSearch->ItemIndex() == 1 ? 1 : 0; }

void TfmLookUpDepartment::SetOrderIndex(int AIndex)
{
    rgSearch->SetItemIndex(AIndex == 1 ? 1 : 0);
    ApplyOrder();
}

void TfmLookUpDepartment::ApplyOrder()
{
    const bool byCode = OrderIndex() == 0;
    ebCode->setVisible(byCode);
    ebDescript->setVisible(!byCode);
    cdsDepartments.SetIndexFieldNames(byCode ? "CODE" : "DESCRIPT");
    cdsDepartments.First();
    if (byCode) Search("CODE", ebCode->text());
    else Search("DESCRIPT", ebDescript->text());
}

void TfmLookUpDepartment::Search(const QString &AField, const QString &AText)
{
    IncrementalLocate(AField, AText.trimmed(), cdsDepartments);
}

void TfmLookUpDepartment::btnOKClick()
{
    if (!cdsDepartments.IsEmpty() && !cdsDepartments.FieldByName("DEPARTMENTPK").IsNull())
        FDepartmentPK = cdsDepartments.FieldByName("DEPARTMENTPK").AsInteger();
    done(mrOk);
}

int SelectDepartment()
{
    int key;
    {
        TfmLookUpDepartment dialog;
        ShowModal(dialog);
        key = dialog.DepartmentPK();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}
