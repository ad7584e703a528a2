#include "TSearchList.h"

#include "Preferences.h"

#include <stdexcept>

TSearchList::TSearchList(const QString &AFormName, const QString &AFormKeyName)
    : FFormName(AFormName), FFormKeyName(AFormKeyName)
{
}

void TSearchList::Load()
{
    const QString stored = ReadSetting(FFormName, FFormKeyName);
    FSearchList.clear();
    if (stored.isEmpty()) return;
    for (const QString &entry : stored.split(','))
        FSearchList << (entry.size() >= 2 && entry.startsWith('"') && entry.endsWith('"') ? entry.mid(1, entry.size() - 2) : entry);
}

void TSearchList::Save() const { WriteSetting(FFormName, FFormKeyName, FSearchList.join(',')); }

void TSearchList::Add(int AItem)
{
    const QString text = QString::number(AItem);
    FSearchList.removeAll(text);
    if (FSearchList.size() == MaxItems) FSearchList.removeAt(MaxItems - 1);
    FSearchList.prepend(text);
}

int TSearchList::GetListItem(int AIndex) const
{
    bool ok = false;
    const int v = FSearchList.value(AIndex).toInt(&ok);
    return ok ? v : -1;
}

int TSearchList::CurrentItem() const
{
    if (Bof() || Eof()) throw std::runtime_error("BOF or EOF Reached");
    return GetListItem(FCurrentIndex);
}
