#include "TfmPCDetail.h"

#include "FormRoutines.h"
#include "PlatformFacts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

TfmPCDetail::TfmPCDetail(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Environment Detail");
    gbModal->setTitle("PC Details");
    lbScreenRes = new QLabel(gbModal);
    lbScreenRes->setObjectName("lbScreenRes");
    lbMemory = new QLabel(gbModal);
    lbMemory->setObjectName("lbMemory");
    lbAppName = new QLabel(gbModal);
    lbAppName->setObjectName("lbAppName");
    btnBugReportTest = new QPushButton("Bug Report Test", gbModal);
    auto *box = new QVBoxLayout(gbModal);
    auto *form = new QFormLayout;
    form->addRow("Screen Resolution:", lbScreenRes);
    form->addRow("Total Memory:", lbMemory);
    form->addRow("Application Name:", lbAppName);
    box->addLayout(form);
    box->addWidget(btnBugReportTest, 0, Qt::AlignLeft);
    btnOK->hide();
    btnCancel->setText("&Close");

    const QScreen *screen = QApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    lbScreenRes->setText(QString("%1 x %2").arg(area.width()).arg(area.height()));
    lbMemory->setText(TotalMemoryText());
    lbAppName->setText(QFileInfo(QCoreApplication::applicationFilePath()).fileName() + " (" + GetVersionString() + ")");
    // The error takes the road of every unexpected error: the program's error box.
    connect(btnBugReportTest, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnBugReportTestClick(); }); });
}

void TfmPCDetail::btnBugReportTestClick() { throw std::runtime_error("Testing the bug report system."); }

QString TfmPCDetail::TotalMemoryText()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return QString::fromStdString(std::system_category().message(int(GetLastError())));
    return QString::number(quint64(status.ullTotalPhys));
#else
    errno = 0;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages < 0 || pageSize < 0) return QString::fromLocal8Bit(std::strerror(errno ? errno : EINVAL));
    return QString::number(quint64(pages) * quint64(pageSize));
#endif
}
