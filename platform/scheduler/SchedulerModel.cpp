#include "SchedulerModel.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

QVariant TSchedulerCustom::value(const QString &AName) const
{
    for (const auto &[name, v] : FValues)
        if (name == AName) return v;
    return {};
}

void TSchedulerCustom::insert(const QString &AName, const QVariant &AValue)
{
    for (auto &[name, v] : FValues)
        if (name == AName) {
            v = AValue;
            return;
        }
    FValues.emplace_back(AName, AValue);
}

bool TSchedulerCustom::contains(const QString &AName) const
{
    return std::any_of(FValues.begin(), FValues.end(), [&](const auto &p) { return p.first == AName; });
}

QColor ColorFromValue(TColorValue AValue, const QColor &ADefault)
{
    if (AValue == clDefault) return ADefault;
    if ((AValue & 0xFF000000u) == clSystemColor) {
        // The few system colours the stored settings use, by their Windows index.
        const QPalette palette = QApplication::palette();
        switch (AValue & 0xFFu) {
        case 5: return palette.color(QPalette::Base);                 // window background
        case 8: return palette.color(QPalette::Text);                 // window text
        case 9: return palette.color(QPalette::Base);                 // caption text: light on a title bar
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 15: return palette.color(QPalette::Button);
        default: return palette.color(QPalette::Window);
        }
    }
    return QColor(int(AValue & 0xFF), int((AValue >> 8) & 0xFF), int((AValue >> 16) & 0xFF));
}

TColorValue ValueFromColor(const QColor &AColor)
{
    return TColorValue(AColor.red()) | (TColorValue(AColor.green()) << 8) | (TColorValue(AColor.blue()) << 16);
}

TSchedulerStorage::TSchedulerStorage(QObject *AParent) : QObject(AParent) {}

namespace {
bool WholeNumber(const QVariant &AValue, qlonglong &AKey)
{
    const int type = AValue.typeId();
    if (type != QMetaType::Int && type != QMetaType::LongLong) return false;
    AKey = AValue.toLongLong();
    return true;
}
} // namespace

void TSchedulerStorage::SetResources(std::vector<TSchedulerResource> AResources)
{
    FResources = std::move(AResources);
    // Each event asks for its resource while the views are laid out: whole-number keys are found in a map.
    FResourceKeys.clear();
    FKeyed = true;
    for (size_t i = 0; i < FResources.size() && FKeyed; ++i) {
        qlonglong key = 0;
        FKeyed = WholeNumber(FResources[i].ID, key);
        FResourceKeys.try_emplace(key, int(i));   // the first resource of a key is the one found
    }
    if (!FKeyed) FResourceKeys.clear();
    emit ResourcesChanged();
}

int TSchedulerStorage::ResourceIndexOf(const QVariant &AID) const
{
    if (!AID.isValid() || AID.isNull()) return -1;
    qlonglong key = 0;
    if (FKeyed && WholeNumber(AID, key)) {
        const auto it = FResourceKeys.find(key);
        return it == FResourceKeys.end() ? -1 : it->second;
    }
    for (size_t i = 0; i < FResources.size(); ++i)
        if (FResources[i].ID == AID) return int(i);
    return -1;
}

void TSchedulerStorage::SetResourceVisible(int AIndex, bool AVisible)
{
    TSchedulerResource &r = FResources.at(size_t(AIndex));
    if (r.Visible == AVisible) return;
    r.Visible = AVisible;
    emit ResourcesChanged();
}

bool TSchedulerStorage::EventVisible(const TSchedulerEvent &AEvent) const
{
    if (!Grouped()) return true;
    const int index = ResourceIndexOf(AEvent.ResourceID);
    return index >= 0 && FResources[size_t(index)].Visible;
}

void TSchedulerStorage::SetEvents(std::vector<TSchedulerEvent> AEvents)
{
    FEvents = std::move(AEvents);
    emit EventsChanged();
}

int TSchedulerStorage::EventIndexOf(const QVariant &AID) const
{
    for (size_t i = 0; i < FEvents.size(); ++i)
        if (FEvents[i].ID == AID) return int(i);
    return -1;
}

const TSchedulerEvent *TSchedulerStorage::FindEvent(const QVariant &AID) const
{
    const int index = EventIndexOf(AID);
    return index < 0 ? nullptr : &FEvents[size_t(index)];
}

void TSchedulerStorage::UpdateEvent(const TSchedulerEvent &AEvent)
{
    const int index = EventIndexOf(AEvent.ID);
    if (index < 0) return;
    FEvents[size_t(index)] = AEvent;
    emit EventsChanged();
}
