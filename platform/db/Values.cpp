/*
 * Converts values between the QVariant storage forms of the field types, and parses, formats and
 * compares them. ToStorage is the way in: it turns a driver's or caller's value into the one
 * storage form of a type, or throws. The StorageTo functions are the way out; they convert numeric
 * storage directly and send most other cases through text and back into ToStorage, so both
 * directions share the same parsing rules. An invalid QVariant stands for NULL throughout. Date
 * text has a quick fixed-position parser, with a regular expression behind it for looser forms.
 */
#include "Values.h"

#include "DbError.h"
#include "Decimal.h"
#include "Format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case ftInteger: return "Integer";
    case ftString: return "String";
    case ftMemo: return "Memo";
    case ftDateTime: return "DateTime";
    case ftBoolean: return "Boolean";
    case ftCurrency: return "Currency";
    case ftFloat: return "Float";
    case ftBlob: return "Blob";
    case ftTable: return "Table";
    // With no default label, a compiler that checks enum switches can point out a type added
    // without a name here.
    case ftUnknown: break;
    }
    return "Unknown";
}

TValue DateTimeValue(TDateTime value) { return TValue(ftDateTime, value); }
// A plain QString would be tagged ftString, so memo text needs its type given.
TValue MemoValue(const QString &value) { return TValue(ftMemo, value); }
TValue NullValue(TFieldType type) { return TValue(type, QVariant()); }

// ---- the database's date-time text

QString DbDateTimeText(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    // Fixed widths with the largest unit first make text order equal time order for four-digit
    // years. For example, 45000.5 gives "2023-03-15 12:00:00.000".
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
}

namespace {

// The forms the engines give back, "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DD HH:MM:SS.fff", read
// without the regular expression: a list of thousands of rows reads one per row.
char16_t Unit(QChar c) { return c.unicode(); }
// Plain char may be signed; the cast keeps bytes above 0x7F in the range 0x80 to 0xFF, where they
// match no digit or separator.
char16_t Unit(char c) { return static_cast<unsigned char>(c); }

// Days from 1899-12-30 (day 0 of a TDateTime) to a valid date of the proleptic Gregorian calendar, as EncodeDate
// gives them, without a calendar object: every stored date of a read goes through here.
int DaysOfDate(int y, int m, int d)
{
    // Years are counted from 1 March, so January and February belong to the year before and a leap
    // day falls at the very end of its year.
    y -= m <= 2;
    const int era = y / 400;   // years 1-9999: never negative
    const int yearOfEra = y - era * 400;
    // The 153/5 step reproduces the 31 and 30 day pattern of the months from March on. For
    // 2023-03-15 it gives day 14, with era 5 and year 23 of the era.
    const int dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 2023-03-15: 5 * 146097 + 8414 - 719468 = 19431 days
    // from 1970, and adding 25569 gives 45000.
    return era * 146097 + dayOfEra - 719468 + 25569;   // from 1970-01-01, then from 1899-12-30
}

// Serves both UTF-16 text and raw bytes. On failure `value` is left untouched, so a caller can go
// on to another parser.
template <class Char> bool TryParseCanonical(const Char *c, qsizetype n, TDateTime &value)
{
    // The three accepted lengths also bound every index used below; no terminator is needed after
    // the text.
    if (n != 10 && n != 19 && n != 23) return false;
    auto digits = [c](int from, int count, int &out) {
        out = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t u = Unit(c[i]);
            if (u < u'0' || u > u'9') return false;
            out = out * 10 + (u - u'0');
        }
        return true;
    };
    auto is = [c](int i, char16_t want) { return Unit(c[i]) == want; };
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (!digits(0, 4, y) || !is(4, u'-') || !digits(5, 2, mo) || !is(7, u'-') || !digits(8, 2, d)) return false;
    if (n >= 19 && (!is(10, u' ') || !digits(11, 2, h) || !is(13, u':') || !digits(14, 2, mi) || !is(16, u':')
                    || !digits(17, 2, s)))
        return false;
    if (n == 23 && (!is(19, u'.') || !digits(20, 3, ms))) return false;
    // The date is checked before DaysOfDate, which does arithmetic on whatever it is given.
    if (!IsValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return false;
    value = DaysOfDate(y, mo, d);
    const double time = (h * 3600000.0 + mi * 60000.0 + s * 1000.0 + ms) / MSecsPerDay;
    // The fraction of a TDateTime counts forward from midnight even on negative days, so it is
    // subtracted there: 1899-12-29 06:00 is -1.25, not -0.75.
    value = value >= 0 ? value + time : value - time;
    return true;
}

bool TryParseCanonicalDateTime(const QString &text, TDateTime &value)
{
    return TryParseCanonical(text.constData(), text.size(), value);
}

} // namespace

bool TryParseCanonicalDbDateTime(const char *text, qsizetype size, TDateTime &value)
{
    return TryParseCanonical(text, size, value);
}

bool TryParseDbDateTime(const QString &text, TDateTime &value)
{
    // Text in the stored form is settled here; only other spellings pay for the regular
    // expression.
    if (TryParseCanonicalDateTime(text, value)) return true;
    static const QRegularExpression re(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?(?:Z|[+-]\d{2}(?::?\d{2})?)?\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    // Groups that did not take part in the match read as empty text and so as 0: a date alone
    // means midnight, and missing seconds are zero.
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    int ms = 0;
    // The digits are read as a decimal fraction, so ".5" is 500 ms and not 5.
    if (m.capturedLength(7) > 0) ms = int(std::lround(("0." + m.captured(7)).toDouble() * 1000.0));
    if (!IsValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return false;
    value = EncodeDate(y, mo, d);
    // Rounding can reach 1000, as ".9996" does; the cap holds it at 999 so the value stays within
    // its second.
    const double time = (h * 3600000.0 + mi * 60000.0 + s * 1000.0 + std::min(ms, 999)) / MSecsPerDay;
    value = value >= 0 ? value + time : value - time;
    return true;
}

bool LooksLikeDbDateTime(const QString &text)
{
    // Lengths the pattern cannot match, asked often while column types are guessed (a digit outside ASCII can
    // take two UTF-16 units).
    if (text.size() < 23) return false;
    // The pattern's `$` also matches before a final line break, hence the exception for 24 units.
    if (text.size() != 23 && !(text.size() == 24 && text.back() == u'\n') &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return false;
    // Only the shape is tested, not the ranges: "2023-99-99 99:99:99.999" passes here, though
    // TryParseDbDateTime refuses it.
    static const QRegularExpression re(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}$)");
    return re.match(text).hasMatch();
}

// ---- conversion into storage

namespace {

// Marked noreturn, so the conversions below can use their parsed result straight after calling it
// on failure.
[[noreturn]] void Invalid(const QVariant &value, const char *what)
{
    throw EDatabaseError(QString("'%1' is not a valid %2 value").arg(value.toString(), what));
}

// Bool is not counted as a number; conversions that accept one test for it themselves.
bool IsNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsIntegral(const QVariant &v) { return IsNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float; }

// The return value says whether the word was recognised, and `result` is set only then. The "True"
// and "False" that StorageToString writes are both read back.
bool TextToBool(const QString &t, bool &result)
{
    const QString u = t.trimmed().toUpper();
    if (u == "T" || u == "Y" || u == "TRUE" || u == "YES" || u == "1") { result = true; return true; }
    if (u == "F" || u == "N" || u == "FALSE" || u == "NO" || u == "0") { result = false; return true; }
    return false;
}

// Goes through TDecimal rather than a double, so decimal text is not first bent to a binary
// fraction. False covers both text that does not parse and an amount ToRaw refuses.
bool TextToCurrencyRaw(const QString &t, int64_t &raw)
{
    TDecimal d;
    if (!TDecimal::TryParse(t.trimmed(), d)) return false;
    return d.Rounded(4, TDecimal::HalfEven).ToRaw(4, raw);
}

} // namespace

QVariant ConvertStorage(TFieldType from, const QVariant &storage, TFieldType to)
{
    if (to == ftUnknown) return storage;
    // Stored money and a stored integer are both qlonglong, so ToStorage could not tell them
    // apart. Money is turned into its amount first: 125000 becomes 12.5 in an ftFloat, not 125000.
    if (from == ftCurrency && storage.isValid())
        return to == ftCurrency ? storage : ToStorage(to, StorageToFloat(ftCurrency, storage));
    return ToStorage(to, storage);
}

QVariant ToStorage(TFieldType type, const QVariant &value)
{
    // A typed but null QVariant becomes an invalid one, the only form of NULL the readers and
    // CompareStorage test for.
    if (!value.isValid() || value.isNull()) return {};
    const bool isText = value.typeId() == QMetaType::QString;
    // Empty text is NULL for every type but text: an emptied edit clears a number or a date.
    if (isText && type != ftString && type != ftMemo && type != ftBlob && type != ftUnknown
        && value.toString().trimmed().isEmpty())
        return {};
    switch (type) {
    case ftUnknown:
        return value;
    case ftInteger: {
        if (value.typeId() == QMetaType::LongLong) return value;
        if (IsIntegral(value) || value.typeId() == QMetaType::Bool) return qlonglong(value.toLongLong());
        // A fractional number is rounded, but the text "12.5" is refused below, because text must
        // be a whole number.
        if (IsNumber(value)) return qlonglong(Round(value.toDouble()));
        bool ok = false;
        const qlonglong v = value.toString().trimmed().toLongLong(&ok);
        if (!ok) Invalid(value, "integer");
        return v;
    }
    case ftString:
    case ftMemo:
        if (value.typeId() == QMetaType::QString) return value;
        if (value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
        // Dates become the database's own text form, independent of the user's locale.
        if (value.typeId() == QMetaType::QDateTime) return DbDateTimeText(FromQDateTime(value.toDateTime()));
        if (value.typeId() == QMetaType::Double) return FloatToStr(value.toDouble());
        return value.toString();
    case ftDateTime: {
        // A number is taken as a TDateTime already, a count of days with the time as its fraction.
        if (IsNumber(value)) return value.toDouble();
        if (value.typeId() == QMetaType::QDateTime) return FromQDateTime(value.toDateTime());
        if (value.typeId() == QMetaType::QDate) return FromQDate(value.toDate());
        if (value.typeId() == QMetaType::QTime) return FromQTime(value.toTime());
        TDateTime d = 0;
        if (!TryParseDbDateTime(value.toString(), d)) Invalid(value, "date and time");
        return d;
    }
    case ftBoolean: {
        if (value.typeId() == QMetaType::Bool) return value.toBool();
        // Any non-zero number is true, while text must be one of the words TextToBool knows, so
        // the number 2 is accepted and the text "2" is not.
        if (IsNumber(value)) return value.toDouble() != 0.0;
        bool b = false;
        if (!TextToBool(value.toString(), b)) Invalid(value, "Boolean");
        return b;
    }
    case ftCurrency: {
        // An integer means whole units, so 5 is stored as 50000. Money already in storage form
        // must not come through here, or it would be scaled a second time.
        if (IsIntegral(value)) return qlonglong(value.toLongLong() * 10000);
        if (IsNumber(value)) return qlonglong(Currency::FromDouble(value.toDouble()).Raw());
        int64_t raw = 0;
        if (!TextToCurrencyRaw(value.toString(), raw)) Invalid(value, "currency");
        return qlonglong(raw);
    }
    case ftFloat: {
        if (IsNumber(value)) return value.toDouble();
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok) Invalid(value, "floating point");
        return d;
    }
    case ftBlob:
        // Text is stored as its UTF-8 bytes, which StorageToString decodes again.
        if (value.typeId() == QMetaType::QString) return value.toString().toUtf8();
        return value.toByteArray();
    case ftTable:
        return value;
    }
    return value;
}

// ---- readers

namespace {
// A value of a field without a known type is the engine's own; others go through their text.
QVariant Plain(TFieldType type, const QVariant &s) { return type == ftUnknown ? s : QVariant(StorageToString(type, s)); }
} // namespace

qint64 StorageToInt64(TFieldType type, const QVariant &s)
{
    if (!s.isValid()) return 0;
    switch (type) {
    case ftInteger: return s.toLongLong();
    case ftBoolean: return s.toBool() ? 1 : 0;
    case ftCurrency: return Round(double(s.toLongLong()) / 10000.0);
    case ftFloat: case ftDateTime: return Round(s.toDouble());
    // Text is parsed as ToStorage parses it: blank text turns into NULL and reads as 0, and "abc"
    // throws. A value of unknown type goes in as it is, so a double is rounded rather than parsed.
    default: return ToStorage(ftInteger, Plain(type, s)).toLongLong();
    }
}

QString StorageToString(TFieldType type, const QVariant &s)
{
    if (!s.isValid()) return {};
    switch (type) {
    case ftInteger: return QString::number(s.toLongLong());
    case ftBoolean: return s.toBool() ? "True" : "False";
    case ftCurrency: return CurrToStr(Currency::FromRaw(s.toLongLong()));
    case ftFloat: return FloatToStr(s.toDouble());
    // Meant for display and formatted by locale; DbDateTimeText gives the form that parses back.
    case ftDateTime: return FormatDateTime("c", s.toDouble(), LocaleFormatSettings());
    case ftBlob: return QString::fromUtf8(s.toByteArray());
    default: return s.toString();
    }
}

TDateTime StorageToDateTime(TFieldType type, const QVariant &s)
{
    if (!s.isValid()) return 0.0;
    switch (type) {
    case ftDateTime: case ftFloat: return s.toDouble();
    case ftInteger: return double(s.toLongLong());
    // Undoes the ten-thousandths scaling, so the amount itself is the day count.
    case ftCurrency: return double(s.toLongLong()) / 10000.0;
    // Text must be in a form TryParseDbDateTime accepts. A Boolean lands here too and throws,
    // since "True" is no date.
    default: return ToStorage(ftDateTime, Plain(type, s)).toDouble();
    }
}

bool StorageToBoolean(TFieldType type, const QVariant &s)
{
    if (!s.isValid()) return false;
    switch (type) {
    case ftBoolean: return s.toBool();
    // Scaling does not change whether a value is zero, so the raw count of money serves as well as
    // the amount.
    case ftInteger: case ftCurrency: return s.toLongLong() != 0;
    case ftFloat: return s.toDouble() != 0.0;
    default: return ToStorage(ftBoolean, Plain(type, s)).toBool();
    }
}

Currency StorageToCurrency(TFieldType type, const QVariant &s)
{
    if (!s.isValid()) return Currency();
    switch (type) {
    case ftCurrency: return Currency::FromRaw(s.toLongLong());
    // Whole units are scaled to ten-thousandths: 3 becomes raw 30000.
    case ftInteger: return Currency::FromRaw(s.toLongLong() * 10000);
    case ftFloat: case ftDateTime: return Currency::FromDouble(s.toDouble());
    case ftBoolean: return Currency(s.toBool() ? 1 : 0);
    // ToStorage returns the raw count for ftCurrency, hence FromRaw and no further scaling.
    default: return Currency::FromRaw(ToStorage(ftCurrency, Plain(type, s)).toLongLong());
    }
}

double StorageToFloat(TFieldType type, const QVariant &s)
{
    if (!s.isValid()) return 0.0;
    switch (type) {
    case ftFloat: case ftDateTime: return s.toDouble();
    case ftInteger: return double(s.toLongLong());
    case ftCurrency: return Currency::FromRaw(s.toLongLong()).ToDouble();
    case ftBoolean: return s.toBool() ? 1.0 : 0.0;
    default: return ToStorage(ftFloat, Plain(type, s)).toDouble();
    }
}

QByteArray StorageToBytes(TFieldType type, const QVariant &s)
{
    if (!s.isValid()) return {};
    // Blob bytes skip the text step, because decoding them as UTF-8 would alter any that are not
    // valid text.
    if (type == ftBlob) return s.toByteArray();
    return StorageToString(type, s).toUtf8();
}

// QString::compare's order. Without regard to case, the leading ASCII letters are folded here and the rest of
// the text is left to Qt, whose case folding of other letters may give an ASCII letter.
int CompareText(QStringView a, QStringView b, bool caseInsensitive)
{
    if (caseInsensitive) {
        const qsizetype n = std::min(a.size(), b.size());
        qsizetype i = 0;
        for (; i < n; ++i) {
            char16_t x = a[i].unicode(), y = b[i].unicode();
            // From the first non-ASCII unit on either side, Qt decides the rest.
            if (x >= 0x80 || y >= 0x80) break;
            // Folding goes to lower case, which matters for characters between the two alphabets:
            // "_" sorts before "a", and so before "A" as well.
            if (x >= u'A' && x <= u'Z') x += u'a' - u'A';
            if (y >= u'A' && y <= u'Z') y += u'a' - u'A';
            if (x != y) return x < y ? -1 : 1;
        }
        // The part dropped is equal on both sides. "ABC" against "abcd" leaves an empty text
        // against "d", which gives -1.
        a = a.mid(i);
        b = b.mid(i);
    }
    const int c = a.compare(b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // Qt promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareStorage(TFieldType type, const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = !a.isValid(), bn = !b.isValid();
    // Two NULLs are equal, and one NULL comes before any value, whatever the type.
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    auto three = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
    // Money is compared by raw count; both sides share one scale, so the result is exact.
    case ftInteger: case ftCurrency: return three(a.toLongLong(), b.toLongLong());
    case ftFloat: case ftDateTime: return three(a.toDouble(), b.toDouble());
    case ftBoolean: return three(int(a.toBool()), int(b.toBool()));
    case ftBlob: return three(a.toByteArray(), b.toByteArray());
    // The type check comes first because constData is an untyped pointer, and the cast is valid
    // only for a QVariant that really holds a QString.
    default: {
        // Text is compared where it is stored, not copied: sorting a list compares each row many times.
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return CompareText(*static_cast<const QString *>(a.constData()),
                               *static_cast<const QString *>(b.constData()), caseInsensitive);
        // Values of an unknown type that are not both text are compared by their text, so the
        // number 10 sorts before 9.
        return CompareText(a.toString(), b.toString(), caseInsensitive);
    }
    }
}
