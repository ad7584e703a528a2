#include "TfmSelectFromBarcode.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "GridColumns.h"
#include "TDBGrid.h"

#include <QGroupBox>

TfmSelectFromBarcode::TfmSelectFromBarcode(QWidget *AOwner, bool AEditing, int ASecurity, const QString &ABarCode)
    : TfmSelectFromBarcode(AOwner, AEditing, ASecurity, ABarCode, QStringList{ABarCode})
{
}

TfmSelectFromBarcode::TfmSelectFromBarcode(QWidget *AOwner, bool AEditing, int ASecurity, const QString &ABarCode,
                                           const QStringList &ACodes)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity)
{
    setWindowTitle("Select From Barcode");
    // Each code is looked up as the barcode and as the box code; the first pair keeps its historic names.
    QString where = "AND ((BARCODE=:BARCODE) OR (BOXCODE=:BOXCODE)";
    for (int i = 1; i < ACodes.size(); ++i) where += QString(" OR (BARCODE=:BARCODE%1) OR (BOXCODE=:BOXCODE%1)").arg(i);
    where += ")";
    cdsRecords->SetCommandText("SELECT CODESETPK, CODEID, SHORTDESC, UNITOFMEASURE, ITEMSPERUNIT,\n"
                               "BARCODE, BOXCODE\n"
                               "FROM CODESET\n"
                               "WHERE CODETYPEPK=5\n"
                               + where);
    const std::vector<TGridColumn> columns = {{"CODEID", "Code", ftString, 15},
                                              {"SHORTDESC", "Description", ftString, 60},
                                              {"BARCODE", "Bar Code", ftString, 256},
                                              {"BOXCODE", "Box Code", ftString, 200},
                                              {"ITEMSPERUNIT", "Items Per Unit", ftInteger},
                                              {"UNITOFMEASURE", "Unit Of Measure", ftString, 15}};
    DeclareColumns(*cdsRecords, columns);
    cdsRecords->AddField("CODESETPK", ftInteger);
    cdsRecords->Close();
    for (int i = 0; i < ACodes.size(); ++i) {
        const QString suffix = i == 0 ? QString() : QString::number(i);
        cdsRecords->ParamByName("BARCODE" + suffix).SetAsString(ACodes[i]);
        cdsRecords->ParamByName("BOXCODE" + suffix).SetAsString(ACodes[i]);
    }
    cdsRecords->Open();
    ShowColumns(*cdsRecords, columns);
    gRecords->SetDataSet(cdsRecords);   // the columns just chosen
    FItemCount = cdsRecords->RecordCount();
    gbRecords->setTitle("Items with barcode mathing " + ABarCode);
    if (FItemCount == 1) FCodeSetPK = cdsRecords->FieldByName("CODESETPK").AsInteger();
    resize(760, 360);
}

bool TfmSelectFromBarcode::AcceptRecord()
{
    if (cdsRecords->IsEmpty() || cdsRecords->FieldByName("CODESETPK").IsNull()) {
        MessageDlg("You must select an Item", mtError, mbOK, this);
        return false;
    }
    FCodeSetPK = cdsRecords->FieldByName("CODESETPK").AsInteger();
    return true;
}
