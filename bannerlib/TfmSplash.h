#pragma once
// The product picture, as a timed borderless splash or as the modal About box.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class TfmSplash : public QDialog
{
    Q_OBJECT
public:
    TfmSplash(QWidget *AOwner, bool ATimer);

    static constexpr int PictureWidth = 524;
    static constexpr int PictureHeight = 350;
    static constexpr int ButtonPanelHeight = 30;

    QLabel *imgSplash = nullptr;
    QLabel *lblTolvarURL = nullptr;
    QLabel *lblNotice = nullptr;
    QWidget *pnButtons = nullptr;
    QPushButton *btnOK = nullptr;
    QTimer *tmSplash = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool FTimer;
};

// The picture is drawn, not loaded: the library carries no image files.
QPixmap PaintProductPicture();
