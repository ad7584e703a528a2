#pragma once
// What the barcode scanner service reports, as plain objects: the attached scanners and one barcode event; and
// the two readers that make them from the service's XML texts.
//
//   std::unique_ptr<TBarcodeEventData> event = ReadBarcodeEvent(pscanData);   // null: not a barcode event
//   if (event) label = event->GetLabel();                                       // "0x41 0x42" -> "AB"
//
// The texts come from outside the program: a text that is not XML, too large, too deep, or holds a number or
// label that does not read throws EScannerDataError with the reason; nothing crashes.

#include "TDateTime.h"

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

class EScannerDataError : public std::runtime_error
{
public:
    explicit EScannerDataError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// One attached scanner.
class TScanner
{
public:
    int ScannerID = 0;
    QString SerialNumber;
    QString GUID;
    int VID = 0;
    int PID = 0;
    TDateTime DateOfManufacture = 0;
    QString ModelNumber;
    QString Firmware;

    // The date of manufacture of a DMMMYY or DDMMMYY text (3JAN05, 15AUG99); years from 60 are 19xx, below 60
    // 20xx. Today's date for a text that does not read or an impossible date.
    static TDateTime TranslateDOM(const QString &ADOM);
};

class TScannerList
{
public:
    int Count() const { return int(FItems.size()); }
    TScanner *GetScanner(int AIndex) const { return FItems.at(AIndex).get(); }
    TScanner *AddScanner();
    void Clear();

private:
    std::vector<std::unique_ptr<TScanner>> FItems;
};

// One barcode event.
class TBarcodeEventData
{
public:
    QString ScannerID;
    QString ModelNumber;
    QString SerialNumber;
    QString GUID;
    QString DataType;
    QString DataLabelString;
    QString RawDataString;

    // The decoded label: the label's items ("0x41", "65"), separated by white space, are character codes. An empty
    // label is an empty text; an item that is not a code throws EScannerDataError.
    QString GetLabel() const;
};

// The scanner list of the service; null when the text has no "scanners" element or it has no scanners.
std::unique_ptr<TScannerList> ReadScannerList(const QString &AXml);
// A barcode event; null when the text has no "outArgs" element or it has no "scannerID".
std::unique_ptr<TBarcodeEventData> ReadBarcodeEvent(const QString &AXml);

// The largest texts the readers take (a barcode event is a few hundred characters).
constexpr int MaxScannerListText = 1 << 20;
constexpr int MaxBarcodeEventText = 1 << 16;
