#pragma once
// The calendar control's month date navigator: one month in six week rows (with the neighbouring months' days
// greyed), arrows to the previous and next month, and a selection of consecutive days made with a click, a
// drag or a shift-click. Days that hold events are drawn bold.
//
//   navigator.SetFirstDate(QDate(2026, 3, 1));   // shows March 2026
//   navigator.FirstVisibleDate();                // the Sunday before 1 March (with Sunday as first day)
//   connect(&navigator, &TDateNavigator::PeriodChanged, ...);      // another month is shown
//   connect(&navigator, &TDateNavigator::SelectionChanged, ...);   // the user selected days

#include <QDate>
#include <QSet>
#include <QWidget>

class TDateNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit TDateNavigator(QWidget *AParent = nullptr);

    void SetFirstDayOfWeek(Qt::DayOfWeek ADay);
    Qt::DayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }

    // The first day of the month shown; setting it shows that date's month (PeriodChanged when it changes).
    QDate FirstDate() const { return FMonth; }
    void SetFirstDate(const QDate &ADate);
    // The first and last day the six week rows show, the neighbouring months' days included.
    QDate FirstVisibleDate() const;
    QDate LastVisibleDate() const { return FirstVisibleDate().addDays(41); }

    // The selected days, first to last (one day at least once anything was selected).
    QDate SelectionStart() const { return FSelStart; }
    QDate SelectionFinish() const { return FSelFinish; }
    bool HasSelection() const { return FSelStart.isValid(); }
    // Selects the days from the program (no SelectionChanged); shows the first one's month when not visible.
    void Select(const QDate &AStart, const QDate &AFinish);
    void SetBoldDays(const QSet<QDate> &ADays);

    // The day under a point, invalid outside the day cells; the rectangle of a day cell (tests click it).
    QDate DateAt(const QPoint &APoint) const;
    QRect DayRect(const QDate &ADate) const;
    QRect PriorButtonRect() const;
    QRect NextButtonRect() const;

    QSize sizeHint() const override;

signals:
    void PeriodChanged(const QDate &AFirstVisible, const QDate &ALastVisible);
    void SelectionChanged(const QDate &AStart, const QDate &AFinish);

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    void SetMonth(const QDate &AMonth);
    void ExtendTo(const QDate &ADate);
    int CellWidth() const;
    int CellHeight() const;
    int HeaderHeight() const;

    Qt::DayOfWeek FFirstDayOfWeek = Qt::Sunday;
    QDate FMonth;
    QDate FSelStart, FSelFinish, FAnchor;
    bool FSelecting = false;
    QSet<QDate> FBoldDays;
};
