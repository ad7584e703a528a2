#pragma once
// A decimal number as a digit string, for exact rounding and formatting of doubles and money.

#include <QString>
#include <cstdint>
#include <string>

class TDecimal
{
public:
    enum TRounding { HalfEven, HalfAway };

    // The double's 15 significant digits, the precision the formatting routines work with.
    static TDecimal FromDouble(double value, int significantDigits = 15);
    static TDecimal FromRaw(int64_t value, int scale);   // value / 10^scale, exact
    // Plain decimal text: optional sign, digits, optional "." and digits, optional exponent "E+nn".
    static bool TryParse(const QString &text, TDecimal &result);

    bool IsZero() const { return FDigits.empty(); }
    bool IsNegative() const { return FNegative && !IsZero(); }
    bool IsFinite() const { return FFinite; }
    // Digits with no leading or trailing zeros; the value is 0.D1D2... x 10^PointPos.
    const std::string &Digits() const { return FDigits; }
    int PointPos() const { return FPointPos; }

    TDecimal Rounded(int decimals, TRounding mode) const;
    TDecimal Abs() const { TDecimal d = *this; d.FNegative = false; return d; }
    double ToDouble() const;
    bool ToRaw(int scale, int64_t &raw) const;   // false on overflow or on digits beyond the scale
    // "-12.5"; decimals = -1 keeps just the digits there are, otherwise pads or rounds (half away) to them.
    QString ToPlainString(int decimals) const;

private:
    void Normalize();
    bool FNegative = false;
    bool FFinite = true;
    std::string FDigits;
    int FPointPos = 0;
};
