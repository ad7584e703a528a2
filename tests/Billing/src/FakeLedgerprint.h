#pragma once
// The stand-in reports library of fakeledgerprint/, copied into a folder under the real library's name and held
// open by the test itself (below the program's loader, which drops the module for all its users at unload), so
// that what each binding passed stays readable after the binding unloaded the library.

#include "SharedLibrary.h"
#include "TBillingReports.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>

class TFakeLedgerprint
{
public:
    // Copies the stand-in into AFolder as AName ("ledgerprint" by default, named the platform's way).
    explicit TFakeLedgerprint(const QString &AFolder, const QString &AName = QString())
    {
        QDir().mkpath(AFolder);
        FPath = AName.isEmpty() ? TBillingReports::LibraryPath(AFolder) : QDir(AFolder).filePath(AName);
        EXPECT_TRUE(QFile::copy(ProgramLibraryPath("velmora_fakeledgerprint"), FPath));
        FHandle = dlopen(FPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(FHandle, nullptr) << dlerror();
        Reset(1);
    }
    ~TFakeLedgerprint()
    {
        if (FHandle) dlclose(FHandle);
    }
    TFakeLedgerprint(const TFakeLedgerprint &) = delete;
    TFakeLedgerprint &operator=(const TFakeLedgerprint &) = delete;

    QString Path() const { return FPath; }
    // The calls since the last reset, each followed by ";".
    QString Log()
    {
        const auto log = reinterpret_cast<const char *(*)()>(Resolve("FakeLog"));
        return log ? QString::fromUtf8(log()) : QString();
    }
    // DBConnect's next answer; -1 makes it raise.
    void Reset(int AConnectResult)
    {
        if (const auto reset = reinterpret_cast<void (*)(int)>(Resolve("FakeReset"))) reset(AConnectResult);
    }

private:
    void *Resolve(const char *AName)
    {
        void *fn = FHandle ? dlsym(FHandle, AName) : nullptr;
        EXPECT_NE(fn, nullptr) << AName;
        return fn;
    }

    QString FPath;
    void *FHandle = nullptr;
};
