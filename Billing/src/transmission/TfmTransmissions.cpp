#include "TfmTransmissions.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "FormRoutines.h"
#include "SharedLibrary.h"
#include "TBillingReports.h"
#include "TDataServices.h"
#include "TFilterSettings.h"
#include "TSecurityControl.h"
#include "TfmFileOptions.h"
#include "TfmTextFileViewer.h"
#include "TfmTransmissionDetail.h"
#include "UiKit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const char *const Section = "Transmissions";

TSQLConnection &Connection()
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database.");
    return *MainConnection;
}

QString TransmissionType(const QString &versionCode)
{
    const QString v = versionCode.trimmed();
    if (v == "004010X098A1") return "4010 Professional";
    if (v == "005010X222A1" || v == "005010X222A2") return "5010 Professional";
    if (v == "004010X096A1") return "4010 Institutional";
    if (v == "005010X223A2" || v == "005010X223A3") return "5010 Institutional";
    return QString();
}


} // namespace

TfmTransmissions::TfmTransmissions(QWidget *AOwner, int ABillingModule, int ABillingReports,
                                   const QString &AProgramFolder)
    : QDialog(AOwner), FBillingModule(ABillingModule), FBillingReports(ABillingReports),
      FProgramFolder(AProgramFolder)
{
    setWindowTitle("Transmissions");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    TSQLConnection &conn = Connection();
    cdsReceiver = new TClientDataSet(&conn, this);
    cdsReceiver->SetCommandText("SELECT RECEIVERPK, RECEIVERNAME\nFROM RECEIVER\nORDER BY RECEIVERNAME");
    cdsTransmission = new TClientDataSet(&conn, this);
    cdsTransmission->SetCommandText(TransmissionListQueryText().join('\n'));
    cdsTransmission->SetUpdateTableName("TRANSMISSION");
    cdsTransmission->SetKeyFields("TRANSMISSIONPK");
    // The grid's columns, in order; the other columns are read but not shown.
    const struct { const char *Name; TFieldType Type; int Size; const char *Caption; } shown[] = {
        {"TRANSMISSIONPK", ftInteger, 0, "Trans No."}, {"RECEIVERNAME", ftString, 35, "Receiver"},
        {"RECEIVERUNITCODE", ftString, 15, "Unit"},    {"INT_GROUP_TIME", ftDateTime, 0, "Date/Time"},
        {"TRANSMISSIONTYPE", ftString, 20, "Type"},    {"USENPI", ftString, 1, "NPI"},
        {"ADDSSN", ftString, 100, "EIN"},
    };
    for (const auto &s : shown) {
        TField &f = QLatin1String(s.Name) == QLatin1String("TRANSMISSIONTYPE")
                        ? cdsTransmission->AddCalcField(s.Name, s.Type, s.Size)
                        : cdsTransmission->AddField(s.Name, s.Type, s.Size);
        f.DisplayLabel = s.Caption;
    }
    cdsTransmission->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TRANSMISSIONTYPE").SetAsString(TransmissionType(ds.FieldByName("VERSIONCODE").AsString()));
    };
    cdsTransmission->AfterOpen = [](TClientDataSet &ds) {
        for (int i = 7; i < ds.FieldCount(); ++i) ds.Fields(i).Visible = false;
    };

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel("Receiver", this));
    cbdbReceiver = new QComboBox(this);
    cbdbReceiver->setObjectName("cbdbReceiver");
    top->addWidget(cbdbReceiver, 1);
    cbFilter = new QComboBox(this);
    cbFilter->addItems({"Last 7 Days", "Last 14 Days", "Last 30 Days", "Last 90 Days", "Last Year", "Date Range"});
    top->addWidget(cbFilter);
    lbFrom = new QLabel("From", this);
    dtFrom = new TDateEdit(this);
    lbTo = new QLabel("To", this);
    dtTo = new TDateEdit(this);
    for (QDateEdit *d : {dtFrom, dtTo}) d->setCalendarPopup(true);
    btnSelect = DialogButton("Select", this);
    for (QWidget *w : std::initializer_list<QWidget *>{lbFrom, dtFrom, lbTo, dtTo, btnSelect}) top->addWidget(w);
    layout->addLayout(top);

    tvTransmission = new TDBGrid(this);
    tvTransmission->setObjectName("tvTransmission");
    tvTransmission->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(tvTransmission, 1);
    ppmTransmission = new QMenu(this);
    const auto guarded = [this](void (TfmTransmissions::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    ppmTransmission->addAction("New", this, guarded(&TfmTransmissions::btnNewClick));
    ppmTransmission->addAction("Edit", this, guarded(&TfmTransmissions::btnEditClick));
    ppmTransmission->addAction("Delete", this, guarded(&TfmTransmissions::btnDeleteClick));
    ppmTransmission->addAction("Create File", this, guarded(&TfmTransmissions::miCreateFileClick));
    ppmTransmission->addAction("View File", this, guarded(&TfmTransmissions::miViewFileClick));
    connect(tvTransmission, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ppmTransmission->popup(tvTransmission->viewport()->mapToGlobal(at)); });

    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit/Resubmit", this);
    btnDelete = DialogButton("&Delete", this);
    btnReport = DialogButton("Report", this);
    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton("&Close", this);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete, btnReport}, {btnOK, btnClose}));
    connect(btnNew, &QPushButton::clicked, this, guarded(&TfmTransmissions::btnNewClick));
    connect(btnEdit, &QPushButton::clicked, this, guarded(&TfmTransmissions::btnEditClick));
    connect(btnDelete, &QPushButton::clicked, this, guarded(&TfmTransmissions::btnDeleteClick));
    connect(btnReport, &QPushButton::clicked, this, guarded(&TfmTransmissions::btnReportClick));
    connect(btnOK, &QPushButton::clicked, this, &TfmTransmissions::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmTransmissions::btnCloseClick);
    connect(btnSelect, &QPushButton::clicked, this, guarded(&TfmTransmissions::btnSelectClick));
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Insert, btnNew);
    FKeys->Bind(Qt::Key_F2, btnEdit);
    FKeys->Bind(Qt::Key_Delete, btnDelete);
    FKeys->Bind(Qt::Key_Return, btnOK, TFormKeys::WhileShown(btnOK));
    FKeys->Bind(Qt::Key_Escape, btnClose);

    // Creation: the receivers (the first by name chosen), the saved filter, the list.
    cdsReceiver->Open();
    for (cdsReceiver->First(); !cdsReceiver->Eof(); cdsReceiver->Next())
        cbdbReceiver->addItem(cdsReceiver->FieldByName("RECEIVERNAME").AsString(),
                              cdsReceiver->FieldByName("RECEIVERPK").AsInteger());
    cbdbReceiver->setCurrentIndex(cbdbReceiver->count() > 0 ? 0 : -1);
    LoadFilterSettings();
    UpdateFilterControls();
    RefreshTransmissions();
    tvTransmission->SetDataSet(cdsTransmission);
    tvTransmission->SetCheckColumn(tvTransmission->ColumnOf("USENPI"), "T", "F");
    tvTransmission->SetCheckColumn(tvTransmission->ColumnOf("ADDSSN"), "T", "F");
    connect(cbFilter, &QComboBox::activated, this, [this] { RunGuarded([this] { cbFilterChange(); }); });
    connect(cbdbReceiver, &QComboBox::currentIndexChanged, this,
            [this] { RunGuarded([this] { RefreshTransmissions(); }); });
}

TfmTransmissions::~TfmTransmissions() { SaveFilterSettings(); }

void TfmTransmissions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    btnReport->setVisible(QFileInfo::exists(TBillingReports::LibraryPath(FProgramFolder)));
}

int TfmTransmissions::ReceiverKey() const { return cbdbReceiver->currentIndex() < 0 ? 0 : cbdbReceiver->currentData().toInt(); }

int TfmTransmissions::FocusedKey() const
{
    if (!cdsTransmission->Active() || cdsTransmission->IsEmpty()) return 0;
    return cdsTransmission->FieldByName("TRANSMISSIONPK").AsInteger();
}

// ---------------------------------------------------------------- the list

void TfmTransmissions::LoadFilterSettings()
{
    TFilterSettings::Load(Section, *cbFilter, *dtFrom, *dtTo);
}

void TfmTransmissions::SaveFilterSettings()
{
    TFilterSettings::Save(Section, *cbFilter, *dtFrom, *dtTo);
}

void TfmTransmissions::UpdateFilterControls()
{
    const bool range = cbFilter->currentIndex() == 5;
    for (QWidget *w : std::initializer_list<QWidget *>{lbFrom, dtFrom, lbTo, dtTo, btnSelect}) w->setEnabled(range);
}

void TfmTransmissions::cbFilterChange()
{
    UpdateFilterControls();
    RefreshTransmissions();
}

void TfmTransmissions::FilterWindow(TDateTime &AStart, TDateTime &AEnd) const
{
    const TDateTime today = Date();
    AStart = 0;
    AEnd = 0;
    switch (cbFilter->currentIndex()) {
    case 0: AStart = IncHour(today, -168), AEnd = today + 1; break;
    case 1: AStart = IncHour(today, -336), AEnd = IncHour(today, 24); break;
    case 2: AStart = IncHour(today, -720), AEnd = IncHour(today, 24); break;
    case 3: AStart = IncHour(today, -2160), AEnd = IncHour(today, 24); break;
    case 4: AStart = IncMonth(today, -12), AEnd = IncHour(today, 24); break;
    case 5: AStart = FromQDate(dtFrom->date()), AEnd = IncHour(FromQDate(dtTo->date()), 24); break;
    default: break;
    }
}

void TfmTransmissions::RefreshTransmissions()
{
    if (ReceiverKey() <= 0) {
        MessageDlg("You must select a Receiver.", mtError, mbOK, this);
        return;
    }
    cdsTransmission->Close();
    TDateTime start, end;
    FilterWindow(start, end);
    cdsTransmission->ParamByName("STARTFILTERDATE").SetAsDateTime(start);
    cdsTransmission->ParamByName("ENDFILTERDATE").SetAsDateTime(end);
    cdsTransmission->ParamByName("RECEIVERPK").SetAsInteger(ReceiverKey());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore { ~TRestore() { QApplication::restoreOverrideCursor(); } } restore;
    cdsTransmission->Open();
}

// ---------------------------------------------------------------- commands

void TfmTransmissions::OpenDetail(int ATransmissionPK)
{
    {
        TfmTransmissionDetail detail(nullptr, ATransmissionPK, ReceiverKey(), FBillingModule);
        ShowModal(detail);
    }
    RefreshTransmissions();
}

void TfmTransmissions::btnNewClick()
{
    if (!CheckAccess(FBillingModule, anEdit, this)) return;
    OpenDetail(-1);
}

void TfmTransmissions::btnEditClick()
{
    if (const int key = FocusedKey(); key > 0) OpenDetail(key);
}

void TfmTransmissions::btnDeleteClick()
{
    if (FocusedKey() <= 0 || !CheckAccess(FBillingModule, anEdit, this)) return;
    ConfirmDeleteRecord(*cdsTransmission);
}

void TfmTransmissions::btnOKClick()
{
    if (const int key = FocusedKey(); key > 0) FTransmissionPK = key;
    accept();
}

void TfmTransmissions::btnReportClick()
{
    if (!CheckAccess(FBillingReports, anOpen, this)) return;
    const int key = FocusedKey();
    if (key <= 0) return;
    try {
        TBillingReports::RunReport([key](TBillingReports &r) { r.RunTransmissionReport(key); }, FProgramFolder);
    } catch (...) {
        MessageDlg("Could not instantiate report class.", mtError, mbOK, this);
    }
}

QString TfmTransmissions::GetISASegment() const { return TInterchangeFile(TDataRow::Current(*cdsTransmission)).GetISASegment(); }
QString TfmTransmissions::GetGSSegment() const { return TInterchangeFile(TDataRow::Current(*cdsTransmission)).GetGSSegment(); }
QString TfmTransmissions::GetGESegment() const { return TInterchangeFile(TDataRow::Current(*cdsTransmission)).GetGESegment(); }
QString TfmTransmissions::GetIEASegment() const { return TInterchangeFile(TDataRow::Current(*cdsTransmission)).GetIEASegment(); }

bool TfmTransmissions::WriteTransmissionFile(const QString &AFileName, bool ALineBreaks, qint64 &ACount)
{
    ACount = 0;
    if (FocusedKey() <= 0) return false;
    TInterchangeFile file(TDataRow::Current(*cdsTransmission), &Connection());
    if (!file.Write(AFileName, ALineBreaks)) {
        MessageDlg(file.Error(), mtError, mbOK, this);
        return false;
    }
    ACount = file.BytesWritten();
    return true;
}

void TfmTransmissions::miCreateFileClick()
{
    if (!CheckAccess(FBillingModule, anEdit, this)) return;
    if (FocusedKey() <= 0) return;   // an empty list has nothing to write
    QString fileName;
    bool lineBreaks = false;
    if (!ShowFileOptions(fileName, lineBreaks)) return;
    qint64 count = 0;
    if (!WriteTransmissionFile(fileName, lineBreaks, count)) return;
    MessageDlg(QString("%1 bytes written to %2").arg(count).arg(fileName), mtInformation, mbOK, this);
    FViewFolder = QFileInfo(fileName).absolutePath();
}

void TfmTransmissions::miViewFileClick()
{
    QFileDialog odDataFile(this, QString(), FViewFolder,
                           "Text Files (*.txt);;Data Files (*.dat);;All Files (*.*)");
    odDataFile.setFileMode(QFileDialog::ExistingFile);
    if (ShowModal(odDataFile) != mrOk || odDataFile.selectedFiles().isEmpty()) return;
    TfmTextFileViewer viewer(this, odDataFile.selectedFiles().first());
    ShowModal(viewer);
}

int ShowTransmissions(bool ABrowse, int ABillingModule, int ABillingReports, const QString &AProgramFolder)
{
    int key = -1;
    RunGuarded([&] {
        TfmTransmissions window(nullptr, ABillingModule, ABillingReports, AProgramFolder);
        window.btnOK->setVisible(!ABrowse);
        window.btnClose->setText(ABrowse ? "&Close" : "&Cancel");
        ShowModal(window);
        key = window.TransmissionPK();
    });
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}
