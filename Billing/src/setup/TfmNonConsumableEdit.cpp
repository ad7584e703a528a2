#include "TfmNonConsumableEdit.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "FormRoutines.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TfmNonConsumableEdit::TfmNonConsumableEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmCodeSetEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Non Consumable Item");
    cdsRecord->SetCommandText(
        "SELECT CODESETPK, CODETYPEPK, CODEID, SHORTDESC, LONGDESC, REVENUECODEPK, MOD1, MOD2, MOD3, MOD4, "
        "BILLINGCODE AS BILLIINGCODE, TAXRATE, TAXABLE, MEASUREMENTCODE, CHARGECODE, PIDQUAL, IIDQUAL, CODEREQUIRED, AWP, "
        "XW, EXPORTRATE, COMBINERATE, ICD9PROC, CLAIMCHARGE, MAINROOMLOCATION, HCPCS FROM CODESET WHERE CODESETPK=:PK");

    auto *form = new QFormLayout(gbDetail);
    edCODEID = AddFieldEdit(form, "Code", cdsRecord, "CODEID", true);
    edSHORTDESC = AddFieldEdit(form, "Short Description", cdsRecord, "SHORTDESC", true);
    edLONGDESC = AddFieldEdit(form, "Long Description", cdsRecord, "LONGDESC");
    edMAINROOMLOCATION = AddFieldEdit(form, "Main Room Location", cdsRecord, "MAINROOMLOCATION");
    gbDetail->setMinimumWidth(420);
    if (AReadOnly) ShowReadOnly(this);

    OpenRecordForEdit(*cdsRecord, ARecordPK, [this] {
        cdsRecord->FieldByName("CODETYPEPK").SetAsInteger(10);
        cdsRecord->FieldByName("TAXABLE").SetAsString("F");
        cdsRecord->FieldByName("CLAIMCHARGE").SetAsString("F");
    });
    // The alias is read, never written: the column's own name is BILLINGCODE.
    cdsRecord->FieldByName("BILLIINGCODE").ReadOnly = true;
}

int TfmNonConsumableEdit::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"CODEID", "You must enter an Item Code ."},
                                          {"SHORTDESC", "You must enter an Abbreviation."}}))
        return -1;
    return ApplyCodeSet();
}
