// Typed values, parameters and statement parsing: the parts of the database layer that need no database.

#include "DbError.h"
#include "Params.h"
#include "SqlExec.h"
#include "Values.h"

#include <QDate>
#include <cstring>
#include <gtest/gtest.h>

TEST(DbValues, DateTimeTextRoundTripsAndParsesItsVariants)
{
    const TDateTime t = EncodeDateTime(2025, 1, 14, 7, 30, 5, 123);
    EXPECT_EQ(DbDateTimeText(t), "2025-01-14 07:30:05.123");
    TDateTime back = 0;
    ASSERT_TRUE(TryParseDbDateTime("2025-01-14 07:30:05.123", back));
    EXPECT_EQ(DateTimeToMSecs(back), DateTimeToMSecs(t));

    struct { const char *text; bool ok; int64_t msecs; } cases[] = {
        {"1899-12-30 00:00:00.000", true, 0},
        {"2025-01-14", true, DateTimeToMSecs(EncodeDate(2025, 1, 14))},
        {"2025-01-14T07:30", true, DateTimeToMSecs(EncodeDateTime(2025, 1, 14, 7, 30, 0, 0))},
        {"2025-01-14 07:30:05.5", true, DateTimeToMSecs(EncodeDateTime(2025, 1, 14, 7, 30, 5, 500))},
        {"2025-02-30 00:00:00.000", false, 0},
        {"1850-06-01 12:00:00.250", true, DateTimeToMSecs(EncodeDateTime(1850, 6, 1, 12, 0, 0, 250))},
        {"2025-01-14 07:30:05.999", true, DateTimeToMSecs(EncodeDateTime(2025, 1, 14, 7, 30, 5, 999))},
        {"2025-01-14 24:00:00.000", false, 0},
        {"2025-01-14 07:30:05,123", false, 0},
        {"14/01/2025", false, 0},
        {"1850-06-01 12:00:00", true, DateTimeToMSecs(EncodeDateTime(1850, 6, 1, 12, 0, 0, 0))},
        {"2025-01-14 24:00:00", false, 0},
        {"2025-01-14 07:60:00.000", false, 0},
        {"2025-01-14 07:30:0x.000", false, 0},
        {"2025-01-14x07:30:05.123", false, 0},
    };
    for (const auto &c : cases) {
        TDateTime v = 0;
        EXPECT_EQ(TryParseDbDateTime(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(DateTimeToMSecs(v), c.msecs) << c.text;
        }
    }
    // The stored forms read to the very same value as the looser forms the engines may also give.
    for (const auto &[stored, loose] : {std::pair{"2025-01-14 07:30:05.123", " 2025-1-14T07:30:05.1230 "},
                                        std::pair{"1850-06-01 12:34:56.789", "1850-6-1 12:34:56.789Z"},
                                        std::pair{"2025-01-14", "2025-01-14 "}}) {
        TDateTime a = -1, b = -2;
        ASSERT_TRUE(TryParseDbDateTime(stored, a)) << stored;
        ASSERT_TRUE(TryParseDbDateTime(loose, b)) << loose;
        EXPECT_EQ(a, b) << stored;
    }
    EXPECT_TRUE(LooksLikeDbDateTime("2025-01-14 07:30:05.123"));
    EXPECT_FALSE(LooksLikeDbDateTime("2025-01-14"));
    EXPECT_FALSE(LooksLikeDbDateTime("2025-01-14 07:30:05.1234"));
    EXPECT_FALSE(LooksLikeDbDateTime("Harlow-Smythe, Evelyn Margaret"));
}

// Stored dates are read from their bytes with day arithmetic of their own: days over the calendar's whole range,
// at their last millisecond, read as the date encoder makes them; dates that do not exist are refused.
TEST(DbValues, StoredDatesReadAsTheEncoderMakesThem)
{
    int wrong = 0;
    // Every day of the years where leap rules turn, every 13th day of the rest.
    const QList<int> whole = {1, 4, 100, 400, 1600, 1899, 1900, 2000, 2024, 2100, 9999};
    for (QDate day(1, 1, 1); day <= QDate(9999, 12, 31); day = day.addDays(whole.contains(day.year()) ? 1 : 13)) {
        const QByteArray text = day.toString("yyyy-MM-dd").toLatin1() + " 23:59:59.999";
        TDateTime value = 0;
        if (!TryParseCanonicalDbDateTime(text.constData(), text.size(), value) ||
            DateTimeToMSecs(value) != DateTimeToMSecs(EncodeDateTime(day.year(), day.month(), day.day(), 23, 59, 59, 999)))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (const char *text : {"0000-12-31", "2025-02-29", "2024-13-01", "2024-02-30 00:00:00"}) {
        TDateTime value = 0;
        EXPECT_FALSE(TryParseCanonicalDbDateTime(text, qsizetype(strlen(text)), value)) << text;
    }
}

TEST(DbValues, ConversionIntoATypeReadsTextNumbersAndRefusesNonsense)
{
    EXPECT_EQ(ToStorage(ftInteger, "42").toLongLong(), 42);
    EXPECT_EQ(ToStorage(ftInteger, 2.5).toLongLong(), 2);                  // halves to even
    EXPECT_FALSE(ToStorage(ftInteger, " ").isValid());                     // an emptied edit is NULL
    EXPECT_EQ(ToStorage(ftCurrency, "12.34565").toLongLong(), 123456);     // ten-thousandths, halves to even
    EXPECT_EQ(ToStorage(ftCurrency, 0.1 + 0.2).toLongLong(), 3000);
    EXPECT_EQ(ToStorage(ftCurrency, 7).toLongLong(), 70000);
    EXPECT_TRUE(ToStorage(ftBoolean, "T").toBool());
    EXPECT_FALSE(ToStorage(ftBoolean, "n").toBool());
    EXPECT_EQ(ToStorage(ftString, "").toString(), "");                     // text stays text, even empty
    for (auto [type, text] : {std::pair{ftInteger, "4x"}, {ftBoolean, "maybe"}, {ftCurrency, "1,2.3"}, {ftDateTime, "soon"}})
        EXPECT_THROW(ToStorage(type, text), EDatabaseError) << text;
    try {
        ToStorage(ftInteger, "abc");
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
}

TEST(DbValues, ATypedCurrencyKeepsItsAmountInEveryType)
{
    const TValue amount(Currency::FromDouble(12.3456));
    TParam typed("@AWP", ftCurrency);
    typed.SetValue(amount);
    EXPECT_EQ(typed.AsCurrency(), Currency::FromDouble(12.3456));
    TParam asFloat("@Price", ftFloat);
    asFloat.SetValue(amount);
    EXPECT_DOUBLE_EQ(asFloat.AsFloat(), 12.3456);
    EXPECT_EQ(ConvertStorage(TValue(7).Type, TValue(7).Data, ftCurrency).toLongLong(), 70000);
    EXPECT_FALSE(ConvertStorage(ftCurrency, NullValue(ftCurrency).Data, ftCurrency).isValid());
}

TEST(DbValues, ReadersGiveTheDatasetDefaultsForNull)
{
    EXPECT_EQ(StorageToInt64(ftInteger, QVariant()), 0);
    EXPECT_EQ(StorageToString(ftString, QVariant()), "");
    EXPECT_EQ(StorageToDateTime(ftDateTime, QVariant()), 0.0);
    EXPECT_FALSE(StorageToBoolean(ftBoolean, QVariant()));
    EXPECT_EQ(StorageToCurrency(ftCurrency, qlonglong(123456)), Currency::FromRaw(123456));
    EXPECT_EQ(StorageToCurrency(ftFloat, 12.345), Currency::FromRaw(123450));
    EXPECT_EQ(StorageToInt64(ftUnknown, QVariant("17")), 17);
}

TEST(DbValues, ComparisonPutsNullFirstAndCanIgnoreCase)
{
    EXPECT_LT(CompareStorage(ftInteger, QVariant(), qlonglong(-5), false), 0);
    EXPECT_EQ(CompareStorage(ftString, "smith", "SMITH", true), 0);
    EXPECT_NE(CompareStorage(ftString, "smith", "SMITH", false), 0);
    EXPECT_GT(CompareStorage(ftCurrency, qlonglong(10001), qlonglong(10000), false), 0);
    // Text sorts as QString::compare sorts it, letters outside ASCII that fold into it included.
    const QString texts[] = {"smith", "SMITH", "Smith ", "smit", "Smyth", "O'Neil", "o neil", "[x", "_x", "Zo\u00EB",
                             "zoe", "ZOE", "\u00C9mile", "emile", "\u212Aing", "king", "KINGS", "a\u017Fh", "ASH",
                             "\U0001D400", "\uFF21", "", "Ma\u00DF", "MASS"};
    auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    for (const QString &a : texts)
        for (const QString &b : texts)
            for (const bool ci : {true, false})
                EXPECT_EQ(CompareStorage(ftString, a, b, ci),
                          sign(QString::compare(a, b, ci ? Qt::CaseInsensitive : Qt::CaseSensitive)))
                    << a.toStdString() << " / " << b.toStdString() << (ci ? " ignoring case" : "");
}

TEST(DbStatements, ParametersAreNamedOnceAndSkipQuotesCommentsAndCasts)
{
    const QString sql = "SELECT ':X', \"a:Y\", :A, :a, x::text, :B_1 -- :C\n"
                        "/* :D */ FROM T WHERE N = 'it''s :E' AND K = :B_1";
    EXPECT_EQ(dbinternal::ParamNames(sql), (QStringList{"A", "B_1"}));
}

TEST(DbParams, TypedValuesKeepTheirAmountInDeclaredParameters)
{
    TParams params;
    params.Add("@Total", ftCurrency).SetValue(TValue(Currency::FromRaw(51)));
    EXPECT_EQ(params.ParamByName("@Total").AsCurrency(), Currency::FromRaw(51));
    params.Add("@Rate", ftFloat).SetValue(TValue(Currency::FromRaw(12345)));
    EXPECT_DOUBLE_EQ(params.ParamByName("@Rate").AsFloat(), 1.2345);
    params.Add("@Text", ftString).SetValue(TValue(Currency::FromRaw(105000)));
    EXPECT_EQ(params.ParamByName("@Text").AsString(), "10.5");
    params.Add("@Units", ftCurrency).SetValue(TValue(7));
    EXPECT_EQ(params.ParamByName("@Units").AsCurrency(), Currency(7));
}

TEST(DbParams, ParametersAreFoundWithoutRegardToCaseAndKeepTheirType)
{
    TParams params;
    params.Add("@AdmitDate", ftDateTime);
    params.Add("@Total", ftCurrency).SetAsString("10.5");
    EXPECT_EQ(params.ParamByName("@total").AsCurrency(), Currency::FromRaw(105000));
    EXPECT_TRUE(params.ParamByName("@ADMITDATE").IsNull());
    params.ParamByName("@AdmitDate").SetValue(TValue("2025-01-14 00:00:00.000"));
    EXPECT_EQ(params.ParamByName("@AdmitDate").AsDateTime(), EncodeDate(2025, 1, 14));
    EXPECT_EQ(params.ParamByName("@AdmitDate").DataType(), ftDateTime);
    try {
        params.ParamByName("@Missing");
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "Parameter '@Missing' not found");
    }

    // A typed value keeps its meaning in a declared parameter: money is not read as a count of ten-thousandths.
    params.Add("@Amount", ftCurrency).SetValue(TValue(Currency::FromRaw(12346)));
    EXPECT_EQ(params.ParamByName("@Amount").AsCurrency(), Currency::FromRaw(12346));
    params.Add("@Rate", ftFloat).SetAsCurrency(Currency::FromRaw(12346));
    EXPECT_DOUBLE_EQ(params.ParamByName("@Rate").AsFloat(), 1.2346);
    params.ParamByName("@Amount").SetValue(TValue(2.5));
    EXPECT_EQ(params.ParamByName("@Amount").AsCurrency(), Currency::FromRaw(25000));

    TTableValue table("ICD10Link_Type", {"ICD10LinkPK", "ICD10CodesetPK", "CPTCodesetPK"});
    table.AddRow({NullValue(ftInteger), 5, 7});
    EXPECT_THROW(table.AddRow({1, 2}), EDatabaseError);
    EXPECT_EQ(table.Value(0, "cptcodesetpk").Data.toInt(), 7);
}

TEST(DbStatements, ADeclaredColumnTypeGivesTheFieldTypeAndSize)
{
    struct { const char *declared; TFieldType type; int size; bool declaredKnown; } cases[] = {
        {"VARCHAR(50)", ftString, 50, true},
        {" varchar ( 12 ) ", ftString, 12, true},
        {"NVARCHAR(8)", ftString, 8, true},
        {"CHAR(1)", ftString, 1, true},
        {"CHAR\t(0050)", ftString, 50, true},
        {"CHARACTER VARYING(30)", ftString, 30, true},
        {"CHARACTER VARYING (30)", ftString, 30, true},
        {"CHARACTER(3)", ftString, 3, true},
        {"VARCHAR(10) COLLATE NOCASE", ftString, 10, true},
        {"VARCHAR", ftMemo, 0, true},
        {"TEXT", ftMemo, 0, true},
        {"VARCHAR()", ftUnknown, 0, false},
        {"VARCHAR(10", ftUnknown, 0, false},
        {"VARCHAR(1 0)", ftUnknown, 0, false},
        {"CHARACTER  VARYING(5)", ftUnknown, 0, false},
        {"NUMERIC(18,4)", ftCurrency, 0, true},
        {"decimal ( 18 , 4 ) ", ftCurrency, 0, true},
        {"DECIMAL(10, 2)", ftFloat, 0, true},
        {"NUMERIC(18)", ftFloat, 0, true},
        {"NUMERIC(18,04)", ftCurrency, 0, true},
        {"NUMERIC(5,99999999999)", ftFloat, 0, true},
        {"NUMERIC", ftFloat, 0, true},
        {"NUMERIC(18,)", ftUnknown, 0, false},
        {"NUMERIC(18,4", ftUnknown, 0, false},
        {"NUMERIC(,4)", ftUnknown, 0, false},
        {"INTEGER", ftInteger, 0, true},
        {"BIGINT", ftInteger, 0, true},
        {"BIT", ftBoolean, 0, true},
        {"TIMESTAMP WITHOUT TIME ZONE", ftDateTime, 0, true},
        {"DATE", ftDateTime, 0, true},
        {"MONEY", ftCurrency, 0, true},
        {"DOUBLE PRECISION", ftFloat, 0, true},
        {"BLOB", ftBlob, 0, true},
        {"", ftUnknown, 0, false},
        {"   ", ftUnknown, 0, false},
        {"GEOMETRY", ftUnknown, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.declared);
        const dbinternal::TColumnDef d = dbinternal::DeclaredColumnType(QString::fromUtf8(c.declared));
        EXPECT_EQ(d.Declared, c.declaredKnown);
        if (c.declaredKnown) {
            EXPECT_EQ(d.Type, c.type);
        }
        EXPECT_EQ(d.Size, c.size);
    }
}
