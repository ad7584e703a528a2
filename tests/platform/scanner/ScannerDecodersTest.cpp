// Telling barcodes from other input: the lines of a serial scanner and the keystrokes of a keyboard-wedge scanner.

#include "ScannerDecoders.h"

#include <gtest/gtest.h>

namespace {

// Keys typed at the given times; what the decoder made of them: "+" held, "." passed, "<n" n held keys released,
// "[label]" a barcode.
QString Typed(TWedgeDecoder &decoder, const std::vector<std::pair<QString, qint64>> &keys)
{
    QString trace;
    for (const auto &[text, time] : keys) {
        const TWedgeDecoder::TStep step = decoder.Feed(text, time);
        if (step.Release) trace += "<" + QString::number(step.Release);
        if (!step.Label.isEmpty()) trace += "[" + step.Label + "]";
        else trace += step.Hold ? "+" : ".";
    }
    return trace;
}

std::vector<std::pair<QString, qint64>> Burst(const QString &text, qint64 start, qint64 gap)
{
    std::vector<std::pair<QString, qint64>> keys;
    for (int i = 0; i < text.size(); ++i) keys.emplace_back(QString(text[i]), start + i * gap);
    return keys;
}

} // namespace

TEST(TWedgeDecoderTest, BurstsEndingInTheSuffixAreBarcodesAndTypingIsGivenBack)
{
    struct TCase
    {
        const char *name;
        TWedgeDecoder::TConfig config;
        std::vector<std::pair<QString, qint64>> keys;
        QString expected;
    };
    const TWedgeDecoder::TConfig plain{"", "\r", 50, 4};
    const TWedgeDecoder::TConfig prefixed{"\x02", "\r", 50, 4};
    const std::vector<TCase> cases = {
        {"a scanner's burst", plain, Burst("08123\r", 0, 5), "+++++[08123]"},
        {"a person's typing", plain, Burst("ab", 0, 200), "+<1+"},
        {"fast but short, then Enter", plain, Burst("ab\r", 0, 5), "++<2."},
        {"Enter alone", plain, {{"\r", 0}}, "."},
        {"a slow key ends the burst", plain, {{"1", 0}, {"2", 5}, {"3", 400}, {"\r", 405}}, "++<2+<1."},
        {"an arrow key between", plain, {{"1", 0}, {"", 3}, {"2", 6}}, "+<1.+"},
        {"a tab ends the burst", plain, Burst("12\t", 0, 5), "++<2."},
        {"prefix, then the barcode", prefixed, Burst("\x02" "AB\r", 0, 5), "+++[AB]"},
        {"the prefix typed slowly", prefixed, {{"\x02", 0}, {"x", 300}}, "+<1."},
        {"no prefix: not a barcode", prefixed, Burst("1234\r", 0, 5), "....."},
        {"a clock that goes back", plain, {{"1", 100}, {"2", 50}}, "+<1+"},
    };
    for (const TCase &c : cases) {
        TWedgeDecoder decoder(c.config);
        EXPECT_EQ(Typed(decoder, c.keys), c.expected) << c.name;
    }
}

TEST(TWedgeDecoderTest, FlushGivesBackEverythingHeld)
{
    TWedgeDecoder decoder({"", "\r", 50, 4});
    Typed(decoder, Burst("081", 0, 5));
    EXPECT_EQ(decoder.HeldCount(), 3);
    EXPECT_EQ(decoder.Flush(), 3);
    EXPECT_EQ(decoder.HeldCount(), 0);
    // A burst too long to be a barcode is given back rather than held without end.
    const QString flood(TWedgeDecoder::MaxHeld + 1, 'x');
    const QString trace = Typed(decoder, Burst(flood, 0, 1));
    EXPECT_TRUE(trace.endsWith("<" + QString::number(TWedgeDecoder::MaxHeld) + ".")) << trace.right(20).toStdString();
}

TEST(TSerialLineReaderTest, LinesAcrossReadsPrefixesAndOverlongLines)
{
    TSerialLineReader lines("", "");
    EXPECT_EQ(lines.Feed("0812345\r\n0812"), QStringList{"0812345"});
    EXPECT_EQ(lines.Feed("345010010\r"), QStringList{"0812345010010"});
    EXPECT_EQ(lines.Feed("\n\n"), QStringList{});

    TSerialLineReader framed(UnescapeScannerText("]C1"), UnescapeScannerText("\\x03"));
    EXPECT_EQ(framed.Feed("]C1ABC\x03" "DEF\x03"), (QStringList{"ABC", "DEF"}));

    // A device that never ends its line: the line is dropped, the next one reads.
    TSerialLineReader flood("", "");
    EXPECT_TRUE(flood.Feed(QByteArray(TSerialLineReader::MaxLineLength + 10, 'x')).isEmpty());
    EXPECT_EQ(flood.Feed("xx\r1234\r"), QStringList{"1234"});
}

TEST(ScannerTextTest, EscapesOfTheSettings)
{
    EXPECT_EQ(UnescapeScannerText("\\r\\n\\t\\\\"), QString("\r\n\t\\"));
    EXPECT_EQ(UnescapeScannerText("\\x02A\\x1d"), QString("\x02" "A\x1d"));
    EXPECT_EQ(UnescapeScannerText("\\xZZ\\q"), QString("\\xZZ\\q"));
}
