#include "TLibrary.h"

#include <QFileInfo>

ELibraryException::ELibraryException(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message) {}

TLibrary::TLibrary(const QString &LibraryFile) : FSystemDirectory(TSharedLibrary::SystemDirectory())
{
    FLibraryFile = ResolvePath(LibraryFile);
    FErrorCode = LoadFile() ? 0 : FLibrary.ErrorCode();
}

TLibrary::~TLibrary() { Unload(); }

// Our libraries are loaded only from where the caller says (the program's folder): a file that is not
// there is reported missing rather than looked for in a system folder.
QString TLibrary::ResolvePath(const QString &LibraryFile) const { return LibraryFile; }

bool TLibrary::LoadFile()
{
    FLibraryLoaded = FLibrary.Load(FLibraryFile);
    FLibraryHandle = FLibraryLoaded ? FLibrary.Handle() : 0;
    return FLibraryLoaded;
}

void TLibrary::SetLibraryFile(const QString &LibraryFile)
{
    if (QFileInfo(LibraryFile).isFile()) FLibraryFile = LibraryFile;
}

void TLibrary::Load()
{
    if (FLibraryLoaded) throw ELibraryException("Library already loaded");
    if (!LoadFile()) FErrorCode = FLibrary.ErrorCode();
}

void TLibrary::Load(const QString &LibraryFile)
{
    if (FLibraryLoaded) throw ELibraryException("Library already loaded");
    FLibraryFile = ResolvePath(LibraryFile);
    FErrorCode = LoadFile() ? 0 : FLibrary.ErrorCode();
}

void TLibrary::Unload()
{
    if (!FLibraryLoaded) return;
    FLibrary.Unload();
    FLibraryLoaded = false;
    FLibraryHandle = 0;
}

QString TLibrary::GetErrorMessage() const { return TSharedLibrary::SystemErrorMessage(FErrorCode); }

void *TLibrary::FindExport(const char *name)
{
    if (!FLibraryLoaded) return nullptr;
    void *fn = FLibrary.Resolve(name);
    FErrorCode = fn ? 0 : FLibrary.ErrorCode();
    return fn;
}
