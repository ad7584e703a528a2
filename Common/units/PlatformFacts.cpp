#include "PlatformFacts.h"

#include "TRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString GetCurrentUserSid(QString &AAccountName, QString &ADomain)
{
    TSid sid;
    sid.IdentifierAuthority[5] = 22;   // the authority of Unix accounts
#ifdef Q_OS_UNIX
    const uid_t uid = geteuid();
    const passwd *pw = getpwuid(uid);
    if (!pw || !pw->pw_name || !*pw->pw_name)
        throw std::runtime_error("The account of user id " + std::to_string(uid) + " cannot be looked up.");
    AAccountName = QString::fromLocal8Bit(pw->pw_name).left(80);
    sid.SubAuthority = {1, uint32_t(uid)};
#else
    AAccountName = qEnvironmentVariable("USERNAME").left(80);
    if (AAccountName.isEmpty()) throw std::runtime_error("The account of this process cannot be looked up.");
    sid.SubAuthority = {1, uint32_t(qHash(AAccountName))};
#endif
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ADomain = reg.OpenKeyReadOnly("\\Software\\Tolvar\\") ? reg.ReadString("UserDomain").trimmed() : QString();
    return SidToString(&sid);
}

QString SidToString(const TSid *ASid)
{
    if (!ASid || ASid->Revision != 1 || ASid->SubAuthority.size() > 15)
        throw std::runtime_error("Invalid Security ID Exception");
    const uint8_t *a = ASid->IdentifierAuthority;
    QString r = "S-1-";
    if (a[0] != 0 || a[1] != 0) {
        r += "0x";
        for (int i = 0; i < 6; ++i) r += QString("%1").arg(a[i], 2, 16, QChar('0'));
    } else {
        r += QString::number((uint32_t(a[2]) << 24) | (uint32_t(a[3]) << 16) | (uint32_t(a[4]) << 8) | a[5]);
    }
    for (uint32_t s : ASid->SubAuthority) r += '-' + QString::number(s);
    return r;
}

QString GetVersionString()
{
    QStringList parts = QString(VELMORA_VERSION).split('.');
    while (parts.size() < 4) parts << "0";
    return QString("Version: %1.%2.%3.%4").arg(parts[0].toInt()).arg(parts[1].toInt()).arg(parts[2].toInt())
        .arg(parts[3].toInt());
}

QString GetSpecialFolderPath(int AFolder)
{
    if (AFolder != CSIDL_PERSONAL) return {};
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString GetMyDocumentsFolder() { return GetSpecialFolderPath(CSIDL_PERSONAL); }

#ifdef Q_OS_UNIX
namespace {
// A folder only this account may enter: made when missing; taken only when it is a real folder (no link) of
// this account, its permissions for others taken away.
bool PrivateFolder(const QString &APath)
{
    const QByteArray path = QFile::encodeName(APath);
    ::mkdir(path.constData(), 0700);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    return (st.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
}
} // namespace
#endif

QString GetTempDirectory()
{
#ifdef Q_OS_UNIX
    // The system's temporary folder is shared by every account of the machine: each account writes into a folder
    // of its own there, so files with fixed names (the spelling dictionaries) never meet another account's.
    const QString base = QDir::tempPath();
    const QString own = base + "/velmora-" + QString::number(::geteuid());
    if (PrivateFolder(own)) return own + '/';
    // Somebody else holds that name: a private folder of this process.
    static QString fallback;
    if (fallback.isEmpty() || !fallback.startsWith(base + '/') || !PrivateFolder(fallback)) {
        QByteArray pattern = QFile::encodeName(own + "-XXXXXX");
        fallback = ::mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : QString();
    }
    if (!fallback.isEmpty()) return fallback + '/';
#endif
    return QDir::toNativeSeparators(QDir::tempPath() + '/');
}

uint32_t GetFileSizeOf(const QString &AFileName)
{
    const QFileInfo fi(AFileName);
    if (!fi.isFile()) return INVALID_FILE_SIZE;
    return uint32_t(uint64_t(fi.size()) & 0xFFFFFFFFu);
}

bool DebuggerPresent()
{
#ifdef Q_OS_LINUX
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:")) return line.mid(10).trimmed().toInt() != 0;
#endif
    return false;
}
