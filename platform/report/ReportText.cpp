#include "ReportText.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace reporttext {

namespace {

constexpr double MeasureDpi = 600;

QPaintDevice *MeasureDevice()
{
    static QImage device = [] {
        QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
        const int dpm = int(MeasureDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

double PxToMm(double px) { return px * 25.4 / MeasureDpi; }
double MmToPx(double mm) { return mm * MeasureDpi / 25.4; }

struct TMeasureFont
{
    QFont Font;
    std::unique_ptr<QFontMetricsF> Metrics;
};

const TMeasureFont &Measure(const TReportFont &f)
{
    static QHash<QString, std::shared_ptr<TMeasureFont>> cache;
    const QString key = QString("%1|%2|%3%4%5%6").arg(f.Name).arg(f.Size).arg(f.Bold).arg(f.Italic).arg(f.Underline).arg(f.StrikeOut);
    auto it = cache.find(key);
    if (it == cache.end()) {
        auto m = std::make_shared<TMeasureFont>();
        m->Font = QFont(f.ToQFont(), MeasureDevice());
        m->Metrics = std::make_unique<QFontMetricsF>(m->Font, MeasureDevice());
        it = cache.insert(key, m);
    }
    return *it.value();
}

bool ParseIsoDate(const QString &s, QDateTime &dt)
{
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
    dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(QString(s).replace(' ', 'T'), Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (s.size() == 10 && d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt.isValid();
}

} // namespace

double LineHeight(const TReportFont &font) { return PxToMm(Measure(font).Metrics->lineSpacing()); }

double TextWidth(const TReportFont &font, const QString &text)
{
    return PxToMm(Measure(font).Metrics->horizontalAdvance(text));
}

QStringList WrapText(const QString &text, const TReportFont &font, double width, bool wordWrap)
{
    QString normalized = text;
    normalized.replace("\r\n", "\n").replace('\r', '\n');
    const QStringList paragraphs = normalized.split('\n');
    if (!wordWrap) return paragraphs;
    const TMeasureFont &m = Measure(font);
    const double widthPx = MmToPx(std::max(width, 0.1));
    QStringList lines;
    for (const QString &p : paragraphs) {
        if (p.isEmpty() || m.Metrics->horizontalAdvance(p) <= widthPx) {
            lines << p;
            continue;
        }
        QTextLayout layout(p, m.Font, MeasureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(widthPx);
            QString s = p.mid(line.textStart(), line.textLength());
            while (s.endsWith(' ')) s.chop(1);
            lines << s;
        }
        layout.endLayout();
    }
    return lines;
}

bool IsNumeric(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Currency>();
    }
}

bool IsDateLike(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

double ToTDateTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return FromQDate(v.toDate());
    case QMetaType::QDateTime: return FromQDateTime(v.toDateTime());
    case QMetaType::QTime: return FromQTime(v.toTime());
    case QMetaType::QString: {
        QDateTime dt;
        return ParseIsoDate(v.toString(), dt) ? FromQDateTime(dt) : 0.0;
    }
    default:
        if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().ToDouble();
        return v.toDouble();
    }
}

QString FormatValue(const QVariant &value, TReportFieldType typeHint, const QString &displayFormat, const TFormatSettings &fs)
{
    if (!value.isValid() || value.isNull()) return {};
    const int id = value.metaType().id();
    const bool dateType = typeHint == TReportFieldType::Date || typeHint == TReportFieldType::DateTime || typeHint == TReportFieldType::Time;
    if (id == QMetaType::Bool) {
        const QStringList texts = displayFormat.split(';');
        if (texts.size() == 2) return value.toBool() ? texts[0] : texts[1];
        return value.toBool() ? "True" : "False";
    }
    if (IsDateLike(value) || (dateType && IsNumeric(value))) {
        const double dt = ToTDateTime(value);
        if (!displayFormat.isEmpty()) return FormatDateTime(displayFormat, dt, fs);
        if (typeHint == TReportFieldType::Date || id == QMetaType::QDate) return FormatDateTime(fs.ShortDateFormat, dt, fs);
        if (typeHint == TReportFieldType::Time || id == QMetaType::QTime) return FormatDateTime(fs.LongTimeFormat, dt, fs);
        return FormatDateTime("c", dt, fs);
    }
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const Currency c = value.value<Currency>();
        return displayFormat.isEmpty() ? CurrToStr(c) : FormatCurr(displayFormat, c, fs);
    }
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = value.toDouble();
        if (!displayFormat.isEmpty()) return FormatFloat(displayFormat, d, fs);
        if (typeHint == TReportFieldType::Integer && std::isfinite(d)) return QString::number(Round(d));
        return FloatToStr(d, fs);
    }
    if (IsNumeric(value)) return displayFormat.isEmpty() ? value.toString() : FormatFloat(displayFormat, value.toDouble(), fs);
    if (id == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    const QString s = value.toString();
    // Date columns of an embedded database arrive as ISO text; a date pattern still applies to them.
    QDateTime dt;
    if ((dateType || !displayFormat.isEmpty()) && ParseIsoDate(s, dt)) {
        return displayFormat.isEmpty() ? FormatValue(dt, typeHint, {}, fs) : FormatDateTime(displayFormat, FromQDateTime(dt), fs);
    }
    return s;
}

bool SameValue(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn;
    if (IsNumeric(a) && IsNumeric(b)) {
        const auto num = [](const QVariant &v) {
            return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().ToDouble() : v.toDouble();
        };
        return num(a) == num(b);
    }
    if (IsDateLike(a) || IsDateLike(b)) return ToTDateTime(a) == ToTDateTime(b);
    return a.toString() == b.toString();
}

} // namespace reporttext

namespace barcode {

namespace {

// Code 128 symbol values 0..105 as bar/space widths; 106 is the stop pattern.
const char *const Code128Patterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Code 39: nine elements per character, bar first, "w" wide and "n" narrow.
struct TCode39 { char C; const char *P; };
const TCode39 Code39Patterns[] = {
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
    {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
    {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
    {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
    {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
    {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
    {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
    {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'$', "nwnwnwnnn"},
    {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}, {'*', "nwnnwnwnn"},
};

void AppendPattern(std::vector<int> &out, const char *p)
{
    for (; *p; ++p) out.push_back(*p - '0');
}

} // namespace

std::vector<int> Encode(TBarcodeType type, const QString &data)
{
    std::vector<int> widths;
    if (type == TBarcodeType::Code128) {
        AppendPattern(widths, Code128Patterns[104]);   // start, code set B
        int checksum = 104, pos = 1;
        for (QChar c : data) {
            const int u = c.unicode();
            if (u < 32 || u > 127) throw EReportError(QString("The barcode text \"%1\" holds a character Code 128 cannot carry.").arg(data));
            const int v = u - 32;
            AppendPattern(widths, Code128Patterns[v]);
            checksum += v * pos++;
        }
        AppendPattern(widths, Code128Patterns[checksum % 103]);
        AppendPattern(widths, Code128Patterns[106]);
        return widths;
    }
    const QString text = "*" + data.toUpper() + "*";
    for (int i = 0; i < text.size(); ++i) {
        const char ch = text[i].toLatin1();
        const TCode39 *found = nullptr;
        for (const auto &e : Code39Patterns)
            if (e.C == ch && (ch != '*' || i == 0 || i == text.size() - 1)) found = &e;
        if (!found) throw EReportError(QString("The barcode text \"%1\" holds a character Code 39 cannot carry.").arg(data));
        if (i > 0) widths.push_back(1);   // gap between characters (a space)
        for (const char *p = found->P; *p; ++p) widths.push_back(*p == 'w' ? 3 : 1);
    }
    return widths;
}

} // namespace barcode
