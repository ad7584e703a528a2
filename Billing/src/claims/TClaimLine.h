#pragma once
// One service line of a claim as the transmission sees it: the SERVICEPCLAIM row with its service event and
// code-set row. A line without a service event, or whose event has no code-set row, holds 0 and empty text in
// those values. Filled only by the claim loaders (TClaims); never written back.

#include "Currency.h"
#include "DataObjects.h"
#include "TDateTime.h"

#include <QString>

class TClaimLine
{
    DATA_PROPERTY(int, ServicePClaimPK);
    DATA_PROPERTY(TDateTime, ServiceDate);
    DATA_PROPERTY(QString, ProcedureID);
    DATA_PROPERTY(int, Quantity);
    DATA_PROPERTY(Currency, UnitCost);
    DATA_PROPERTY(Currency, AmountClaimed);
    DATA_PROPERTY(Currency, AmountPaid);
    DATA_PROPERTY(Currency, TaxAmount);
    DATA_PROPERTY(int, ClaimLineNo);
    DATA_PROPERTY(QString, MeasurementCode);
    DATA_PROPERTY(QString, ServiceFacilityCode);
    DATA_PROPERTY(QString, DiagCodePointer);
    DATA_PROPERTY(QString, Emergency);
    DATA_PROPERTY(QString, EPSDT);
    DATA_PROPERTY(QString, FamilyPlanning);
    DATA_PROPERTY(QString, CopayStatus);
    DATA_PROPERTY(QString, AnesthesiaModUnits);
    DATA_PROPERTY(QString, DiagnosisPrecedence);
    DATA_PROPERTY(QString, LineNoteRefCode);
    DATA_PROPERTY(QString, LineNote);
    DATA_PROPERTY(QString, RevenueCode);
    DATA_PROPERTY(int, SericeEventPK);
    DATA_PROPERTY(int, CodesetPK);
    DATA_PROPERTY(int, LineItemType);
    DATA_PROPERTY(int, CodeTypePK);
    DATA_PROPERTY(QString, CodeID);
    DATA_PROPERTY(QString, Mod1);
    DATA_PROPERTY(QString, Mod2);
    DATA_PROPERTY(QString, Mod3);
    DATA_PROPERTY(QString, Mod4);
    DATA_PROPERTY(QString, InstutionalIDQualifier);
    DATA_PROPERTY(QString, ProfessionalIDQualifier);

public:
    // The select-list columns of a line and the aliases its reader takes.
    static const TDataColumns<TClaimLine> &Columns();
};

// The lines of one claim, in load order (by CLAIMLINENO); the list owns them. ClaimLines(i) outside the list
// raises EArgumentOutOfRangeException.
class TClaimLines : public TObjectList<TClaimLine>
{
public:
    TClaimLine *ClaimLines(int AIndex) const { return Get(AIndex); }
};
