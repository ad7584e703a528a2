#pragma once
// The application's style: the platform's own, except that the standard icons every program builds at start
// (toolbar buttons, the menu bar's and toolbars' extension arrows, a maximised child window's menu button) read
// their images when first painted, and only the image of the size painted. The base style decodes every size of
// an icon as soon as the icon is made, and its first image read loads every image-format plugin. The pixels shown
// are the base style's own; where the icons come from a desktop theme or another style, the base style makes
// them. Whether the theme holds them is read from its up-to-date icon caches where it has them, not from its
// index. A group box's frame image is read as what it is, without loading the image-format plugins. A main window's
// toolbar is painted in pieces, so the raster engine keeps its fills on the painting thread instead of starting
// threads.

#include <QProxyStyle>

// The key under which the pixmap cache holds a file's pixmap once QPixmap has read it by its name.
QString PixmapFileKey(const QString &AFile);

class TLazyIconStyle : public QProxyStyle
{
public:
    TLazyIconStyle();
    QIcon standardIcon(StandardPixmap AIcon, const QStyleOption *AOption = nullptr,
                       const QWidget *AWidget = nullptr) const override;
    void drawControl(ControlElement AElement, const QStyleOption *AOption, QPainter *APainter,
                     const QWidget *AWidget = nullptr) const override;
    void drawPrimitive(PrimitiveElement AElement, const QStyleOption *AOption, QPainter *APainter,
                       const QWidget *AWidget = nullptr) const override;
};
