#include "TfmSplash.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace {
const char *const MakerURL = "https://www.tolvar.example";
const char *const MakerNotice = "Velmora is a product of Tolvar.";
}

QPixmap PaintProductPicture()
{
    QPixmap pm(TfmSplash::PictureWidth, TfmSplash::PictureHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, pm.height());
    sky.setColorAt(0, QColor(18, 52, 86));
    sky.setColorAt(1, QColor(46, 125, 140));
    p.fillRect(pm.rect(), sky);

    // A stylised heart-rate line running across the picture.
    QPainterPath pulse;
    pulse.moveTo(0, 210);
    const int xs[] = {150, 175, 195, 215, 235, 255, 524};
    const int ys[] = {210, 170, 250, 120, 230, 210, 210};
    for (int i = 0; i < 7; ++i) pulse.lineTo(xs[i], ys[i]);
    p.setPen(QPen(QColor(120, 230, 200, 200), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(pulse);

    // A medical cross in a circle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPoint(420, 200), 70, 70);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(QRect(405, 155, 30, 90), 6, 6);
    p.drawRoundedRect(QRect(375, 185, 90, 30), 6, 6);

    QFont title("Sans Serif", 40, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(32, 40, 400, 70), Qt::AlignLeft | Qt::AlignVCenter, "Velmora");
    QFont sub("Sans Serif", 12);
    p.setFont(sub);
    p.setPen(QColor(220, 240, 245));
    p.drawText(QRect(34, 105, 460, 24), Qt::AlignLeft | Qt::AlignVCenter,
               "Accounts, claims and charts for surgical facilities");
    return pm;
}

TfmSplash::TfmSplash(QWidget *AOwner, bool ATimer) : QDialog(AOwner), FTimer(ATimer)
{
    setWindowTitle("About");
    setFont(QFont("MS Sans Serif"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    imgSplash = new QLabel(this);
    imgSplash->setObjectName("imgSplash");
    imgSplash->setGeometry(0, 0, PictureWidth, PictureHeight);
    imgSplash->setPixmap(PaintProductPicture());

    lblTolvarURL = new QLabel(this);
    lblTolvarURL->setObjectName("lblTolvarURL");
    lblTolvarURL->setText(QString("<a href=\"%1\">%1</a>").arg(MakerURL));
    lblTolvarURL->setOpenExternalLinks(true);
    lblTolvarURL->setAttribute(Qt::WA_TranslucentBackground);
    lblTolvarURL->move(32, 272);
    lblTolvarURL->adjustSize();

    lblNotice = new QLabel(MakerNotice, this);
    lblNotice->setObjectName("lblNotice");
    lblNotice->setStyleSheet("color: white;");
    lblNotice->setAttribute(Qt::WA_TranslucentBackground);
    lblNotice->move(335, 24);
    lblNotice->adjustSize();

    pnButtons = new QWidget(this);
    pnButtons->setObjectName("pnButtons");
    pnButtons->setGeometry(0, PictureHeight, PictureWidth, ButtonPanelHeight);
    btnOK = new QPushButton("&OK", pnButtons);
    btnOK->setObjectName("btnOK");
    btnOK->move(440, 4);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);

    tmSplash = new QTimer(this);
    tmSplash->setObjectName("tmSplash");
    tmSplash->setInterval(3000);
    tmSplash->setSingleShot(true);
    connect(tmSplash, &QTimer::timeout, this, &QDialog::close);

    if (FTimer) {
        pnButtons->hide();
        btnOK->hide();
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setFixedSize(PictureWidth, PictureHeight);
    } else {
        btnOK->show();
        setFixedSize(PictureWidth, PictureHeight + ButtonPanelHeight);
    }
}

void TfmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FTimer) tmSplash->start();
}
