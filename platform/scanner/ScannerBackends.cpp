#include "ScannerBackends.h"

#include "KeyDispatch.h"
#include "TRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString SerialPortPath(const QString &APort);
}

const char *const ScannerSettingsKey = "SOFTWARE\\Tolvar\\Velmora\\Scanner";

TScannerSettings ReadScannerSettings()
{
    TScannerSettings s;
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKeyReadOnly(ScannerSettingsKey)) return s;
    const auto text = [&](const char *name, QString &value) {
        if (reg.ValueExists(name)) value = reg.ReadString(name).trimmed();
    };
    const auto number = [&](const char *name, int &value) {
        int read = 0;
        if (reg.ReadInteger(name, read)) value = read;
    };
    text("Backend", s.Backend);
    text("Port", s.Port);
    number("BaudRate", s.BaudRate);
    number("DataBits", s.DataBits);
    text("Parity", s.Parity);
    text("StopBits", s.StopBits);
    // Prefix and suffix are taken untrimmed: a blank may be part of them.
    if (reg.ValueExists("Prefix")) s.Prefix = reg.ReadString("Prefix");
    if (reg.ValueExists("Suffix")) s.Suffix = reg.ReadString("Suffix");
    text("DataType", s.DataType);
    number("MaxKeyInterval", s.MaxKeyInterval);
    number("MinLength", s.MinLength);
    QString panel;
    text("Panel", panel);
    s.Panel = panel.compare("T", Qt::CaseInsensitive) == 0 || panel == "1" || panel.compare("true", Qt::CaseInsensitive) == 0;
    QString barcodes;
    text("Barcodes", barcodes);
    for (const QString &b : barcodes.split(',', Qt::SkipEmptyParts))
        if (!b.trimmed().isEmpty()) s.Barcodes << b.trimmed();
    return s;
}

std::unique_ptr<TScannerServer> CreateConfiguredScanner(const TScannerSettings &ASettings, QString &AWhy)
{
    const QString backend = ASettings.Backend.trimmed();
    if (backend.isEmpty()) {
        AWhy = "No barcode scanner is configured on this machine.";
        return nullptr;
    }
    if (backend.compare("Simulated", Qt::CaseInsensitive) == 0) return std::make_unique<TSimulatedScannerServer>(ASettings);
    if (backend.compare("Serial", Qt::CaseInsensitive) == 0) {
        // A listed port, or any device path (a pseudo terminal or a port the system does not list).
        const bool present = !ASettings.Port.isEmpty()
                             && (!QSerialPortInfo(ASettings.Port).isNull() || QFileInfo::exists(SerialPortPath(ASettings.Port)));
        if (!present) {
            AWhy = QString("The serial port \"%1\" of the barcode scanner is not present.").arg(ASettings.Port);
            return nullptr;
        }
        return std::make_unique<TSerialScannerServer>(ASettings);
    }
    if (backend.compare("Wedge", Qt::CaseInsensitive) == 0) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            AWhy = "A keyboard-wedge scanner needs the program's windows.";
            return nullptr;
        }
        return std::make_unique<TWedgeScannerServer>(ASettings);
    }
    AWhy = QString("The barcode scanner \"%1\" is not known; use Serial, Wedge or Simulated.").arg(backend);
    return nullptr;
}

std::unique_ptr<TScannerServer> CreateScannerServer(const QUuid &AClassID, const QUuid &AInterfaceID, QString *AWhy)
{
    QString why;
    std::unique_ptr<TScannerServer> server;
    if (AClassID != ScannerClassID) why = "The class is not registered.";
    else if (AInterfaceID != ScannerInterfaceID) why = "The class has no such interface.";
    else server = CreateConfiguredScanner(ReadScannerSettings(), why);
    if (AWhy) *AWhy = why;
    return server;
}

// ---------------------------------------------------------------- simulated

TSimulatedScannerServer::TSimulatedScannerServer(const TScannerSettings &ASettings) : FSettings(ASettings) {}

TSimulatedScannerServer::~TSimulatedScannerServer() { delete FPanel; }

TScannerIdentity TSimulatedScannerServer::Identity()
{
    TScannerIdentity s;
    s.ScannerID = 1;
    s.SerialNumber = "SIM0000001";
    s.GUID = "5C1B2E7A0D4F4B3C9E8A6F1D2C3B4A59";
    s.VID = 0;
    s.PID = 0;
    s.ModelNumber = "VSIM-100";
    s.DateOfManufacture = "15AUG19";
    s.Firmware = "SIM 1.0";
    return s;
}

void TSimulatedScannerServer::Scan(const QString &ALabel, const QString &ADataType) { BarcodeRead(Identity(), ADataType, ALabel); }

bool TSimulatedScannerServer::OpenDevice(QString &)
{
    if (FSettings.Panel && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        FPanel = new TSimulatedScannerPanel(*this, FSettings.Barcodes);
        FPanel->show();
    }
    return true;
}

void TSimulatedScannerServer::CloseDevice() { delete FPanel; }

TSimulatedScannerPanel::TSimulatedScannerPanel(TSimulatedScannerServer &AServer, const QStringList &ABarcodes)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), FServer(AServer)
{
    setObjectName("SimulatedScannerPanel");
    setWindowTitle("Simulated Scanner");
    cbBarcode = new QComboBox(this);
    cbBarcode->setEditable(true);
    cbBarcode->addItems(ABarcodes);
    cbBarcode->setMinimumWidth(220);
    btnScan = new QPushButton("Scan", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Barcode", this));
    auto *row = new QHBoxLayout;
    row->addWidget(cbBarcode, 1);
    row->addWidget(btnScan);
    layout->addLayout(row);
    connect(btnScan, &QPushButton::clicked, this, [this] {
        const QString label = cbBarcode->currentText().trimmed();
        if (!label.isEmpty()) FServer.Scan(label);
    });
    connect(cbBarcode->lineEdit(), &QLineEdit::returnPressed, btnScan, &QPushButton::click);
    adjustSize();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().topRight() - QPoint(width() + 40, -40));
}

// ---------------------------------------------------------------- serial

namespace {

QSerialPort::Parity ParityOf(const QString &AText)
{
    const QString p = AText.toLower();
    if (p == "even") return QSerialPort::EvenParity;
    if (p == "odd") return QSerialPort::OddParity;
    if (p == "space") return QSerialPort::SpaceParity;
    if (p == "mark") return QSerialPort::MarkParity;
    return QSerialPort::NoParity;
}

// A port name without a folder is a device of /dev (as the serial port takes it).
QString SerialPortPath(const QString &APort) { return APort.contains('/') ? APort : "/dev/" + APort; }

QSerialPort::StopBits StopBitsOf(const QString &AText)
{
    if (AText == "2") return QSerialPort::TwoStop;
    if (AText == "1.5") return QSerialPort::OneAndHalfStop;
    return QSerialPort::OneStop;
}

} // namespace

TSerialScannerServer::TSerialScannerServer(const TScannerSettings &ASettings)
    : FSettings(ASettings),
      FReader(UnescapeScannerText(ASettings.Prefix), UnescapeScannerText(ASettings.Suffix))
{
    const QSerialPortInfo info(ASettings.Port);
    FIdentity.ScannerID = 1;
    FIdentity.SerialNumber = !info.serialNumber().isEmpty() ? info.serialNumber() : !info.portName().isEmpty() ? info.portName() : ASettings.Port;
    FIdentity.GUID = QUuid::createUuidV5(QUuid(), info.isNull() ? SerialPortPath(ASettings.Port) : info.systemLocation())
                         .toString(QUuid::Id128)
                         .toUpper();
    FIdentity.VID = info.hasVendorIdentifier() ? info.vendorIdentifier() : 0;
    FIdentity.PID = info.hasProductIdentifier() ? info.productIdentifier() : 0;
    FIdentity.ModelNumber = info.description();
    FReopenTimer = new QTimer(this);
    FReopenTimer->setInterval(ReopenInterval);
    connect(FReopenTimer, &QTimer::timeout, this, &TSerialScannerServer::TryReopen);
    connect(&FPort, &QSerialPort::readyRead, this, &TSerialScannerServer::ReadyRead);
    connect(&FPort, &QSerialPort::errorOccurred, this, &TSerialScannerServer::PortFailed);
}

TSerialScannerServer::~TSerialScannerServer()
{
    FWanted = false;
    FPort.close();
}

bool TSerialScannerServer::OpenDevice(QString &AError)
{
    if (!OpenPort(AError)) return false;
    FWanted = true;
    return true;
}

bool TSerialScannerServer::OpenPort(QString &AError)
{
    FPort.setPortName(FSettings.Port);
    if (!FPort.open(QIODevice::ReadOnly)) {
        AError = QString("The serial port \"%1\" could not be opened: %2").arg(FSettings.Port, FPort.errorString());
        FPort.clearError();
        return false;
    }
    // A pseudo terminal takes no line settings; a real port that refuses them is reported.
    const bool set = FPort.setBaudRate(FSettings.BaudRate) && FPort.setDataBits(QSerialPort::DataBits(FSettings.DataBits))
                     && FPort.setParity(ParityOf(FSettings.Parity)) && FPort.setStopBits(StopBitsOf(FSettings.StopBits));
    if (!set && FPort.error() != QSerialPort::UnsupportedOperationError) {
        AError = QString("The serial port \"%1\" refused its settings: %2").arg(FSettings.Port, FPort.errorString());
        FPort.close();
        FPort.clearError();
        return false;
    }
    FPort.clearError();
    return true;
}

void TSerialScannerServer::CloseDevice()
{
    FWanted = false;
    FReopenTimer->stop();
    FPort.close();
}

void TSerialScannerServer::PortFailed(QSerialPort::SerialPortError AError)
{
    // Errors of a call that reports them itself (opening, the line settings) are handled there.
    if (!FWanted || AError == QSerialPort::NoError || AError == QSerialPort::TimeoutError
        || AError == QSerialPort::UnsupportedOperationError || FReopenTimer->isActive())
        return;
    const QString why = FPort.errorString();
    // Closed from the event loop: the port is in the middle of its own notification here.
    QTimer::singleShot(0, this, [this] {
        FPort.close();
        FPort.clearError();
    });
    FReader = TSerialLineReader(UnescapeScannerText(FSettings.Prefix), UnescapeScannerText(FSettings.Suffix));
    FReopenTimer->start();
    emit DeviceStatusChanged(false, QString("The barcode scanner on \"%1\" stopped (%2); it is used again as soon as it is back.")
                                        .arg(FSettings.Port, why));
}

void TSerialScannerServer::TryReopen()
{
    if (!FWanted) {
        FReopenTimer->stop();
        return;
    }
    if (FPort.isOpen()) FPort.close();
    QString why;
    if (!OpenPort(why)) return;   // still away: the timer tries again
    FReopenTimer->stop();
    emit DeviceStatusChanged(true, QString("The barcode scanner on \"%1\" is back.").arg(FSettings.Port));
}

void TSerialScannerServer::ReadyRead()
{
    for (const QString &label : FReader.Feed(FPort.readAll())) BarcodeRead(FIdentity, FSettings.DataType, label);
}

// ---------------------------------------------------------------- keyboard wedge

struct TWedgeScannerServer::THeldKey
{
    QPointer<QObject> Target;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
    ulong Timestamp;
};

TWedgeScannerServer::TWedgeScannerServer(const TScannerSettings &ASettings)
    : FSettings(ASettings),
      FDecoder({UnescapeScannerText(ASettings.Prefix),
                ASettings.Suffix.isEmpty() ? QString("\r") : UnescapeScannerText(ASettings.Suffix),
                std::max(1, ASettings.MaxKeyInterval), std::max(1, ASettings.MinLength)})
{
    FIdentity.ScannerID = 1;
    FIdentity.SerialNumber = "KEYBOARD";
    FIdentity.GUID = QUuid::createUuidV5(QUuid(), QString("keyboard-wedge")).toString(QUuid::Id128).toUpper();
    FIdentity.ModelNumber = "Keyboard wedge";
    FFlushTimer = new QTimer(this);
    FFlushTimer->setSingleShot(true);
    connect(FFlushTimer, &QTimer::timeout, this, &TWedgeScannerServer::Flush);
}

TWedgeScannerServer::~TWedgeScannerServer() { TKeyDispatcher::Remove(this); }

bool TWedgeScannerServer::OpenDevice(QString &)
{
    // Ahead of every window's keys, so a scan's Enter presses no button and its digits reach no field.
    TKeyDispatcher::Add(this, TKeyDispatcher::ksScanner);
    return true;
}

void TWedgeScannerServer::CloseDevice()
{
    TKeyDispatcher::Remove(this);
    FFlushTimer->stop();
    Release(FDecoder.Flush());
}

void TWedgeScannerServer::Flush() { Release(FDecoder.Flush()); }

void TWedgeScannerServer::Release(int ACount)
{
    // The oldest held keys go back first; they pass this filter untouched.
    const int n = std::min<int>(ACount, int(FHeld.size()));
    std::vector<THeldKey> released(FHeld.begin(), FHeld.begin() + n);
    FHeld.erase(FHeld.begin(), FHeld.begin() + n);
    FReplaying = true;
    for (const THeldKey &k : released) {
        if (!k.Target) continue;
        QKeyEvent press(QEvent::KeyPress, k.Key, k.Modifiers, k.Text);
        press.setTimestamp(k.Timestamp);
        QCoreApplication::sendEvent(k.Target, &press);
    }
    FReplaying = false;
}

bool TWedgeScannerServer::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (FReplaying || AEvent->type() != QEvent::KeyPress) return false;
    // A key press travels from the focus widget up to its window; only its first stop counts.
    QObject *first = QApplication::focusWidget();
    if (!first) first = QApplication::activeWindow();
    if (AWatched != first) return false;
    auto *key = static_cast<QKeyEvent *>(AEvent);
    if (key->isAutoRepeat()) return false;
    const TWedgeDecoder::TStep step = FDecoder.Feed(key->text(), qint64(key->timestamp()));
    Release(step.Release);
    if (!step.Hold) return false;
    if (!step.Label.isEmpty()) {
        FHeld.clear();
        FFlushTimer->stop();
        BarcodeRead(FIdentity, FSettings.DataType, step.Label);
        return true;
    }
    FHeld.push_back({AWatched, key->key(), key->modifiers(), key->text(), key->timestamp()});
    FFlushTimer->start(FSettings.MaxKeyInterval + 10);
    return true;
}
