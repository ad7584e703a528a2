#include "TEventSink.h"

TAbstractEventSink::~TAbstractEventSink() { Disconnect(); }

void TAbstractEventSink::Connect(TScannerServer *AnAppDispatch, const QUuid &AnAppDispIntfIID)
{
    Disconnect();
    FDispIntfIID = AnAppDispIntfIID;
    quint32 cookie = 0;
    ScanCheck(AnAppDispatch->Advise(AnAppDispIntfIID, this, cookie), AnAppDispatch);
    FDispatch = AnAppDispatch;
    FConnection = cookie;
}

void TAbstractEventSink::Disconnect()
{
    if (FDispatch) FDispatch->Unadvise(FConnection);
    FDispatch = nullptr;
    FConnection = 0;
}

TScanResult TAbstractEventSink::Invoke(int ADispID, const QUuid &AIID, int ALocaleID, quint16 AFlags, const TDispParams &AParams)
{
    FOwner.ForwardInvoke(ADispID, AIID, ALocaleID, AFlags, AParams);
    return ScanOK;
}

TEventSink::TEventSink(QObject *AOwner) : QObject(AOwner), FSink(std::make_unique<TAbstractEventSink>(*this)) {}

TEventSink::~TEventSink() = default;

void TEventSink::Connect(TScannerServer *AnAppDispatch, const QUuid &AnAppDispIntfIID) { FSink->Connect(AnAppDispatch, AnAppDispIntfIID); }

void TEventSink::ForwardInvoke(int ADispID, const QUuid &AIID, int ALocaleID, quint16 AFlags, const TDispParams &AParams)
{
    if (OnInvoke) OnInvoke(this, ADispID, AIID, ALocaleID, AFlags, AParams);
}
