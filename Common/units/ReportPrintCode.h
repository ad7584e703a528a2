#pragma once
// The report print code: who printed a report and when, as 17 digits a printed page can carry without the
// user's name. Report scripts write it (GetRptCode); the administration program reads a typed code back.
//
//   const QString code = EncodeReportPrintCode(42, QDateTime::currentDateTime());   // "05030004220241407"
//   TReportPrintCode parts;
//   if (DecodeReportPrintCode(typed, parts)) ShowUser(parts.UserID);
//
// Layout: day (2), month (2), user id zero-padded to five digits, year (4), hour 00-23 (2), minute (2). Seconds are
// not kept. A user id above 99999 is not cut, so its code is longer than 17 characters and is refused on reading.
// No windows here: the unit needs Qt Core alone.

#include <QDateTime>
#include <QString>

struct TReportPrintCode
{
    int Day = 0;
    int Month = 0;
    int UserID = 0;
    int Year = 0;
    int Hour = 0;
    int Minute = 0;

    // The print time the parts name (seconds 0); false when they form no valid date and time (month 13, hour 24).
    bool PrintedOn(QDateTime &APrinted) const;
};

constexpr int ReportPrintCodeLength = 17;

// The code of a print by the user at the given local time.
QString EncodeReportPrintCode(int AUserID, const QDateTime &APrinted);
// Reads a typed code: trimmed, it must be exactly 17 characters; a part that is not a number reads as 0. False
// (and the parts untouched) for a code of any other length.
bool DecodeReportPrintCode(const QString &ACode, TReportPrintCode &AParts);
