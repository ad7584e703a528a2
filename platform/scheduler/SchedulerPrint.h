#pragma once
// The calendar control's "Details" print style: for each shown day a shaded day line, then that day's events
// in order of their start, each with its times, resource, caption and location, and its message below. Pages
// are letter size with half-inch margins; a header line (the title and the days) and a footer (the page) sit
// 0.2 inch from the paper's edge.

#include "SchedulerModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

struct TDetailsLine
{
    bool DayLine = false;
    QString Time;       // "8:00 AM - 9:30 AM"; empty on a day line
    QString Resource;
    QString Text;       // the day on a day line, else the caption (and ", " location)
    QString Message;
};

// The lines of the days, of the events the storage shows (visible resources only).
std::vector<TDetailsLine> DetailsLines(const TSchedulerStorage &AStorage, const QList<QDate> &ADays);
// Paints the lines over as many pages as they need; the number of pages.
int PaintDetails(QPagedPaintDevice &ADevice, const QString &ATitle, const std::vector<TDetailsLine> &ALines);
// The locale's short time format without seconds ("h:mm AP", "HH:mm"), for screen and paper alike.
QString ShortTimeFormat();
// Letter paper, portrait, half-inch margins.
void ConfigureSchedulePrinter(QPrinter &APrinter);
