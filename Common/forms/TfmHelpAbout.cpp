#include "TfmHelpAbout.h"

#include "FormRoutines.h"
#include "PlatformFacts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVBoxLayout>
#include <stdexcept>

TfmHelpAbout::TfmHelpAbout(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    setObjectName("fmHelpAbout");
    setWindowTitle("About");
    ApplyDesignedFont(this);
    auto *box = new QGroupBox("About", this);
    lbApplication = new QLabel("Application: " + QFileInfo(QCoreApplication::applicationFilePath()).fileName(), box);
    QString version = GetVersionString();
    if (version.startsWith("Version: ")) version = version.mid(9);
    lbVersion = new QLabel("Version: " + version, box);
    lbLegal = new QLabel(QString("Copyright (C) Velmora"), box);
    lbOS = new QLabel("OS: " + OSVersionText(), box);
    QString account, domain;
    try {
        GetCurrentUserSid(account, domain);
    } catch (const std::exception &) {
    }
    lbCurrentUser = new QLabel("Current User: " + domain + "\\" + account, box);
    auto *lines = new QVBoxLayout(box);
    for (QLabel *l : {lbApplication, lbVersion, lbLegal, lbOS, lbCurrentUser}) lines->addWidget(l);
    btnClose = DialogButton("&Close", this);
    btnErrorReportTest = DialogButton("Error Report Test", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(ButtonRow({btnErrorReportTest}, {btnClose}));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    ConnectGuarded(btnErrorReportTest, [this] { btnErrorReportTestClick(); });
}

TfmHelpAbout::~TfmHelpAbout() = default;

QString TfmHelpAbout::OSVersionText()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() == QOperatingSystemVersion::Windows)
        return QString("%1.%2.%3.%4").arg(os.majorVersion()).arg(os.minorVersion()).arg(os.microVersion()).arg(2);
    // Elsewhere the kernel's version, and platform 0.
    const QStringList parts = QSysInfo::kernelVersion().split(QRegularExpression("[^0-9]+"), Qt::SkipEmptyParts);
    const auto part = [&](int i) { return i < parts.size() ? parts[i] : QString("0"); };
    return QString("%1.%2.%3.%4").arg(part(0), part(1), part(2)).arg(0);
}

void TfmHelpAbout::btnErrorReportTestClick() { throw std::runtime_error("Exeption Report Test"); }
