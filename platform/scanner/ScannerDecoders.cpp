#include "ScannerDecoders.h"

QString UnescapeScannerText(const QString &AText)
{
    QString out;
    for (int i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c != '\\' || i + 1 >= AText.size()) {
            out += c;
            continue;
        }
        const QChar next = AText[++i];
        if (next == 'r') out += '\r';
        else if (next == 'n') out += '\n';
        else if (next == 't') out += '\t';
        else if (next == '\\') out += '\\';
        else if (next == 'x' && i + 2 < AText.size()) {
            bool ok = false;
            const int code = AText.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
            } else {
                out += "\\x";
            }
        } else {
            out += '\\';
            out += next;
        }
    }
    return out;
}

// ---------------------------------------------------------------- serial lines

TSerialLineReader::TSerialLineReader(const QString &APrefix, const QString &ASuffix) : FPrefix(APrefix), FSuffix(ASuffix) {}

QStringList TSerialLineReader::Feed(const QByteArray &ABytes)
{
    QStringList labels;
    const auto finish = [&] {
        QString label = FLine;
        FLine.clear();
        const bool overflow = FOverflow;
        FOverflow = false;
        if (overflow) return;
        if (!FPrefix.isEmpty() && label.startsWith(FPrefix)) label.remove(0, FPrefix.size());
        if (!label.isEmpty()) labels << label;
    };
    for (const char byte : ABytes) {
        const QChar c = QChar::fromLatin1(byte);
        if (FSuffix.isEmpty() && (c == '\r' || c == '\n')) {
            finish();
            continue;
        }
        if (FOverflow) {
            // Only the end of the line is looked for.
            FLine = (FLine + c).right(std::max<qsizetype>(1, FSuffix.size()));
            if (!FSuffix.isEmpty() && FLine.endsWith(FSuffix)) finish();
            continue;
        }
        FLine += c;
        if (!FSuffix.isEmpty() && FLine.endsWith(FSuffix)) {
            FLine.chop(FSuffix.size());
            finish();
        } else if (FLine.size() > MaxLineLength) {
            FOverflow = true;
            FLine = FLine.right(std::max<qsizetype>(1, FSuffix.size()));
        }
    }
    return labels;
}

// ---------------------------------------------------------------- keyboard wedge

TWedgeDecoder::TWedgeDecoder(TConfig AConfig) : FConfig(std::move(AConfig)) {}

int TWedgeDecoder::Flush()
{
    const int n = int(FHeld.size());
    FHeld.clear();
    FPrefixDone = false;
    return n;
}

TWedgeDecoder::TStep TWedgeDecoder::ReleaseThenFeed(const QString &AText, qint64 ATime)
{
    const int held = Flush();
    TStep step = Feed(AText, ATime);
    step.Release += held;
    return step;
}

TWedgeDecoder::TStep TWedgeDecoder::Feed(const QString &AText, qint64 ATime)
{
    // Too slow (or a clock that went back): whatever was held was typed by a person.
    if (!FHeld.isEmpty() && (ATime - FLastTime > FConfig.MaxKeyInterval || ATime < FLastTime))
        return ReleaseThenFeed(AText, ATime);
    if (AText.isEmpty()) return TStep{Flush(), false, {}};

    const QString joined = FHeld.join(QString()) + AText;
    const auto hold = [&] {
        FHeld << AText;
        FLastTime = ATime;
        return TStep{0, true, {}};
    };
    if (!FConfig.Prefix.isEmpty() && !FPrefixDone) {
        if (FConfig.Prefix.startsWith(joined)) {
            FPrefixDone = joined == FConfig.Prefix;
            return hold();
        }
        if (!FHeld.isEmpty()) return ReleaseThenFeed(AText, ATime);
        return {};
    }
    const QString body = FPrefixDone ? joined.mid(FConfig.Prefix.size()) : joined;
    if (!FConfig.Suffix.isEmpty() && body.endsWith(FConfig.Suffix)) {
        const QString label = body.chopped(FConfig.Suffix.size());
        if (!label.isEmpty() && (FPrefixDone || label.size() >= FConfig.MinLength)) {
            Flush();
            return TStep{0, true, label};
        }
        return TStep{Flush(), false, {}};
    }
    // A control key that is no part of the suffix ends any burst; so does a burst too long to be a barcode.
    const bool control = AText.size() == 1 && AText[0].category() == QChar::Other_Control;
    if ((control && !FConfig.Suffix.contains(AText)) || FHeld.size() >= MaxHeld) return TStep{Flush(), false, {}};
    return hold();
}
