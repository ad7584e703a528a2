// Fuzz target of the scanner service's XML readers: any text the service sends reads as a scanner list or a barcode
// event, or is refused with EScannerDataError; never a crash, whatever its size, depth or numbers.
//
// The input is the XML text, read both ways; an event's label is decoded too.

#include "ScannerObjects.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        ReadScannerList(text);
    } catch (const EScannerDataError &) {
    }
    try {
        if (auto event = ReadBarcodeEvent(text)) event->GetLabel();
    } catch (const EScannerDataError &) {
    }
    return 0;
}
