#include "TfmLookUpDrug.h"

#include "TCodeSetFunctions.h"

namespace {

QString DrugDisplay(TClientDataSet &ds) { return FormatNDC(ds.FieldByName("CODEID").AsString()); }
QString ItemDisplay(TClientDataSet &ds) { return ds.FieldByName("CODEID").AsString(); }

} // namespace

TfmLookUpDrug::TfmLookUpDrug(QWidget *AOwner, int AFormMode)
    : TfmCodeLookUp(AOwner, AFormMode,
                    {"Look Up Drug", "DrugLookUp", "CODETYPE.USEDFOR = 5 AND CODETYPE.BILLING = 'T'", false, &DrugDisplay, "REVCODE"})
{
}

TfmLookUpItem::TfmLookUpItem(QWidget *AOwner, int AFormMode)
    : TfmCodeLookUp(AOwner, AFormMode,
                    {"Look Up Item", "ItemLookUp", "CODETYPE.USEDFOR = 6 AND CODETYPE.BILLING = 'T'", false, &ItemDisplay,
                     "REVENUECODE", true})
{
}

void TfmLookUpItem::SelectCurrent()
{
    if (cdsCodes->Active() && !cdsCodes->IsEmpty()) FNonDiminishing = cdsCodes->FieldByName("NONDIMINISH").AsString() == "T";
    TfmCodeLookUp::SelectCurrent();
}
