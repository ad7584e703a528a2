#include "TfmSelectFromBarcode.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "GridColumns.h"
#include "TDBGrid.h"

#include <QGroupBox>

TfmSelectFromBarcode::TfmSelectFromBarcode(QWidget *AOwner, bool AEditing, int ASecurity, const QString &ABarCode)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity)
{
    setWindowTitle("Select From Barcode");
    cdsRecords->SetCommandText("SELECT CODESETPK, CODEID, SHORTDESC, UNITOFMEASURE, ITEMSPERUNIT,\n"
                               "BARCODE, BOXCODE\n"
                               "FROM CODESET\n"
                               "WHERE CODETYPEPK=5\n"
                               "AND ((BARCODE=:BARCODE) OR (BOXCODE=:BOXCODE))");
    const std::vector<TGridColumn> columns = {{"CODEID", "Code", ftString, 15},
                                              {"SHORTDESC", "Description", ftString, 60},
                                              {"BARCODE", "Bar Code", ftString, 256},
                                              {"BOXCODE", "Box Code", ftString, 200},
                                              {"ITEMSPERUNIT", "Items Per Unit", ftInteger},
                                              {"UNITOFMEASURE", "Unit Of Measure", ftString, 15}};
    DeclareColumns(*cdsRecords, columns);
    cdsRecords->AddField("CODESETPK", ftInteger);
    cdsRecords->Close();
    cdsRecords->ParamByName("BARCODE").SetAsString(ABarCode);
    cdsRecords->ParamByName("BOXCODE").SetAsString(ABarCode);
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
