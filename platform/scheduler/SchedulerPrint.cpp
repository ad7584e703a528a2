#include "SchedulerPrint.h"

#include "SchedulerLayout.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

QString ShortTimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(":ss").remove(".ss");
    return format;
}

std::vector<TDetailsLine> DetailsLines(const TSchedulerStorage &AStorage, const QList<QDate> &ADays)
{
    std::vector<TDetailsLine> lines;
    const QLocale locale;
    const auto &events = AStorage.Events();
    for (const QDate &day : ADays) {
        std::vector<const TSchedulerEvent *> today;
        for (const TSchedulerEvent &e : events) {
            if (!e.Start.isValid() || !AStorage.EventVisible(e)) continue;
            QDate first, last;
            EventDays(e, first, last);
            if (day >= first && day <= last) today.push_back(&e);
        }
        std::stable_sort(today.begin(), today.end(),
                         [](const TSchedulerEvent *a, const TSchedulerEvent *b) { return a->Start < b->Start; });
        lines.push_back({true, QString(), QString(), locale.toString(day, QLocale::LongFormat), QString()});
        for (const TSchedulerEvent *e : today) {
            TDetailsLine line;
            line.Time = IsAllDayEvent(*e) ? QString("All day")
                                          : locale.toString(e->Start.time(), ShortTimeFormat()) + " - " +
                                                locale.toString(e->Finish.time(), ShortTimeFormat());
            const int r = AStorage.ResourceIndexOf(e->ResourceID);
            if (r >= 0) line.Resource = AStorage.Resource(r).Name;
            line.Text = QString(e->Caption).replace("\r\n", " / ").replace('\n', " / ");
            if (!e->Location.isEmpty()) line.Text += ", " + e->Location;
            line.Message = e->Message.simplified();
            lines.push_back(line);
        }
    }
    return lines;
}

void ConfigureSchedulePrinter(QPrinter &APrinter)
{
    APrinter.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch));
}

int PaintDetails(QPagedPaintDevice &ADevice, const QString &ATitle, const std::vector<TDetailsLine> &ALines)
{
    QPainter p(&ADevice);
    if (!p.isActive()) return 0;
    const QRectF page = ADevice.pageLayout().paintRectPixels(ADevice.logicalDpiX());
    const QRectF area(0, 0, page.width(), page.height());   // the painter's origin is the printable area already
    const double inch = ADevice.logicalDpiY();
    const double gap = 0.3 * inch;   // header and footer 0.2 inch from the paper: 0.3 inch into the margin
    const QFontMetricsF fm(p.font(), &ADevice);
    const double line = fm.height() * 1.3;
    int pages = 1;
    double y = area.top();
    const auto header = [&] {
        p.drawText(QRectF(area.left(), area.top() - gap, area.width(), gap), Qt::AlignLeft | Qt::AlignVCenter, ATitle);
        p.drawText(QRectF(area.left(), area.bottom(), area.width(), gap), Qt::AlignRight | Qt::AlignVCenter,
                   QString("Page %1").arg(pages));
        y = area.top();
    };
    header();
    const double timeWidth = area.width() * 0.22, resourceWidth = area.width() * 0.22;
    for (const TDetailsLine &l : ALines) {
        const int rows = l.Message.isEmpty() || l.DayLine ? 1 : 2;
        if (y + rows * line > area.bottom()) {
            ADevice.newPage();
            ++pages;
            header();
        }
        if (l.DayLine) {
            p.fillRect(QRectF(area.left(), y, area.width(), line), QColor(220, 220, 220));
            QFont bold = p.font();
            bold.setBold(true);
            p.save();
            p.setFont(bold);
            p.drawText(QRectF(area.left() + 4, y, area.width() - 8, line), Qt::AlignLeft | Qt::AlignVCenter, l.Text);
            p.restore();
            y += line;
            continue;
        }
        p.drawText(QRectF(area.left() + 4, y, timeWidth, line), Qt::AlignLeft | Qt::AlignVCenter, l.Time);
        p.drawText(QRectF(area.left() + timeWidth, y, resourceWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(l.Resource, Qt::ElideRight, resourceWidth - 4));
        const double textLeft = area.left() + timeWidth + resourceWidth;
        p.drawText(QRectF(textLeft, y, area.right() - textLeft, line), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(l.Text, Qt::ElideRight, area.right() - textLeft));
        y += line;
        if (rows == 2) {
            p.drawText(QRectF(textLeft, y, area.right() - textLeft, line), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(l.Message, Qt::ElideRight, area.right() - textLeft));
            y += line;
        }
    }
    return pages;
}
