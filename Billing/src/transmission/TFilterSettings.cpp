#include "TFilterSettings.h"

#include "Preferences.h"

#include <QComboBox>
#include <QDateEdit>

namespace {

QDate ReadDate(const QString &section, const QString &prefix, const QDate &fallback)
{
    bool y, m, d;
    const QDate date(ReadSetting(section, prefix + "Year").toInt(&y), ReadSetting(section, prefix + "Month").toInt(&m),
                     ReadSetting(section, prefix + "Day").toInt(&d));
    return y && m && d && date.isValid() ? date : fallback;
}

void WriteDate(const QString &section, const QString &prefix, const QDate &date)
{
    WriteSetting(section, prefix + "Year", QString::number(date.year()));
    WriteSetting(section, prefix + "Month", QString::number(date.month()));
    WriteSetting(section, prefix + "Day", QString::number(date.day()));
}

} // namespace

void TFilterSettings::Load(const QString &ASection, QComboBox &AFilter, QDateEdit &AFrom, QDateEdit &ATo)
{
    bool ok = false;
    const int filter = ReadSetting(ASection, "Filter").toInt(&ok);
    AFilter.setCurrentIndex(ok && filter >= 0 && filter < AFilter.count() ? filter : 0);
    const QDate today = QDate::currentDate();
    AFrom.setDate(ReadDate(ASection, "From", today.addDays(-7)));
    ATo.setDate(ReadDate(ASection, "To", today));
}

void TFilterSettings::Save(const QString &ASection, const QComboBox &AFilter, const QDateEdit &AFrom,
                           const QDateEdit &ATo)
{
    WriteSetting(ASection, "Filter", QString::number(AFilter.currentIndex()));
    WriteDate(ASection, "From", AFrom.date());
    WriteDate(ASection, "To", ATo.date());
}
