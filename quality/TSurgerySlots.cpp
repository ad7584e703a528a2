#include "TSurgerySlots.h"

#include "ClientDataSet.h"

QString TSurgerySlots::ProcedureColumn(int ASlot)
{
    return ASlot == 1 ? QString("PRIMARYPROCEDURE") : QString("PROC%1").arg(ASlot);
}

QString TSurgerySlots::DoneByColumn(int ASlot)
{
    return ASlot == 1 ? QString("PrimaryDoneBy") : QString("Proc%1DoneBy").arg(ASlot, 2, 10, QChar('0'));
}

TSurgerySlots TSurgerySlots::Read(const TDataSet &ARecord)
{
    TSurgerySlots s;
    for (int n = 1; n <= SurgerySlotCount; ++n) {
        s.Procedures[n - 1] = {ARecord.FieldByName(ProcedureColumn(n)).AsString(), ARecord.FieldByName(DoneByColumn(n)).AsString()};
        const TField &comp = ARecord.FieldByName(QString("COMP%1").arg(n));
        s.Complications[n - 1] = {comp.IsNull() ? 0 : comp.AsInteger(), ARecord.FieldByName(QString("COMP%1DESC").arg(n)).AsString()};
    }
    return s;
}

void TSurgerySlots::Write(TClientDataSet &ARecord) const
{
    const auto set = [&](const QString &field, const QString &text) {
        TField &f = ARecord.FieldByName(field);
        if (text.isEmpty()) {
            if (!f.IsNull()) f.Clear();
        } else if (f.AsString() != text) {
            f.SetAsString(text);
        }
    };
    for (int n = 1; n <= SurgerySlotCount; ++n) {
        const TProcedureSlot &p = Procedures[n - 1];
        set(ProcedureColumn(n), p.Description);
        set(DoneByColumn(n), p.Empty() ? QString() : p.DoneBy);
        const TComplicationSlot &c = Complications[n - 1];
        TField &key = ARecord.FieldByName(QString("COMP%1").arg(n));
        if (c.Empty()) {
            if (!key.IsNull()) key.Clear();
        } else if (key.IsNull() || key.AsInteger() != c.ComplicationPK) {
            key.SetAsInteger(c.ComplicationPK);
        }
        set(QString("COMP%1DESC").arg(n), c.Empty() ? QString() : c.Description);
    }
}

int TSurgerySlots::ProcedureCount() const
{
    int count = 0;
    for (const TProcedureSlot &p : Procedures) count += p.Empty() ? 0 : 1;
    return count;
}

int TSurgerySlots::ComplicationCount() const
{
    int count = 0;
    for (const TComplicationSlot &c : Complications) count += c.Empty() ? 0 : 1;
    return count;
}

bool TSurgerySlots::AddProcedure(const QString &ADescription, const QString &ADoneBy)
{
    for (TProcedureSlot &p : Procedures)
        if (p.Empty()) {
            p = {ADescription, ADoneBy};
            return true;
        }
    return false;
}

void TSurgerySlots::DeleteProcedure(int ASlot)
{
    if (ASlot < 1 || ASlot > SurgerySlotCount) return;
    Procedures[ASlot - 1] = {};
    if (ASlot == 1) return;
    int to = 1;
    for (int from = 1; from < SurgerySlotCount; ++from)
        if (!Procedures[from].Empty()) Procedures[to++] = Procedures[from];
    for (; to < SurgerySlotCount; ++to) Procedures[to] = {};
}

void TSurgerySlots::MakePrimary(int ASlot)
{
    if (ASlot <= 1 || ASlot > SurgerySlotCount) return;
    // With no primary, the procedure moves with its performer: swapping the description alone would leave the
    // performer in a slot that is now empty, where it is dropped on save.
    if (Procedures[0].Empty())
        std::swap(Procedures[0], Procedures[ASlot - 1]);
    else
        std::swap(Procedures[0].Description, Procedures[ASlot - 1].Description);
}

bool TSurgerySlots::AddComplication(int AComplicationPK, const QString &ADescription)
{
    for (TComplicationSlot &c : Complications)
        if (c.Empty()) {
            c = {AComplicationPK, ADescription};
            return true;
        }
    return false;
}

void TSurgerySlots::DeleteComplication(int ASlot)
{
    if (ASlot < 1 || ASlot > SurgerySlotCount) return;
    Complications[ASlot - 1] = {};
    int to = 0;
    for (int from = 0; from < SurgerySlotCount; ++from)
        if (!Complications[from].Empty()) Complications[to++] = Complications[from];
    for (; to < SurgerySlotCount; ++to) Complications[to] = {};
}

TDateTime SurgeryMoment(TDateTime ADate, TDateTime ATime, const TDateTime *AStartTime)
{
    const TDateTime time = TimeOf(ATime);
    const bool nextDay = AStartTime && time < TimeOf(*AStartTime);
    return DateOf(ADate) + time + (nextDay ? 1 : 0);
}
