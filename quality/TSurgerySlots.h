#pragma once
// The ten procedure slotSet and ten complication slotSet of a surgery-log row, and the rules that change them. A
// slot is empty when its text (a complication: its key) is. Slot 1 is the primary procedure (PRIMARYPROCEDURE,
// PrimaryDoneBy), slot n the columns PROCn and ProcnnDoneBy; complication n is COMPn and COMPnDESC.
//
//   TSurgerySlots slotSet = TSurgerySlots::Read(*cdsSurgicalLog);
//   if (!slotSet.AddProcedure("Knee arthroscopy", "Okafor, Daniel")) refuse(...);
//   slotSet.Write(*cdsSurgicalLog);

#include "TDateTime.h"

#include <QString>
#include <array>

class TClientDataSet;
class TDataSet;

struct TProcedureSlot
{
    QString Description;
    QString DoneBy;
    bool Empty() const { return Description.isEmpty(); }
};

struct TComplicationSlot
{
    int ComplicationPK = 0;   // 0: empty
    QString Description;
    bool Empty() const { return ComplicationPK == 0; }
};

constexpr int SurgerySlotCount = 10;

class TSurgerySlots
{
public:
    std::array<TProcedureSlot, SurgerySlotCount> Procedures;         // index 0 is slot 1
    std::array<TComplicationSlot, SurgerySlotCount> Complications;

    static TSurgerySlots Read(const TDataSet &ARecord);
    // Writes every slot (empty ones as NULL); the record must be in edit or insert state.
    void Write(TClientDataSet &ARecord) const;

    // The record's column of a procedure slot (1-based) and of its performer.
    static QString ProcedureColumn(int ASlot);
    static QString DoneByColumn(int ASlot);

    int ProcedureCount() const;
    int ComplicationCount() const;
    // Fills the first empty procedure slot (the primary's too); false when all ten are taken.
    bool AddProcedure(const QString &ADescription, const QString &ADoneBy);
    // Empties the slot. The primary's removal leaves the others where they are; any other slot's closes the gap:
    // the procedures still set behind it move up with their performers.
    void DeleteProcedure(int ASlot);
    // Swaps the slot's description with the primary's; the performers stay in their slotSet.
    void MakePrimary(int ASlot);
    // The first empty complication slot; false when all ten are taken.
    bool AddComplication(int AComplicationPK, const QString &ADescription);
    // Empties the slot; the complications behind it move up.
    void DeleteComplication(int ASlot);
};

// A surgery's moment from the surgery date and a time of day; a time earlier than the one it ends (`AStartTime`,
// when given) lies on the next day.
TDateTime SurgeryMoment(TDateTime ADate, TDateTime ATime, const TDateTime *AStartTime = nullptr);
