#include "Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

void TDecimal::Normalize()
{
    size_t lead = 0;
    while (lead < FDigits.size() && FDigits[lead] == '0') ++lead;
    FDigits.erase(0, lead);
    FPointPos -= static_cast<int>(lead);
    while (!FDigits.empty() && FDigits.back() == '0') FDigits.pop_back();
    if (FDigits.empty()) { FPointPos = 0; FNegative = false; }
}

TDecimal TDecimal::FromDouble(double value, int significantDigits)
{
    TDecimal d;
    if (!std::isfinite(value)) { d.FFinite = false; d.FNegative = value < 0; return d; }
    if (value == 0) return d;
    // The C library's conversions follow the process's numeric locale (a German machine writes "2,675e+00");
    // these never do.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific,
                                       significantDigits - 1);
    *written.ptr = '\0';
    // buf: [-]D.DDDDe[+-]XX
    const char *p = buf;
    if (*p == '-') { d.FNegative = true; ++p; }
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exp = std::atoi(p + 1);
    d.FDigits = digits;
    d.FPointPos = exp + 1;
    d.Normalize();
    return d;
}

TDecimal TDecimal::FromRaw(int64_t value, int scale)
{
    TDecimal d;
    if (value == 0) return d;
    d.FNegative = value < 0;
    // -INT64_MIN overflows; go through unsigned.
    uint64_t mag = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    d.FDigits = std::to_string(mag);
    d.FPointPos = static_cast<int>(d.FDigits.size()) - scale;
    d.Normalize();
    return d;
}

bool TDecimal::TryParse(const QString &text, TDecimal &result)
{
    TDecimal d;
    int i = 0;
    const int n = text.size();
    if (i < n && (text[i] == '-' || text[i] == '+')) { d.FNegative = text[i] == '-'; ++i; }
    bool any = false, point = false;
    int intDigits = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == '.') {
            if (point) return false;
            point = true;
        } else if (c >= '0' && c <= '9') {
            any = true;
            d.FDigits += char(c);
            if (!point) ++intDigits;
        } else {
            break;
        }
    }
    if (!any) return false;
    int exp = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        bool ok = false;
        exp = text.mid(i + 1).toInt(&ok);
        if (!ok) return false;
        i = n;
    }
    if (i != n) return false;
    d.FPointPos = intDigits + exp;
    d.Normalize();
    result = d;
    return true;
}

TDecimal TDecimal::Rounded(int decimals, TRounding mode) const
{
    if (!FFinite || IsZero()) return *this;
    const int keep = FPointPos + decimals;   // digits that stay
    if (keep >= static_cast<int>(FDigits.size())) return *this;
    TDecimal r = *this;
    if (keep < 0) { r.FDigits.clear(); r.Normalize(); return r; }
    bool up;
    const char next = FDigits[keep];
    if (next > '5') up = true;
    else if (next < '5') up = false;
    else {
        const bool more = keep + 1 < static_cast<int>(FDigits.size()); // digits are trimmed, so any is non-zero
        if (more || mode == HalfAway) up = true;
        else up = keep > 0 && ((FDigits[keep - 1] - '0') % 2 == 1);
    }
    r.FDigits.resize(keep);
    if (up) {
        int k = keep - 1;
        while (k >= 0 && r.FDigits[k] == '9') { r.FDigits[k] = '0'; --k; }
        if (k >= 0) r.FDigits[k]++;
        else { r.FDigits.insert(r.FDigits.begin(), '1'); r.FPointPos++; }
    }
    r.Normalize();
    return r;
}

double TDecimal::ToDouble() const
{
    if (!FFinite) return FNegative ? -HUGE_VAL : HUGE_VAL;
    if (IsZero()) return 0.0;
    std::string s = FNegative ? "-0." : "0.";
    s += FDigits;
    s += "e" + std::to_string(FPointPos);
    double value = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

bool TDecimal::ToRaw(int scale, int64_t &raw) const
{
    if (!FFinite) return false;
    if (IsZero()) { raw = 0; return true; }
    const int total = FPointPos + scale;   // digits of the scaled integer
    if (total < static_cast<int>(FDigits.size())) return false;
    if (total > 19) return false;
    std::string s = FDigits;
    s.append(total - FDigits.size(), '0');
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno || v > (FNegative ? 9223372036854775808ULL : 9223372036854775807ULL)) return false;
    raw = FNegative ? int64_t(0ULL - v) : int64_t(v);
    return true;
}

QString TDecimal::ToPlainString(int decimals) const
{
    const TDecimal r = decimals >= 0 ? Rounded(decimals, HalfAway) : *this;
    std::string intPart, fracPart;
    const int n = static_cast<int>(r.FDigits.size());
    for (int k = 0; k < std::max(r.FPointPos, 1); ++k) {
        const int idx = k - (std::max(r.FPointPos, 1) - r.FPointPos);
        intPart += (idx >= 0 && idx < n) ? r.FDigits[idx] : '0';
    }
    const int fracLen = decimals >= 0 ? decimals : std::max(0, n - r.FPointPos);
    for (int k = 0; k < fracLen; ++k) {
        const int idx = r.FPointPos + k;
        fracPart += (idx >= 0 && idx < n) ? r.FDigits[idx] : '0';
    }
    std::string s = r.IsNegative() ? "-" : "";
    s += intPart;
    if (!fracPart.empty()) s += "." + fracPart;
    return QString::fromStdString(s);
}
