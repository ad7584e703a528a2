#include "Format.h"

#include "DateText.h"

#include "Decimal.h"

#include <QLocale>
#include <cmath>

const TFormatSettings &InvariantFormatSettings()
{
    static const TFormatSettings fs;
    return fs;
}

TFormatSettings LocaleFormatSettings()
{
    TFormatSettings fs;
    const QLocale loc;
    fs.DecimalSeparator = loc.decimalPoint().isEmpty() ? QChar('.') : loc.decimalPoint().at(0);
    fs.ThousandSeparator = loc.groupSeparator().isEmpty() ? QChar(',') : loc.groupSeparator().at(0);
    // Dates in the locale's order with a four-digit year; "/" in a pattern stands for its separator.
    QString pattern;
    QChar separator;
    for (const QChar c : DatePattern(loc)) {
        if (c == 'd' || c == 'y') pattern += c;
        else if (c == 'M') pattern += 'm';
        else if (c == '\'') continue;
        else if (separator.isNull() || c == separator) {
            separator = c;
            pattern += '/';
        } else pattern += QString("\"%1\"").arg(c);
    }
    if (!separator.isNull()) fs.DateSeparator = separator;
    fs.ShortDateFormat = pattern;
    return fs;
}

// ---------------------------------------------------------------- numbers

namespace {

QStringList SplitSections(const QString &format)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            cur += c;
        } else if (c == ';') {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

struct TSectionScan
{
    int IntPlaceholders = 0;     // "0"/"#" before the decimal point
    int FirstZero = -1;          // index among integer placeholders of the first "0"
    int FracPlaceholders = 0;
    int FracMinDigits = 0;       // up to and including the last "0" after the point
    bool HasPoint = false;
    bool Thousands = false;
    bool Scientific = false;
    int ExpDigits = 0;
    bool ExpAlwaysSign = false;
};

TSectionScan ScanSection(const QString &s)
{
    TSectionScan r;
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == '"' || c == '\'') { quote = c; continue; }
        if (r.Scientific) continue;
        if (c == '0' || c == '#') {
            if (!r.HasPoint) {
                if (c == '0' && r.FirstZero < 0) r.FirstZero = r.IntPlaceholders;
                ++r.IntPlaceholders;
            } else {
                ++r.FracPlaceholders;
                if (c == '0') r.FracMinDigits = r.FracPlaceholders;
            }
        } else if (c == '.') {
            r.HasPoint = true;
        } else if (c == ',') {
            if (!r.HasPoint) r.Thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            r.Scientific = true;
            r.ExpAlwaysSign = s[i + 1] == '+';
            for (int k = i + 2; k < s.size() && s[k] == '0'; ++k) ++r.ExpDigits;
        }
    }
    return r;
}

// The digits a section writes: integer digits (with leading zeros as the format demands) and fraction digits.
struct TLaidOut
{
    QString IntDigits;
    QString FracDigits;
    QString Exponent;   // scientific only, with its sign
    bool Zero = true;
};

TLaidOut Layout(const TSectionScan &scan, const TDecimal &value)
{
    TLaidOut out;
    TDecimal v = value.Abs();
    int exponent = 0;
    if (scan.Scientific && !v.IsZero()) {
        const int sig = std::max(scan.IntPlaceholders, 1) + scan.FracPlaceholders;
        v = v.Rounded(sig - v.PointPos(), TDecimal::HalfAway);
        exponent = v.PointPos() - std::max(scan.IntPlaceholders, 1);
        // shift the point so that the integer placeholders are filled
        TDecimal shifted;
        TDecimal::TryParse(QString::fromStdString("0." + v.Digits() + "E" +
                                                  std::to_string(std::max(scan.IntPlaceholders, 1))),
                           shifted);
        v = shifted;
    } else {
        v = v.Rounded(scan.FracPlaceholders, TDecimal::HalfAway);
    }
    out.Zero = v.IsZero();
    const std::string &d = v.Digits();
    const int n = static_cast<int>(d.size());
    for (int k = 0; k < v.PointPos(); ++k) out.IntDigits += QChar(k < n ? d[k] : '0');
    const int minInt = scan.FirstZero >= 0 ? scan.IntPlaceholders - scan.FirstZero : 0;
    while (out.IntDigits.size() < minInt) out.IntDigits.prepend('0');
    for (int k = 0; k < scan.FracPlaceholders; ++k) {
        const int idx = v.PointPos() + k;
        out.FracDigits += QChar(idx >= 0 && idx < n ? d[idx] : '0');
    }
    while (out.FracDigits.size() > scan.FracMinDigits && out.FracDigits.endsWith('0')) out.FracDigits.chop(1);
    if (scan.Scientific) {
        QString e = QString::number(std::abs(exponent));
        while (e.size() < scan.ExpDigits) e.prepend('0');
        if (exponent < 0) e.prepend('-');
        else if (scan.ExpAlwaysSign) e.prepend('+');
        out.Exponent = e;
    }
    return out;
}

QString ApplySection(const QString &s, const TSectionScan &scan, const TLaidOut &lo, const TFormatSettings &fs)
{
    QString r;
    const int L = lo.IntDigits.size();
    const int P = scan.IntPlaceholders;
    int intSeen = 0;      // integer placeholders passed
    int nextDigit = 0;    // next integer digit to write
    int fracSeen = 0;
    bool pointDone = false;
    auto writeIntDigitsUpTo = [&](int lastIndex) {
        for (; nextDigit <= lastIndex && nextDigit < L; ++nextDigit) {
            r += lo.IntDigits[nextDigit];
            const int remaining = L - 1 - nextDigit;
            if (scan.Thousands && remaining > 0 && remaining % 3 == 0) r += fs.ThousandSeparator;
        }
    };
    auto flushInt = [&]() { writeIntDigitsUpTo(L - 1); };
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else r += c;
            continue;
        }
        if (c == '"' || c == '\'') { quote = c; continue; }
        if ((c == '0' || c == '#') && !pointDone) {
            // placeholder j shows the digits up to index j - (P - L); the first one also takes any surplus
            writeIntDigitsUpTo(intSeen - (P - L));
            ++intSeen;
            if (intSeen == P && !scan.HasPoint && !scan.Scientific) flushInt();
        } else if ((c == '0' || c == '#') && pointDone) {
            if (fracSeen < lo.FracDigits.size()) r += lo.FracDigits[fracSeen];
            ++fracSeen;
        } else if (c == '.' && !pointDone) {
            flushInt();
            pointDone = true;
            if (!lo.FracDigits.isEmpty()) r += fs.DecimalSeparator;
        } else if (c == ',' && !pointDone) {
            // grouping flag, not a literal
        } else if (scan.Scientific && (c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            flushInt();
            r += c;
            r += lo.Exponent;
            i += 1;
            while (i + 1 < s.size() && s[i + 1] == '0') ++i;
        } else {
            r += c;
        }
    }
    if (!pointDone) flushInt();
    return r;
}

QString FormatDecimal(const QString &format, const TDecimal &value, const TFormatSettings &fs)
{
    if (!value.IsFinite()) return value.IsNegative() ? "-INF" : "INF";
    const QStringList sections = SplitSections(format);
    int idx = 0;
    bool sign = false;
    if (value.IsNegative()) {
        if (sections.size() > 1 && !sections[1].isEmpty()) idx = 1;
        else sign = true;
    }
    TSectionScan scan = ScanSection(sections[idx]);
    TLaidOut lo = Layout(scan, value);
    if (lo.Zero && sections.size() > 2 && !sections[2].isEmpty()) {
        idx = 2;
        sign = false;
        scan = ScanSection(sections[idx]);
        lo = Layout(scan, value);
    }
    if (lo.Zero) sign = false;
    const QString body = ApplySection(sections[idx], scan, lo, fs);
    return sign ? "-" + body : body;
}

} // namespace

QString FormatFloat(const QString &format, double value, const TFormatSettings &fs)
{
    return FormatDecimal(format, TDecimal::FromDouble(value), fs);
}

QString FormatCurr(const QString &format, Currency value, const TFormatSettings &fs)
{
    return FormatDecimal(format, TDecimal::FromRaw(value.Raw(), 4), fs);
}

QString FloatToStr(double value, const TFormatSettings &fs)
{
    const TDecimal d = TDecimal::FromDouble(value);
    if (!d.IsFinite()) return d.IsNegative() ? "-INF" : "INF";
    if (d.IsZero()) return "0";
    const int pp = d.PointPos();
    const int n = static_cast<int>(d.Digits().size());
    QString s;
    if (pp > 15 || pp < -4) {
        // scientific: d.dddE+x
        s = QString(QChar(d.Digits()[0]));
        if (n > 1) s += fs.DecimalSeparator + QString::fromStdString(d.Digits().substr(1));
        const int e = pp - 1;
        s += QString("E%1%2").arg(e < 0 ? "-" : "+").arg(std::abs(e));
    } else {
        s = d.ToPlainString(-1);
        if (d.IsNegative()) s.remove(0, 1);
        s.replace('.', fs.DecimalSeparator);
    }
    return d.IsNegative() ? "-" + s : s;
}

QString FloatToStrF(double value, int decimals, const TFormatSettings &fs)
{
    QString s = TDecimal::FromDouble(value).Rounded(decimals, TDecimal::HalfAway).ToPlainString(decimals);
    s.replace('.', fs.DecimalSeparator);
    return s;
}

bool TryStrToFloat(const QString &text, double &value, const TFormatSettings &fs)
{
    QString t = text.trimmed();
    if (fs.DecimalSeparator != '.') {
        if (t.contains('.')) return false;
        t.replace(fs.DecimalSeparator, '.');
    }
    TDecimal d;
    if (!TDecimal::TryParse(t, d)) return false;
    value = d.ToDouble();
    return true;
}

double StrToFloatDef(const QString &text, double def, const TFormatSettings &fs)
{
    double v;
    return TryStrToFloat(text, v, fs) ? v : def;
}

int StrToIntDef(const QString &text, int def)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

// ---------------------------------------------------------------- dates

namespace {

QString Pad(int value, int width) { return QString::number(value).rightJustified(width, '0'); }

int CountRun(const QString &f, int i, QChar upper)
{
    int n = 0;
    while (i + n < f.size() && f[i + n].toUpper() == upper) ++n;
    return n;
}

bool UsesAmPm(const QString &f)
{
    QChar quote;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (!quote.isNull()) { if (c == quote) quote = QChar(); continue; }
        if (c == '"' || c == '\'') { quote = c; continue; }
        if (f.mid(i, 5).compare("am/pm", Qt::CaseInsensitive) == 0 || f.mid(i, 3).compare("a/p", Qt::CaseInsensitive) == 0 ||
            f.mid(i, 4).compare("ampm", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void AppendDateTime(QString &r, const QString &f, TDateTime value, const TFormatSettings &fs, int depth)
{
    int y, mo, d, h, n, s, z;
    DecodeDateTime(value, y, mo, d, h, n, s, z);
    const bool ampm = UsesAmPm(f);
    QChar lastToken;
    QChar quote;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else r += c;
            ++i;
            continue;
        }
        if (c == '"' || c == '\'') { quote = c; ++i; continue; }
        QChar token = c.toUpper();
        if (token == 'M' && lastToken == 'H') token = 'N';
        if (token.isLetter() && token.unicode() < 128) lastToken = token;
        switch (token.toLatin1()) {
        case 'Y': {
            const int k = CountRun(f, i, 'Y');
            r += k <= 2 ? Pad(y % 100, 2) : Pad(y, 4);
            i += k;
            break;
        }
        case 'M': {
            const int k = CountRun(f, i, 'M');
            if (k == 1) r += QString::number(mo);
            else if (k == 2) r += Pad(mo, 2);
            else if (k == 3) r += fs.ShortMonthNames[mo - 1];
            else r += fs.LongMonthNames[mo - 1];
            i += k;
            break;
        }
        case 'N': {
            const int k = std::min(CountRun(f, i, f[i].toUpper()), 2);
            r += k == 1 ? QString::number(n) : Pad(n, 2);
            i += k;
            break;
        }
        case 'D': {
            const int k = CountRun(f, i, 'D');
            const int dow = DayOfWeek(value) - 1;
            if (k == 1) r += QString::number(d);
            else if (k == 2) r += Pad(d, 2);
            else if (k == 3) r += fs.ShortDayNames[dow];
            else if (k == 4) r += fs.LongDayNames[dow];
            else if (depth < 2) AppendDateTime(r, k == 5 ? fs.ShortDateFormat : fs.LongDateFormat, value, fs, depth + 1);
            i += std::min(k, 6);
            break;
        }
        case 'H': {
            const int k = std::min(CountRun(f, i, 'H'), 2);
            int hh = h;
            if (ampm) { hh = h % 12; if (hh == 0) hh = 12; }
            r += k == 1 ? QString::number(hh) : Pad(hh, 2);
            i += k;
            break;
        }
        case 'S': {
            const int k = std::min(CountRun(f, i, 'S'), 2);
            r += k == 1 ? QString::number(s) : Pad(s, 2);
            i += k;
            break;
        }
        case 'Z': {
            const int k = CountRun(f, i, 'Z');
            r += k >= 3 ? Pad(z, 3) : QString::number(z);
            i += std::min(k, 3);
            break;
        }
        case 'T': {
            const int k = CountRun(f, i, 'T');
            if (depth < 2) AppendDateTime(r, k == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, value, fs, depth + 1);
            i += std::min(k, 2);
            break;
        }
        case 'C': {
            if (depth < 2) {
                AppendDateTime(r, fs.ShortDateFormat, value, fs, depth + 1);
                if (h != 0 || n != 0 || s != 0 || z != 0) {
                    r += ' ';
                    AppendDateTime(r, fs.LongTimeFormat, value, fs, depth + 1);
                }
            }
            ++i;
            break;
        }
        case 'A': {
            if (f.mid(i, 5).compare("am/pm", Qt::CaseInsensitive) == 0) {
                const QString src = f.mid(i + (h >= 12 ? 3 : 0), 2);
                r += src;
                i += 5;
            } else if (f.mid(i, 3).compare("a/p", Qt::CaseInsensitive) == 0) {
                r += f[i + (h >= 12 ? 2 : 0)];
                i += 3;
            } else if (f.mid(i, 4).compare("ampm", Qt::CaseInsensitive) == 0) {
                r += h >= 12 ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else {
                r += c;
                ++i;
            }
            break;
        }
        case '/':
            r += fs.DateSeparator;
            ++i;
            break;
        case ':':
            r += fs.TimeSeparator;
            ++i;
            break;
        default:
            r += c;
            ++i;
        }
    }
}

} // namespace

QString FormatDateTime(const QString &format, TDateTime value, const TFormatSettings &fs)
{
    QString r;
    AppendDateTime(r, format.isEmpty() ? QString("c") : format, value, fs, 0);
    return r;
}
