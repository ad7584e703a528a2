#include "TDateNavigator.h"

#include "SchedulerLayout.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

TDateNavigator::TDateNavigator(QWidget *AParent) : QWidget(AParent)
{
    setObjectName("DateNavigator");
    const QDate today = QDate::currentDate();
    FMonth = QDate(today.year(), today.month(), 1);
    setMouseTracking(false);
    setMinimumSize(sizeHint());
}

QSize TDateNavigator::sizeHint() const { return {7 * 26, 26 + 18 + 6 * 18}; }

int TDateNavigator::CellWidth() const { return std::max(18, width() / 7); }
int TDateNavigator::CellHeight() const { return std::max(14, (height() - HeaderHeight()) / 7); }
int TDateNavigator::HeaderHeight() const { return 26; }

void TDateNavigator::SetFirstDayOfWeek(Qt::DayOfWeek ADay)
{
    FFirstDayOfWeek = ADay;
    update();
}

QDate TDateNavigator::FirstVisibleDate() const { return WeekStart(FMonth, FFirstDayOfWeek); }

void TDateNavigator::SetMonth(const QDate &AMonth)
{
    const QDate month(AMonth.year(), AMonth.month(), 1);
    if (month == FMonth) return;
    FMonth = month;
    update();
    emit PeriodChanged(FirstVisibleDate(), LastVisibleDate());
}

void TDateNavigator::SetFirstDate(const QDate &ADate)
{
    if (ADate.isValid()) SetMonth(ADate);
}

void TDateNavigator::Select(const QDate &AStart, const QDate &AFinish)
{
    FSelStart = std::min(AStart, AFinish);
    FSelFinish = std::max(AStart, AFinish);
    if (FSelStart < FirstVisibleDate() || FSelStart > LastVisibleDate()) SetMonth(FSelStart);
    update();
}

void TDateNavigator::SetBoldDays(const QSet<QDate> &ADays)
{
    FBoldDays = ADays;
    update();
}

QRect TDateNavigator::PriorButtonRect() const { return {0, 0, HeaderHeight(), HeaderHeight()}; }
QRect TDateNavigator::NextButtonRect() const { return {width() - HeaderHeight(), 0, HeaderHeight(), HeaderHeight()}; }

QRect TDateNavigator::DayRect(const QDate &ADate) const
{
    const int index = int(FirstVisibleDate().daysTo(ADate));
    if (index < 0 || index >= 42) return {};
    return {(index % 7) * CellWidth(), HeaderHeight() + CellHeight() * (1 + index / 7), CellWidth(), CellHeight()};
}

QDate TDateNavigator::DateAt(const QPoint &APoint) const
{
    const int row = (APoint.y() - HeaderHeight()) / CellHeight() - 1;
    const int column = APoint.x() / CellWidth();
    if (APoint.y() < HeaderHeight() + CellHeight() || row < 0 || row > 5 || column < 0 || column > 6) return {};
    return FirstVisibleDate().addDays(row * 7 + column);
}

void TDateNavigator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    p.fillRect(QRect(0, 0, width(), HeaderHeight()), pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(PriorButtonRect(), Qt::AlignCenter, "\u25C0");
    p.drawText(NextButtonRect(), Qt::AlignCenter, "\u25B6");
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(0, 0, width(), HeaderHeight()), Qt::AlignCenter, QLocale().toString(FMonth, "MMMM yyyy"));

    const QLocale locale;
    for (int c = 0; c < 7; ++c) {
        const int day = (int(FFirstDayOfWeek) - 1 + c) % 7 + 1;
        p.drawText(QRect(c * CellWidth(), HeaderHeight(), CellWidth(), CellHeight()), Qt::AlignCenter,
                   locale.dayName(day, QLocale::ShortFormat).left(2));
    }
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 42; ++i) {
        const QDate d = FirstVisibleDate().addDays(i);
        const QRect r = DayRect(d);
        const bool selected = HasSelection() && d >= FSelStart && d <= FSelFinish;
        if (selected) p.fillRect(r, pal.color(QPalette::Highlight));
        QFont f = font();
        f.setBold(FBoldDays.contains(d));
        p.setFont(f);
        p.setPen(selected ? pal.color(QPalette::HighlightedText)
                          : d.month() == FMonth.month() ? pal.color(QPalette::Text) : QColor(Qt::gray));
        p.drawText(r, Qt::AlignCenter, QString::number(d.day()));
        if (d == today) {
            p.setPen(QColor(Qt::red));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

void TDateNavigator::ExtendTo(const QDate &ADate)
{
    FSelStart = std::min(FAnchor, ADate);
    FSelFinish = std::max(FAnchor, ADate);
    update();
}

void TDateNavigator::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton) return;
    const QPoint pos = AEvent->position().toPoint();
    if (PriorButtonRect().contains(pos)) return SetMonth(FMonth.addMonths(-1));
    if (NextButtonRect().contains(pos)) return SetMonth(FMonth.addMonths(1));
    const QDate d = DateAt(pos);
    if (!d.isValid()) return;
    if (!(AEvent->modifiers() & Qt::ShiftModifier) || !HasSelection()) FAnchor = d;
    ExtendTo(d);
    FSelecting = true;
}

void TDateNavigator::mouseMoveEvent(QMouseEvent *AEvent)
{
    if (!FSelecting) return;
    const QDate d = DateAt(AEvent->position().toPoint());
    if (d.isValid()) ExtendTo(d);
}

void TDateNavigator::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (!FSelecting || AEvent->button() != Qt::LeftButton) return;
    FSelecting = false;
    // A day of a neighbouring month brings that month into view.
    if (FSelStart == FSelFinish && FSelStart.month() != FMonth.month()) SetMonth(FSelStart);
    emit SelectionChanged(FSelStart, FSelFinish);
}
