// Fuzz target of the settings-file reader: any file named with -i loads into the machine settings or reports
// what it could not read, never a crash; a stored password either decrypts or is reported, never taken from
// another group.
//
// The input is the file's text.

#include "InstallationSecrets.h"
#include "TRegistry.h"
#include "TSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> Folder;

[[noreturn]] void Fail(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "%s\n  input: %s\n", what, input.toPercentEncoding(" =[]\n").constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    Folder = std::make_unique<QTemporaryDir>();
    // The machine settings of this run, with a known pass phrase, so the seeds' passwords decrypt.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::SystemScope, Folder->path() + "/machine");
        QSettings::setPath(format, QSettings::UserScope, Folder->path() + "/user");
    }
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKey(SecretsKey, true)) Fail("the machine settings cannot be written", {});
    reg.WriteString(AesPassPhraseValue, "FuzzPassPhraseOfThirtyEightCharacters1");
    reg.CloseKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536) return 0;
    static int counter = 0;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // A new name each time: the reader caches files by name.
    const QString name = QDir(Folder->path()).filePath(QString("site%1.ini").arg(++counter));
    {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size()) Fail("the file cannot be written", input);
    }
    SettingsFileName = name;
    TSettings settings((QString()));
    if (!settings.UseINI()) Fail("an existing -i file is not read", input);
    if (!settings.Load() && !settings.LoadError().contains("stored password of") &&
        !settings.LoadError().contains("it was not read"))
        Fail("a load error that names no stored password", input);
    QFile::remove(name);
    return 0;
}
