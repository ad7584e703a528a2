#pragma once
// The base of every program's binding to a report library: loads one of our shared libraries at run time
// and keeps its handle, whether loading succeeded, and the operating system's error code. Descendants look
// each export up by name at every call (FindExport, CallExport).

#include "SharedLibrary.h"

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>

class ELibraryException : public std::runtime_error
{
public:
    explicit ELibraryException(const QString &message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

class TLibrary
{
public:
    // Loads the library; a missing or unloadable file raises nothing (LibraryLoaded is false, ErrorCode set).
    explicit TLibrary(const QString &LibraryFile);
    virtual ~TLibrary();
    TLibrary(const TLibrary &) = delete;
    TLibrary &operator=(const TLibrary &) = delete;

    QString LibraryFile() const { return FLibraryFile; }
    // Takes the new path only when a file exists there.
    void SetLibraryFile(const QString &LibraryFile);
    bool LibraryLoaded() const { return FLibraryLoaded; }
    quintptr LibraryHandle() const { return FLibraryHandle; }
    QString SystemDirectory() const { return FSystemDirectory; }
    uint32_t ErrorCode() const { return FErrorCode; }
    QString ErrorMessage() const { return GetErrorMessage(); }

    // Both raise ELibraryException "Library already loaded" when a library is loaded.
    void Load();
    void Load(const QString &LibraryFile);
    void Unload();

protected:
    QString GetErrorMessage() const;
    // The export of that name in the loaded library: nullptr without a library (ErrorCode untouched) or
    // when the export is missing (ErrorCode set); ErrorCode 0 when found.
    void *FindExport(const char *name);
    // Calls an export by name; 0 (a value-initialised result) when it cannot be called.
    template <typename TFunc, typename... TArgs> auto CallExport(const char *name, TArgs &&...args)
    {
        using TResult = std::invoke_result_t<TFunc, TArgs...>;
        const auto fn = reinterpret_cast<TFunc>(FindExport(name));
        if constexpr (std::is_void_v<TResult>) {
            if (fn) fn(std::forward<TArgs>(args)...);
        } else {
            if (!fn) return TResult{};
            return fn(std::forward<TArgs>(args)...);
        }
    }

    QString FLibraryFile;
    bool FLibraryLoaded = false;
    quintptr FLibraryHandle = 0;
    uint32_t FErrorCode = 0;
    QString FSystemDirectory;

private:
    QString ResolvePath(const QString &LibraryFile) const;
    bool LoadFile();
    TSharedLibrary FLibrary;
};
