#pragma once
// Number and date formatting with the pattern languages the stored reports, files and screens use.
// The default settings are the invariant ones ("." decimals, "," thousands, English names), which every file a
// machine reads must use; screens may pass LocaleFormatSettings().

#include "Currency.h"
#include "TDateTime.h"

#include <QString>
#include <QStringList>

struct TFormatSettings
{
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QString ShortDateFormat = "M/d/yyyy";
    QString LongDateFormat = "dddd, mmmm d, yyyy";
    QString ShortTimeFormat = "h:nn AMPM";
    QString LongTimeFormat = "h:nn:ss AMPM";
    QString TimeAMString = "AM";
    QString TimePMString = "PM";
    QStringList ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QStringList LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    QStringList ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
};

const TFormatSettings &InvariantFormatSettings();
// The user's separators, for text a person reads.
TFormatSettings LocaleFormatSettings();

// Patterns: sections "positive;negative;zero"; "0" digit, "#" optional digit, "." decimal point, "," thousands,
// "E+00" scientific, quoted literals. Rounding is half away from zero on the decimal value.
QString FormatFloat(const QString &format, double value, const TFormatSettings &fs = InvariantFormatSettings());
QString FormatCurr(const QString &format, Currency value, const TFormatSettings &fs = InvariantFormatSettings());

// Patterns: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h), yy yyyy, h hh, n nn, s ss, z zzz,
// am/pm a/p ampm, t tt, c, "/" ":" and quoted literals; letters in either case.
QString FormatDateTime(const QString &format, TDateTime value, const TFormatSettings &fs = InvariantFormatSettings());

// General number text with up to 15 significant digits ("12.5", "0.1", "1E20").
QString FloatToStr(double value, const TFormatSettings &fs = InvariantFormatSettings());
// Fixed decimals, no grouping ("ffFixed").
QString FloatToStrF(double value, int decimals, const TFormatSettings &fs = InvariantFormatSettings());

bool TryStrToFloat(const QString &text, double &value, const TFormatSettings &fs = InvariantFormatSettings());
double StrToFloatDef(const QString &text, double def, const TFormatSettings &fs = InvariantFormatSettings());
int StrToIntDef(const QString &text, int def);
