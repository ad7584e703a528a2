/*
 * Pins the byte layout of TSecurityControl, the table that describes its integer fields, and the
 * functions that copy it and judge access. The record is passed to a shared library as plain
 * memory, so both sides must agree on each offset. A patterned record is used for the copies
 * because a shift or a missed byte then changes the comparison.
 */
#include "SharedLibrary.h"
#include "TSecurityControl.h"
#include "TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace {

const unsigned char *Bytes(const TSecurityControl &s) { return reinterpret_cast<const unsigned char *>(&s); }

// A record whose every byte differs from its neighbours', so a shifted or partial copy shows.
TSecurityControl Pattern()
{
    // Neighbouring bytes differ by 7, and since 7 is odd a value comes back only after 256 bytes.
    TSecurityControl s;
    auto *b = reinterpret_cast<unsigned char *>(&s);
    for (size_t i = 0; i < sizeof s; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
    // These three bytes are bool fields, and reading a bool that holds another value is undefined.
    b[0] = 1;   // the flags hold 0 or 1
    b[1] = 0;
    b[574] = 1;
    return s;
}

} // namespace

TEST(SecurityControl, FieldsLandAtTheirOffsetsLittleEndian)
{
    TSecurityControl s{};
    s.MedicalAdmin = true;
    // The number starts at offset 2, right behind two flags, so there is no padding. Its low byte
    // 4 comes first.
    s.UserID = 0x01020304;
    s.SchedulerLocations[511] = 0xAB;
    s.ApplicationConfig = -2;
    s.ResetPeriodStartDates = true;
    s.ConvertAdmisison = 0x0A0B0C0D;
    const unsigned char *b = Bytes(s);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ((std::vector<int>{b[2], b[3], b[4], b[5]}), (std::vector<int>{4, 3, 2, 1}));
    // The 512-byte block starts at 18, so its last byte is 529 and the next integer begins at 530.
    EXPECT_EQ(b[18 + 511], 0xAB);
    EXPECT_EQ((std::vector<int>{b[570], b[571], b[572], b[573]}), (std::vector<int>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(b[574], 1);
    // The flag at 574 moves the later integers to odd offsets, from 575 up to this one at 943.
    EXPECT_EQ((std::vector<int>{b[943], b[944], b[945], b[946]}), (std::vector<int>{0x0D, 0x0C, 0x0B, 0x0A}));
}

TEST(SecurityControl, LevelTableCoversEveryIntegerFieldOnce)
{
    std::set<size_t> offsets;
    std::set<QString> columns;
    for (const TSecurityLevel &level : SecurityLevels) {
        // Each integer field is 4 bytes clear of the flags and the block.
        EXPECT_TRUE(level.Offset == 2 || level.Offset == 6 || level.Offset == 10 || level.Offset == 14
                    || (level.Offset >= 530 && level.Offset <= 570) || (level.Offset >= 575 && level.Offset <= 943))
            << level.Name;
        offsets.insert(level.Offset);
        // Upper case makes two spellings of one column count as the same.
        columns.insert(QString(level.Column).toUpper());
    }
    // Sets drop duplicates, so the full count proves that no offset repeats: 4 fields before the
    // block, 11 from 530 to 570 and 93 from 575 to 943 make 108.
    EXPECT_EQ(offsets.size(), 108u);
    EXPECT_EQ(columns.size(), 108u);

    TSecurityControl s{};
    SetSecurityLevel(s, SecurityLevels.back(), 7);
    EXPECT_EQ(int(s.ConvertAdmisison), 7);
    EXPECT_STREQ(SecurityLevels.back().Column, "ConvertAdmission");
    EXPECT_EQ(GetSecurityLevel(s, SecurityLevels.back()), 7);
}

TEST(SecurityControl, CopySecurityCopiesAllBytesOrClears)
{
    const TSecurityControl source = Pattern();
    // Starts out patterned so that clearing it on a null source can be seen.
    TSecurityControl dest = Pattern();
    CopySecurity(dest, nullptr);
    const TSecurityControl zero{};
    EXPECT_EQ(std::memcmp(&dest, &zero, sizeof dest), 0);
    CopySecurity(dest, &source);
    EXPECT_EQ(std::memcmp(&dest, &source, sizeof dest), 0);
}

TEST(SecurityControl, ByteIdenticalAcrossASharedLibrary)
{
    TSharedLibrary lib;
    ASSERT_TRUE(lib.Load(ProgramLibraryPath("velmora_securitylib"))) << lib.LoaderMessage().toStdString();
    using TRoundTrip = void (*)(const void *, void *);
    // The cast is unchecked: the signature must match the export. The pointer is good only while
    // the library stays loaded, so lib has to outlive both calls.
    const auto roundTrip = reinterpret_cast<TRoundTrip>(lib.Resolve("SecurityRoundTrip"));
    ASSERT_NE(roundTrip, nullptr);
    const TSecurityControl sent = Pattern();
    TSecurityControl back{};
    roundTrip(&sent, &back);
    EXPECT_EQ(std::memcmp(&sent, &back, sizeof sent), 0);
    // The buffer still holds the pattern from the first call, so a null source has to clear it.
    roundTrip(nullptr, &back);
    const TSecurityControl zero{};
    EXPECT_EQ(std::memcmp(&back, &zero, sizeof back), 0);
}

TEST(SecurityControl, CheckAccessFollowsTheLevelConvention)
{
    struct TCase
    {
        int Level;
        TAccessNeed Need;
        bool Allowed;
    };
    // Opening needs level 1 and editing level 2. Higher levels include the lower right, while zero
    // and negative levels give none.
    const TCase cases[] = {{0, anOpen, false}, {-1, anOpen, false}, {1, anOpen, true},  {2, anOpen, true},
                           {1, anEdit, false}, {2, anEdit, true},   {3, anEdit, true},  {0, anEdit, false}};
    for (const TCase &c : cases) {
        // Cleared for each case so that a message from an earlier refusal is not counted again. A
        // refusal shows exactly one text, a granted check none.
        testsupport::ClearShown();
        EXPECT_EQ(CheckAccess(c.Level, c.Need), c.Allowed) << c.Level << " " << c.Need;
        EXPECT_EQ(testsupport::ShownTexts(),
                  c.Allowed ? QStringList() : QStringList{"Permission Denied. Insuficient Privileges."});
    }
}
