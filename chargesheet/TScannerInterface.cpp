#include "TScannerInterface.h"

TScannerInterface::TScannerInterface() : FScannerEventSink(std::make_unique<TEventSink>())
{
    FScannerEventSink->OnInvoke = [this](QObject *s, int id, const QUuid &iid, int lcid, quint16 flags, const TDispParams &p) {
        DispatchEvent(s, id, iid, lcid, flags, p);
    };
}

TScannerInterface::~TScannerInterface()
{
    try {
        CloseScannerServer();
    } catch (const EScannerError &) {
        // Closing on the way out: there is no one left to tell.
    }
    FScannerEventSink.reset();   // unadvises while the service still exists
    FScannerInterface.reset();
    FScannerList.reset();
}

bool TScannerInterface::ScannerClassRegistered(QString *AWhy)
{
    // A test instance, released at once.
    return CreateScannerServer(ScannerClassID, ScannerInterfaceID, AWhy) != nullptr;
}

bool TScannerInterface::Connect()
{
    CreateServer();
    OpenScannerServer();
    RegisterForEvents();
    ReadScanners();
    FConnected = true;
    return true;
}

bool TScannerInterface::Disconnect()
{
    CloseScannerServer();
    FConnected = false;
    return true;
}

void TScannerInterface::SetConnected(bool AValue)
{
    if (AValue && !FConnected) Connect();
    else if (!AValue && FConnected) Disconnect();
}

void TScannerInterface::CreateServer()
{
    QString why;
    FScannerInterface = CreateScannerServer(ScannerClassID, ScannerInterfaceID, &why);
    if (!FScannerInterface) throw EScannerError(why);
    FScannerEventSink->Connect(FScannerInterface.get(), ScannerEventsID);
}

void TScannerInterface::OpenScannerServer()
{
    const QVector<qint16> scannerTypes{1, 0, 0, 0, 0, 0, 0, 0};
    qint32 status = 0;
    ScanCheck(FScannerInterface->Open(0, scannerTypes, 1, status), FScannerInterface.get());
}

QString TScannerInterface::RegisterForEventsText()
{
    return QString("<inArgs><cmdArgs><arg-int>") + QString::number(6) + "</arg-int>" + "<arg-int>" + "1,2,4,8,16,32"
           + "</arg-int>" + "</cmdArgs>" + "</inArgs>";
}

void TScannerInterface::RegisterForEvents()
{
    QString in = RegisterForEventsText(), out;
    qint32 status = 0;
    ScanCheck(FScannerInterface->ExecCommand(RegisterForEventsOpcode, in, out, status), FScannerInterface.get());
}

void TScannerInterface::ReadScanners()
{
    qint16 count = 0;
    QVector<qint16> ids(255);
    QString xml;
    qint32 status = 0;
    ScanCheck(FScannerInterface->GetScanners(count, ids, xml, status), FScannerInterface.get());
    if (!xml.isEmpty()) {
        FScannerList.reset();
        FScannerList = ReadScannerList(xml);
    }
}

void TScannerInterface::CloseScannerServer()
{
    if (!FScannerInterface) return;
    qint32 status = 0;
    ScanCheck(FScannerInterface->Close(0, status), FScannerInterface.get());
}

void TScannerInterface::DispatchEvent(QObject *, int ADispID, const QUuid &, int, quint16, const TDispParams &AParams)
{
    // Arguments arrive last parameter first.
    if (ADispID == diBarcodeEvent && BarcodeEvent)
        BarcodeEvent(this, qint16(AParams.Args.value(1).toInt()), AParams.Args.value(0).toString());
}
