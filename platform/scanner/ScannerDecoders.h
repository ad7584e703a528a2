#pragma once
// How a barcode is told apart from the other input of a device: the lines of a serial scanner, and the
// keystrokes of a keyboard-wedge scanner (a prefix and suffix it sends around each barcode, and the speed at
// which it "types"). Plain logic with the time handed in, so it is tested without a device or a clock.

#include <QByteArray>
#include <QString>
#include <QStringList>

// "\r", "\n", "\t", "\\" and "\xHH" of a settings text as the characters they stand for.
QString UnescapeScannerText(const QString &AText);

// The bytes of a serial scanner, cut into barcodes.
//   TSerialLineReader reader("", "");          // a barcode ends at CR or LF
//   reader.Feed("0812345\r\n0812") -> {"0812345"}; reader.Feed("345010010\r") -> {"0812345010010"}
// A barcode starting with the prefix loses it. A line longer than MaxLineLength is dropped whole (a device
// sending garbage cannot fill the memory).
class TSerialLineReader
{
public:
    static constexpr int MaxLineLength = 4096;
    // An empty suffix: CR or LF ends a barcode.
    TSerialLineReader(const QString &APrefix, const QString &ASuffix);
    QStringList Feed(const QByteArray &ABytes);

private:
    QString FPrefix;
    QString FSuffix;
    QString FLine;
    bool FOverflow = false;
};

// The keystrokes of the keyboard, split into a person's typing and a wedge scanner's barcodes.
//
// Without a prefix a barcode is a burst: at least MinLength characters, each within MaxKeyInterval ms of the one
// before, ending with the suffix. With a prefix, a barcode is what follows the prefix up to the suffix (the
// timing still applies, so a person who types the prefix character gets it back). Keys that may start a barcode
// are held back; once they turn out to be a person's typing they are released, in order, before the key at hand.
//
//   TWedgeDecoder decoder({"", "\r", 50, 4});
//   auto r = decoder.Feed('0', t);        // r.Hold: keep the key back
//   ...
//   r = decoder.Feed('\r', t + 20);       // r.Label == "0812345010010": the held keys were the barcode
class TWedgeDecoder
{
public:
    struct TConfig
    {
        QString Prefix;
        QString Suffix = "\r";
        int MaxKeyInterval = 50;   // ms between two keys of one barcode
        int MinLength = 4;         // characters of a barcode without a prefix
    };
    struct TStep
    {
        int Release = 0;      // keys held before to give back first, in order
        bool Hold = false;    // the key at hand is held (or eaten, with a Label)
        QString Label;        // a whole barcode: the held keys and this one were the scanner's
    };
    static constexpr int MaxHeld = 4096;

    explicit TWedgeDecoder(TConfig AConfig);
    // One key's text (empty for a key without one, such as an arrow) and the time it was pressed, in ms.
    TStep Feed(const QString &AText, qint64 ATime);
    // The held keys, all given back (nothing more came in time).
    int Flush();
    int HeldCount() const { return int(FHeld.size()); }

private:
    TStep ReleaseThenFeed(const QString &AText, qint64 ATime);

    TConfig FConfig;
    QStringList FHeld;      // the held keys' texts, in order
    bool FPrefixDone = false;
    qint64 FLastTime = 0;
};
