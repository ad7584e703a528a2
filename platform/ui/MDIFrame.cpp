#include "MDIFrame.h"

#include "Guard.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>

QMdiSubWindow *ShowMDIChild(QMdiArea *area, QWidget *form, TMDIShow show)
{
    // A window whose layout needs more than the workspace scrolls its body, so none of its controls is out of reach.
    if (area->isVisible()) {
        QSize room = area->viewport()->size();
        if (show == msNormal)
            room -= QSize(2 * area->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth),
                          area->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        ScrollBodyToFit(form, room);
    }
    // The flags are the window's before it is first shown: set afterwards they hide it and show it again.
    QMdiSubWindow *w = show == msMaximizedBare
                           ? area->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                           : area->addSubWindow(form);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowIcon(form->windowIcon());
    if (show != msNormal) w->showMaximized();
    else w->show();
    form->show();
    area->setActiveSubWindow(w);
    return w;
}

QMdiSubWindow *MDISubWindowOf(const QWidget *form)
{
    for (QWidget *p = form ? form->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *w = qobject_cast<QMdiSubWindow *>(p)) return w;
    return nullptr;
}

void ActivateMDIChild(QWidget *form)
{
    QMdiSubWindow *w = MDISubWindowOf(form);
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    if (w->mdiArea()) w->mdiArea()->setActiveSubWindow(w);
    form->setFocus();
}

QWidget *ActiveMDIChild(const QMdiArea *area)
{
    QMdiSubWindow *w = area->activeSubWindow();
    return w ? w->widget() : nullptr;
}

bool CloseAllMDIChildren(QMdiArea *area)
{
    for (QMdiSubWindow *w : area->subWindowList()) {
        if (!w->close()) {
            area->setActiveSubWindow(w);
            return false;
        }
    }
    return true;
}

void TMDIMainWindow::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (AEvent->spontaneous()) return;
    RunGuarded([this] { FormShow(); });
    SettleLayout();
}

void SettleLayout()
{
    // Qt lays a window out before its show event; what the show event adds (a child window, menu bar buttons, a
    // status text) would be laid out only after the first paint, and the window would move under the user's eyes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void TMDIMainWindow::closeEvent(QCloseEvent *AEvent)
{
    if (CloseAllMDIChildren(MDIArea)) QMainWindow::closeEvent(AEvent);
    else AEvent->ignore();
}

QMenu *CreateWindowMenu(QMdiArea *area, QWidget *parent)
{
    auto *menu = new QMenu("&Window", parent);
    const QList<QAction *> fixed = {
        menu->addAction("&Cascade", area, &QMdiArea::cascadeSubWindows),
        menu->addAction("&Tile", area, &QMdiArea::tileSubWindows),
        menu->addAction("&Next", QKeySequence(QKeySequence::NextChild), area, &QMdiArea::activateNextSubWindow),
        menu->addAction("&Previous", QKeySequence(QKeySequence::PreviousChild), area,
                        &QMdiArea::activatePreviousSubWindow),
        menu->addAction("Close &All", area, [area] { CloseAllMDIChildren(area); }),
    };
    QAction *separator = menu->addSeparator();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, area, fixed, separator] {
        const QList<QMdiSubWindow *> windows = area->subWindowList();
        for (QAction *a : fixed) a->setEnabled(!windows.isEmpty());
        for (QAction *a : menu->actions())
            if (!fixed.contains(a) && a != separator) delete a;
        separator->setVisible(!windows.isEmpty());
        for (int n = 0; n < windows.size(); ++n) {
            QMdiSubWindow *w = windows[n];
            const QString title = w->windowTitle().isEmpty() ? QString("Window") : w->windowTitle();
            QAction *a = menu->addAction(n < 9 ? QString("&%1 %2").arg(n + 1).arg(title) : title);
            a->setCheckable(true);
            a->setChecked(w == area->activeSubWindow());
            QObject::connect(a, &QAction::triggered, w, [w] { ActivateMDIChild(w->widget()); });
        }
    });
    return menu;
}
