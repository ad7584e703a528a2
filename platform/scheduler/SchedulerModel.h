#pragma once
// The calendar control's data: events (appointments) and resources (the columns a day can be split into), held
// by a storage that the control shows and the program fills.
//
//   TSchedulerStorage storage;
//   storage.SetResources({{1, "Harlow, Evelyn", 0x00CCFFFF}, {2, "Okafor, Daniel", 0x0099CCFF}});
//   TSchedulerEvent e;
//   e.ID = 17; e.ResourceID = 1; e.Caption = "Knee arthroscopy";
//   e.Start = QDateTime(QDate(2026, 3, 2), QTime(8, 0)); e.Finish = e.Start.addSecs(90 * 60);
//   storage.SetEvents({e});
//
// Colours travel as the stored 32-bit colour values of the settings and tables (TColorValue below), so a program
// keeps what it read and the control turns them into QColors only to paint.

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A stored colour: 0x00BBGGRR an RGB colour, 0xFF0000nn the system colour nn, 0x20000000 "the control's own".
using TColorValue = uint32_t;
constexpr TColorValue clDefault = 0x20000000u;
constexpr TColorValue clSystemColor = 0xFF000000u;

// The QColor of a stored value; the given default for clDefault, for system colours the palette's nearest role.
QColor ColorFromValue(TColorValue AValue, const QColor &ADefault);
// 0x00BBGGRR of an RGB colour.
TColorValue ValueFromColor(const QColor &AColor);

struct TSchedulerResource
{
    QVariant ID;
    QString Name;
    TColorValue Color = clDefault;
    bool Visible = true;
};

// The program's own columns of an event, by name: a few values side by side, one allocation an event.
class TSchedulerCustom
{
public:
    QVariant value(const QString &AName) const;   // invalid when there is none of that name
    void insert(const QString &AName, const QVariant &AValue);   // replaces a value of the same name
    bool contains(const QString &AName) const;
    bool isEmpty() const { return FValues.empty(); }
    int size() const { return int(FValues.size()); }
    void reserve(int ACount) { FValues.reserve(size_t(ACount)); }

private:
    std::vector<std::pair<QString, QVariant>> FValues;
};

struct TSchedulerEvent
{
    QVariant ID;
    QDateTime Start, Finish;   // Finish is exclusive: an event from 9:00 to 10:00 and one from 10:00 touch
    QVariant ResourceID;       // invalid: the event belongs to no resource
    QString Caption, Message, Location;
    int EventType = 0;
    int State = 0;             // 0 free, 1 tentative, 2 busy, 3 out of office
    int Options = 0;
    TColorValue LabelColor = clDefault;
    bool AllDay = false;       // shown in the all-day band of the time views, whole days from Start's date
    TSchedulerCustom Custom;   // the program's own columns, carried along unchanged
};

class TSchedulerStorage : public QObject
{
    Q_OBJECT
public:
    explicit TSchedulerStorage(QObject *AParent = nullptr);

    // ---- resources
    void SetResources(std::vector<TSchedulerResource> AResources);
    const std::vector<TSchedulerResource> &Resources() const { return FResources; }
    int ResourceCount() const { return int(FResources.size()); }
    const TSchedulerResource &Resource(int AIndex) const { return FResources.at(size_t(AIndex)); }
    int ResourceIndexOf(const QVariant &AID) const;   // -1 when there is none with that key
    void SetResourceVisible(int AIndex, bool AVisible);
    // True when the storage has resources: events are then shown per visible resource only.
    bool Grouped() const { return !FResources.empty(); }
    // Whether an event is shown: always without resources, else when its resource exists and is visible.
    bool EventVisible(const TSchedulerEvent &AEvent) const;

    // ---- events
    void SetEvents(std::vector<TSchedulerEvent> AEvents);
    const std::vector<TSchedulerEvent> &Events() const { return FEvents; }
    int EventIndexOf(const QVariant &AID) const;      // -1 when there is none with that key
    const TSchedulerEvent *FindEvent(const QVariant &AID) const;
    // Replaces the event of the same ID (nothing when there is none).
    void UpdateEvent(const TSchedulerEvent &AEvent);

signals:
    void ResourcesChanged();
    void EventsChanged();

private:
    std::vector<TSchedulerResource> FResources;
    std::unordered_map<qlonglong, int> FResourceKeys;   // whole-number key -> index, when every key is one
    bool FKeyed = false;
    std::vector<TSchedulerEvent> FEvents;
};
