/*
 * Checks how ICD-10 codes are read, first as single typed codes and then as a whole file of code
 * lines. Typed text that is no code gives an empty string, and a file line without a valid code is
 * reported while the other lines are still read. A fault in the encoding or structure of the file
 * throws EICD10FileError instead, so no partial list comes back.
 */
#include "ICD10Codes.h"

#include <gtest/gtest.h>

TEST(ICD10CodesTest, ACodeIsTakenAsTypedAndStoredWithoutItsPoint)
{
    // A code is a letter, a digit, a letter or digit, and up to four more characters, with an
    // optional point after the third. S72.001A thus gives the seven characters S72001A, while
    // E11.12345 would give eight and is refused.
    const std::pair<QString, QString> cases[] = {
        {"E11.9", "E119"},     {" e119 ", "E119"},       {"I10", "I10"},   {"S72.001A", "S72001A"},
        {"Z3A.01", "Z3A01"},   {"C4A", "C4A"},           {"M2321", "M2321"},
        {"e11.1234", "E111234"}, {"E111234", "E111234"}, {"s72.001a", "S72001A"},
        // other than ASCII: blanks of any kind go, and a letter that upper-cases to one is taken as it
        {QString::fromUtf8("E11.9\xc2\xa0"), "E119"}, {QString::fromUtf8("\xc4\xb1" "10"), "I10"},
        {QString::fromUtf8("\xc3\x8910"), ""},
        // refused: too short, a digit first, a letter second, a point with nothing after it, too long, other marks
        {"E1", ""},            {"", ""},                 {"11.9", ""},     {"EE1", ""},
        {"E11.", ""},          {"E11.12345", ""},        {"E11-9", ""},    {"E 119", ""},   {"E11..9", ""},
        {"E1112345", ""},      {"E11.9.", ""},           {"1EA", ""},      {"E.119", ""},
    };
    for (const auto &[typed, stored] : cases) EXPECT_EQ(ICD10CodeFromText(typed), stored) << typed.toStdString();
}

TEST(ICD10CodesTest, TheFileIsReadByColumnsAndSortedIntoCodesBlankAndMalformedLines)
{
    const TICD10CodeFile file = ParseICD10CodeFile("A000    Cholera\r\n"
                                                   "\r\n"
                                                   "   \t\n"
                                                   "A0100     Typhoid fever, leading blanks kept \n"
                                                   "R69\n"
                                                   "CODE    DESCRIPTION\n"
                                                   "S72001A Fracture of neck of right femur\n");
    ASSERT_EQ(file.Codes.size(), 4u);
    EXPECT_EQ(file.Codes[0].Code, "A000");
    EXPECT_EQ(file.Codes[0].Description, "Cholera");   // the line break goes, CR included
    EXPECT_EQ(file.Codes[1].LineNo, 4);
    EXPECT_EQ(file.Codes[1].Description, "  Typhoid fever, leading blanks kept ");
    EXPECT_EQ(file.Codes[2].Code, "R69");   // a code alone comes with an empty description
    EXPECT_EQ(file.Codes[2].Description, "");
    EXPECT_EQ(file.Codes[3].Code, "S72001A");
    EXPECT_EQ(file.BlankLines, 2);
    EXPECT_EQ(file.Malformed, QStringList{"Line 6: \"CODE\" is not an ICD-10 code."});
    EXPECT_TRUE(ParseICD10CodeFile("").Codes.empty());
}

TEST(ICD10CodesTest, AnsiAndUtf8TextAreBothRead)
{
    // Windows-1252: 0xF6 is ö, 0x96 the en dash.
    EXPECT_EQ(ParseICD10CodeFile("M3500   Sj\xF6gren syndrome \x96 unspecified\n").Codes.at(0).Description,
              QString::fromUtf8("Sjögren syndrome – unspecified"));
    // The UTF-8 mark is dropped before the columns are counted; otherwise it would become part of
    // the code.
    EXPECT_EQ(ParseICD10CodeFile("\xEF\xBB\xBFM3500   Sj\xC3\xB6gren syndrome\n").Codes.at(0).Code, "M3500");
    // Text that is valid UTF-8 needs no mark. Read as Windows-1252, C3 B6 would give two
    // characters instead of one.
    EXPECT_EQ(ParseICD10CodeFile("M3500   Sj\xC3\xB6gren syndrome\n").Codes.at(0).Description, QString::fromUtf8("Sjögren syndrome"));
}

TEST(ICD10CodesTest, AFileThatIsNotPlainCodeTextIsRefusedAsAWhole)
{
    const QByteArray good = "A000    Cholera\n";
    const struct
    {
        // Contents with NUL bytes are built with an explicit length, because a plain C string
        // would end at the first one.
        QByteArray Contents;
        QString Message;
    } cases[] = {
        {QByteArray("\xFF\xFE" "A\0" "0\0", 6), "The file is in UTF-16 or UTF-32."},
        {good + QByteArray("A001\0    x\n", 11), "Line 2 holds a NUL byte"},
        {good + "A001    Cholera, unspecif", "The file ends in the middle of line 2: it may have been cut short."},
        {good + "A001    " + QByteArray(ICD10MaxLineLength, 'x') + "\n", "Line 2 is longer than 4096 characters"},
        {good + "A001    Chol\x01" "era\n", "Line 2 holds control characters"},
        {good + "A001    \x81\xC3\n", "Line 2 holds the byte 0x81"},
        {"\xEF\xBB\xBF" + good + "A001    \xF6\n", "The file is marked as UTF-8 but is not valid UTF-8."},
    };
    // The long line has 8 characters before its 4096 x's and so exceeds the limit. The lone F6
    // would pass as Windows-1252, but the UTF-8 mark rules that reading out.
    for (const auto &c : cases) {
        try {
            ParseICD10CodeFile(c.Contents);
            ADD_FAILURE() << "accepted: " << c.Message.toStdString();
        } catch (const EICD10FileError &e) {
            EXPECT_TRUE(e.Message().startsWith(c.Message)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains("Nothing was imported.")) << e.Message().toStdString();
        }
    }
    // A line of exactly the longest length is read.
    EXPECT_EQ(ParseICD10CodeFile("A001    " + QByteArray(ICD10MaxLineLength - 8, 'x') + "\n").Codes.size(), 1u);
}
