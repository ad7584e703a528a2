#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QFrame>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace {

// The frame the window manager adds is not known before the window is shown: room is left for a title bar.
constexpr int TitleBarRoom = 32;
// Set on a window whose body was put into a scroll area.
const char *const ScrolledProperty = "velmoraScrolledBody";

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
    if (area.isEmpty()) {
        AWindow->resize(ADesignedSize);
        return;
    }
    // The title bar above the window is on the screen too: a window that fits only without it is maximised.
    const QSize room = WindowRoom(area);
    AWindow->resize(ADesignedSize.boundedTo(room));
    const QSize framed = AWindow->size() + QSize(0, TitleBarRoom);
    AWindow->move(std::max(area.left(), area.center().x() - framed.width() / 2),
                  std::max(area.top(), area.center().y() - framed.height() / 2));
    if (ADesignedSize.width() > room.width() || ADesignedSize.height() > room.height())
        AWindow->setWindowState(AWindow->windowState() | Qt::WindowMaximized);
}

QSize WindowRoom(QRect AArea) { return {AArea.width(), AArea.height() - TitleBarRoom}; }

bool ScrollBodyToFit(QWidget *AWindow, QSize ARoom)
{
    QLayout *layout = AWindow->layout();
    if (!layout || AWindow->property(ScrolledProperty).toBool()) return false;
    const QSize need = AWindow->minimumSizeHint().expandedTo(AWindow->minimumSize());
    if (need.width() <= ARoom.width() && need.height() <= ARoom.height()) return false;
    AWindow->setProperty(ScrolledProperty, true);
    auto *scroll = new QScrollArea;
    scroll->setObjectName("sbBody");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setLayout(layout);   // takes the layout, and the widgets it holds, from the window
    body->setMinimumSize(AWindow->minimumSize());
    scroll->setWidget(body);
    AWindow->setMinimumSize(0, 0);
    AWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto *outer = new QVBoxLayout(AWindow);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // As much of the body as the room shows, with room for the scroll bars it needs.
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = need;
    if (need.height() > ARoom.height()) size.rwidth() += bar;
    if (need.width() > ARoom.width()) size.rheight() += bar;
    AWindow->resize(size.boundedTo(ARoom));
    return true;
}

void FitToWorkArea(QWidget *AWindow)
{
    const QRect area = WorkArea();
    // A maximised window fills the work area already.
    if (area.isEmpty() || (AWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QSize room = WindowRoom(area);
    ScrollBodyToFit(AWindow, room);
    const QSize size = AWindow->size();
    if (size.width() > room.width() || size.height() > room.height()) AWindow->resize(size.boundedTo(room));
    QRect placed(AWindow->pos(), AWindow->size());
    // A dialog not placed by its code is centred by the toolkit when shown; only a placed one is moved here.
    if (AWindow->testAttribute(Qt::WA_Moved) && !area.contains(placed)) {
        placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height() - TitleBarRoom)));
        AWindow->move(placed.topLeft());
    }
}
