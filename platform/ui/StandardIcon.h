#pragma once
// The style's standard icon for toolbars and buttons that are built at every start. The style decodes each of its
// images at every size as soon as the icon is made; this one reads only the image a widget paints, when it first
// paints it, and shows the same pixels. Where the icon comes from a desktop theme, it is the style's own.

#include <QIcon>
#include <QStyle>

QIcon StandardIcon(QStyle::StandardPixmap AIcon);
