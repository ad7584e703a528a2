#include "SheetLibraries.h"

#include "SheetBook.h"

namespace {

void Open(const char *ASoName, std::initializer_list<std::pair<const char *, void **>> AEntries)
{
    QString error;
    if (!OpenRuntimeLibrary(ASoName, AEntries, error))
        throw ESheetError(QString("The spreadsheet library %1 cannot be loaded: %2").arg(QLatin1String(ASoName), error));
}

} // namespace

// Each library's functions, filled once by the first caller.
#define VELMORA_SHEET_OPENED(TApi, ASoName, AFunctions)                                                              \
    static const TApi loaded = [] {                                                                                 \
        TApi api;                                                                                                   \
        Open(ASoName, {AFunctions(VELMORA_RUNTIME_ENTRY)});                                                         \
        return api;                                                                                                 \
    }();                                                                                                            \
    return loaded

const TSheetXlsxApi &SheetXlsx() { VELMORA_SHEET_OPENED(TSheetXlsxApi, "libxlsxwriter.so.4", VELMORA_SHEET_XLSX_FUNCTIONS); }

const TSheetZipApi &SheetZip() { VELMORA_SHEET_OPENED(TSheetZipApi, "libzip.so.4", VELMORA_SHEET_ZIP_FUNCTIONS); }
