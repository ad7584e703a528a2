#pragma once
// Fixed-point money: a 64-bit count of ten-thousandths, as the stored data and the original arithmetic use it.

#include <QString>
#include <compare>
#include <cstdint>

class Currency
{
public:
    constexpr Currency() = default;
    constexpr Currency(int units) : FValue(int64_t(units) * 10000) {}

    static constexpr Currency FromRaw(int64_t tenThousandths) { Currency c; c.FValue = tenThousandths; return c; }
    // Nearest ten-thousandth, halves to the even neighbour (the conversion the original performed).
    static Currency FromDouble(double value);
    // "12.34", "-0.5", "1,234.56" (thousand separators ignored), "." as decimal separator. False on bad text.
    static bool TryParse(const QString &text, Currency &result);

    constexpr int64_t Raw() const { return FValue; }
    double ToDouble() const { return double(FValue) / 10000.0; }
    bool IsZero() const { return FValue == 0; }

    Currency operator-() const { return FromRaw(-FValue); }
    Currency operator+(Currency o) const { return FromRaw(FValue + o.FValue); }
    Currency operator-(Currency o) const { return FromRaw(FValue - o.FValue); }
    Currency &operator+=(Currency o) { FValue += o.FValue; return *this; }
    Currency &operator-=(Currency o) { FValue -= o.FValue; return *this; }
    Currency operator*(int64_t n) const { return FromRaw(FValue * n); }
    Currency operator*(int n) const { return FromRaw(FValue * n); }
    // Products and quotients with a double are rounded back to ten-thousandths, halves to even.
    Currency operator*(double f) const;
    Currency operator/(double f) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    int64_t FValue = 0;
};

inline Currency operator*(int64_t n, Currency c) { return c * n; }

// Rounds a value in ten-thousandths to a multiple of `step`, halves to even / halves away from zero.
int64_t RoundHalfEven(int64_t value, int64_t step);
int64_t RoundHalfAway(int64_t value, int64_t step);

// The language's Round: nearest integer, halves to the even neighbour.
int64_t Round(double value);
// Rounds to `decimals` places, decided on the value's 15-digit decimal text (so 2.675 rounds as the decimal
// 2.675, not as its binary neighbour): halves to even, or halves away from zero as the formatting routines do.
double RoundToDecimals(double value, int decimals);
double RoundHalfAwayToDecimals(double value, int decimals);

// Plain texts of a money amount: "." separator, no grouping; CurrToStr drops trailing zeros as Delphi does.
QString CurrToStr(Currency value);
