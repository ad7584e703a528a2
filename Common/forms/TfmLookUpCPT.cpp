#include "TfmLookUpCPT.h"

#include "CommonRoutines.h"
#include "FormRoutines.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The code as stored, then the code type's separator and each modifier that is not blank.
QString CPTDisplay(TClientDataSet &ds)
{
    return ds.FieldByName("CODEID").AsString()
         + JoinNonEmpty(QString(), ds.FieldByName("MOD1").AsString(), ds.FieldByName("MOD2").AsString(),
                        ds.FieldByName("MOD3").AsString(), ds.FieldByName("MOD4").AsString(),
                        ds.FieldByName("MODSEPARATOR").AsString());
}

} // namespace

TfmLookUpCPT::TfmLookUpCPT(QWidget *AOwner, int AFormMode, bool ACanSelectAll, bool ANoModifiers)
    : TfmCodeLookUp(AOwner, AFormMode,
                    {"CPT Search", "CPTLookUp",
                     QString("CODETYPE.USEDFOR = 1 AND CODETYPE.BILLING = 'T'")
                         + (ANoModifiers ? " AND CODESET.MOD1 IS NULL AND CODESET.MOD2 IS NULL AND CODESET.MOD3 IS NULL"
                                           " AND CODESET.MOD4 IS NULL"
                                         : ""),
                     true, &CPTDisplay})
{
    btnAll = DialogButton("&All", this);
    btnAll->setVisible(ACanSelectAll);
    ButtonLayout()->insertWidget(1, btnAll);
    connect(btnAll, &QPushButton::clicked, this, [this] {
        FUseAll = true;
        Accept(0);
    });
}
