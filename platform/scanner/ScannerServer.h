#pragma once
// The barcode scanner service: what stands in for the scanner maker's server that the charge sheet talks to.
// It keeps that server's calls, identifiers, XML texts and event numbers, so a program written against the
// server works unchanged; the devices behind it are ours (ScannerBackends.h): a serial scanner, a keyboard-wedge
// scanner and a simulated one.
//
//   std::unique_ptr<TScannerServer> server = CreateScannerServer(ScannerClassID, ScannerInterfaceID);
//   if (!server) ...                                  // no scanner configured on this machine
//   quint32 cookie = 0;
//   server->Advise(ScannerEventsID, &mySink, cookie);  // mySink.Invoke receives the events
//   qint32 status = 0;
//   server->Open(0, {1, 0, 0, 0, 0, 0, 0, 0}, 1, status);
//   QString in = "<inArgs><cmdArgs><arg-int>6</arg-int><arg-int>1,2,4,8,16,32</arg-int></cmdArgs></inArgs>", out;
//   server->ExecCommand(RegisterForEventsOpcode, in, out, status);
//
// A barcode read by the device reaches every advised sink as dispatch id 3 with two arguments, last parameter
// first: [0] the event's XML text (pscanData), [1] the event type (1, a barcode). Its XML:
//   <outArgs><scannerID>1</scannerID><arg-xml><scandata><modelnumber>..</modelnumber><serialnumber>..
//   </serialnumber><GUID>..</GUID><datatype>..</datatype><datalabel>0x30 0x31</datalabel><rawdata>0x30 0x31
//   </rawdata></scandata></arg-xml></outArgs>
// The label is the code of each character in hexadecimal, separated by blanks. Events arrive on the thread that
// created the server (the user-interface thread); nothing here starts a thread.

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

// The results of the server's calls, with the values the original's callers test (negative is a failure).
using TScanResult = qint32;
constexpr TScanResult ScanOK = 0;
constexpr TScanResult ScanFail = qint32(0x80004005u);
constexpr TScanResult ScanNoInterface = qint32(0x80004002u);
constexpr TScanResult ScanClassNotRegistered = qint32(0x80040154u);
inline bool ScanSucceeded(TScanResult AResult) { return AResult >= 0; }

class TScannerServer;

// A failing result of the server raised to the caller, with the server's reason.
class EScannerError : public std::runtime_error
{
public:
    explicit EScannerError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};
// Throws EScannerError for a failing result: the server's reason, or the result's number.
void ScanCheck(TScanResult AResult, const TScannerServer *AServer);

// The status out-parameters.
constexpr qint32 ScanStatusSuccess = 0;
constexpr qint32 ScanStatusFailure = 1;
constexpr qint32 ScanStatusNotSupported = 107;

// The identifiers programs create and connect the server by.
extern const QUuid ScannerClassID;       // {9F8D4F16-0F61-4A38-98B3-1F6F80F11C87}
extern const QUuid ScannerInterfaceID;   // {2105896C-2B38-4031-BD0B-7A9C4A39FB93}
extern const QUuid ScannerEventsID;      // {981E3D8B-C756-4195-A702-F198965031C6}

// Commands of ExecCommand.
constexpr qint32 RegisterForEventsOpcode = 1001;
constexpr qint32 UnregisterForEventsOpcode = 1002;

// Event kinds a program registers for (the bits of the register command's list).
enum TScanEventKind : int {
    ekBarcode = 1, ekImage = 2, ekVideo = 4, ekRMD = 8, ekPNP = 16, ekOther = 32,
};

// Dispatch ids of the event interface.
enum TScanDispID : int {
    diImageEvent = 1, diVideoEvent = 2, diBarcodeEvent = 3, diPNPEvent = 4, diCommandResponseEvent = 5,
    diScanRMDEvent = 6, diIOEvent = 7, diScannerNotificationEvent = 8, diBinaryDataEvent = 9,
};

// The arguments of one event, last parameter first (as a dispatch call passes them).
struct TDispParams
{
    QVariantList Args;
};

// What receives the server's events: an event interface's dispatch.
class IDispatchSink
{
public:
    virtual ~IDispatchSink() = default;
    virtual TScanResult Invoke(int ADispID, const QUuid &AIID, int ALocaleID, quint16 AFlags, const TDispParams &AParams) = 0;
};

// One attached scanner as the server lists it.
struct TScannerIdentity
{
    int ScannerID = 1;
    QString SerialNumber;
    QString GUID;
    int VID = 0;
    int PID = 0;
    QString ModelNumber;
    QString DateOfManufacture;   // DDMMMYY, as the device reports it
    QString Firmware;
};

class TScannerServer : public QObject
{
    Q_OBJECT
public:
    ~TScannerServer() override;

    // ---- the interface's methods, in the order of its method table
    TScanResult Open(qint32 AReserved, const QVector<qint16> &AScannerTypes, qint16 ATypeCount, qint32 &AStatus);
    TScanResult Close(qint32 AReserved, qint32 &AStatus);
    TScanResult GetScanners(qint16 &AScannerCount, QVector<qint16> &AScannerIDs, QString &AScannersXml, qint32 &AStatus);
    TScanResult ExecCommand(qint32 AOpcode, QString &AInXml, QString &AOutXml, qint32 &AStatus);

    // ---- the connection point of the event interface
    // ScanNoInterface for any other interface than ScannerEventsID.
    TScanResult Advise(const QUuid &AEventIID, IDispatchSink *ASink, quint32 &ACookie);
    TScanResult Unadvise(quint32 ACookie);

    bool IsOpen() const { return FOpen; }
    // Why the last call failed (the error information of a failing result).
    QString LastErrorText() const { return FLastError; }
    bool Registered(TScanEventKind AKind) const { return (FEventKinds & AKind) != 0; }

signals:
    // The device stopped (a serial port unplugged or failing) or works again, in words for the user.
    void DeviceStatusChanged(bool AWorking, const QString &AText);

protected:
    explicit TScannerServer(QObject *AParent = nullptr);
    // The device: opening it may fail (the reason in AError).
    virtual bool OpenDevice(QString &AError) = 0;
    virtual void CloseDevice() = 0;
    virtual QList<TScannerIdentity> Scanners() const = 0;
    // A label the device decoded: while open and registered for barcodes, every sink gets dispatch id 3.
    void BarcodeRead(const TScannerIdentity &AScanner, const QString &ADataType, const QString &ALabel);
    // Any event as the device would raise it (events the program did not register for are dropped).
    void FireEvent(int ADispID, const QVariantList &AArgsLastFirst);

private:
    bool FOpen = false;
    int FEventKinds = 0;
    QString FLastError;
    quint32 FNextCookie = 1;
    std::map<quint32, IDispatchSink *> FSinks;
};

// ---- the server's XML texts

// The label as the server writes it: each character's code in hexadecimal ("0x41 0x42").
QString EncodeScanLabel(const QString &ALabel);
// The scanner list of GetScanners.
QString ScannerListXml(const QList<TScannerIdentity> &AScanners);
// The XML text of a barcode event.
QString BarcodeEventXml(const TScannerIdentity &AScanner, const QString &ADataType, const QString &ALabel);

// ---- class registration

// Creates the server of the class asking for the interface, as the machine's settings configure it
// (ScannerBackends.h). Null when the class is not registered here: no scanner configured, or its device absent;
// AWhy then says which.
std::unique_ptr<TScannerServer> CreateScannerServer(const QUuid &AClassID, const QUuid &AInterfaceID,
                                                    QString *AWhy = nullptr);
