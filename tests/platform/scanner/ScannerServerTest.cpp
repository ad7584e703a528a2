// The scanner service as a program sees it: the class by its identifiers, open, register, the scanner list, and
// events only for what was registered; the simulated and keyboard-wedge devices behind it.

#include "ScannerBackends.h"
#include "TFormKeys.h"
#include "TRegistry.h"
#include "TestSupport.h"

#include <QTest>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct TRecordingSink : IDispatchSink
{
    std::vector<std::pair<int, QVariantList>> Events;
    TScanResult Invoke(int ADispID, const QUuid &, int, quint16, const TDispParams &AParams) override
    {
        Events.emplace_back(ADispID, AParams.Args);
        return ScanOK;
    }
};

void WriteScannerSettings(std::initializer_list<std::pair<const char *, QString>> AValues)
{
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(ScannerSettingsKey, true));
    for (const auto &[name, value] : AValues) reg.WriteString(name, value);
    ASSERT_TRUE(reg.CloseKey());
}

QString RegisterText(const QString &AKinds)
{
    return "<inArgs><cmdArgs><arg-int>6</arg-int><arg-int>" + AKinds + "</arg-int></cmdArgs></inArgs>";
}

} // namespace

TEST(TScannerServerTest, TheClassIsRegisteredOnlyAsTheMachineConfiguresIt)
{
    QString why;
    EXPECT_EQ(CreateScannerServer(ScannerClassID, ScannerInterfaceID, &why), nullptr);
    EXPECT_EQ(why, "No barcode scanner is configured on this machine.");
    WriteScannerSettings({{"Backend", "Serial"}, {"Port", "/dev/no-such-scanner"}});
    EXPECT_EQ(CreateScannerServer(ScannerClassID, ScannerInterfaceID, &why), nullptr);
    EXPECT_TRUE(why.contains("/dev/no-such-scanner")) << why.toStdString();
    WriteScannerSettings({{"Backend", "Laser"}});
    EXPECT_EQ(CreateScannerServer(ScannerClassID, ScannerInterfaceID, &why), nullptr);
    EXPECT_TRUE(why.contains("Laser"));
    WriteScannerSettings({{"Backend", "simulated"}});
    EXPECT_EQ(CreateScannerServer(QUuid::createUuid(), ScannerInterfaceID), nullptr);
    EXPECT_EQ(CreateScannerServer(ScannerClassID, QUuid::createUuid()), nullptr);
    EXPECT_NE(dynamic_cast<TSimulatedScannerServer *>(CreateScannerServer(ScannerClassID, ScannerInterfaceID).get()), nullptr);
    WriteScannerSettings({{"Backend", "Wedge"}});
    EXPECT_NE(dynamic_cast<TWedgeScannerServer *>(CreateScannerServer(ScannerClassID, ScannerInterfaceID).get()), nullptr);
}

TEST(TScannerServerTest, EventsReachTheSinkOnlyWhileOpenAndRegistered)
{
    TSimulatedScannerServer server;
    TRecordingSink sink;
    quint32 cookie = 0;
    EXPECT_EQ(server.Advise(QUuid::createUuid(), &sink, cookie), ScanNoInterface);
    ASSERT_EQ(server.Advise(ScannerEventsID, &sink, cookie), ScanOK);
    server.Scan("AB");   // not open
    qint32 status = -1;
    EXPECT_EQ(server.Open(0, {1, 0, 0, 0, 0, 0, 0, 0}, 1, status), ScanOK);
    EXPECT_EQ(status, ScanStatusSuccess);
    server.Scan("AB");   // not registered
    EXPECT_TRUE(sink.Events.empty());

    QString in = RegisterText("1,2,4,8,16,32"), out;
    EXPECT_EQ(server.ExecCommand(RegisterForEventsOpcode, in, out, status), ScanOK);
    EXPECT_EQ(status, ScanStatusSuccess);
    server.Scan("AB", "8");
    ASSERT_EQ(sink.Events.size(), 1u);
    EXPECT_EQ(sink.Events[0].first, int(diBarcodeEvent));
    EXPECT_EQ(sink.Events[0].second.value(1).toInt(), int(ekBarcode));
    EXPECT_TRUE(sink.Events[0].second.value(0).toString().contains("<datalabel>0x41 0x42</datalabel>"));
    EXPECT_TRUE(sink.Events[0].second.value(0).toString().contains("<datatype>8</datatype>"));

    // Unregistered kinds are dropped; other commands are not supported.
    in = RegisterText("1");
    server.ExecCommand(UnregisterForEventsOpcode, in, out, status);
    server.Scan("AB");
    server.SendEvent(diPNPEvent, {"<pnp/>", 1});
    EXPECT_EQ(sink.Events.size(), 2u);
    EXPECT_EQ(sink.Events[1].first, int(diPNPEvent));
    EXPECT_EQ(server.ExecCommand(5000, in, out, status), ScanOK);
    EXPECT_EQ(status, ScanStatusNotSupported);

    qint16 count = 0;
    QVector<qint16> ids(255);
    QString xml;
    EXPECT_EQ(server.GetScanners(count, ids, xml, status), ScanOK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ids[0], 1);
    EXPECT_TRUE(xml.contains("<DoM>15AUG19</DoM>"));

    EXPECT_EQ(server.Close(0, status), ScanOK);
    EXPECT_EQ(server.Close(0, status), ScanOK);   // twice is harmless
    server.SendEvent(diPNPEvent, {"<pnp/>", 1});
    EXPECT_EQ(sink.Events.size(), 2u);
    EXPECT_EQ(server.Unadvise(cookie), ScanOK);
    EXPECT_EQ(server.Unadvise(cookie), ScanFail);
    EXPECT_THROW(ScanCheck(ScanFail, &server), EScannerError);
}

TEST(TScannerServerTest, LabelsAreTheCodesOfTheirCharacters)
{
    EXPECT_EQ(EncodeScanLabel("AB1"), "0x41 0x42 0x31");
    EXPECT_EQ(EncodeScanLabel(QString::fromUtf8("\xc3\xa9")), "0xe9");
    EXPECT_EQ(EncodeScanLabel(""), "");
}

TEST(TWedgeScannerServerTest, AScannersKeysBecomeABarcodeAndAPersonsReachTheField)
{
    TScannerSettings settings;
    settings.Backend = "Wedge";
    settings.MaxKeyInterval = 50;
    TWedgeScannerServer server(settings);
    TRecordingSink sink;
    quint32 cookie = 0;
    server.Advise(ScannerEventsID, &sink, cookie);
    qint32 status = 0;
    ASSERT_EQ(server.Open(0, {1, 0, 0, 0, 0, 0, 0, 0}, 1, status), ScanOK);
    QString in = RegisterText("1"), out;
    server.ExecCommand(RegisterForEventsOpcode, in, out, status);

    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field) || QApplication::focusWidget() == &field);
    const auto type = [&](const QString &text, ulong time) {
        const int key = text == "\r" ? int(Qt::Key_Return) : int(text[0].toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        press.setTimestamp(time);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    };
    ulong t = 1000;
    for (const QChar c : QString("0812345\r")) type(QString(c), t += 4);
    ASSERT_EQ(sink.Events.size(), 1u);
    EXPECT_TRUE(sink.Events[0].second.value(0).toString().contains(EncodeScanLabel("0812345")));
    EXPECT_EQ(field.text(), "");

    // A person types slowly: each key reaches the field once the next one shows it was not a scanner.
    type("h", t += 500);
    type("i", t += 500);
    server.Flush();
    EXPECT_EQ(field.text(), "hi");
    EXPECT_EQ(sink.Events.size(), 1u);

    // A window opened after the scanner, whose Enter presses its OK: the scan still goes to the scanner alone.
    QDialog dialog;
    auto *quantity = new QLineEdit(&dialog);
    auto *ok = new QPushButton("OK", &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    TFormKeys keys(&dialog);
    keys.Bind(Qt::Key_Return, ok);
    dialog.show();
    dialog.activateWindow();
    quantity->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog) || QApplication::focusWidget() == quantity);
    for (const QChar c : QString("0812345014001\r")) type(QString(c), t += 4);
    EXPECT_EQ(sink.Events.size(), 2u);
    EXPECT_EQ(quantity->text(), "");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    type("\r", t += 500);   // a person's Enter is the window's
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    server.Close(0, status);
}

namespace {

// A serial line made of two pseudo terminals joined by socat: the scanner's end and the device's end.
class TSerialLine
{
public:
    explicit TSerialLine(const QString &AFolder) : FScanner(AFolder + "/scanner"), FDevice(AFolder + "/device") {}
    ~TSerialLine() { Unplug(); }
    bool Plug()
    {
        FSocat.start("socat", {"pty,raw,echo=0,link=" + FScanner, "pty,raw,echo=0,link=" + FDevice});
        return FSocat.waitForStarted() && QTest::qWaitFor([&] { return QFile::exists(FScanner) && QFile::exists(FDevice); }, 5000);
    }
    void Unplug()
    {
        if (FSocat.state() == QProcess::NotRunning) return;
        FSocat.kill();
        FSocat.waitForFinished();
    }
    void Send(const QByteArray &ABytes)
    {
        QFile device(FDevice);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        device.write(ABytes);
    }
    QString ScannerPath() const { return FScanner; }

private:
    QString FScanner, FDevice;
    QProcess FSocat;
};

} // namespace

TEST(TSerialScannerServerTest, APseudoTerminalDeliversLabelsAndAnUnpluggedPortIsReportedAndReopened)
{
    if (QStandardPaths::findExecutable("socat").isEmpty()) GTEST_SKIP() << "socat is not installed";
    QTemporaryDir folder;
    TSerialLine line(folder.path());
    ASSERT_TRUE(line.Plug());
    TScannerSettings settings;
    settings.Backend = "Serial";
    settings.Port = line.ScannerPath();   // a path the system lists no port for
    QString why;
    std::unique_ptr<TScannerServer> server = CreateConfiguredScanner(settings, why);
    ASSERT_NE(server, nullptr) << why.toStdString();
    std::vector<std::pair<bool, QString>> statuses;
    QObject::connect(server.get(), &TScannerServer::DeviceStatusChanged,
                     [&](bool working, const QString &text) { statuses.emplace_back(working, text); });
    TRecordingSink sink;
    quint32 cookie = 0;
    server->Advise(ScannerEventsID, &sink, cookie);
    qint32 status = 0;
    ASSERT_EQ(server->Open(0, {1, 0, 0, 0, 0, 0, 0, 0}, 1, status), ScanOK) << server->LastErrorText().toStdString();
    QString in = RegisterText("1"), out;
    server->ExecCommand(RegisterForEventsOpcode, in, out, status);

    const QString label = "0100812345014051" + QString(QChar(0x1D)) + "10LOT4711";
    line.Send(label.toLatin1() + "\r\n0812345014001\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Events.size() == 2; }, 5000));
    EXPECT_TRUE(sink.Events[0].second.value(0).toString().contains(EncodeScanLabel(label)));
    EXPECT_TRUE(sink.Events[1].second.value(0).toString().contains(EncodeScanLabel("0812345014001")));

    line.Unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !statuses.empty(); }, 5000));
    EXPECT_FALSE(statuses[0].first);
    EXPECT_TRUE(statuses[0].second.contains(line.ScannerPath())) << statuses[0].second.toStdString();

    ASSERT_TRUE(line.Plug());
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.size() == 2; }, 5000));
    EXPECT_TRUE(statuses[1].first);
    line.Send("0812345014018\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.Events.size() == 3; }, 5000));
    EXPECT_TRUE(sink.Events[2].second.value(0).toString().contains(EncodeScanLabel("0812345014018")));
    server->Close(0, status);
}
