#include "CommonRoutines.h"
#include "TCryptoAPI.h"
#include "UnitsTestHelpers.h"

#include <gtest/gtest.h>

TEST(Formatters, Names)
{
    EXPECT_EQ(FormatPersonName(" Doe ", " John ", " quincy"), "Doe, John q");
    EXPECT_EQ(FormatPersonName("Doe", " ", "Quincy"), "Doe Q");   // no comma without a first name
    EXPECT_EQ(FormatPersonName("Doe", "", ""), "Doe");
    EXPECT_EQ(JoinNonEmpty("", "b", " ", "d ", "", "-"), "-b-d");
    EXPECT_EQ(JoinNonEmpty(" 99213 ", "25", "", "59", " ", "-"), "99213-25-59");
    EXPECT_EQ(MakeRecordNumber(12, " al", 345), "12-AL-345");   // three characters, then trimmed
    EXPECT_EQ(MakeRecordNumber(1, "Benjamin", 2), "1-BEN-2");
    EXPECT_EQ(IfThenStr(true, "a", "b"), "a");
    EXPECT_EQ(IfThenInt(false, 1, 2), 2);
    EXPECT_EQ(EscapeMarkup("a&b<c>d%"), "a&amp;b&lt;c&gt;d&#37;");
}

TEST(Formatters, Codes)
{
    EXPECT_EQ(FormatICD9DiagnosisCode(" 250 "), "250");
    EXPECT_EQ(FormatICD9DiagnosisCode("25001"), "250.01");
    EXPECT_EQ(FormatICD9ProcedureCode("45"), "45");
    EXPECT_EQ(FormatICD9ProcedureCode("4523"), "45.23");
    EXPECT_EQ(GetTypeOfServiceDescription("2"), "Surgery");
    EXPECT_EQ(GetTypeOfServiceDescription("V"), "Pneumonococcol/Flu Vaccine");
    EXPECT_EQ(GetTypeOfServiceDescription("Q"), "Vision Items Or services");
    for (const char *other : {"W", "", "I", "O", "a", " 2"})
        EXPECT_EQ(GetTypeOfServiceDescription(other), "Physical Therapy") << other;
}

TEST(Formatters, RoundToHundred)
{
    struct { int64_t In, Out; } cases[] = {
        {100050, 100100}, {-100050, -100100}, {100049, 100000}, {-100049, -100000}, {100000, 100000},
    };
    for (const auto &c : cases) EXPECT_EQ(RoundToHundred(Currency::FromRaw(c.In)).Raw(), c.Out) << c.In;
}

TEST(Dates, AgeInYears)
{
    const TDateTime birth = EncodeDate(1980, 6, 15);
    EXPECT_EQ(GetAgeInYears(birth, EncodeDate(2020, 6, 15)), 40);   // the birthday
    EXPECT_EQ(GetAgeInYears(birth, EncodeDate(2020, 6, 14)), 39);
    EXPECT_EQ(GetAgeInYears(birth, birth), 0);
    EXPECT_EQ(GetAgeInYears(birth, EncodeDate(1970, 1, 1)), 0);
    EXPECT_EQ(GetAgeInYears(birth, EncodeDate(1981, 6, 14)), 0);
    // Born on 29 February: a year later is 28 February less 12 months = 28 February, before the birth date.
    const TDateTime leap = EncodeDate(2000, 2, 29);
    EXPECT_EQ(GetAgeInYears(leap, EncodeDate(2001, 2, 28)), 0);
    EXPECT_EQ(GetAgeInYears(leap, EncodeDate(2001, 3, 1)), 1);
    EXPECT_EQ(GetAgeInYears(leap, EncodeDate(2004, 2, 29)), 4);
    // Whole steps of 12 months from the date, not one month after another.
    EXPECT_EQ(GetAgeInYears(EncodeDate(2000, 1, 31), EncodeDate(2010, 1, 31)), 10);
}

TEST(Dates, PartsAndTimeStamps)
{
    const TDateTime v = EncodeDateTime(2021, 3, 4, 13, 45, 59, 678);
    EXPECT_EQ(DateOnly(v), EncodeDate(2021, 3, 4));
    EXPECT_EQ(TimeToMinute(v), EncodeTime(13, 45, 0, 0));
    const TSQLTimeStamp t = MakeSQLTimeStamp(v);
    EXPECT_EQ(t.Year, 2021);
    EXPECT_EQ(t.Month, 3);
    EXPECT_EQ(t.Day, 4);
    EXPECT_EQ(t.Hour, 13);
    EXPECT_EQ(t.Minute, 45);
    EXPECT_EQ(t.Second, 59);
    EXPECT_EQ(t.Fractions, 678u);
}

TEST(SocialSecurityNumbers, ValidateAndFormat)
{
    struct { const char *In; bool Ok; const char *Msg; } cases[] = {
        {"123456789", true, "untouched"}, {"12345678", false, "Is Not 9 Characters."},
        {" 12345678", false, "Invalid Characters."}, {"1234567890", false, "Is Not 9 Characters."},
        {"12345678A", false, "Invalid Characters."}, {"+12345678", false, "Invalid Characters."},
        {"-12345678", false, "Invalid Characters."}, {"", false, "Is Not 9 Characters."},
    };
    for (const auto &c : cases) {
        QString msg = "untouched";
        EXPECT_EQ(ValidateSSN(c.In, msg), c.Ok) << c.In;
        EXPECT_EQ(msg, c.Msg) << c.In;
    }
    QString msg;
    EXPECT_FALSE(ValidateSSN(QString::fromUtf8("١٢٣٤٥٦٧٨٩"), msg));   // digits, but not ASCII ones
    EXPECT_EQ(FormatSSN(" 123456789 "), "123-45-6789");
    EXPECT_EQ(FormatSSN("1234567890"), "1234567890");
    EXPECT_EQ(FormatSSN(" 12345 "), "12345");
}

TEST(SocialSecurityNumbers, StoredForm)
{
    EXPECT_EQ(EncryptValue("  "), "");
    EXPECT_EQ(DecryptValue(" "), "");
    const QString stored = EncryptValue("123456789");
    EXPECT_EQ(stored.size(), 24);
    bool ok = false;
    EXPECT_EQ(DecryptValue(stored, &ok), "123456789");
    EXPECT_TRUE(ok);
    EXPECT_EQ(DecryptValue("123-45-6789", &ok), "");
    EXPECT_FALSE(ok);
}

TEST(SocialSecurityNumbers, NoPassPhraseNoStoredForm)
{
    const QString file = QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Tolvar", "VelmoraSecrets").fileName();
    ASSERT_TRUE(QDir().mkpath(file));   // the secrets store can be neither read nor created
    EXPECT_THROW(EncryptValue("123456789"), ECryptoError);
}

TEST(CommonRoutinesTest, AnNpiNeedsTenDigitsAndItsCheckDigit)
{
    const std::pair<const char *, bool> cases[] = {
        {"1234567893", true},  {"1234567890", false}, {"1245319599", true}, {"1245319598", false},
        {"123456789", false},  {"12345678931", false}, {"123456789A", false}, {"", false},
    };
    for (const auto &[npi, ok] : cases) EXPECT_EQ(IsValidNPI(npi), ok) << npi;
}
