#pragma once
// What the benches share: settings kept out of the user's folders, and a figure measured over several runs (the
// median time, and the most memory one run added to the process).

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// Preferences, machine settings and the log go to the folder.
inline void KeepSettingsIn(const QString &AFolder)
{
    qputenv("HOME", AFolder.toUtf8());
    qputenv("XDG_CONFIG_HOME", (AFolder + "/config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (AFolder + "/machine").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", AFolder.toUtf8());
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto scope : {QSettings::SystemScope, QSettings::UserScope}) QSettings::setPath(format, scope, AFolder);
}

// A line of /proc/self/status in KiB ("VmHWM", "VmRSS"); 0 where there is none.
inline double StatusKiB(const char *AName)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(AName)) return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Sets the peak memory of the process back to what it holds now.
inline void ResetPeak()
{
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

struct TFigure
{
    double Ms = 0;        // median
    double PeakMiB = 0;   // the most one run added to the process's peak
    std::vector<double> All;
};

inline TFigure Measure(int ARuns, const std::function<void()> &ARun)
{
    TFigure figure;
    for (int i = 0; i < ARuns; ++i) {
        ResetPeak();
        const double before = StatusKiB("VmRSS");
        QElapsedTimer t;
        t.start();
        ARun();
        figure.All.push_back(t.nsecsElapsed() / 1e6);
        figure.PeakMiB = std::max(figure.PeakMiB, (StatusKiB("VmHWM") - before) / 1024);
    }
    std::vector<double> sorted = figure.All;
    std::sort(sorted.begin(), sorted.end());
    figure.Ms = sorted[sorted.size() / 2];
    return figure;
}

// The value below which the given share of the sorted values lies (0.5 the median, 0.95 the 95th percentile).
inline double Percentile(std::vector<double> AValues, double AShare)
{
    if (AValues.empty()) return 0;
    std::sort(AValues.begin(), AValues.end());
    const std::size_t at = std::min(AValues.size() - 1, std::size_t(AShare * double(AValues.size())));
    return AValues[at];
}

} // namespace bench
