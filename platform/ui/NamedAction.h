#pragma once
// Menu and tool-bar commands carry object names: tests and the every-action walks find a command by its name.

#include <QAction>
#include <QString>
#include <QWidget>

// Adds the command to the menu or tool bar, named.
inline QAction *AddNamedAction(QWidget *AOwner, const char *AName, const QString &ACaption)
{
    QAction *a = AOwner->addAction(ACaption);
    a->setObjectName(AName);
    return a;
}
