#pragma once
// Run-time loading of the suite's own shared libraries, which lie in the program's folder. A library is
// loaded from exactly the path given: no search path and no system folder are tried.

#include <QString>
#include <cstdint>
#include <memory>

class QLibrary;

class TSharedLibrary
{
public:
    TSharedLibrary();
    ~TSharedLibrary();   // unloads
    TSharedLibrary(const TSharedLibrary &) = delete;
    TSharedLibrary &operator=(const TSharedLibrary &) = delete;

    // False when the file is missing (ErrorCode ENOENT) or cannot be loaded (ENOEXEC).
    bool Load(const QString &path);
    void Unload();
    bool IsLoaded() const;
    QString FileName() const { return FFileName; }
    // An opaque handle of the loaded library; 0 when none is loaded.
    quintptr Handle() const;

    // The export of that name, or nullptr (ErrorCode ENOSYS) when the library has none or is not loaded.
    void *Resolve(const char *name);

    // The last failure: an operating-system error number, and the loader's own explanation.
    uint32_t ErrorCode() const { return FErrorCode; }
    QString LoaderMessage() const { return FLoaderMessage; }

    // The operating system's text for an error number.
    static QString SystemErrorMessage(uint32_t code);
    // The operating system's library folder (kept for callers that show it; never searched).
    static QString SystemDirectory();

private:
    std::unique_ptr<QLibrary> FLibrary;
    QString FFileName;
    uint32_t FErrorCode = 0;
    QString FLoaderMessage;
};

// The path of one of our libraries in the running program's folder, named the platform's way
// ("ledgerprint" becomes <folder>/libledgerprint.so on Linux, <folder>\ledgerprint.dll on Windows).
QString ProgramLibraryPath(const QString &baseName);
