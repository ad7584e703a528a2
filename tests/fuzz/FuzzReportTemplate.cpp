// Fuzz target of the report template reader: any document stored as a template (another engine's, a damaged or a
// hand-edited one) reads as a template or is refused with EReportError; never a crash. A template that reads
// writes a document that reads back to the same document.
//
// The input is the stored document.

#include "ReportTemplate.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QByteArray written = TReportTemplate::FromJson(json).ToJson();
        if (TReportTemplate::FromJson(written).ToJson() != written) {
            std::fprintf(stderr, "a template read back differs from the one written\n");
            std::abort();
        }
    } catch (const EReportError &) {
    }
    return 0;
}
