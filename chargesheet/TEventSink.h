#pragma once
// A generic event sink: connects to a source's connection point for one event interface and hands every event
// that arrives to its OnInvoke handler.
//
//   TEventSink sink;
//   sink.OnInvoke = [](QObject *s, int dispID, const QUuid &iid, int lcid, quint16 flags, const TDispParams &p) {...};
//   sink.Connect(server, ScannerEventsID);   // throws EScannerError when the source refuses
//   ...                                      // destroying the sink disconnects it

#include "ScannerServer.h"

#include <QObject>
#include <functional>
#include <memory>

class TEventSink;

using TInvokeEvent =
    std::function<void(QObject *ASender, int ADispID, const QUuid &AIID, int ALocaleID, quint16 AFlags, const TDispParams &AParams)>;

// The sink object the source calls: it keeps the source, the event interface and the connection cookie, and
// forwards each call to its owner.
class TAbstractEventSink : public IDispatchSink
{
public:
    explicit TAbstractEventSink(TEventSink &AOwner) : FOwner(AOwner) {}
    ~TAbstractEventSink() override;

    void Connect(TScannerServer *AnAppDispatch, const QUuid &AnAppDispIntfIID);
    void Disconnect();
    TScanResult Invoke(int ADispID, const QUuid &AIID, int ALocaleID, quint16 AFlags, const TDispParams &AParams) override;

private:
    TScannerServer *FDispatch = nullptr;
    QUuid FDispIntfIID;
    quint32 FConnection = 0;
    TEventSink &FOwner;
};

class TEventSink : public QObject
{
    Q_OBJECT
public:
    explicit TEventSink(QObject *AOwner = nullptr);
    ~TEventSink() override;

    TInvokeEvent OnInvoke;

    void Connect(TScannerServer *AnAppDispatch, const QUuid &AnAppDispIntfIID);
    IDispatchSink *GetIDispatch() const { return FSink.get(); }
    // Calls OnInvoke when assigned.
    virtual void ForwardInvoke(int ADispID, const QUuid &AIID, int ALocaleID, quint16 AFlags, const TDispParams &AParams);

private:
    std::unique_ptr<TAbstractEventSink> FSink;
};
