#pragma once
// The date filter of the transmission windows in the user's preferences: in a section of its own, "Filter" holds
// the index of the filter choice and "FromYear", "FromMonth", "FromDay", "ToYear", "ToMonth", "ToDay" the two
// dates. A missing or unreadable filter reads as the first choice; a missing or invalid From date as today minus
// 7 days, a To date as today.

#include <QString>

class QComboBox;
class QDateEdit;

class TFilterSettings
{
public:
    static void Load(const QString &ASection, QComboBox &AFilter, QDateEdit &AFrom, QDateEdit &ATo);
    static void Save(const QString &ASection, const QComboBox &AFilter, const QDateEdit &AFrom, const QDateEdit &ATo);
};
