#pragma once
// A dialog that sees key strokes before its controls do (key preview): every key pressed in
// the dialog or any of its controls goes first to KeyDown, and what KeyDown uses goes no further. Enter belongs
// to the dialog, so no button takes it as the default button.

#include <QDialog>

class QKeyEvent;

class TKeyPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // True when the key was used; ATarget is the control that has the focus (or the dialog).
    virtual bool KeyDown(int AKey, QObject *ATarget) = 0;

protected:
    using QDialog::QDialog;
    // Call once the controls exist (controls made later are covered by calling it again).
    void PreviewKeys();
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
};
