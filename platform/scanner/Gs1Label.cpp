#include "Gs1Label.h"

#include <algorithm>
#include <array>

namespace {

constexpr QChar GroupSeparator(0x1D);

// One application identifier: its digits, the length of its data (fixed, or the most a variable one holds) and
// whether its data is digits only.
struct TIdentifier
{
    const char *AI;
    int Length;
    bool Fixed;
    bool Numeric;
};

// The application identifiers of the GS1 standard; "nn" stands for any two digits, "n" for any one.
constexpr std::array Identifiers = {
    TIdentifier{"00", 18, true, true},   TIdentifier{"01", 14, true, true},   TIdentifier{"02", 14, true, true},
    TIdentifier{"03", 14, true, true},   TIdentifier{"10", 20, false, false}, TIdentifier{"11", 6, true, true},
    TIdentifier{"12", 6, true, true},    TIdentifier{"13", 6, true, true},    TIdentifier{"15", 6, true, true},
    TIdentifier{"16", 6, true, true},    TIdentifier{"17", 6, true, true},    TIdentifier{"20", 2, true, true},
    TIdentifier{"21", 20, false, false}, TIdentifier{"22", 20, false, false}, TIdentifier{"30", 8, false, true},
    TIdentifier{"37", 8, false, true},   TIdentifier{"90", 30, false, false}, TIdentifier{"91", 90, false, false},
    TIdentifier{"92", 90, false, false}, TIdentifier{"93", 90, false, false}, TIdentifier{"94", 90, false, false},
    TIdentifier{"95", 90, false, false}, TIdentifier{"96", 90, false, false}, TIdentifier{"97", 90, false, false},
    TIdentifier{"98", 90, false, false}, TIdentifier{"99", 90, false, false},
    TIdentifier{"235", 28, false, false}, TIdentifier{"240", 30, false, false}, TIdentifier{"241", 30, false, false},
    TIdentifier{"242", 6, false, true},   TIdentifier{"243", 20, false, false}, TIdentifier{"250", 30, false, false},
    TIdentifier{"251", 30, false, false}, TIdentifier{"253", 30, false, false}, TIdentifier{"254", 20, false, false},
    TIdentifier{"255", 25, false, true},  TIdentifier{"400", 30, false, false}, TIdentifier{"401", 30, false, false},
    TIdentifier{"402", 17, true, true},   TIdentifier{"403", 30, false, false}, TIdentifier{"41n", 13, true, true},
    TIdentifier{"420", 20, false, false}, TIdentifier{"421", 12, false, false}, TIdentifier{"422", 3, true, true},
    TIdentifier{"423", 15, false, true},  TIdentifier{"424", 3, true, true},    TIdentifier{"425", 15, false, true},
    TIdentifier{"426", 3, true, true},    TIdentifier{"427", 3, false, false},  TIdentifier{"71n", 20, false, false},
    TIdentifier{"31nn", 6, true, true},   TIdentifier{"32nn", 6, true, true},   TIdentifier{"33nn", 6, true, true},
    TIdentifier{"34nn", 6, true, true},   TIdentifier{"35nn", 6, true, true},   TIdentifier{"36nn", 6, true, true},
    TIdentifier{"390n", 15, false, true}, TIdentifier{"391n", 18, false, true}, TIdentifier{"392n", 15, false, true},
    TIdentifier{"393n", 18, false, true}, TIdentifier{"394n", 4, true, true},   TIdentifier{"395n", 6, true, true},
    TIdentifier{"43nn", 70, false, false}, TIdentifier{"7001", 13, true, true}, TIdentifier{"7002", 30, false, false},
    TIdentifier{"7003", 10, true, true},  TIdentifier{"7004", 4, false, true},  TIdentifier{"7005", 12, false, false},
    TIdentifier{"7006", 6, true, true},   TIdentifier{"7007", 12, false, true}, TIdentifier{"7008", 3, false, false},
    TIdentifier{"7009", 10, false, false}, TIdentifier{"7010", 2, false, false}, TIdentifier{"7011", 10, false, false},
    TIdentifier{"702n", 20, false, false}, TIdentifier{"703n", 30, false, false}, TIdentifier{"7040", 4, true, false},
    TIdentifier{"7240", 20, false, false}, TIdentifier{"7241", 2, true, true},  TIdentifier{"7242", 25, false, false},
    TIdentifier{"8001", 14, true, true},  TIdentifier{"8002", 20, false, false}, TIdentifier{"8003", 30, false, false},
    TIdentifier{"8004", 30, false, false}, TIdentifier{"8005", 6, true, true},  TIdentifier{"8006", 18, true, true},
    TIdentifier{"8007", 34, false, false}, TIdentifier{"8008", 12, false, true}, TIdentifier{"8009", 50, false, false},
    TIdentifier{"8010", 30, false, false}, TIdentifier{"8011", 12, false, true}, TIdentifier{"8012", 20, false, false},
    TIdentifier{"8013", 25, false, false}, TIdentifier{"8017", 18, true, true}, TIdentifier{"8018", 18, true, true},
    TIdentifier{"8019", 10, false, true}, TIdentifier{"8020", 25, false, false}, TIdentifier{"8026", 18, true, true},
    TIdentifier{"8110", 70, false, false}, TIdentifier{"8111", 4, true, true}, TIdentifier{"8112", 70, false, false},
    TIdentifier{"8200", 70, false, false},
};

bool Matches(const char *APattern, QStringView ADigits)
{
    const int n = int(qstrlen(APattern));
    if (ADigits.size() < n) return false;
    for (int i = 0; i < n; ++i) {
        if (!ADigits[i].isDigit()) return false;
        if (APattern[i] != 'n' && ADigits[i] != QLatin1Char(APattern[i])) return false;
    }
    return true;
}

// The identifier at the start of the text (raw form) or exactly the text (parenthesised form).
const TIdentifier *IdentifierAt(QStringView AText, bool AExact)
{
    for (const TIdentifier &id : Identifiers)
        if (Matches(id.AI, AText) && (!AExact || AText.size() == qsizetype(qstrlen(id.AI)))) return &id;
    return nullptr;
}

bool AllDigits(QStringView AText) { return std::all_of(AText.begin(), AText.end(), [](QChar c) { return c.isDigit(); }); }

// A YYMMDD date; the century as GS1 decides it.
QDate ExpiryOf(const QString &AData, const QDate &AToday)
{
    const int yy = AData.left(2).toInt(), month = AData.mid(2, 2).toInt(), day = AData.mid(4, 2).toInt();
    const int thisYear = AToday.year(), century = thisYear - thisYear % 100;
    const int difference = yy - thisYear % 100;
    int year = century + yy;
    if (difference >= 51) year -= 100;
    else if (difference <= -50) year += 100;
    if (month < 1 || month > 12) return {};
    if (day == 0) return QDate(year, month, 1).addMonths(1).addDays(-1);
    return QDate(year, month, day);
}

QString Named(const QString &AAI) { return "(" + AAI + ")"; }

// The element strings of the text, or the reason they do not read.
bool Split(QString AText, bool AParenthesised, QList<QPair<QString, QString>> &AElements, QString &AError)
{
    if (AParenthesised) {
        AText.remove(GroupSeparator);
        int at = 0;
        while (at < AText.size()) {
            const int close = int(AText.indexOf(')', at));
            if (AText[at] != '(' || close < 0) {
                AError = QString("the text \"%1\" is not an identifier in parentheses").arg(AText.mid(at, 12));
                return false;
            }
            const QString ai = AText.mid(at + 1, close - at - 1);
            // The data runs up to the next identifier in parentheses.
            int next = close + 1;
            while (next < AText.size()) {
                if (AText[next] == '(') {
                    const int end = int(AText.indexOf(')', next));
                    if (end > next && IdentifierAt(QStringView(AText).mid(next + 1, end - next - 1), true)) break;
                }
                ++next;
            }
            AElements.append({ai, AText.mid(close + 1, next - close - 1)});
            at = next;
        }
        return true;
    }
    int at = 0;
    while (at < AText.size()) {
        if (AText[at] == GroupSeparator) {
            ++at;
            continue;
        }
        const TIdentifier *id = IdentifierAt(QStringView(AText).mid(at), false);
        if (!id) {
            AError = QString("the application identifier at \"%1\" is not known").arg(AText.mid(at, 4));
            return false;
        }
        const int aiLength = int(qstrlen(id->AI));
        const QString ai = AText.mid(at, aiLength);
        at += aiLength;
        int end = id->Fixed ? at + id->Length : int(AText.indexOf(GroupSeparator, at));
        if (end < 0) end = int(AText.size());
        if (end > AText.size()) end = int(AText.size());   // short: the check below names it
        AElements.append({ai, AText.mid(at, end - at)});
        at = end;
    }
    return true;
}

} // namespace

TGs1Reading ReadGs1Label(const QString &AText, const QDate &AToday)
{
    TGs1Reading r;
    QString text = AText.trimmed();
    bool certain = false;
    static const QStringList symbologies = {"]C1", "]d2", "]Q3", "]e0", "]J1"};
    for (const QString &s : symbologies) {
        if (text.startsWith(s)) {
            text = text.mid(s.size());
            certain = true;
            break;
        }
    }
    while (text.startsWith(GroupSeparator)) {   // a leading FNC1
        text = text.mid(1);
        certain = true;
    }
    const bool parenthesised = text.startsWith('(') && text.indexOf(')') > 1 && text.indexOf(')') <= 5
                               && AllDigits(QStringView(text).mid(1, text.indexOf(')') - 1));
    certain = certain || parenthesised || text.contains(GroupSeparator);
    // Without a mark, only a text that starts as a GTIN element would be one: anything else is a plain barcode.
    if (!certain && !(text.size() >= 16 && text.startsWith("01") && AllDigits(QStringView(text).mid(0, 16)))) return r;

    QList<QPair<QString, QString>> elements;
    QString error;
    bool ok = Split(text, parenthesised, elements, error);
    for (int i = 0; ok && i < elements.size(); ++i) {
        const auto &[ai, data] = elements[i];
        const TIdentifier *id = IdentifierAt(ai, true);
        if (!id) {
            error = QString("the application identifier %1 is not known").arg(Named(ai));
            ok = false;
        } else if (data.isEmpty() || (id->Fixed && data.size() != id->Length) || data.size() > id->Length
                   || (id->Numeric && !AllDigits(data))) {
            error = QString("the data of %1 (\"%2\") is not what the identifier holds").arg(Named(ai), data);
            ok = false;
        } else if (ai == "01") {
            r.Label.Gtin = data;
        } else if (ai == "10") {
            r.Label.Lot = data;
        } else if (ai == "21") {
            r.Label.Serial = data;
        } else if (ai == "17") {
            r.Label.Expiry = ExpiryOf(data, AToday);
            if (!r.Label.Expiry.isValid()) {
                error = QString("the expiry date %1 \"%2\" is not a date").arg(Named(ai), data);
                ok = false;
            }
        }
    }
    if (!ok) {
        // A label that might only have looked like GS1 data is a plain barcode after all.
        if (!certain) return TGs1Reading{};
        r.Kind = TGs1Reading::Unreadable;
        r.Error = error;
        r.Label = {};
        return r;
    }
    r.Label.Elements = elements;
    r.Kind = TGs1Reading::Read;
    return r;
}

QStringList GtinLookupCodes(const QString &AGtin14)
{
    QStringList codes;
    if (AGtin14.isEmpty()) return codes;
    codes << AGtin14;
    if (AGtin14.size() == 14 && AGtin14.startsWith('0')) codes << AGtin14.mid(1);
    if (AGtin14.size() == 14 && AGtin14.startsWith("00")) codes << AGtin14.mid(2);
    return codes;
}
