// Fuzz targets of the workbook readers (.xlsx with VELMORA_FUZZ_XLSX, else .xls): any file opens or ends in
// a message, never a crash; a book that opened saves, and the saved file opens again.
//
// The input is the file's bytes. The limits are small so that a run stays fast; the readers refuse what passes
// them as they refuse what passes a machine's limits.

#include "SheetFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> Folder;

void Load(TSheetBook &ABook, const QString &AFile)
{
#ifdef VELMORA_FUZZ_XLSX
    LoadXlsx(ABook, AFile);
#else
    LoadXls(ABook, AFile);
#endif
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Folder = std::make_unique<QTemporaryDir>();
    TSheetLimits limits;
    limits.MaxRows = 20000;
    limits.MaxColumns = 2000;
    limits.MaxCells = 200000;
    SetSheetLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Folder->filePath("input");
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) std::abort();
    }
    TSheetBook book;
    try {
        Load(book, input);
    } catch (const ESheetError &) {
        return 0;
    }
    const QString saved = Folder->filePath("saved.xlsx");
    try {
        if (!SaveXlsx(book, saved)) std::abort();
    } catch (const ESheetError &e) {
        if (!book.FirstOverlongCell().isEmpty()) return 0;   // refused by name, as it should be
        std::fprintf(stderr, "an opened book did not save: %s\n", e.what());
        std::abort();
    }
    TSheetBook back;
    try {
        LoadXlsx(back, saved);
    } catch (const ESheetError &e) {
        std::fprintf(stderr, "our own workbook did not open: %s\n", e.what());
        std::abort();
    }
    return 0;
}
