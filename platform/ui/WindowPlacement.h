#pragma once
// Where the suite's windows open. A main window opens where it was when it last closed; the first time, at its
// designed size centred on the work area, or maximised when that size does not fit (a laptop screen). A dialog
// larger than the work area of its screen is shrunk to fit it; its layout scrolls or wraps where it cannot.
//
//   TfmBillingMain::TfmBillingMain(...) { ...; PlaceMainWindow(this, QSize(1600, 900)); }
//   ShowModal(dialog);   // fits the dialog to the screen before it runs

#include <QRect>
#include <QSize>

class QWidget;

// The part of the primary screen that windows may use; an empty rectangle when there is no screen.
QRect WorkArea();

// Restores the window's geometry saved for its name (else its class), else sizes it as above, and saves the geometry
// each time the window closes. Call once, in the constructor.
void PlaceMainWindow(QWidget *AWindow, QSize ADesignedSize);

// A window whose layout needs more than the work area gets its body in a scroll area (ScrollBodyToFit), is shrunk
// to the work area when it is larger, and is moved onto the work area.
void FitToWorkArea(QWidget *AWindow);

// The room a window has on a work area: all of it but a title bar.
QSize WindowRoom(QRect AArea);
// When the window's layout needs more than ARoom, moves the layout with its widgets into a scroll area that fills
// the window, and sizes the window to show as much of it as the room allows. True when it did; once per window.
bool ScrollBodyToFit(QWidget *AWindow, QSize ARoom);

// Whether a window of the size fits the work area.
bool FitsWorkArea(QSize ASize);
