#include "Currency.h"

#include "Decimal.h"

#include <cmath>
#include <stdexcept>

int64_t RoundHalfEven(int64_t value, int64_t step)
{
    int64_t q = value / step;
    int64_t r = value % step;
    const int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > step || (twice == step && (q % 2 != 0))) q += value < 0 ? -1 : 1;
    return q * step;
}

int64_t RoundHalfAway(int64_t value, int64_t step)
{
    int64_t q = value / step;
    int64_t r = value % step;
    if (2 * (r < 0 ? -r : r) >= step) q += value < 0 ? -1 : 1;
    return q * step;
}

int64_t Round(double value)
{
    return static_cast<int64_t>(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

double RoundToDecimals(double value, int decimals)
{
    return TDecimal::FromDouble(value).Rounded(decimals, TDecimal::HalfEven).ToDouble();
}

double RoundHalfAwayToDecimals(double value, int decimals)
{
    return TDecimal::FromDouble(value).Rounded(decimals, TDecimal::HalfAway).ToDouble();
}

Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 922337203685477.0)
        throw std::overflow_error("Floating point overflow");
    return FromRaw(static_cast<int64_t>(std::nearbyint(value * 10000.0)));
}

Currency Currency::operator*(double f) const { return FromDouble(ToDouble() * f); }
Currency Currency::operator/(double f) const { return FromDouble(ToDouble() / f); }

bool Currency::TryParse(const QString &text, Currency &result)
{
    QString t = text.trimmed();
    t.remove(',');
    TDecimal d;
    if (!TDecimal::TryParse(t, d)) return false;
    int64_t raw;
    if (!d.Rounded(4, TDecimal::HalfEven).ToRaw(4, raw)) return false;
    result = FromRaw(raw);
    return true;
}

QString CurrToStr(Currency value)
{
    return TDecimal::FromRaw(value.Raw(), 4).ToPlainString(-1);
}
