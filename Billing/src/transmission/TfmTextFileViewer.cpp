#include "TfmTextFileViewer.h"

#include "Preferences.h"

#include "Dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <stdexcept>

TfmTextFileViewer::TfmTextFileViewer(QWidget *AOwner, const QString &AFileName) : QDialog(AOwner)
{
    setWindowTitle("Text File Viewer");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont f("Calibri");
    f.setPixelSize(15);
    bool isNumber = false;
    const int size = ReadSetting("AllForms", "FontSize").trimmed().toInt(&isNumber);
    if (isNumber && size > 0) f.setPointSize(size);
    setFont(f);

    pnBottom = new QWidget(this);
    RzPanel1 = new QWidget(pnBottom);
    btnClose = new QPushButton("&Close", RzPanel1);
    pnText = new QWidget(this);
    gbText = new QGroupBox("File Contents", pnText);
    memFileLines = new QPlainTextEdit(gbText);
    memFileLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    memFileLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memFileLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    (new QVBoxLayout(gbText))->addWidget(memFileLines);
    (new QVBoxLayout(pnText))->addWidget(gbText);
    auto *closeRow = new QHBoxLayout(RzPanel1);
    closeRow->setContentsMargins(0, 0, 0, 0);
    closeRow->addWidget(btnClose);
    auto *bottom = new QHBoxLayout(pnBottom);
    bottom->addStretch();
    bottom->addWidget(RzPanel1);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pnText, 1);
    main->addWidget(pnBottom);
    setFixedSize(684, 468);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });

    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QString("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()).toStdString());
    // The files shown are one byte per character (Latin-1): each byte is its character. One memo line per file
    // line, whether the file ends its lines with CR LF, LF or CR.
    QStringList lines = QString::fromLatin1(file.readAll()).split(QRegularExpression("\r\n|\r|\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    memFileLines->setPlainText(lines.join('\n'));
}
