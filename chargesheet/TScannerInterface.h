#pragma once
// The charge sheet's wrapper around the barcode scanner service (platform/scanner): whether the service is there,
// opening it, registering for its events, reading the attached scanners, and passing each event on to the
// handler of its kind.
//
//   if (TScannerInterface::ScannerClassRegistered()) {
//       auto scanner = std::make_unique<TScannerInterface>();
//       scanner->Connect();                                 // a failing call throws EScannerError
//       scanner->SetBarcodeEvent([](QObject *, qint16 type, const QString &xml) { ... });
//   }
//   scanner->SetConnected(false);                           // at the end; destroying it closes the service again
//
// Only barcode events (dispatch id 3) reach a handler; the service's other events are dropped here.

#include "ScannerObjects.h"
#include "ScannerServer.h"
#include "TEventSink.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

using TImageEvent = std::function<void(QObject *, qint16 eventType, int size, qint16 imageFormat, const QVariant &sfImageData,
                                       const QString &pScannerData)>;
using TVideoEvent = std::function<void(QObject *, qint16 eventType, int size, const QVariant &sfvideoData, const QString &pScannerData)>;
using TBarcodeEvent = std::function<void(QObject *, qint16 eventType, const QString &pscanData)>;
using TPNPEvent = std::function<void(QObject *, qint16 eventType, const QString &ppnpData)>;
using TCommandResponseEvent = std::function<void(QObject *, qint16 status, const QString &prspData)>;
using TScanRMDEvent = std::function<void(QObject *, qint16 eventType, const QString &prmdData)>;
using TIOEvent = std::function<void(QObject *, qint16 type_, quint8 data)>;
using TScannerNotificationEvent = std::function<void(QObject *, qint16 notificationType, const QString &pScannerData)>;
using TBinaryDataEvent = std::function<void(QObject *, qint16 eventType, int size, qint16 sDataFormat,
                                            const QVariant &sfBinaryData, const QString &pScannerData)>;

class TScannerInterface : public QObject
{
    Q_OBJECT
public:
    TScannerInterface();
    ~TScannerInterface() override;   // closes the service (again) and frees the scanner list

    // Whether the service can be created on this machine; AWhy says why not.
    static bool ScannerClassRegistered(QString *AWhy = nullptr);

    bool Connect();      // create, open, register for events, read the scanners; true
    bool Disconnect();   // close; true
    bool Connected() const { return FConnected; }
    void SetConnected(bool AValue);

    // The scanners read at Connect; null until then, or when the service listed none.
    TScannerList *ScannerList() const { return FScannerList.get(); }
    // The service itself (the simulated device in tests and demonstrations).
    TScannerServer *ScannerServer() const { return FScannerInterface.get(); }

    TImageEvent ImageEvent;
    TVideoEvent VideoEvent;
    TBarcodeEvent BarcodeEvent;
    TPNPEvent PNPEvent;
    TCommandResponseEvent CommandResponseEvent;
    TScanRMDEvent ScanRMDEvent;
    TIOEvent IOEvent;
    TScannerNotificationEvent ScannerNotificationEvent;
    TBinaryDataEvent BinaryDataEvent;

    // The text of the register command: six event kinds, 1, 2, 4, 8, 16 and 32.
    static QString RegisterForEventsText();

private:
    void CreateServer();
    void OpenScannerServer();
    void RegisterForEvents();
    void ReadScanners();
    void CloseScannerServer();
    void DispatchEvent(QObject *ASender, int ADispID, const QUuid &AIID, int ALocaleID, quint16 AFlags, const TDispParams &AParams);

    bool FConnected = false;
    std::unique_ptr<TScannerList> FScannerList;
    std::unique_ptr<TScannerServer> FScannerInterface;
    std::unique_ptr<TEventSink> FScannerEventSink;
    int FconnectionToken = 0;
};
