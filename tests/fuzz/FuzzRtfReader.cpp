// Fuzz target of the RTF reader: any bytes read into a document or end in a message, never a crash or a hang;
// what the document then holds writes as RTF that reads back whole.
//
// The input is the file's bytes.

#include "RtfDocument.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    try {
        ReadRtf(input, doc);
    } catch (const ERtfError &) {
        return 0;   // not RTF at all
    }
    QTextDocument again;
    if (!ReadRtf(WriteRtf(doc), again).Complete) {
        std::fprintf(stderr, "our own RTF did not read back whole\n  input: %s\n", input.toPercentEncoding().constData());
        std::abort();
    }
    return 0;
}
