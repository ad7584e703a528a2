#include "TfmDepartment.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TSecurityControl.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// The box layout that holds the widget, searched from the window's own layout down.
QBoxLayout *LayoutHolding(QLayout *ALayout, QWidget *AWidget)
{
    if (!ALayout) return nullptr;
    if (ALayout->indexOf(AWidget) >= 0) return qobject_cast<QBoxLayout *>(ALayout);
    for (int i = 0; i < ALayout->count(); ++i)
        if (QBoxLayout *found = LayoutHolding(ALayout->itemAt(i)->layout(), AWidget)) return found;
    return nullptr;
}

} // namespace

TfmDepartment::TfmDepartment(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmLookUpDepartment(AOwner), FSecurity(ASecurity)
{
    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    if (QBoxLayout *row = LayoutHolding(layout(), btnOK)) {
        row->insertWidget(0, btnNew);
        row->insertWidget(1, btnEdit);
        row->insertWidget(2, btnDelete);
    }
    btnOK->setVisible(AFormMode == 0);
    if (AFormMode != 0) {
        btnCancel->setText("&Close");
        btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    }
    connect(btnNew, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnDeleteClick(); }); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Insert, btnNew);
    keys->Bind(Qt::Key_Delete, btnDelete);
    keys->Bind(Qt::Key_F2, btnEdit);
}

bool TfmDepartment::HasCurrentRow() const { return cdsDepartments.Active() && !cdsDepartments.IsEmpty(); }

void TfmDepartment::btnNewClick()
{
    if (!CheckAccess(FSecurity, anEdit, this)) return;
    TfmDepartmentDetail detail(this, cdsDepartments, true);
    if (ExecuteDetailDialog(detail)) cdsDepartments.Refresh();
}

void TfmDepartment::btnEditClick()
{
    if (!HasCurrentRow() || !CheckAccess(FSecurity, anEdit, this)) return;
    TfmDepartmentDetail detail(this, cdsDepartments, false);
    if (ExecuteDetailDialog(detail)) cdsDepartments.Refresh();
}

void TfmDepartment::btnDeleteClick()
{
    if (!HasCurrentRow() || !CheckAccess(FSecurity, anEdit, this)) return;
    ConfirmDeleteRecord(cdsDepartments);
}

TfmDepartmentDetail::TfmDepartmentDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord)
    : TfmListRowDetail(AOwner, AList, ANewRecord, "Department Detail")
{
    cdsLocations = new TClientDataSet(MainConnection, this);
    cdsLocations->SetCommandText("SELECT LOCATIONPK, DESCRIPT FROM LOCATION ORDER BY DESCRIPT");
    cdsLocations->Open();
    edCODE = AddFieldEdit(flDetail, "Code", &AList, "CODE", true);
    edDESCRIPT = AddFieldEdit(flDetail, "Description", &AList, "DESCRIPT");
    lcbLocation = new TDBLookupComboBox(gbDetail);
    lcbLocation->setObjectName("lcbLocation");
    lcbLocation->SetListSource(cdsLocations, "LOCATIONPK", "DESCRIPT");
    lcbLocation->Bind(&AList, "LOCATIONPK");
    flDetail->addRow(EntryCaption("Location", true), lcbLocation);
}

bool TfmDepartmentDetail::Validate()
{
    return CheckRequiredFields(FList, {{"CODE", "You must enter a Code."}, {"LOCATIONPK", "You must select a Location."}});
}

int ShowDepartments(int AFormMode, int ASecurity)
{
    TfmDepartment list(nullptr, AFormMode, ASecurity);
    ShowModal(list);
    return list.DepartmentPK();
}
