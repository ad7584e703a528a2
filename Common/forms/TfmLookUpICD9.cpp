#include "TfmLookUpICD9.h"

#include "CommonRoutines.h"
#include "TCodeSet.h"

namespace {

QString ICD9Display(TClientDataSet &ds) { return FormatICD9DiagnosisCode(ds.FieldByName("CODEID").AsString()); }

} // namespace

TfmLookUpICD9::TfmLookUpICD9(QWidget *AOwner, int AFormMode)
    : TfmCodeLookUp(AOwner, AFormMode,
                    {"ICD9 Search", "ICD9LookUp",
                     QString("CODETYPE.CODETYPEPK = %1").arg(int(ctICD9)),
                     false, &ICD9Display})
{
}
