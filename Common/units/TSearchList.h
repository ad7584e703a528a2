#pragma once
// The most recently used record keys of a window, newest first, at most 20, kept as one comma-separated user
// setting (section and key given at creation). The cursor walks the list for Previous/Next buttons.

#include <QString>
#include <QStringList>

class TSearchList
{
public:
    static constexpr int MaxItems = 20;

    TSearchList(const QString &AFormName, const QString &AFormKeyName);

    void Load();
    void Save() const;
    void Add(int AItem);

    int IndexOf(int AItem) const { return FSearchList.indexOf(QString::number(AItem)); }
    int GetListItem(int AIndex) const;   // -1 when the entry is not a number
    int ListItem(int AIndex) const { return GetListItem(AIndex); }
    int Count() const { return int(FSearchList.size()); }

    void First() { FCurrentIndex = FSearchList.isEmpty() ? -1 : 0; }
    void Last() { FCurrentIndex = Count() - 1; }
    void Prior() { if (!Bof()) --FCurrentIndex; }
    void Next() { if (!Eof()) ++FCurrentIndex; }
    bool Bof() const { return FCurrentIndex < 0; }
    bool Eof() const { return FCurrentIndex > Count() - 1 || (FCurrentIndex == -1 && FSearchList.isEmpty()); }
    // Bof/Eof stand for the BOF and EOF properties (EOF is a C macro).
    // Throws std::runtime_error "BOF or EOF Reached" when the cursor is outside the list.
    int CurrentItem() const;

private:
    QStringList FSearchList;
    QString FFormName;
    QString FFormKeyName;
    int FCurrentIndex = -1;
};
