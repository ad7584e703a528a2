#include "ReportPrintCode.h"

bool TReportPrintCode::PrintedOn(QDateTime &APrinted) const
{
    const QDate date(Year, Month, Day);
    const QTime time(Hour, Minute, 0);
    if (!date.isValid() || !time.isValid()) return false;
    APrinted = QDateTime(date, time);
    return true;
}

QString EncodeReportPrintCode(int AUserID, const QDateTime &APrinted)
{
    // The clock is read once by the caller; day and month come first, the year, hour and minute after the user.
    const QString stamp = APrinted.toString("ddMMyyyyHHmm");
    QString user = QString::number(AUserID);
    while (user.size() < 5) user.prepend('0');
    return stamp.left(4) + user + stamp.mid(4);
}

bool DecodeReportPrintCode(const QString &ACode, TReportPrintCode &AParts)
{
    const QString code = ACode.trimmed();
    if (code.size() != ReportPrintCodeLength) return false;
    // QString::toInt answers 0 for text that is not a number, as the translator reads it.
    auto part = [&](int APos, int ALength) { return code.mid(APos, ALength).toInt(); };
    AParts.Day = part(0, 2);
    AParts.Month = part(2, 2);
    AParts.UserID = part(4, 5);
    AParts.Year = part(9, 4);
    AParts.Hour = part(13, 2);
    AParts.Minute = part(15, 2);
    return true;
}
