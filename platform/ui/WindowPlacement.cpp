#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace {

// The user's own settings of the suite, group "WindowPlacement", one value per window: its object name, else
// its class.
QSettings Store() { return QSettings(QSettings::UserScope, "Tolvar", "Velmora"); }
QString KeyOf(const QWidget *AWindow)
{
    const QString name = AWindow->objectName();
    return "WindowPlacement/" + (name.isEmpty() ? QString(AWindow->metaObject()->className()) : name);
}

// Saves the window's geometry when it closes, whether or not the close goes through.
class TPlacementKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Close) {
            auto *window = static_cast<QWidget *>(AWatched);
            Store().setValue(KeyOf(window), window->saveGeometry());
        }
        return false;
    }
};

} // namespace

QRect WorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool FitsWorkArea(QSize ASize)
{
    const QRect area = WorkArea();
    return area.isEmpty() || (ASize.width() <= area.width() && ASize.height() <= area.height());
}

void PlaceMainWindow(QWidget *AWindow, QSize ADesignedSize)
{
    AWindow->installEventFilter(new TPlacementKeeper(AWindow));
    const QByteArray saved = Store().value(KeyOf(AWindow)).toByteArray();
    if (!saved.isEmpty() && AWindow->restoreGeometry(saved)) return;
    const QRect area = WorkArea();
    AWindow->resize(ADesignedSize.boundedTo(area.isEmpty() ? ADesignedSize : area.size()));
    if (!area.isEmpty()) AWindow->move(area.center() - AWindow->rect().center());
    if (!FitsWorkArea(ADesignedSize)) AWindow->setWindowState(AWindow->windowState() | Qt::WindowMaximized);
}

void FitToWorkArea(QWidget *AWindow)
{
    const QRect area = WorkArea();
    if (area.isEmpty()) return;
    // The frame the window manager adds is not known before the window is shown: leave room for a title bar.
    constexpr int frame = 32;
    const QSize room(area.width(), area.height() - frame);
    const QSize size = AWindow->size();
    if (size.width() > room.width() || size.height() > room.height()) AWindow->resize(size.boundedTo(room));
    QRect placed(AWindow->pos(), AWindow->size());
    // A dialog not placed by its code is centred by the toolkit when shown; only a placed one is moved here.
    if (AWindow->testAttribute(Qt::WA_Moved) && !area.contains(placed)) {
        placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height() - frame)));
        AWindow->move(placed.topLeft());
    }
}
