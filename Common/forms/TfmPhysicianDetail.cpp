#include "TfmPhysicianDetail.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TfmProviderDetail.h"
#include "UserRights.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const char *const DayPrefixes[7] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
const char *const DayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QTime PickerTime(TDateTime AValue) { return ToQTime(TimeToMinute(AValue)); }

} // namespace

QString DayStartColumn(int ADay) { return QString(DayPrefixes[ADay]) + "START"; }
QString DayEndColumn(int ADay) { return QString(DayPrefixes[ADay]) + "END"; }

TfmPhysicianDetail::TfmPhysicianDetail(QWidget *AOwner, int AProviderPK) : TfmSingleRecordEdit(AOwner, AProviderPK, false)
{
    setWindowTitle("Physician Detail");
    TClientDataSet *r = cdsRecord;
    cdsSpecialty = new TClientDataSet(MainConnection, this);
    cdsSpecialty->SetCommandText("SELECT * FROM SPECIALTY ORDER BY DESCRIPT");
    cdsSpecialty->Open();
    // The practice's default hours preset a day that becomes available.
    {
        TClientDataSet system(MainConnection);
        system.SetCommandText("SELECT STARTHOUR, ENDHOUR FROM PRACTICE_SYSTEM");
        system.Open();
        if (!system.IsEmpty()) {
            dtDefStart = system.FieldByName("STARTHOUR").AsDateTime();
            dtDefEnd = system.FieldByName("ENDHOUR").AsDateTime();
        }
        system.Close();
    }

    pcDetail = new QTabWidget(gbDetail);
    auto *box = new QVBoxLayout(gbDetail);
    box->addWidget(pcDetail);

    // ---- Detail
    tsDetail = new QWidget;
    pcDetail->addTab(tsDetail, "Detail");
    auto *columns = new QHBoxLayout(tsDetail);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    AddDBEdit(left, "Code", r, "PROVIDERID", true);
    AddDBEdit(left, "Last Name", r, "LASTORGNAME", true);
    AddDBEdit(left, "First Name", r, "FNAME", true);
    AddDBEdit(left, "Middle Name", r, "MNAME");
    auto *lcbSpecialty = new TDBLookupComboBox(tsDetail);
    lcbSpecialty->SetListSource(cdsSpecialty, "SPECIALTYPK", "DESCRIPT");
    lcbSpecialty->Bind(r, "SPECIALTYPK");
    left->addRow(FieldLabel("Specialty", true, tsDetail), lcbSpecialty);
    auto *gbAddress = new QGroupBox("Address", tsDetail);
    auto *address = new QFormLayout(gbAddress);
    AddDBEdit(address, QString(), r, "ADD1");
    AddDBEdit(address, QString(), r, "ADD2");
    AddDBEdit(address, "City", r, "CITY");
    AddDBEdit(address, "State", r, "STATE");
    AddDBEdit(address, "Zip", r, "POSTALCODE");
    left->addRow(gbAddress);
    AddDBEdit(left, "Home Phone", r, "PHONEHM");
    AddDBEdit(left, "Mobile Phone", r, "PHONEMBL");
    AddDBEdit(left, "Billing ID Code", r, "IDCODE");
    AddDBCombo(left, "Billing ID Code Qualifier", r, "IDCODEQUALIFIER",
               {{"Employer ID Number", "24"}, {"Social Security Number", "34"}, {"National Provider ID", "XX"}});
    AddDBCheck(left, "Active", r, "ISACTIVE");
    AddDBEdit(right, "Blue Cross Number", r, "BCNUMBER");
    AddDBEdit(right, "Blue Shield Number", r, "BSNUMBER");
    AddDBEdit(right, "Medicare Number", r, "MEDICARENUMBER");
    AddDBEdit(right, "Medicaid Number", r, "MEDICAIDNUMBER");
    AddDBEdit(right, "CHAMPUS Number", r, "CHAMPUSNUMBER");
    AddDBEdit(right, "UPIN", r, "UPIN");
    AddDBEdit(right, "Letters", r, "LETTERS");
    AddDBEdit(right, "National Provider ID", r, "NPI");
    AddDBCheck(right, "PA", r, "PA");
    AddDBEdit(right, "Workers Comp ID", r, "OHIOBWCID");
    auto *dtStart = new TDBDateEdit(tsDetail);
    dtStart->Bind(r, "STARTDATE");
    right->addRow(FieldLabel("Start Date", false, tsDetail), dtStart);
    imgSignature = new QLabel(tsDetail);
    imgSignature->setFrameShape(QFrame::Box);
    imgSignature->setFixedSize(220, 70);
    imgSignature->setScaledContents(true);
    imgSignature->setToolTip("Double-click to load the signature");
    imgSignature->installEventFilter(this);
    right->addRow(FieldLabel("Signature", false, tsDetail), imgSignature);

    // ---- Availability
    tsAvailability = new QWidget;
    pcDetail->addTab(tsAvailability, "Availability");
    auto *week = new QGridLayout(tsAvailability);
    for (int d = 0; d < 7; ++d) {
        TDay &day = Days[d];
        day.Group = new QGroupBox(DayNames[d], tsAvailability);
        day.Available = new QCheckBox("Available", day.Group);
        day.Start = new TTimeEdit(day.Group);
        day.End = new TTimeEdit(day.Group);
        for (QTimeEdit *t : {day.Start, day.End}) t->setDisplayFormat("HH:mm");
        auto *row = new QHBoxLayout(day.Group);
        row->addWidget(day.Available);
        row->addWidget(day.Start);
        row->addWidget(new QLabel("To", day.Group));
        row->addWidget(day.End);
        week->addWidget(day.Group, d % 4, d / 4);
        connect(day.Available, &QCheckBox::clicked, this, [this, d](bool on) { SetDayAvailable(d, on); });
        for (QTimeEdit *t : {day.Start, day.End})
            connect(t, &QTimeEdit::timeChanged, this, [this, d] {
                if (!FLoading) StoreDay(d);
            });
    }

    // ---- Reimbursment
    tsReimbursment = new QWidget;
    pcDetail->addTab(tsReimbursment, "Reimbursment");
    auto *money = new QGridLayout(tsReimbursment);
    const auto moneyGroup = [&](const QString &caption, const std::vector<std::pair<QString, QString>> &fields) {
        auto *group = new QGroupBox(caption, tsReimbursment);
        auto *form = new QFormLayout(group);
        for (const auto &[label, field] : fields) AddDBEdit(form, label, r, field);
        return group;
    };
    money->addWidget(moneyGroup("Admiting Reimbursement", {{"Insurance", "APRINS"}, {"Cash", "APRCASH"}}), 0, 0);
    money->addWidget(moneyGroup("Operating Reimbursement", {{"Insurance", "OPRINS"}, {"Cash", "OPRCASH"}}), 0, 1);
    money->addWidget(moneyGroup("Receipt Reimbursement Percentages",
                                {{"Reimbursement", "PERCENTAGE"},
                                 {"Admitting Only", "PERCENTADMONLY"},
                                 {"Operating Only", "PERCENTOPRONLY"}}),
                     0, 2);
    auto *gbProcedure = new QGroupBox("Reimbursement By Procedure", tsReimbursment);
    auto *procedure = new QVBoxLayout(gbProcedure);
    gReimburse = new TDBGrid(gbProcedure);
    procedure->addWidget(gReimburse);
    btnReimburseNew = DialogButton("&New", gbProcedure);
    btnReimburseEdit = DialogButton("&Edit", gbProcedure);
    btnReimburseDelete = DialogButton("&Delete", gbProcedure);
    procedure->addLayout(ButtonRow({btnReimburseNew, btnReimburseEdit, btnReimburseDelete}, {}));
    money->addWidget(gbProcedure, 1, 0, 1, 3);
    // Users without the billing module (the scheduling program's) neither see nor change the reimbursement.
    pcDetail->setTabVisible(pcDetail->indexOf(tsReimbursment), UserRights().BillingModule > 0);

    cdsReimburse = new TClientDataSet(MainConnection, this);
    cdsReimburse->SetCommandText(
        "SELECT CODESET.CODEID CODEID, PHYSREIMBURSE.ADMITCASH ADMITCASH, PHYSREIMBURSE.ADMITCASHSPLIT ADMITCASHSPLIT, "
        "PHYSREIMBURSE.ADMITINS ADMITINS, PHYSREIMBURSE.ADMITINSSPLIT ADMITINSSPLIT, PHYSREIMBURSE.OPCASH OPCASH, "
        "PHYSREIMBURSE.OPCASHSPLIT OPCASHSPLIT, PHYSREIMBURSE.OPINS OPINS, PHYSREIMBURSE.OPINSSPLIT OPINSSPLIT, "
        "CODESET.SHORTDESC SHORTDESC, PHYSREIMBURSE.PHYSREIMBURSEPK PHYSREIMBURSEPK, PHYSREIMBURSE.PROVIDERPK PROVIDERPK, "
        "PHYSREIMBURSE.CODESETPK CODESETPK FROM PHYSREIMBURSE, CODESET "
        "WHERE PHYSREIMBURSE.CODESETPK=CODESET.CODESETPK AND PHYSREIMBURSE.PROVIDERPK=:PK");
    cdsReimburse->ParamByName("PK").SetAsInteger(AProviderPK);
    cdsReimburse->Open();
    const char *captions[] = {"Code", "Adm Cash", "Split", "Adm Ins.", "Split", "Op Cash", "Split", "OP Ins", "Split"};
    for (int i = 0; i < cdsReimburse->FieldCount(); ++i) {
        TField &f = cdsReimburse->Fields(i);
        f.Visible = i < 9;
        if (i < 9) f.DisplayLabel = captions[i];
    }
    gReimburse->SetDataSet(cdsReimburse);

    r->SetCommandText(QString("SELECT %1, LETTERS, PERCENTAGE, PERCENTADMONLY, PERCENTOPRONLY, STARTDATE, SIGNATURE "
                              "FROM PROVIDER WHERE PROVIDERPK=:PK")
                          .arg(ProviderDetailColumns));
    r->SetUpdateTableName("PROVIDER");
    r->ParamByName("PK").SetAsInteger(AProviderPK);
    r->Open();
    const bool fresh = r->IsEmpty();
    // The procedure reimbursement is kept elsewhere; its buttons are there to be seen, and only for a saved physician.
    for (QPushButton *b : {btnReimburseNew, btnReimburseEdit, btnReimburseDelete}) b->setEnabled(!fresh);
    if (fresh) {
        r->Append();
        r->FieldByName("INTERNAL").SetAsString("T");
        r->FieldByName("ENTITYTYPEQUALIFIER").SetAsString("1");
        r->FieldByName("PROVIDERTYPE").SetAsString("I");
        r->FieldByName("ISACTIVE").SetAsString("T");
        r->FieldByName("PA").SetAsString("F");
    }
    ShowDays();
    ShowSignature();
    if (!fresh) r->Edit();
    pcDetail->setCurrentIndex(0);
}

TfmPhysicianDetail::~TfmPhysicianDetail() { cdsSpecialty->Close(); }

void TfmPhysicianDetail::ShowDays()
{
    FLoading = true;
    for (int d = 0; d < 7; ++d) {
        const TField &start = cdsRecord->FieldByName(DayStartColumn(d));
        const TField &end = cdsRecord->FieldByName(DayEndColumn(d));
        const bool available = !start.IsNull() && !end.IsNull();
        Days[d].Available->setChecked(available);
        Days[d].Start->setTime(available ? PickerTime(start.AsDateTime()) : QTime(0, 0));
        Days[d].End->setTime(available ? PickerTime(end.AsDateTime()) : QTime(0, 0));
        Days[d].Start->setEnabled(available);
        Days[d].End->setEnabled(available);
    }
    FLoading = false;
}

void TfmPhysicianDetail::SetDayAvailable(int ADay, bool AAvailable)
{
    TDay &day = Days[ADay];
    FLoading = true;
    day.Available->setChecked(AAvailable);
    day.Start->setEnabled(AAvailable);
    day.End->setEnabled(AAvailable);
    if (AAvailable) {
        day.Start->setTime(PickerTime(dtDefStart));
        day.End->setTime(PickerTime(dtDefEnd));
    }
    FLoading = false;
    RunGuarded([&] { StoreDay(ADay); });
}

void TfmPhysicianDetail::StoreDay(int ADay)
{
    // The pickers are not bound to the row: each change goes into it at once, so closing knows what would be lost.
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    TField &start = r.FieldByName(DayStartColumn(ADay));
    TField &end = r.FieldByName(DayEndColumn(ADay));
    const TDay &day = Days[ADay];
    if (day.Available->isChecked()) {
        start.SetAsDateTime(TimeToMinute(FromQTime(day.Start->time())));
        end.SetAsDateTime(TimeToMinute(FromQTime(day.End->time())));
    } else {
        start.Clear();
        end.Clear();
    }
}

void TfmPhysicianDetail::ShowSignature()
{
    QImage picture;
    const TField &signature = cdsRecord->FieldByName("SIGNATURE");
    if (!signature.IsNull()) picture.loadFromData(signature.AsBytes());
    imgSignature->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

bool TfmPhysicianDetail::LoadSignature(const QString &AFileName)
{
    QFile file(AFileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    if (QImage::fromData(bytes).isNull()) {
        MessageDlg("\"" + AFileName + "\" is not a picture.", mtError, mbOK, this);
        return false;
    }
    if (cdsRecord->State() == dsBrowse) cdsRecord->Edit();
    cdsRecord->FieldByName("SIGNATURE").SetAsBytes(bytes);
    ShowSignature();
    return true;
}

bool TfmPhysicianDetail::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == imgSignature && AEvent->type() == QEvent::MouseButtonDblClick && !FReadOnly) {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          "Bitmap Files (*.bmp);;All Files (*.*)");
        if (!file.isEmpty()) RunGuarded([&] { LoadSignature(file); });
        return true;
    }
    return TfmSingleRecordEdit::eventFilter(AWatched, AEvent);
}

int TfmPhysicianDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    const auto refuse = [this](const char *AText) {
        MessageDlg(AText, mtError, mbOK, this);
        return -1;
    };
    if (r.State() == dsBrowse) r.Edit();
    if (r.FieldByName("PROVIDERID").IsNull()) return refuse("You must enter a Code.");
    if (r.FieldByName("LASTORGNAME").IsNull()) return refuse("You must enter a Last Name.");
    if (r.FieldByName("FNAME").IsNull()) return refuse("You must enter a First Name.");
    if (r.FieldByName("SPECIALTYPK").IsNull()) return refuse("You enter select a Specialty.");
    if (!CheckBillingIDCode(r, this)) return -1;
    for (int d = 0; d < 7; ++d) StoreDay(d);
    if (!ConfirmApplyUpdates(r)) return -1;
    return r.FieldByName("PROVIDERPK").AsInteger();
}
