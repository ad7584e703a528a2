#include "TfmAdmissionType.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TSecurityControl.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

TfmAdmissionType::TfmAdmissionType(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmCodeTableLookup(AOwner, AFormMode, ASecurity,
                         {"Admission Types", "SELECT * FROM ADMISSIONTYPE", "ADMISSIONTYPE", "ADMISSIONTYPEPK", "CODE",
                          "DESCRIPT", "AdmissionType", {"Code", "Description"}})
{
    ShowColumns({{"CODE", "Code"}, {"DESCRIPT", "Description"}});
    cdsLookUp->FieldByName("ADMISSIONTYPEPK").ReadOnly = true;

    cdsItems = new TClientDataSet(MainConnection, this);
    cdsItems->SetCommandText(
        "SELECT ATSTANDARDITEM.ATSTANDARDITEMPK ATSTANDARDITEMPK, ATSTANDARDITEM.ADMISSIONTYPEPK ADMISSIONTYPEPK, "
        "ATSTANDARDITEM.CODESETPK CODESETPK, CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC, "
        "CODESET.MEASUREMENTCODE MEASUREMENTCODE, CODESET.REVENUECODE REVENUECODE, CODESET.CODETYPEPK CODETYPEPK, "
        "CODETYPE.USEDFOR USEDFOR FROM ATSTANDARDITEM, CODESET, CODETYPE WHERE ATSTANDARDITEM.CODESETPK=CODESET.CODESETPK "
        "AND CODESET.CODETYPEPK=CODETYPE.CODETYPEPK ORDER BY CODESET.SHORTDESC");
    cdsItems->SetUpdateTableName("ATSTANDARDITEM");
    cdsItems->SetKeyFields("ATSTANDARDITEMPK");
    cdsItems->AddCalcField("ITEMTYPE", ftString, 8);
    cdsItems->AddCalcField("UNITTYPE", ftString, 5);
    cdsItems->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("ITEMTYPE").SetAsString(ItemType(ds.FieldByName("USEDFOR").AsInteger()));
        ds.FieldByName("UNITTYPE").SetAsString(UnitType(ds.FieldByName("MEASUREMENTCODE").AsString()));
    };
    cdsItems->Open();
    cdsItems->SetMasterSource(cdsLookUp, "ADMISSIONTYPEPK");
    ShowOnlyFields(*cdsItems, {{"ITEMTYPE", "Type"}, {"SHORTDESC", "Description"}, {"CODEID", "Code"},
                               {"REVENUECODE", "Revenue Code"}, {"UNITTYPE", "Units"}});

    gbItems = new QGroupBox("Standard Items", this);
    gItems = new TDBGrid(gbItems);
    gItems->setObjectName("gItems");
    gItems->SetDataSet(cdsItems);
    (new QVBoxLayout(gbItems))->addWidget(gItems);
    if (auto *main = qobject_cast<QBoxLayout *>(layout())) main->insertWidget(2, gbItems, 1);

    btnNewItem = DialogButton("New Item", this);
    btnNewItem->setObjectName("btnNewItem");
    ppmNewItem = new QMenu(btnNewItem);
    for (const char *entry : {"Hospital Item", "Drug", "CPT", "Group"}) ppmNewItem->addAction(entry);
    btnNewItem->setMenu(ppmNewItem);
    btnNewItem->hide();
    FKeys->Bind(Qt::Key_Insert, [this] {
        if (btnNew->isVisibleTo(this)) btnNew->click();
        else if (btnNewItem->isVisibleTo(this)) btnNewItem->click();
    });
    resize(640, 620);
}

QString TfmAdmissionType::ItemType(int AUsedFor)
{
    switch (AUsedFor) {
    case 1: return "CPT";
    case 5: return "NDC";
    case 6: return "Item";
    default: return "N/A";
    }
}

QString TfmAdmissionType::UnitType(const QString &AMeasurementCode)
{
    if (AMeasurementCode == "DA") return "Days";
    if (AMeasurementCode == "UN") return "Each";
    return "N/A";
}

bool TfmAdmissionType::ExecuteDetail(bool ANewRecord)
{
    TfmAdmissionTypeDetail detail(this, *cdsLookUp, ANewRecord);
    return ExecuteDetailDialog(detail);
}

void TfmAdmissionType::DeleteRecord()
{
    if (!HasCurrentRow() || !CheckAccess(FSecurity, anEdit, this)) return;
    if (MessageDlg(ConfirmDeleteText, mtConfirmation, mbYesNo, this) != mrYes) return;
    const int key = cdsLookUp->FieldByName("ADMISSIONTYPEPK").AsInteger();
    TSQLConnection &conn = *cdsLookUp->Connection();
    {
        TDBTransaction tx(conn);
        conn.ExecSQL("DELETE FROM ATSTANDARDITEM WHERE ADMISSIONTYPEPK = :K", {{"K", key}});
        conn.ExecSQL("DELETE FROM ADMISSIONTYPE WHERE ADMISSIONTYPEPK = :K", {{"K", key}});
        tx.Commit();
    }
    RefreshRows();
    cdsItems->Refresh();
}

TfmAdmissionTypeDetail::TfmAdmissionTypeDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord)
    : TfmListRowDetail(AOwner, AList, ANewRecord, "Admission Type Detail")
{
    edCODE = AddFieldEdit(flDetail, "Code", &AList, "CODE", true);
    edDESCRIPT = AddFieldEdit(flDetail, "Description", &AList, "DESCRIPT");
}

bool TfmAdmissionTypeDetail::Validate() { return CheckNotNull("CODE", "You must enter a Code."); }

int ShowAdmissionTypes(int AFormMode, int ASecurity) { return ExecuteLookUp<TfmAdmissionType>(AFormMode, ASecurity); }
