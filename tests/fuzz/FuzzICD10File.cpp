// Fuzz target of the ICD-10 code file reader: any file a user picks for the import is read into codes, blank and
// malformed lines, or refused with EICD10FileError; never a crash. The codes keep the file's order.
//
// The input is the file's contents.

#include "ICD10Codes.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const TICD10CodeFile file = ParseICD10CodeFile(contents);
        int last = 0;
        for (const TICD10FileLine &line : file.Codes) {
            if (line.LineNo <= last || line.Code.isEmpty()) {
                std::fprintf(stderr, "line %d: a code out of order or empty\n", line.LineNo);
                std::abort();
            }
            last = line.LineNo;
        }
    } catch (const EICD10FileError &) {
    }
    return 0;
}
