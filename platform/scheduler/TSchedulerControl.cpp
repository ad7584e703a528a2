#include "TSchedulerControl.h"

#include "Dialogs.h"
#include "SchedulerPrint.h"
#include "TDateNavigator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int RulerWidth = 56;
constexpr int DayHeaderHeight = 22;
constexpr int ResourceHeaderHeight = 34;   // two lines: a long room or provider name wraps
constexpr int AllDayRowHeight = 20;
constexpr int RowHeight = 20;
constexpr int CellLineHeight = 18;
constexpr int EdgeGrip = 4;

QColor BuiltInColor(TSchedulerStyle AStyle)
{
    const QPalette p = QApplication::palette();
    switch (AStyle) {
    case TSchedulerStyle::Background: return p.color(QPalette::Window);
    case TSchedulerStyle::Content: return QColor(255, 241, 187);
    case TSchedulerStyle::DayHeader: return p.color(QPalette::Button);
    case TSchedulerStyle::Event: return QColor(Qt::white);
    case TSchedulerStyle::GroupSeparator: return p.color(QPalette::Dark);
    case TSchedulerStyle::HorizontalSplitter: return p.color(QPalette::Mid);
    case TSchedulerStyle::ResourceHeader: return p.color(QPalette::Button);
    case TSchedulerStyle::Selection: return p.color(QPalette::Highlight);
    case TSchedulerStyle::VerticalSplitter: return p.color(QPalette::Mid);
    }
    return p.color(QPalette::Window);
}

QColor StateColor(int AState)
{
    switch (AState) {
    case 1: return QColor(160, 200, 255);   // tentative
    case 2: return QColor(40, 90, 200);     // busy
    case 3: return QColor(130, 40, 160);    // out of office
    default: return QColor(Qt::white);      // free
    }
}

void DrawClock(QPainter &APainter, const QRectF &ARect, const QTime &ATime)
{
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.setBrush(Qt::white);
    APainter.setPen(QPen(Qt::black, 1));
    APainter.drawEllipse(ARect);
    const QPointF c = ARect.center();
    const double r = ARect.width() / 2;
    const double minuteAngle = ATime.minute() * 6.0 * M_PI / 180.0;
    const double hourAngle = ((ATime.hour() % 12) * 30.0 + ATime.minute() * 0.5) * M_PI / 180.0;
    APainter.drawLine(c, c + QPointF(std::sin(hourAngle), -std::cos(hourAngle)) * r * 0.5);
    APainter.drawLine(c, c + QPointF(std::sin(minuteAngle), -std::cos(minuteAngle)) * r * 0.85);
    APainter.restore();
}

} // namespace

// ======================================================================================== the painted view

class TSchedulerViewArea : public QAbstractScrollArea
{
public:
    explicit TSchedulerViewArea(TSchedulerControl &AControl) : QAbstractScrollArea(&AControl), C(AControl)
    {
        setObjectName("SchedulerViewArea");
        viewport()->setMouseTracking(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::StrongFocus);
    }

    // ---- time views
    bool TimeView() const
    {
        return C.FView == TSchedulerViewType::Day || C.FView == TSchedulerViewType::WorkWeek ||
               C.FView == TSchedulerViewType::TimeGrid;
    }
    int Scale() const { return C.FView == TSchedulerViewType::TimeGrid ? 15 : C.FTimeScale; }
    int FirstMinute() const
    {
        return C.FView == TSchedulerViewType::TimeGrid ? C.FCalendar.WorkStart.msecsSinceStartOfDay() / 60000 : 0;
    }
    int LastMinute() const
    {
        if (C.FView != TSchedulerViewType::TimeGrid) return 1440;
        const int last = C.FCalendar.WorkFinish.msecsSinceStartOfDay() / 60000;
        return last > FirstMinute() ? last : 1440;
    }
    int HeaderHeight() const
    {
        const bool grouped = C.FStorage->Grouped();
        return DayHeaderHeight + (grouped ? ResourceHeaderHeight : 0) +
               std::max(1, C.FTimeLayout.AllDayRows) * AllDayRowHeight + 2;
    }
    int ColumnCount() const { return int(C.FTimeLayout.Days.size() * C.FTimeLayout.Columns.size()); }
    double ColumnWidth() const
    {
        const int n = ColumnCount();
        return n == 0 ? 0.0 : std::max(8.0, double(viewport()->width() - RulerWidth) / n);
    }
    double ColumnX(int ADay, int AColumn) const
    {
        return RulerWidth + (ADay * double(C.FTimeLayout.Columns.size()) + AColumn) * ColumnWidth();
    }
    double MinuteY(int AMinute) const
    {
        return HeaderHeight() + double(AMinute - FirstMinute()) / Scale() * RowHeight - verticalScrollBar()->value();
    }
    int ContentHeight() const { return (LastMinute() - FirstMinute()) / Scale() * RowHeight; }

    QRectF BoxRect(const TTimeBox &ABox) const
    {
        const double w = ColumnWidth() - 6;
        const double laneW = w / std::max(1, ABox.Lanes);
        const double x = ColumnX(ABox.Day, ABox.Column) + 2 + ABox.Lane * laneW;
        const double top = MinuteY(std::max(ABox.StartMinute, FirstMinute()));
        const double bottom = MinuteY(std::min(ABox.FinishMinute, LastMinute()));
        return {x, top, laneW, std::max(4.0, bottom - top)};
    }
    QRectF AllDayRect(const TAllDayBox &ABox) const
    {
        const double top = DayHeaderHeight + (C.FStorage->Grouped() ? ResourceHeaderHeight : 0) +
                           ABox.Row * AllDayRowHeight;
        const double x1 = ColumnX(ABox.FirstDay, ABox.Column) + 2;
        const double x2 = ColumnX(ABox.LastDay, ABox.Column) + ColumnWidth() - 2;
        return {x1, top + 1, x2 - x1, AllDayRowHeight - 2.0};
    }

    // ---- day-cell views
    int WeekCount() const { return int(C.FDayLayout.WeekStarts.size()); }
    double CellWidth() const { return double(viewport()->width()) / 7; }
    double CellHeight() const
    {
        return WeekCount() == 0 ? 0.0 : std::max(40.0, double(viewport()->height() - DayHeaderHeight) / WeekCount());
    }
    QRectF CellRect(int AWeek, int ADay) const
    {
        return {ADay * CellWidth(), DayHeaderHeight + AWeek * CellHeight(), CellWidth(), CellHeight()};
    }
    QRectF ItemRect(const TDayCellItem &AItem) const
    {
        const QRectF first = CellRect(AItem.Week, AItem.FirstDay);
        const QRectF last = CellRect(AItem.Week, AItem.LastDay);
        return {first.left() + 2, first.top() + CellLineHeight + AItem.Row * CellLineHeight,
                last.right() - first.left() - 4, CellLineHeight - 2.0};
    }
    bool ItemShown(const TDayCellItem &AItem) const
    {
        return ItemRect(AItem).bottom() <= CellRect(AItem.Week, AItem.FirstDay).bottom();
    }

    // ---- hits
    struct THit
    {
        int Event = -1;         // storage index
        enum { None, Body, Top, Bottom } Part = None;
        QDateTime Time;         // the slot's start (time views) or the day's midnight (cells)
        int Column = -1;        // index into the layout's columns
    };

    THit HitTest(const QPoint &APoint) const
    {
        THit hit;
        if (TimeView()) {
            for (auto it = C.FTimeLayout.Boxes.rbegin(); it != C.FTimeLayout.Boxes.rend(); ++it) {
                const QRectF r = BoxRect(*it);
                if (!r.contains(APoint) || r.top() < HeaderHeight() - 1) continue;
                hit.Event = it->Event;
                hit.Part = APoint.y() <= r.top() + EdgeGrip && !it->ContinuesBefore     ? THit::Top
                           : APoint.y() >= r.bottom() - EdgeGrip && !it->ContinuesAfter ? THit::Bottom
                                                                                          : THit::Body;
                break;
            }
            if (hit.Event < 0)
                for (const TAllDayBox &b : C.FTimeLayout.AllDay)
                    if (AllDayRect(b).contains(APoint)) {
                        hit.Event = b.Event;
                        hit.Part = THit::Body;
                    }
            const int n = ColumnCount();
            if (n > 0 && APoint.x() >= RulerWidth) {
                const int index = std::clamp(int((APoint.x() - RulerWidth) / ColumnWidth()), 0, n - 1);
                const int columns = int(C.FTimeLayout.Columns.size());
                hit.Column = index % columns;
                const int minute = std::clamp(
                    FirstMinute() + int(std::floor((APoint.y() - HeaderHeight() + verticalScrollBar()->value()) /
                                                   double(RowHeight))) * Scale(),
                    FirstMinute(), LastMinute() - Scale());
                hit.Time = QDateTime(C.FTimeLayout.Days[index / columns], QTime(0, 0)).addSecs(minute * 60);
            }
            return hit;
        }
        for (auto it = C.FDayLayout.Items.rbegin(); it != C.FDayLayout.Items.rend(); ++it)
            if (ItemShown(*it) && ItemRect(*it).contains(APoint)) {
                hit.Event = it->Event;
                hit.Part = THit::Body;
                break;
            }
        if (WeekCount() > 0 && APoint.y() >= DayHeaderHeight) {
            const int week = std::clamp(int((APoint.y() - DayHeaderHeight) / CellHeight()), 0, WeekCount() - 1);
            const int day = std::clamp(int(APoint.x() / CellWidth()), 0, 6);
            hit.Time = QDateTime(C.FDayLayout.WeekStarts[week].addDays(day), QTime(0, 0));
            hit.Column = 0;
        }
        return hit;
    }

    QVariant ColumnResource(int AColumn) const
    {
        if (!TimeView() || AColumn < 0 || AColumn >= int(C.FTimeLayout.Columns.size())) return {};
        const int r = C.FTimeLayout.Columns[size_t(AColumn)];
        return r < 0 ? QVariant() : C.FStorage->Resource(r).ID;
    }

    void UpdateScrollRange()
    {
        if (!TimeView()) {
            verticalScrollBar()->setRange(0, 0);
            return;
        }
        const int visible = viewport()->height() - HeaderHeight();
        verticalScrollBar()->setPageStep(std::max(1, visible));
        verticalScrollBar()->setSingleStep(RowHeight);
        verticalScrollBar()->setRange(0, std::max(0, ContentHeight() - visible));
    }
    void ScrollToWorkStart()
    {
        UpdateScrollRange();
        if (TimeView())
            verticalScrollBar()->setValue(
                (C.FCalendar.WorkStart.msecsSinceStartOfDay() / 60000 - FirstMinute()) / Scale() * RowHeight);
    }

protected:
    void resizeEvent(QResizeEvent *AEvent) override
    {
        QAbstractScrollArea::resizeEvent(AEvent);
        UpdateScrollRange();
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), C.PaintColor(TSchedulerStyle::Background));
        if (TimeView()) PaintTimeView(p);
        else PaintDayCells(p);
    }
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override
    {
        if (AEvent->button() != Qt::LeftButton) return;
        FDrag = TDrag();
        Select(HitTest(AEvent->position().toPoint()), false);
        emit C.Activated();
    }
    void keyPressEvent(QKeyEvent *AEvent) override
    {
        switch (AEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: emit C.Activated(); return;
        case Qt::Key_Delete: emit C.DeletePressed(); return;
        default: QAbstractScrollArea::keyPressEvent(AEvent);
        }
    }
    bool viewportEvent(QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(AEvent);
            const QString tip = C.ToolTipAt(help->pos());
            if (tip.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(help->globalPos(), tip, viewport());
            return true;
        }
        return QAbstractScrollArea::viewportEvent(AEvent);
    }

public:
    // The full name of the resource whose header is at the point; empty elsewhere.
    QString ResourceHeaderAt(const QPoint &APoint) const
    {
        if (!TimeView() || !C.FStorage->Grouped() || APoint.y() < DayHeaderHeight ||
            APoint.y() >= DayHeaderHeight + ResourceHeaderHeight || APoint.x() < RulerWidth)
            return {};
        const int n = ColumnCount();
        if (n == 0) return {};
        const int index = std::clamp(int((APoint.x() - RulerWidth) / ColumnWidth()), 0, n - 1);
        const int r = C.FTimeLayout.Columns[size_t(index % int(C.FTimeLayout.Columns.size()))];
        return r < 0 ? QString() : C.FStorage->Resource(r).Name;
    }

protected:

private:
    void PaintEventBox(QPainter &APainter, const QRectF &ARect, const TSchedulerEvent &AEvent, bool AShowTimes) const
    {
        const bool selected = C.FSelectedEvents.contains(AEvent.ID);
        APainter.save();
        APainter.setClipRect(ARect.adjusted(-2, -2, 2, 2));
        APainter.fillRect(ARect, ColorFromValue(AEvent.LabelColor, C.PaintColor(TSchedulerStyle::Event)));
        APainter.fillRect(QRectF(ARect.left(), ARect.top(), 5, ARect.height()), StateColor(AEvent.State));
        APainter.setPen(selected ? QPen(C.PaintColor(TSchedulerStyle::Selection), 2) : QPen(Qt::darkGray));
        APainter.setBrush(Qt::NoBrush);
        APainter.drawRect(ARect);
        APainter.setPen(Qt::black);
        QRectF text = ARect.adjusted(8, 1, -2, -1);
        if (AShowTimes) {
            if (C.FTimeAsClock) {
                const double d = std::min(14.0, text.height());
                DrawClock(APainter, QRectF(text.left(), text.top() + (text.height() - d) / 2, d, d), AEvent.Start.time());
                DrawClock(APainter, QRectF(text.left() + d + 2, text.top() + (text.height() - d) / 2, d, d),
                          AEvent.Finish.time());
                text.setLeft(text.left() + 2 * d + 6);
            } else {
                const QString times = QLocale().toString(AEvent.Start.time(), ShortTimeFormat()) + " ";
                APainter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, times);
                text.setLeft(text.left() + APainter.fontMetrics().horizontalAdvance(times));
            }
        }
        QString caption = AEvent.Caption;
        if (!AEvent.Location.isEmpty() && !AShowTimes) caption += "\n" + AEvent.Location;
        APainter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        APainter.restore();
    }

    void PaintTimeView(QPainter &p)
    {
        const TTimeLayout &L = C.FTimeLayout;
        const int header = HeaderHeight();
        const QColor content = C.PaintColor(TSchedulerStyle::Content);
        const QColor offTime = content.darker(112);
        const int workFrom = C.FCalendar.WorkStart.msecsSinceStartOfDay() / 60000;
        const int workTo = C.FCalendar.WorkFinish.msecsSinceStartOfDay() / 60000;
        const double w = ColumnWidth();
        const int columns = int(L.Columns.size());

        // cells
        p.save();
        p.setClipRect(QRect(0, header, viewport()->width(), viewport()->height() - header));
        for (int d = 0; d < L.Days.size(); ++d) {
            const bool workDay = C.FCalendar.WorkDays.contains(Qt::DayOfWeek(L.Days[d].dayOfWeek()));
            for (int c = 0; c < columns; ++c) {
                const double x = ColumnX(d, c);
                for (int m = FirstMinute(); m < LastMinute(); m += Scale()) {
                    const QRectF cell(x, MinuteY(m), w, RowHeight);
                    const bool work = workDay && m >= workFrom && m < workTo;
                    p.fillRect(cell, work ? content : offTime);
                    const QDateTime at(L.Days[d], QTime(0, 0));
                    const QDateTime slot = at.addSecs(m * 60);
                    const bool selected = C.FSelStart.isValid() && slot >= C.FSelStart && slot < C.FSelFinish &&
                                          C.FSelectedEvents.isEmpty() &&
                                          (!C.FSelResource.isValid() || C.FSelResource == ColumnResource(c));
                    if (selected) p.fillRect(cell, C.PaintColor(TSchedulerStyle::Selection));
                    p.setPen(m % 60 == 0 ? QColor(180, 170, 130) : QColor(225, 215, 170));
                    p.drawLine(cell.topLeft(), cell.topRight());
                }
                p.setPen(c == columns - 1 ? C.PaintColor(TSchedulerStyle::GroupSeparator) : QColor(190, 180, 140));
                p.drawLine(QPointF(x + w - 1, header), QPointF(x + w - 1, viewport()->height()));
            }
        }
        for (const TTimeBox &b : L.Boxes) {
            if (b.FinishMinute <= FirstMinute() || b.StartMinute >= LastMinute()) continue;
            PaintEventBox(p, BoxRect(b), C.FStorage->Events()[size_t(b.Event)], false);
        }
        if (FDrag.Active && FDrag.Started) PaintGhost(p);
        p.restore();

        // ruler
        p.fillRect(QRect(0, header, RulerWidth, viewport()->height() - header),
                   C.PaintColor(TSchedulerStyle::DayHeader));
        p.save();
        p.setClipRect(QRect(0, header, RulerWidth, viewport()->height() - header));
        p.setPen(palette().color(QPalette::ButtonText));
        for (int m = FirstMinute(); m < LastMinute(); m += Scale()) {
            const QRectF r(0, MinuteY(m), RulerWidth - 4, RowHeight);
            if (m % 60 == 0) {
                p.drawText(r, Qt::AlignRight | Qt::AlignTop, QLocale().toString(QTime(m / 60, 0), ShortTimeFormat()));
                p.drawLine(r.topLeft() + QPointF(RulerWidth / 2.0, 0), r.topRight() + QPointF(4, 0));
            }
        }
        p.restore();

        // headers and the all-day band
        p.fillRect(QRect(0, 0, viewport()->width(), header), C.PaintColor(TSchedulerStyle::DayHeader));
        p.setPen(palette().color(QPalette::ButtonText));
        for (int d = 0; d < L.Days.size(); ++d) {
            const QRectF day(ColumnX(d, 0), 0, w * columns, DayHeaderHeight);
            p.drawText(day, Qt::AlignCenter, QLocale().toString(L.Days[d], "dddd, MMMM d"));
            p.setPen(C.PaintColor(TSchedulerStyle::GroupSeparator));
            p.drawLine(day.topRight(), QPointF(day.right(), header));
            p.setPen(palette().color(QPalette::ButtonText));
            if (!C.FStorage->Grouped()) continue;
            for (int c = 0; c < columns; ++c) {
                const TSchedulerResource &r = C.FStorage->Resource(L.Columns[size_t(c)]);
                const QRectF cell(ColumnX(d, c), DayHeaderHeight, w, ResourceHeaderHeight);
                p.fillRect(cell, ColorFromValue(r.Color, C.PaintColor(TSchedulerStyle::ResourceHeader)));
                p.fillRect(cell.adjusted(0, cell.height() - 3, 0, 0), C.PaintColor(TSchedulerStyle::ResourceHeader));
                p.drawRect(cell);
                // Wrapped onto the header's two lines; what still does not fit is elided, and the tooltip has it all.
                const QRectF text = cell.adjusted(2, 0, -2, -3);
                const QString name = p.fontMetrics().boundingRect(text.toRect(), Qt::AlignCenter | Qt::TextWordWrap, r.Name)
                                                 .height() <= text.height()
                                         ? r.Name
                                         : p.fontMetrics().elidedText(r.Name, Qt::ElideRight, int(text.width()) * 2 - 8);
                p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, name);
            }
        }
        for (const TAllDayBox &b : L.AllDay) PaintEventBox(p, AllDayRect(b), C.FStorage->Events()[size_t(b.Event)], false);
        p.setPen(C.PaintColor(TSchedulerStyle::GroupSeparator));
        p.drawLine(QPoint(0, header - 1), QPoint(viewport()->width(), header - 1));
        if (columns == 0) {
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(QRect(RulerWidth, 0, viewport()->width() - RulerWidth, DayHeaderHeight), Qt::AlignCenter,
                       L.Days.isEmpty() ? QString() : QLocale().toString(L.Days.first(), QLocale::LongFormat));
        }
    }

    void PaintDayCells(QPainter &p)
    {
        const TDayCellLayout &L = C.FDayLayout;
        p.fillRect(QRect(0, 0, viewport()->width(), DayHeaderHeight), C.PaintColor(TSchedulerStyle::DayHeader));
        p.setPen(palette().color(QPalette::ButtonText));
        for (int d = 0; d < 7 && WeekCount() > 0; ++d)
            p.drawText(QRectF(d * CellWidth(), 0, CellWidth(), DayHeaderHeight), Qt::AlignCenter,
                       QLocale().dayName(L.WeekStarts.first().addDays(d).dayOfWeek()));
        const bool month = C.FView == TSchedulerViewType::Month;
        const QColor content = C.PaintColor(TSchedulerStyle::Content);
        for (int w = 0; w < WeekCount(); ++w)
            for (int d = 0; d < 7; ++d) {
                const QRectF cell = CellRect(w, d);
                const QDate date = L.WeekStarts[w].addDays(d);
                const bool other = month && date.month() != C.FAnchor.month();
                p.fillRect(cell, other ? content.darker(112) : content);
                const bool selected = C.FSelStart.isValid() && C.FSelectedEvents.isEmpty() &&
                                      QDateTime(date, QTime(0, 0)) >= C.FSelStart.date().startOfDay() &&
                                      QDateTime(date, QTime(0, 0)) < C.FSelFinish;
                if (selected) p.fillRect(cell, C.PaintColor(TSchedulerStyle::Selection));
                p.setPen(C.PaintColor(TSchedulerStyle::GroupSeparator));
                p.drawRect(cell);
                p.fillRect(QRectF(cell.left() + 1, cell.top() + 1, cell.width() - 2, CellLineHeight - 2),
                           C.PaintColor(TSchedulerStyle::DayHeader));
                p.setPen(palette().color(QPalette::ButtonText));
                p.drawText(cell.adjusted(4, 1, -4, 0), Qt::AlignRight | Qt::AlignTop,
                           date.day() == 1 || (w == 0 && d == 0) ? QLocale().toString(date, "MMMM d")
                                                                 : QString::number(date.day()));
            }
        std::vector<int> hidden(size_t(WeekCount()) * 7, 0);
        for (const TDayCellItem &item : L.Items) {
            if (!ItemShown(item)) {
                for (int d = item.FirstDay; d <= item.LastDay; ++d) ++hidden[size_t(item.Week * 7 + d)];
                continue;
            }
            PaintEventBox(p, ItemRect(item), C.FStorage->Events()[size_t(item.Event)], true);
        }
        for (int i = 0; i < int(hidden.size()); ++i)
            if (hidden[size_t(i)] > 0) {
                const QRectF cell = CellRect(i / 7, i % 7);
                p.setPen(Qt::black);
                p.drawText(cell.adjusted(2, 0, -4, -1), Qt::AlignRight | Qt::AlignBottom,
                           QString("+%1").arg(hidden[size_t(i)]));
            }
        if (FDrag.Active && FDrag.Started) PaintGhost(p);
    }

    void PaintGhost(QPainter &p) const
    {
        p.save();
        p.setPen(QPen(C.PaintColor(TSchedulerStyle::Selection), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        for (const QRectF &r : GhostRects()) p.drawRect(r);
        p.restore();
    }

    std::vector<QRectF> GhostRects() const
    {
        std::vector<QRectF> rects;
        const TSchedulerEvent &e = FDrag.Modified;
        if (TimeView()) {
            const int column = FDrag.Column;
            for (int d = 0; d < C.FTimeLayout.Days.size(); ++d) {
                const QDateTime dayStart(C.FTimeLayout.Days[d], QTime(0, 0));
                const QDateTime dayEnd = dayStart.addDays(1);
                if (e.Finish <= dayStart || e.Start >= dayEnd) continue;
                const int from = e.Start <= dayStart ? 0 : int(dayStart.secsTo(e.Start) / 60);
                const int to = e.Finish >= dayEnd ? 1440 : int(dayStart.secsTo(e.Finish) / 60);
                rects.emplace_back(ColumnX(d, column) + 2, MinuteY(from), ColumnWidth() - 6,
                                   std::max(4.0, MinuteY(to) - MinuteY(from)));
            }
        } else {
            for (int w = 0; w < WeekCount(); ++w)
                for (int d = 0; d < 7; ++d) {
                    const QDate date = C.FDayLayout.WeekStarts[w].addDays(d);
                    QDate first, last;
                    EventDays(e, first, last);
                    if (date >= first && date <= last) rects.push_back(CellRect(w, d).adjusted(3, 3, -3, -3));
                }
        }
        return rects;
    }

    void Select(const THit &AHit, bool AKeepIfSelected)
    {
        if (AHit.Event >= 0) {
            const QVariant id = C.FStorage->Events()[size_t(AHit.Event)].ID;
            if (!(AKeepIfSelected && C.FSelectedEvents.contains(id))) C.SelectEvent(id);
            return;
        }
        if (!AHit.Time.isValid()) return;
        const QVariant resource = ColumnResource(AHit.Column);
        const bool inside = C.FSelStart.isValid() && AHit.Time >= C.FSelStart && AHit.Time < C.FSelFinish &&
                            (!C.FSelResource.isValid() || C.FSelResource == resource);
        if (AKeepIfSelected && inside && C.FSelectedEvents.isEmpty()) return;
        const QDateTime finish = TimeView() ? AHit.Time.addSecs(Scale() * 60) : AHit.Time.addDays(1);
        C.SetTimeSelection(AHit.Time, finish, resource);
    }

    TSchedulerEvent Changed(const THit &AHit) const
    {
        TSchedulerEvent e = FDrag.Original;
        if (!AHit.Time.isValid()) return e;
        const qint64 step = TimeView() ? qint64(Scale()) * 60 : 86400;
        switch (FDrag.Part) {
        case THit::Body: {
            const qint64 delta = FDrag.PressTime.secsTo(AHit.Time);
            e.Start = e.Start.addSecs(delta);
            e.Finish = e.Finish.addSecs(delta);
            if (TimeView() && C.FStorage->Grouped() && AHit.Column >= 0) e.ResourceID = ColumnResource(AHit.Column);
            break;
        }
        case THit::Top:
            e.Start = std::min(AHit.Time, e.Finish.addSecs(-step));
            break;
        case THit::Bottom:
            e.Finish = std::max(AHit.Time.addSecs(step), e.Start.addSecs(step));
            break;
        case THit::None: break;
        }
        return e;
    }

    struct TDrag
    {
        bool Active = false;       // a button is down on the view
        bool Started = false;      // the mouse moved far enough and the program allowed it
        bool EventDrag = false;
        int Part = THit::None;
        QPoint PressPoint;
        QDateTime PressTime;
        TSchedulerEvent Original, Modified;
        int Column = 0;
    };
    TDrag FDrag;
    TSchedulerControl &C;
};

void TSchedulerViewArea::mousePressEvent(QMouseEvent *AEvent)
{
    const QPoint pos = AEvent->position().toPoint();
    const THit hit = HitTest(pos);
    if (AEvent->button() == Qt::RightButton) {
        Select(hit, true);
        C.ShowPopup(hit.Event >= 0 ? TSchedulerHit::Event : TSchedulerHit::FreeTime, AEvent->globalPosition().toPoint());
        return;
    }
    if (AEvent->button() != Qt::LeftButton) return;
    Select(hit, false);
    FDrag = TDrag();
    FDrag.Active = true;
    FDrag.PressPoint = pos;
    FDrag.PressTime = hit.Time;
    FDrag.Column = std::max(0, hit.Column);
    FDrag.EventDrag = hit.Event >= 0;
    FDrag.Part = hit.Part;
    if (FDrag.EventDrag) {
        FDrag.Original = C.FStorage->Events()[size_t(hit.Event)];
        // Moves are worked out in local time, as the times under the mouse are.
        FDrag.Original.Start = FDrag.Original.Start.toLocalTime();
        FDrag.Original.Finish = FDrag.Original.Finish.toLocalTime();
        FDrag.Modified = FDrag.Original;
    }
    // An all-day bar or a day cell moves by whole days only; the time views resize by the edges.
    if (FDrag.EventDrag && (!TimeView() || IsAllDayEvent(FDrag.Original))) FDrag.Part = THit::Body;
}

void TSchedulerViewArea::mouseMoveEvent(QMouseEvent *AEvent)
{
    const QPoint pos = AEvent->position().toPoint();
    if (!FDrag.Active) {
        const THit hit = HitTest(pos);
        viewport()->setCursor(hit.Event >= 0 && (hit.Part == THit::Top || hit.Part == THit::Bottom)
                                  ? Qt::SizeVerCursor
                                  : Qt::ArrowCursor);
        return;
    }
    const THit hit = HitTest(pos);
    if (!FDrag.EventDrag) {
        // Free time: the selection grows from the pressed slot to the slot under the mouse.
        if (!hit.Time.isValid() || !FDrag.PressTime.isValid()) return;
        const qint64 step = TimeView() ? qint64(Scale()) * 60 : 86400;
        const QDateTime from = std::min(FDrag.PressTime, hit.Time);
        const QDateTime to = std::max(FDrag.PressTime, hit.Time).addSecs(step);
        C.SetTimeSelection(from, to, C.FSelResource);
        return;
    }
    if (!FDrag.Started) {
        if ((pos - FDrag.PressPoint).manhattanLength() < QApplication::startDragDistance()) return;
        const bool resize = FDrag.Part == THit::Top || FDrag.Part == THit::Bottom;
        const auto &ask = resize ? C.OnBeforeResize : C.OnBeforeDrag;
        if (ask && !ask(FDrag.Original)) {
            FDrag.Active = false;   // refused: the event stays where it is, without a word
            return;
        }
        FDrag.Started = true;
    }
    FDrag.Modified = Changed(hit);
    if (hit.Column >= 0) FDrag.Column = hit.Column;
    if (TimeView() && C.FStorage->Grouped()) {
        const int r = C.FStorage->ResourceIndexOf(FDrag.Modified.ResourceID);
        const auto it = std::find(C.FTimeLayout.Columns.begin(), C.FTimeLayout.Columns.end(), r);
        if (it != C.FTimeLayout.Columns.end()) FDrag.Column = int(it - C.FTimeLayout.Columns.begin());
    }
    viewport()->update();
}

void TSchedulerViewArea::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton || !FDrag.Active) return;
    const TSchedulerEvent modified = Changed(HitTest(AEvent->position().toPoint()));
    const TDrag drag = FDrag;
    FDrag = TDrag();
    viewport()->update();
    if (!drag.EventDrag) {
        emit C.SelectionChanged();
        return;
    }
    if (!drag.Started) return;
    if (modified.Start == drag.Original.Start && modified.Finish == drag.Original.Finish &&
        modified.ResourceID == drag.Original.ResourceID)
        return;
    C.FinishChange(modified);
}

// ======================================================================================== the control

TSchedulerControl::TSchedulerControl(QWidget *AParent) : QWidget(AParent)
{
    setObjectName("SchedulerControl");
    FStyles.fill(clDefault);
    FAnchor = QDate::currentDate();
    PopupHandler = [](QMenu *AMenu, const QPoint &APos) { AMenu->popup(APos); };

    FArea = new TSchedulerViewArea(*this);
    FControlBox = new QWidget(this);
    FControlBox->setObjectName("ControlBox");
    FNavigator = new TDateNavigator(FControlBox);
    FResourceList = new QListWidget(FControlBox);
    FResourceList->setObjectName("ResourceList");
    FBoxSplitter = new QSplitter(Qt::Vertical, FControlBox);
    FBoxSplitter->addWidget(FNavigator);
    FBoxSplitter->addWidget(FResourceList);
    auto *box = new QVBoxLayout(FControlBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(FBoxSplitter);
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->addWidget(FArea);
    FSplitter->addWidget(FControlBox);
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 0);
    FControlBox->setMinimumWidth(FNavigator->sizeHint().width() + 8);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FSplitter);

    connect(FNavigator, &TDateNavigator::SelectionChanged, this, &TSchedulerControl::NavigatorSelected);
    connect(FNavigator, &TDateNavigator::PeriodChanged, this, &TSchedulerControl::PeriodChanged);
    connect(FResourceList, &QListWidget::itemChanged, this, [this](QListWidgetItem *AItem) {
        if (FFilling) return;
        const int index = AItem->data(Qt::UserRole).toInt();
        const bool visible = AItem->checkState() == Qt::Checked;
        if (index < 0 || index >= FStorage->ResourceCount()) return;
        FStorage->SetResourceVisible(index, visible);
        emit ResourceCheckChanged(index, visible);
    });
    SetStorage(&FOwnStorage);
    ApplyColours();
    Relayout();
    SyncNavigator();
    FArea->ScrollToWorkStart();
}

TSchedulerControl::~TSchedulerControl() = default;

QWidget *TSchedulerControl::ViewArea() const { return FArea->viewport(); }

void TSchedulerControl::SetStorage(TSchedulerStorage *AStorage)
{
    if (FStorage) disconnect(FStorage, nullptr, this, nullptr);
    FStorage = AStorage ? AStorage : &FOwnStorage;
    connect(FStorage, &TSchedulerStorage::EventsChanged, this, [this] {
        // A selected event that is gone is no longer selected.
        FSelectedEvents.removeIf([this](const QVariant &id) { return FStorage->EventIndexOf(id) < 0; });
        Relayout();
    });
    connect(FStorage, &TSchedulerStorage::ResourcesChanged, this, [this] {
        Relayout();
        FArea->UpdateScrollRange();
    });
    Relayout();
}

void TSchedulerControl::SetCalendar(const TSchedulerCalendar &ACalendar)
{
    FCalendar = ACalendar;
    FNavigator->SetFirstDayOfWeek(ACalendar.FirstDayOfWeek);
    Relayout();
    SyncNavigator();
}

void TSchedulerControl::SetViewType(TSchedulerViewType AView, const QDate &ADate)
{
    const bool wasTime = FArea->TimeView();
    FView = AView;
    if (ADate.isValid()) FAnchor = ADate;
    FDayCount = 1;
    ClearTimeSelection();
    Relayout();
    SyncNavigator();
    if (!wasTime || AView == TSchedulerViewType::TimeGrid) FArea->ScrollToWorkStart();
    FArea->UpdateScrollRange();
    emit ViewChanged();
}

void TSchedulerControl::ShowDays(const QDate &AFirst, int ACount)
{
    FView = TSchedulerViewType::Day;
    FAnchor = AFirst;
    FDayCount = std::clamp(ACount, 1, 14);
    ClearTimeSelection();
    Relayout();
    SyncNavigator();
    FArea->UpdateScrollRange();
    emit ViewChanged();
}

QList<QDate> TSchedulerControl::VisibleDays() const { return ::VisibleDays(FView, FAnchor, FCalendar, FDayCount); }

QDate TSchedulerControl::FirstVisibleDate() const
{
    const QList<QDate> days = VisibleDays();
    return days.isEmpty() ? FAnchor : days.first();
}

QDate TSchedulerControl::LastVisibleDate() const
{
    const QList<QDate> days = VisibleDays();
    return days.isEmpty() ? FAnchor : days.last();
}

void TSchedulerControl::SetTimeScale(int AMinutes)
{
    FTimeScale = AMinutes == 15 ? 15 : 30;
    const int top = FArea->verticalScrollBar()->value();
    FArea->UpdateScrollRange();
    FArea->verticalScrollBar()->setValue(top);
    FArea->viewport()->update();
}

void TSchedulerControl::SetTimeAsClock(bool AValue)
{
    FTimeAsClock = AValue;
    FArea->viewport()->update();
}

void TSchedulerControl::SetStyleColor(TSchedulerStyle AStyle, TColorValue AValue)
{
    FStyles[size_t(AStyle)] = AValue;
    ApplyColours();
}

void TSchedulerControl::SetStyleColors(const std::array<TColorValue, SchedulerStyleCount> &AValues)
{
    FStyles = AValues;
    ApplyColours();
}

QColor TSchedulerControl::PaintColor(TSchedulerStyle AStyle) const
{
    return ColorFromValue(FStyles[size_t(AStyle)], BuiltInColor(AStyle));
}

void TSchedulerControl::ApplyColours()
{
    const auto handle = [](const QColor &c) {
        return QString("QSplitter::handle { background-color: %1; }").arg(c.name());
    };
    // A style sheet set again re-polishes its widgets even when it says the same.
    for (auto [splitter, style] : {std::pair{FSplitter, TSchedulerStyle::VerticalSplitter},
                                   std::pair{FBoxSplitter, TSchedulerStyle::HorizontalSplitter}}) {
        const QString sheet = handle(PaintColor(style));
        if (splitter->styleSheet() != sheet) splitter->setStyleSheet(sheet);
    }
    FArea->viewport()->update();
}

void TSchedulerControl::SelectEvent(const QVariant &AID)
{
    FSelectedEvents.clear();
    if (AID.isValid() && FStorage->EventIndexOf(AID) >= 0) FSelectedEvents << AID;
    FArea->viewport()->update();
    emit SelectionChanged();
}

void TSchedulerControl::SetTimeSelection(const QDateTime &AStart, const QDateTime &AFinish, const QVariant &AResourceID)
{
    FSelectedEvents.clear();
    FSelStart = AStart;
    FSelFinish = AFinish;
    FSelResource = AResourceID;
    FArea->viewport()->update();
}

void TSchedulerControl::ClearTimeSelection()
{
    // Free time chosen in one view is no choice in the next: its slots and columns differ.
    FSelStart = FSelFinish = QDateTime();
    FSelResource = QVariant();
}

void TSchedulerControl::SetPopupMenus(QMenu *AEventMenu, QMenu *AFreeTimeMenu)
{
    FEventMenu = AEventMenu;
    FFreeTimeMenu = AFreeTimeMenu;
}

void TSchedulerControl::ShowPopup(TSchedulerHit AHit, const QPoint &AGlobal)
{
    emit SelectionChanged();
    QMenu *menu = AHit == TSchedulerHit::Event ? FEventMenu : FFreeTimeMenu;
    if (!menu) return;
    if (OnPopupMenu) OnPopupMenu(AHit, menu);
    if (PopupHandler) PopupHandler(menu, AGlobal);
}

void TSchedulerControl::FinishChange(const TSchedulerEvent &AModified)
{
    bool handled = false;
    if (OnEventModified) OnEventModified(AModified, handled);
    if (!handled) FStorage->UpdateEvent(AModified);
}

void TSchedulerControl::FillResourceChecks()
{
    FFilling = true;
    FResourceList->clear();
    for (int i = 0; i < FStorage->ResourceCount(); ++i) {
        const TSchedulerResource &r = FStorage->Resource(i);
        auto *item = new QListWidgetItem(r.Name, FResourceList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(r.Visible ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, i);
    }
    FFilling = false;
}

void TSchedulerControl::Relayout()
{
    if (FArea->TimeView()) {
        FTimeLayout = LayoutTimeView(*FStorage, VisibleDays());
        FDayLayout = TDayCellLayout();
    } else {
        FTimeLayout = TTimeLayout();
        const QList<QDate> days = VisibleDays();
        FDayLayout = LayoutDayCells(*FStorage, days.isEmpty() ? FAnchor : days.first(), int(days.size() / 7));
    }
    QSet<QDate> bold;
    for (const TSchedulerEvent &e : FStorage->Events())
        if (e.Start.isValid() && FStorage->EventVisible(e)) bold.insert(e.Start.date());
    FNavigator->SetBoldDays(bold);
    FArea->UpdateScrollRange();
    FArea->viewport()->update();
}

void TSchedulerControl::SyncNavigator()
{
    const QDate first = FirstVisibleDate(), last = LastVisibleDate();
    if (FNavigator->SelectionStart() == first && FNavigator->SelectionFinish() == last) return;
    FNavigator->Select(first, last);
    emit SelectedDaysChanged(first, last);
}

void TSchedulerControl::NavigatorSelected(const QDate &AStart, const QDate &AFinish)
{
    // One day picked shows that day; a range shows its days.
    const int count = int(AStart.daysTo(AFinish)) + 1;
    ShowDays(AStart, std::min(count, 14));
    // The navigator keeps the days the user picked when the view shows exactly them.
    emit SelectedDaysChanged(FNavigator->SelectionStart(), FNavigator->SelectionFinish());
}

QString TSchedulerControl::ToolTipAt(const QPoint &APoint) const
{
    const QString header = FArea->ResourceHeaderAt(APoint);
    if (!header.isEmpty()) return header;
    const auto hit = FArea->HitTest(APoint);
    return hit.Event >= 0 ? FStorage->Events()[size_t(hit.Event)].Caption : QString();
}

QRect TSchedulerControl::EventRect(const QVariant &AID) const
{
    const int index = FStorage->EventIndexOf(AID);
    if (index < 0) return {};
    if (FArea->TimeView()) {
        for (const TTimeBox &b : FTimeLayout.Boxes)
            if (b.Event == index) return FArea->BoxRect(b).toRect();
        for (const TAllDayBox &b : FTimeLayout.AllDay)
            if (b.Event == index) return FArea->AllDayRect(b).toRect();
        return {};
    }
    for (const TDayCellItem &item : FDayLayout.Items)
        if (item.Event == index && FArea->ItemShown(item)) return FArea->ItemRect(item).toRect();
    return {};
}

QPoint TSchedulerControl::SlotPoint(const QDate &ADay, const QTime &ATime, int AColumn) const
{
    if (FArea->TimeView()) {
        const int day = int(FTimeLayout.Days.indexOf(ADay));
        if (day < 0) return {-1, -1};
        const int minute = ATime.msecsSinceStartOfDay() / 60000;
        return QPointF(FArea->ColumnX(day, AColumn) + FArea->ColumnWidth() / 2,
                       FArea->MinuteY(minute) + RowHeight / 2.0)
            .toPoint();
    }
    for (int w = 0; w < FDayLayout.WeekStarts.size(); ++w) {
        const qint64 d = FDayLayout.WeekStarts[w].daysTo(ADay);
        if (d >= 0 && d < 7) return FArea->CellRect(w, int(d)).center().toPoint() + QPoint(0, int(FArea->CellHeight() / 4));
    }
    return {-1, -1};
}

void TSchedulerControl::Print(QPagedPaintDevice &ADevice, const QString &ATitle) const
{
    PaintDetails(ADevice, ATitle, DetailsLines(*FStorage, VisibleDays()));
}

void TSchedulerControl::PrintPreview(const QString &ATitle)
{
    QPrinter printer(QPrinter::HighResolution);
    ConfigureSchedulePrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle("Print Preview");
    // A page's width fills the window, which takes most of the screen.
    if (auto *pages = preview.findChild<QPrintPreviewWidget *>()) pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    preview.resize(std::min(work.width() * 9 / 10, 1100), work.height() * 9 / 10);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, ATitle](QPrinter *APrinter) {
        Print(*APrinter, ATitle);
    });
    ShowModal(preview);
}
