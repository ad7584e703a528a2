#pragma once
// The devices behind the scanner service, chosen by the machine's settings: the key
// "SOFTWARE\Tolvar\Velmora\Scanner" of the machine settings (TRegistry.h), value "Backend":
//
//   Serial      a scanner on a serial (or USB serial) port: "Port" (ttyUSB0, /dev/ttyACM0, COM3, or any device
//               path, a pseudo terminal included), "BaudRate"
//               (9600), "DataBits" (8), "Parity" (None, Even, Odd, Space, Mark), "StopBits" (1, 1.5, 2); a barcode
//               ends at CR or LF unless "Suffix" is set; "Prefix" is dropped from its start.
//   Wedge       a scanner that types like a keyboard: "Prefix" and "Suffix" it sends around each barcode (default
//               none and "\r"), "MaxKeyInterval" (ms between its keys, 50) and "MinLength" (4) tell it from a
//               person's typing (ScannerDecoders.h).
//   Simulated   a scanner in software, for demonstrations and tests: with "Panel" = T a small window offers the
//               barcodes of "Barcodes" (comma-separated) and any typed one to "scan".
//   (empty)     no scanner: the class is not registered and programs run without scanning.
// Prefix and suffix take "\r", "\n", "\t" and "\xHH". "DataType" sets the data type the serial and wedge
// scanners report (their devices do not say; default 0).

#include "ScannerDecoders.h"
#include "ScannerServer.h"

#include <QPointer>
#include <QSerialPort>
#include <QWidget>
#include <memory>

class QComboBox;
class QPushButton;

struct TScannerSettings
{
    QString Backend;
    QString Port;
    qint32 BaudRate = 9600;
    int DataBits = 8;
    QString Parity = "None";
    QString StopBits = "1";
    QString Prefix;
    QString Suffix;        // as stored (escaped)
    QString DataType = "0";
    int MaxKeyInterval = 50;
    int MinLength = 4;
    bool Panel = false;
    QStringList Barcodes;
};

extern const char *const ScannerSettingsKey;   // "SOFTWARE\Tolvar\Velmora\Scanner"
TScannerSettings ReadScannerSettings();
// The server the settings configure; null, with the reason, when none is configured or its device is absent.
std::unique_ptr<TScannerServer> CreateConfiguredScanner(const TScannerSettings &ASettings, QString &AWhy);

// ---------------------------------------------------------------- simulated

class TSimulatedScannerPanel;

class TSimulatedScannerServer : public TScannerServer
{
    Q_OBJECT
public:
    explicit TSimulatedScannerServer(const TScannerSettings &ASettings = {});
    ~TSimulatedScannerServer() override;

    static TScannerIdentity Identity();
    // "Scans" the label: the barcode event reaches the program as from a real scanner.
    void Scan(const QString &ALabel, const QString &ADataType = "3");
    // Raises an event exactly as given (a malformed text, another kind of event).
    void SendEvent(int ADispID, const QVariantList &AArgsLastFirst) { FireEvent(ADispID, AArgsLastFirst); }
    TSimulatedScannerPanel *Panel() const { return FPanel; }

protected:
    bool OpenDevice(QString &AError) override;
    void CloseDevice() override;
    QList<TScannerIdentity> Scanners() const override { return {Identity()}; }

private:
    TScannerSettings FSettings;
    QPointer<TSimulatedScannerPanel> FPanel;
};

// "Simulated Scanner": a barcode to scan (typed, or one of the offered ones) and "Scan".
class TSimulatedScannerPanel : public QWidget
{
    Q_OBJECT
public:
    TSimulatedScannerPanel(TSimulatedScannerServer &AServer, const QStringList &ABarcodes);
    QComboBox *cbBarcode;
    QPushButton *btnScan;

private:
    TSimulatedScannerServer &FServer;
};

// ---------------------------------------------------------------- serial

class TSerialScannerServer : public TScannerServer
{
    Q_OBJECT
public:
    explicit TSerialScannerServer(const TScannerSettings &ASettings);
    ~TSerialScannerServer() override;

protected:
    bool OpenDevice(QString &AError) override;
    void CloseDevice() override;
    QList<TScannerIdentity> Scanners() const override { return {FIdentity}; }

public:
    // How long an unplugged or failing port waits before each attempt to open it again.
    static constexpr int ReopenInterval = 1000;   // ms

private:
    void ReadyRead();
    bool OpenPort(QString &AError);
    void PortFailed(QSerialPort::SerialPortError AError);
    void TryReopen();

    TScannerSettings FSettings;
    QSerialPort FPort;
    class QTimer *FReopenTimer;
    bool FWanted = false;   // open was asked and not closed since
    TSerialLineReader FReader;
    TScannerIdentity FIdentity;
};

// ---------------------------------------------------------------- keyboard wedge

class TWedgeScannerServer : public TScannerServer
{
    Q_OBJECT
public:
    explicit TWedgeScannerServer(const TScannerSettings &ASettings);
    ~TWedgeScannerServer() override;

    // The held keys go back to the widgets they were meant for (no further key came in time).
    void Flush();

protected:
    bool OpenDevice(QString &AError) override;
    void CloseDevice() override;
    QList<TScannerIdentity> Scanners() const override { return {FIdentity}; }
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct THeldKey;
    void Release(int ACount);

    TScannerSettings FSettings;
    TWedgeDecoder FDecoder;
    TScannerIdentity FIdentity;
    std::vector<THeldKey> FHeld;
    bool FReplaying = false;
    class QTimer *FFlushTimer;
};
