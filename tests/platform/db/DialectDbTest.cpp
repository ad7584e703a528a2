// SQL Server idioms give the same results on both engines.

#include "Dialect.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

class TDialectDbTest : public TDbTest
{
protected:
    QVariant Eval(const QString &expr, const TParamValues &params = {})
    {
        return Conn().ExecScalar("SELECT " + expr, params);
    }
};

TEST_F(TDialectDbTest, TheHelpersReproduceSqlServersResults)
{
    const TDialect d(Conn());
    EXPECT_EQ(Eval(d.IsNull(":X", "0"), {{"X", NullValue(ftInteger)}}).toInt(), 0);
    EXPECT_EQ(Eval(d.Concat({"'a'", ":B", "'c'"}), {{"B", "b"}}).toString(), "abc");
    EXPECT_FALSE(Eval(d.Concat({"'a'", ":B"}), {{"B", NullValue(ftString)}}).isValid());   // NULL in, NULL out
    EXPECT_EQ(Eval(d.IntToText("42")).toString(), "42");

    const TDateTime t = EncodeDateTime(2025, 1, 31, 17, 45, 0, 0);
    EXPECT_EQ(Eval(d.DateOf(":D"), {{"D", DateTimeValue(t)}}).toDouble(), EncodeDate(2025, 1, 31));
    EXPECT_EQ(Eval(d.Year(":D"), {{"D", DateTimeValue(t)}}).toInt(), 2025);
    EXPECT_EQ(Eval(d.Month(":D"), {{"D", DateTimeValue(t)}}).toInt(), 1);
    EXPECT_EQ(Eval(d.Day(":D"), {{"D", DateTimeValue(t)}}).toInt(), 31);
    const struct { TDateTime from, to; int months; } spans[] = {
        {EncodeDate(2025, 1, 31), EncodeDate(2025, 2, 1), 1},     // a month boundary crossed
        {EncodeDate(2024, 12, 15), EncodeDate(2025, 1, 1), 1},
        {EncodeDate(2025, 3, 1), EncodeDate(2025, 1, 31), -2},
        {EncodeDate(2025, 5, 1), EncodeDate(2025, 5, 31), 0},
    };
    for (const auto &s : spans)
        EXPECT_EQ(Eval(d.MonthsBetween(":F", ":T"), {{"F", DateTimeValue(s.from)}, {"T", DateTimeValue(s.to)}}).toInt(), s.months);

    Conn().ExecSQL("INSERT INTO RACE (RACEID, DESCRIPT) VALUES ('A', 'Asian'), ('B', 'Black'), ('W', 'White')");
    EXPECT_EQ(Conn().ExecScalar("SELECT DESCRIPT FROM RACE ORDER BY RACEID DESC " + d.Limit(1)).toString(), "White");
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM RACE WHERE " + d.ILike("DESCRIPT", ":P"), {{"P", "%HIT%"}}).toInt(), 1);
    const double now = Eval(d.Now()).toDouble();
    EXPECT_LT(std::abs(now - Now()), 1.0 / 1440.0);   // within a minute of the workstation's clock
}
