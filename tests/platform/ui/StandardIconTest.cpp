// The toolbar icons read on first paint show the same pixels as the style's own icons, at every size, mode and
// state a widget asks for.

#include "StandardIcon.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(StandardIconTest, PaintsWhatTheStylePaints)
{
    for (QStyle::StandardPixmap sp : {QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView,
                                      QStyle::SP_FileDialogListView, QStyle::SP_FileIcon, QStyle::SP_DirIcon,
                                      QStyle::SP_DialogCloseButton, QStyle::SP_DriveNetIcon}) {
        // Both icons live through the loops below, so later sizes and modes are asked of icons
        // that have already served others.
        const QIcon ours = StandardIcon(sp), style = QApplication::style()->standardIcon(sp);
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            EXPECT_EQ(ours.availableSizes(QIcon::Normal, state), style.availableSizes(QIcon::Normal, state)) << sp;
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (int size : {8, 16, 20, 24, 32, 48, 100, 128, 256}) {
                    const QSize s(size, size);
                    SCOPED_TRACE(testing::Message() << "icon " << sp << " state " << state << " mode " << mode
                                                    << " size " << size);
                    EXPECT_EQ(ours.actualSize(s, mode, state), style.actualSize(s, mode, state));
                    // QPixmap has no comparison by content; QImage compares size and pixels.
                    EXPECT_EQ(ours.pixmap(s, mode, state).toImage(), style.pixmap(s, mode, state).toImage());
                    // At a device pixel ratio of 2.0 a size of 16 asks for up to 32 device pixels.
                    EXPECT_EQ(ours.pixmap(s, 2.0, mode, state).toImage(), style.pixmap(s, 2.0, mode, state).toImage());
                }
            }
            // Painted into a rectangle, as a tool button does.
            QImage a(40, 30, QImage::Format_ARGB32_Premultiplied), b = a;
            // A new QImage has uninitialised pixels, and b shares them with a until this fill
            // detaches it. Both need the same background, since it shows through transparent
            // parts.
            a.fill(Qt::white);
            b.fill(Qt::white);
            {
                // The inner block ends both painters before the images are compared.
                QPainter pa(&a), pb(&b);
                // Smaller pixmaps are centred: one of 16 pixels starts at (6, 7), as 2 + 4 and 3 +
                // 4.
                ours.paint(&pa, QRect(2, 3, 24, 24), Qt::AlignCenter, QIcon::Normal, state);
                style.paint(&pb, QRect(2, 3, 24, 24), Qt::AlignCenter, QIcon::Normal, state);
            }
            EXPECT_EQ(a, b) << sp;
        }
    }
}
