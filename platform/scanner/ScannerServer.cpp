#include "ScannerServer.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

const QUuid ScannerClassID("{9F8D4F16-0F61-4A38-98B3-1F6F80F11C87}");
const QUuid ScannerInterfaceID("{2105896C-2B38-4031-BD0B-7A9C4A39FB93}");
const QUuid ScannerEventsID("{981E3D8B-C756-4195-A702-F198965031C6}");

namespace {

// The event kinds of the register command: the second <arg-int> holds them, joined by commas.
int EventKindsOf(const QString &AInXml)
{
    QXmlStreamReader xml(AInXml);
    QStringList args;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("arg-int"))
            args << xml.readElementText();
    }
    if (xml.hasError() || args.size() < 2) return 0;
    int kinds = 0;
    for (const QString &item : args[1].split(',', Qt::SkipEmptyParts)) kinds |= item.trimmed().toInt();
    return kinds;
}

int EventKindOf(int ADispID)
{
    switch (ADispID) {
    case diBarcodeEvent: return ekBarcode;
    case diImageEvent: return ekImage;
    case diVideoEvent: return ekVideo;
    case diScanRMDEvent: return ekRMD;
    case diPNPEvent: return ekPNP;
    default: return ekOther;
    }
}

} // namespace

void ScanCheck(TScanResult AResult, const TScannerServer *AServer)
{
    if (ScanSucceeded(AResult)) return;
    const QString why = AServer ? AServer->LastErrorText() : QString();
    throw EScannerError(why.isEmpty() ? QString("The barcode scanner service failed (0x%1).").arg(quint32(AResult), 8, 16, QChar('0'))
                                      : why);
}

TScannerServer::TScannerServer(QObject *AParent) : QObject(AParent) {}

TScannerServer::~TScannerServer() = default;

TScanResult TScannerServer::Open(qint32, const QVector<qint16> &AScannerTypes, qint16 ATypeCount, qint32 &AStatus)
{
    AStatus = ScanStatusFailure;
    if (ATypeCount < 1 || ATypeCount > AScannerTypes.size()) {
        FLastError = "No scanner type was given.";
        return ScanFail;
    }
    if (FOpen) {
        AStatus = ScanStatusSuccess;
        return ScanOK;
    }
    QString why;
    if (!OpenDevice(why)) {
        FLastError = why;
        return ScanFail;
    }
    FOpen = true;
    AStatus = ScanStatusSuccess;
    return ScanOK;
}

TScanResult TScannerServer::Close(qint32, qint32 &AStatus)
{
    // Closing a closed server is harmless.
    if (FOpen) CloseDevice();
    FOpen = false;
    FEventKinds = 0;
    AStatus = ScanStatusSuccess;
    return ScanOK;
}

TScanResult TScannerServer::GetScanners(qint16 &AScannerCount, QVector<qint16> &AScannerIDs, QString &AScannersXml,
                                        qint32 &AStatus)
{
    AScannerCount = 0;
    AScannersXml.clear();
    if (!FOpen) {
        AStatus = ScanStatusFailure;
        return ScanOK;
    }
    const QList<TScannerIdentity> scanners = Scanners();
    for (const TScannerIdentity &s : scanners) {
        if (AScannerCount < AScannerIDs.size()) AScannerIDs[AScannerCount] = qint16(s.ScannerID);
        ++AScannerCount;
    }
    AScannersXml = ScannerListXml(scanners);
    AStatus = ScanStatusSuccess;
    return ScanOK;
}

TScanResult TScannerServer::ExecCommand(qint32 AOpcode, QString &AInXml, QString &AOutXml, qint32 &AStatus)
{
    AOutXml.clear();
    AStatus = ScanStatusFailure;
    if (!FOpen) return ScanOK;
    switch (AOpcode) {
    case RegisterForEventsOpcode: FEventKinds |= EventKindsOf(AInXml); break;
    case UnregisterForEventsOpcode: FEventKinds &= ~EventKindsOf(AInXml); break;
    default: AStatus = ScanStatusNotSupported; return ScanOK;
    }
    AStatus = ScanStatusSuccess;
    return ScanOK;
}

TScanResult TScannerServer::Advise(const QUuid &AEventIID, IDispatchSink *ASink, quint32 &ACookie)
{
    ACookie = 0;
    if (AEventIID != ScannerEventsID || !ASink) return ScanNoInterface;
    ACookie = FNextCookie++;
    FSinks[ACookie] = ASink;
    return ScanOK;
}

TScanResult TScannerServer::Unadvise(quint32 ACookie) { return FSinks.erase(ACookie) ? ScanOK : ScanFail; }

void TScannerServer::FireEvent(int ADispID, const QVariantList &AArgsLastFirst)
{
    if (!FOpen || !(FEventKinds & EventKindOf(ADispID))) return;
    const TDispParams params{AArgsLastFirst};
    // A sink may unadvise while it handles the event: walk a copy.
    const auto sinks = FSinks;
    for (const auto &[cookie, sink] : sinks)
        if (FSinks.count(cookie)) sink->Invoke(ADispID, ScannerEventsID, 0, 1, params);
}

void TScannerServer::BarcodeRead(const TScannerIdentity &AScanner, const QString &ADataType, const QString &ALabel)
{
    FireEvent(diBarcodeEvent, {BarcodeEventXml(AScanner, ADataType, ALabel), QVariant::fromValue<qint16>(ekBarcode)});
}

// ---------------------------------------------------------------- XML texts

QString EncodeScanLabel(const QString &ALabel)
{
    QStringList codes;
    for (const uint code : ALabel.toUcs4()) codes << "0x" + QString::number(code, 16).rightJustified(2, '0');
    return codes.join(' ');
}

QString ScannerListXml(const QList<TScannerIdentity> &AScanners)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument();
    xml.writeStartElement("scanners");
    for (const TScannerIdentity &s : AScanners) {
        xml.writeStartElement("scanner");
        xml.writeAttribute("type", "SNAPI");
        xml.writeTextElement("scannerID", QString::number(s.ScannerID));
        xml.writeTextElement("serialnumber", s.SerialNumber);
        xml.writeTextElement("GUID", s.GUID);
        xml.writeTextElement("VID", QString::number(s.VID));
        xml.writeTextElement("PID", QString::number(s.PID));
        xml.writeTextElement("modelnumber", s.ModelNumber);
        xml.writeTextElement("DoM", s.DateOfManufacture);
        xml.writeTextElement("firmware", s.Firmware);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

QString BarcodeEventXml(const TScannerIdentity &AScanner, const QString &ADataType, const QString &ALabel)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument();
    xml.writeStartElement("outArgs");
    xml.writeTextElement("scannerID", QString::number(AScanner.ScannerID));
    xml.writeStartElement("arg-xml");
    xml.writeStartElement("scandata");
    xml.writeTextElement("modelnumber", AScanner.ModelNumber);
    xml.writeTextElement("serialnumber", AScanner.SerialNumber);
    xml.writeTextElement("GUID", AScanner.GUID);
    xml.writeTextElement("datatype", ADataType);
    xml.writeTextElement("datalabel", EncodeScanLabel(ALabel));
    xml.writeTextElement("rawdata", EncodeScanLabel(ALabel));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}
