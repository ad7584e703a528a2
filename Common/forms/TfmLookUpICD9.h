#pragma once
// "ICD9 Search": picks one ICD-9 diagnosis code. Mode 1 browses (no OK, "&Close"); any other mode picks.
// FormattedCode gives the code with "." after its third character (25000 as 250.00).

#include "TfmCodeLookUp.h"

class TfmLookUpICD9 : public TfmCodeLookUp
{
    Q_OBJECT
public:
    TfmLookUpICD9(QWidget *AOwner, int AFormMode);
};
