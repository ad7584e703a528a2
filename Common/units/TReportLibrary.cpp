#include "TReportLibrary.h"

#include "Dialogs.h"
#include "SharedLibrary.h"
#include "TdmMain.h"

#include <QDir>
#include <QFileInfo>
#include <cstdint>

int TReportLibrary::DBConnect(const QString &DBParams, const TSecurityControl *ASecurityControl)
{
    const std::u16string params = Copy(DBParams);
    return CallExport<int32_t (*)(const char16_t *, const void *)>("DBConnect", params.c_str(), ASecurityControl);
}

int TReportLibrary::DBDisconnect() { return CallExport<int32_t (*)()>("DBDisconnect"); }

int TReportLibrary::RunSelectedReport(TWindowHandle AppHandle)
{
    return CallExport<int32_t (*)(TWindowHandle)>("RunSelectedReport", AppHandle);
}

std::u16string TReportLibrary::Copy(const QString &AText)
{
    return std::u16string(reinterpret_cast<const char16_t *>(AText.utf16()), size_t(AText.size()));
}

QString TReportLibrary::MainConnectionParams()
{
    // The values the main connection was opened with, as the library's data module reads them.
    return QStringList{"HostName=" + dmMain->HostName(), "DataBase=" + dmMain->DatabaseName(),
                       "User_Name=" + dmMain->DBUserName(), "Password=" + dmMain->DBPassword()}
        .join("\r\n");
}

QString TReportLibrary::LibraryPathIn(const QString &ABaseName, const QString &AFolder)
{
    const QString path = ProgramLibraryPath(ABaseName);
    if (AFolder.isEmpty()) return path;
    return QDir::toNativeSeparators(QDir(AFolder).filePath(QFileInfo(path).fileName()));
}

const char *const CouldNotInstantiateReportText = "Could not instantiate report class.";

bool TReportLibrary::Converse(TReportLibrary &ALibrary, const std::function<void()> &AReport)
{
    if (!ALibrary.LibraryLoaded()) {
        MessageDlg(ALibrary.ErrorMessage(), mtError, mbOK);
        return false;
    }
    // The library is told to let go of whatever it holds before it is unloaded, however the report ends.
    struct TDisconnect
    {
        TReportLibrary &Library;
        ~TDisconnect() { Library.DBDisconnect(); }
    };
    const bool connected = ALibrary.DBConnect(MainConnectionParams(), &dmMain->MySecurity) != 0;
    const TDisconnect disconnect{ALibrary};
    // Without a connection the report would run on nothing; the user is told rather than left waiting.
    if (!connected) {
        MessageDlg(CouldNotInstantiateReportText, mtError, mbOK);
        return false;
    }
    AReport();
    return true;
}
