#pragma once
// Multiple-document main windows: each open window of a program is a QMdiSubWindow in the main window's
// QMdiArea. A child window closes through its own closeEvent, so a window with unsaved edits can refuse.
//
//   auto *area = new QMdiArea(this);
//   setCentralWidget(area);
//   menuBar()->addMenu(CreateWindowMenu(area, this));
//   if (auto *list = FindMDIChild<TfmPatientList>(area)) ActivateMDIChild(list);   // one list at a time
//   else ShowMDIChild(area, new TfmPatientList(...));
//   void TfmMain::closeEvent(QCloseEvent *e) { if (!CloseAllMDIChildren(area)) e->ignore(); }

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

class QMenu;

// msMaximizedBare: maximized, and with no minimise, restore or close buttons of its own.
enum TMDIShow { msNormal, msMaximized, msMaximizedBare };

// Puts the window into the area and shows it; the window is freed when it closes. Its title and icon are the
// child window's. A window whose layout needs more room than the shown area has gets its body in a scroll area.
QMdiSubWindow *ShowMDIChild(QMdiArea *area, QWidget *form, TMDIShow show = msNormal);

// The sub-window that holds a child window; null when it is not in an area.
QMdiSubWindow *MDISubWindowOf(const QWidget *form);

// The first child window of the type, or null.
template <class T> T *FindMDIChild(const QMdiArea *area)
{
    for (QMdiSubWindow *w : area->subWindowList())
        if (auto *f = dynamic_cast<T *>(w->widget())) return f;
    return nullptr;
}

// Brings the child window to the front (restoring it when minimised) and gives it the focus.
void ActivateMDIChild(QWidget *form);
// The active child window, or null.
QWidget *ActiveMDIChild(const QMdiArea *area);
// Closes the child windows one by one; false, with the refusing window active, when one stays open.
bool CloseAllMDIChildren(QMdiArea *area);
// A main window over an area of child windows: FormShow runs (guarded) when the program shows the window, not when
// the desktop shows it again; the window closes only when every child window does.
class TMDIMainWindow : public QMainWindow
{
public:
    using QMainWindow::QMainWindow;
    QMdiArea *MDIArea = nullptr;
    virtual void FormShow() = 0;

protected:
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
};

// Lays out at once what a window's show event has added to the windows, so they are whole when first painted.
void SettleLayout();

// "&Window": Cascade, Tile, Next, Previous, Close All, then the open windows (the active one checked).
QMenu *CreateWindowMenu(QMdiArea *area, QWidget *parent);
