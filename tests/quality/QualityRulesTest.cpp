// The quality records' rules without a database: the surgery log's procedure and complication slots and its
// times, the "Done By" choices, and the protocol's yes/no answers.

#include "TSurgerySlots.h"
#include "TfmProcedureSelect.h"
#include "TfmSCIPBase.h"

#include <gtest/gtest.h>

namespace {

// The slots as "description/performer" texts, empty ones as "-".
QStringList Shown(const TSurgerySlots &ASlots)
{
    QStringList out;
    for (const TProcedureSlot &p : ASlots.Procedures) out << (p.Empty() ? QString("-") : p.Description + "/" + p.DoneBy);
    while (!out.isEmpty() && out.last() == "-") out.removeLast();
    return out;
}

TSurgerySlots Filled(int ACount)
{
    TSurgerySlots s;
    for (int i = 1; i <= ACount; ++i) s.AddProcedure(QString("P%1").arg(i), QString("D%1").arg(i));
    return s;
}

} // namespace

TEST(SurgerySlots, ProcedureRules)
{
    struct TCase
    {
        const char *Name;
        int Filled;
        std::function<void(TSurgerySlots &)> Change;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"deleting the third of five closes the gap with the performers", 5, [](TSurgerySlots &s) { s.DeleteProcedure(3); },
         {"P1/D1", "P2/D2", "P4/D4", "P5/D5"}},
        {"deleting the primary leaves the others where they are", 3, [](TSurgerySlots &s) { s.DeleteProcedure(1); },
         {"-", "P2/D2", "P3/D3"}},
        {"add fills the first empty slot, the primary's too", 3,
         [](TSurgerySlots &s) {
             s.DeleteProcedure(1);
             s.AddProcedure("New", "Okafor, Daniel");
         },
         {"New/Okafor, Daniel", "P2/D2", "P3/D3"}},
        {"add after a gap closed takes the next slot", 4,
         [](TSurgerySlots &s) {
             s.DeleteProcedure(2);
             s.AddProcedure("New", "X");
         },
         {"P1/D1", "P3/D3", "P4/D4", "New/X"}},
        {"primary swaps descriptions, the performers stay", 5, [](TSurgerySlots &s) { s.MakePrimary(4); },
         {"P4/D1", "P2/D2", "P3/D3", "P1/D4", "P5/D5"}},
        {"primary into an empty first slot takes its performer along", 4,
         [](TSurgerySlots &s) {
             s.DeleteProcedure(1);
             s.MakePrimary(3);
         },
         {"P3/D3", "P2/D2", "-", "P4/D4"}},
        {"primary on the primary changes nothing", 2, [](TSurgerySlots &s) { s.MakePrimary(1); }, {"P1/D1", "P2/D2"}},
    };
    for (const TCase &c : cases) {
        TSurgerySlots s = Filled(c.Filled);
        c.Change(s);
        EXPECT_EQ(Shown(s), c.Expected) << c.Name;
    }

    TSurgerySlots ten = Filled(10);
    EXPECT_EQ(ten.ProcedureCount(), 10);
    EXPECT_FALSE(ten.AddProcedure("Eleventh", ""));
    EXPECT_EQ(Shown(ten).last(), "P10/D10");
}

TEST(SurgerySlots, ComplicationsCloseTheirGaps)
{
    TSurgerySlots s;
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(s.AddComplication(500 + i, QString("C%1").arg(i)));
    s.DeleteComplication(1);
    EXPECT_EQ(s.Complications[0].ComplicationPK, 502);
    EXPECT_EQ(s.Complications[1].Description, "C3");
    EXPECT_TRUE(s.Complications[2].Empty());
    EXPECT_EQ(s.ComplicationCount(), 2);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(s.AddComplication(600 + i, "more"));
    EXPECT_FALSE(s.AddComplication(700, "eleventh"));
}

TEST(SurgerySlots, ColumnsOfTheSlots)
{
    EXPECT_EQ(TSurgerySlots::ProcedureColumn(1), "PRIMARYPROCEDURE");
    EXPECT_EQ(TSurgerySlots::DoneByColumn(1), "PrimaryDoneBy");
    EXPECT_EQ(TSurgerySlots::ProcedureColumn(7), "PROC7");
    EXPECT_EQ(TSurgerySlots::DoneByColumn(7), "Proc07DoneBy");
    EXPECT_EQ(TSurgerySlots::DoneByColumn(10), "Proc10DoneBy");
}

TEST(SurgerySlots, AnEndBeforeItsStartLiesOnTheNextDay)
{
    const TDateTime day = EncodeDate(2024, 3, 31);
    struct TCase
    {
        int StartHour, StartMinute, EndHour, EndMinute;
        TDateTime ExpectedEnd;
    };
    const TCase cases[] = {
        {8, 0, 10, 30, day + EncodeTime(10, 30, 0, 0)},
        {23, 15, 1, 5, day + 1 + EncodeTime(1, 5, 0, 0)},     // past midnight
        {9, 0, 9, 0, day + EncodeTime(9, 0, 0, 0)},           // no time passed: the same day
        {0, 0, 23, 59, day + EncodeTime(23, 59, 0, 0)},
    };
    for (const TCase &c : cases) {
        const TDateTime start = EncodeTime(c.StartHour, c.StartMinute, 0, 0);
        EXPECT_EQ(SurgeryMoment(day + 0.7, start), day + start);   // the date part of the surgery date only
        EXPECT_NEAR(SurgeryMoment(day, EncodeTime(c.EndHour, c.EndMinute, 0, 0), &start), c.ExpectedEnd, 1e-9)
            << c.StartHour << ":" << c.StartMinute << " to " << c.EndHour << ":" << c.EndMinute;
    }
}

TEST(ProcedureSelect, PerformerChoicesKeepNamesWithCommasWhole)
{
    const QString list = JoinDelimited({"Okafor, Daniel", "R. Osei", "Lee"});
    EXPECT_EQ(list, "\"Okafor, Daniel\",\"R. Osei\",Lee");
    EXPECT_EQ(SplitDelimited(list), (QStringList{"Okafor, Daniel", "R. Osei", "Lee"}));
    EXPECT_EQ(SplitDelimited("Harlow,, \"Say \"\"Hi\"\"\" "), (QStringList{"Harlow", "Say \"Hi\""}));
    EXPECT_EQ(SplitDelimited(JoinDelimited({"", "Assistant"})), QStringList{"Assistant"});
}

TEST(ProtocolAnswers, StoredValuesShowAsTheProtocolSays)
{
    struct TCase
    {
        int Stored;
        bool ThreeWay;
        int Index;   // 0 "Yes", 1 "No", 2 "N/A"
    };
    const TCase cases[] = {{-1, false, 0}, {0, false, 1}, {1, false, 0}, {7, false, 0},
                           {-1, true, 0},  {0, true, 1},  {1, true, 2},  {-5, true, 0}};
    for (const TCase &c : cases) EXPECT_EQ(AnswerIndex(c.Stored, c.ThreeWay), c.Index) << c.Stored << c.ThreeWay;
    EXPECT_EQ(AnswerValue(0), -1);
    EXPECT_EQ(AnswerValue(1), 0);
    EXPECT_EQ(AnswerValue(2), 1);
}
