#include "TfmTransmissionDetail.h"
#include "DateEdits.h"


#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TCodeSetFunctions.h"
#include "TDataServices.h"
#include "TFilterSettings.h"
#include "TFileLogger.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TfmIClaimHeader.h"
#include "TfmReceiverDetail.h"
#include "TInterchangeFile.h"
#include "TfmReceiverUnitDetail.h"
#include "UiKit.h"
#include "X12CommonSegments.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char *const Section = "TransmissionDetail";

// The value lists of the interchange boxes: shown text, stored value.
using TItems = std::vector<TComboEntry>;


// The required values OK checks, in order.
const char *const RequiredValues[][2] = {
    {"AUTHINFOQUALIFIER", "You must select an Authorisation Info Qualifier."},
    {"SECURITYINFOQUALIFIER", "You must select a Security Info Qualifier."},
    {"SENDERIDQUALIFIER", "You must select a Sender ID Qualifier."},
    {"SENDERID", "You must enter a Sender ID Qualifier."},
    {"RECEIVERIDQUALIFIER", "You must select a Receiver ID Qualifier."},
    {"RECEIVERID", "You must enter a Receiver ID."},
    {"CONTROLSTANDARDSID", "You must select a Standars Identitfier."},
    {"ISAVERSION", "You must enter a Standards Version."},
    {"ELEMENTSEPARATOR", "You must select an Element Separator."},
    {"SEGMENTTERMINATOR", "You must select a Segment Terminator."},
    {"DELIMITER", "You must select a Component Element Separator."},
    {"USAGE", "You must select a Usage."},
    {"ACKREQUESTED", "You indicater if an Acknowledgement is requested."},
    {"FIDCODE", "You must select a Functional ID Code."},
    {"SENDERUNITCODE", "You must enter a Sending Unit Code."},
    {"RESPONSIBLEAGENCY", "You must select a Responsible Agency."},
};

// What a new transmission copies from its receiver unit (receiver columns and unit columns), column for column.
const char *const CopiedColumns[][2] = {
    {"AUTHINFOQUALIFIER", "AUTHINFOQUALIFIER"}, {"AUTHINFO", "AUTHINFO"},
    {"SECURITYINFOQUALIFIER", "SECURITYINFOQUALIFIER"}, {"SECURITYINFO", "SECURITYINFO"},
    {"SENDERIDQUALIFIER", "SENDERIDQUALIFIER"}, {"SENDERID", "SENDERID"},
    {"RECEIVERIDQUALIFIER", "RECEIVERIDQUALIFIER"}, {"RECEIVERID", "RECEIVERID"},
    {"STANDARDSID", "CONTROLSTANDARDSID"}, {"ELEMENTSEPARATOR", "ELEMENTSEPARATOR"},
    {"SEGMENTTERMINATOR", "SEGMENTTERMINATOR"}, {"DELIMITER", "DELIMITER"},
    {"SENDERUNITCODE", "SENDERUNITCODE"}, {"FIDCODE", "FIDCODE"},
};

TDBLookupComboBox *ValueList(QWidget *parent, TClientDataSet *data, const char *field, const TItems &items)
{
    auto *box = new TDBLookupComboBox(parent);
    for (const TComboEntry &item : items) box->AddItem(item.Shown, item.Stored);
    box->Bind(data, field);
    return box;
}

TDBEdit *Edit(QWidget *parent, TClientDataSet *data, const char *field, bool readOnly = false)
{
    auto *edit = new TDBEdit(parent);
    edit->Bind(data, field);
    edit->SetReadOnly(readOnly);
    return edit;
}

bool EmptyValue(const TField &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

} // namespace

// ---------------------------------------------------------------- TClaimsDataSource

TClaimsDataSource::TClaimsDataSource(TClaims *AClaims, QObject *AParent) : QAbstractTableModel(AParent), FClaims(AClaims)
{
}

int TClaimsDataSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !FClaims ? 0 : FClaims->Count();
}

int TClaimsDataSource::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TClaimsDataSource::data(const QModelIndex &index, int role) const
{
    if (!FClaims || index.row() < 0 || index.row() >= FClaims->Count()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const TClaim &c = *FClaims->Claims(index.row());
    switch (index.column()) {
    case colPK: return c.PClaimPK();
    case colX12Type: return c.X12Type();
    case colInclude: return c.IncludeInTransmission();
    case colPayer: return c.InsuranceLastOrgName();
    case colClaimID: return c.ClaimID();
    case colPhysician: return c.RenderingProviderName();
    case colDOS: {
        // An office claim has no admission date: its first date of service shows; none shows empty, never 1899.
        TDateTime served = c.AdmitDate();
        if (served <= 0)
            for (const auto &line : c.ClaimLines())
                if (line->ServiceDate() > 0 && (served <= 0 || line->ServiceDate() < served)) served = line->ServiceDate();
        return served > 0 ? QVariant(ToQDate(DateOf(served))) : QVariant();
    }
    case colPatient: return c.PatientLastName() + ", " + c.PatientFirstName();
    case colTotalsMatch: return c.TotalsMatch();
    default: return {};
    }
}

bool TClaimsDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != colInclude || !FClaims || index.row() < 0
        || index.row() >= FClaims->Count())
        return false;
    const bool include = value.typeId() == QMetaType::QString ? value.toString().compare("True", Qt::CaseInsensitive) == 0
                                                              : value.toBool();
    FClaims->Claims(index.row())->SetIncludeInTransmission(include);
    emit dataChanged(index, index);
    return true;
}

QVariant TClaimsDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char *const Captions[] = {"PK", "", "Include", "Payer", "Claim #", "Physician", "DOS", "Patient",
                                           "TotalsMatch"};
    return section >= 0 && section < ColumnCount ? QString(Captions[section]) : QVariant();
}

// ---------------------------------------------------------------- window

TfmTransmissionDetail::TfmTransmissionDetail(QWidget *AOwner, int ATransmissionPK, int AReceiverPK, int ABillingModule)
    : TfmBaseModalForm(AOwner), FTransmissionPK(ATransmissionPK), FReceiverPK(AReceiverPK),
      FBillingModule(ABillingModule)
{
    setWindowTitle("Transmission Detail");
    EditInstitutionalClaim = [](int APClaimPK) { ::EditInstitutionalClaim(APClaimPK, QString(), false); };
    TSQLConnection &conn = Connection();
    cdsTransmission = new TClientDataSet(&conn, this);
    cdsTransmission->SetCommandText("SELECT TRANSMISSIONPK, RECEIVERUNITPK, AUTHINFOQUALIFIER, AUTHINFO, "
                                    "SECURITYINFOQUALIFIER, SECURITYINFO, SENDERIDQUALIFIER, SENDERID, "
                                    "RECEIVERIDQUALIFIER, RECEIVERID, ISAVERSION, INT_GROUP_TIME, CONTROLSTANDARDSID, "
                                    "TRANSCONTROLNO, ACKREQUESTED, USAGE, ELEMENTSEPARATOR, SEGMENTTERMINATOR, "
                                    "DELIMITER, GROUPCONTROLNO, FIDCODE, SENDERUNITCODE, RESPONSIBLEAGENCY, "
                                    "VERSIONCODE, SB_NM1, SB_PER, RC_NM1, HEADER, BHT, TRANSTYPE, SEGMENTCOUNT, "
                                    "TRANSCONTENT, USENPI, ADDSSN\nFROM TRANSMISSION\nWHERE TRANSMISSIONPK=:PK");
    cdsTransmission->SetUpdateTableName("TRANSMISSION");

    cdsReceiverUnit = new TClientDataSet(&conn, this);
    cdsReceiverUnit->SetCommandText(ReceiverUnitQueryText().join('\n'));
    cdsReceiverUnit->AddCalcField("DISPLAYNAME", ftString, 100);
    cdsReceiverUnit->OnCalcFields = [](TClientDataSet &ds) {
        const QString version = StandardsVersionName(ds.FieldByName("VERSIONCODE").AsString());
        TField &name = ds.FieldByName("DISPLAYNAME");
        if (version.isEmpty()) name.Clear();
        else name.SetAsString(ds.FieldByName("RECEIVERNAME").AsString() + ": " + version);
    };

    cdsBillingProvider = new TClientDataSet(&conn, this);
    cdsBillingProvider->SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME\nFROM BILLINGPROVIDER\n"
                                       "ORDER BY LASTORGNAME");
    cdsPayers = new TClientDataSet(&conn, this);
    cdsPayers->SetCommandText("SELECT INSURANCEPK, DESCRIPT\nFROM INSURANCE\nWHERE LTRIM(RTRIM(DESCRIPT)) <> ''\n"
                              "AND SELFPAY<>'T'\nORDER BY DESCRIPT");

    // ---- top
    gbModal->setTitle("Detail");
    auto *top = new QFormLayout(gbModal);
    cbdbReceiver = new TDBLookupComboBox(gbModal);
    cbdbReceiver->setObjectName("cbdbReceiver");
    top->addRow("Reciever Unit", cbdbReceiver);
    cbdbBillingProvider = new QComboBox(gbModal);
    cbdbBillingProvider->setObjectName("cbdbBillingProvider");
    top->addRow("Billing Provider", cbdbBillingProvider);

    pcDetail = new QTabWidget(pnClient);
    auto *interchange = new QWidget;
    auto *options = new QWidget;
    pcDetail->addTab(interchange, "Interchange Control");
    pcDetail->addTab(options, "Claim Options");
    BuildInterchangeTab(interchange);
    BuildClaimOptionsTab(options);
    spClaims = new QLabel(pnClient);
    spClaims->setObjectName("spClaims");
    psClaimProcessing = new QProgressBar(pnClient);
    psClaimProcessing->setObjectName("psClaimProcessing");
    auto *panel = qobject_cast<QVBoxLayout *>(pnClient->layout());
    panel->addWidget(pcDetail);
    panel->addWidget(spClaims);
    panel->addWidget(psClaimProcessing);

    // ---- creation steps
    LoadPayers();
    cdsReceiverUnit->ParamByName("RECEIVERPK").SetAsInteger(FReceiverPK);
    cdsReceiverUnit->Open();
    cbdbReceiver->SetListSource(cdsReceiverUnit, "RECEIVERUNITPK", "DISPLAYNAME");
    OpenTransmission();
    cbdbReceiver->Bind(cdsTransmission, "RECEIVERUNITPK");
    connect(cdsTransmission, &TClientDataSet::FieldChanged, this, [this](int index) {
        const QString name = cdsTransmission->Fields(index).FieldName();
        if (name.compare("RECEIVERUNITPK", Qt::CaseInsensitive) == 0) ReceiverUnitChanged();
        else if (name.compare("DELIMITER", Qt::CaseInsensitive) == 0) ShowDelimiter();
        else if (name.compare("ISAVERSION", Qt::CaseInsensitive) == 0) VersionChanged();
    });
    SetStatus(QString());
    LoadSettings();

    cdsBillingProvider->Open();
    for (cdsBillingProvider->First(); !cdsBillingProvider->Eof(); cdsBillingProvider->Next())
        cbdbBillingProvider->addItem(FormatPersonName(cdsBillingProvider->FieldByName("LASTORGNAME").AsString(),
                                                      cdsBillingProvider->FieldByName("FNAME").AsString(), QString()),
                                     cdsBillingProvider->FieldByName("BILLINGPROVIDERPK").AsInteger());
    cbdbBillingProvider->setCurrentIndex(-1);
    if (FNewRecord) ChooseBillingProviderOfUnit();
    pcDetail->setCurrentIndex(0);
    ckbNPI->setChecked(ReadSetting(Section, "UseNPI") != "F");
    ckbAddSSN->setChecked(ReadSetting(Section, "AddSSN") == "T");
    ckbNPIClick();
    ShowDelimiter();
}

TfmTransmissionDetail::~TfmTransmissionDetail()
{
    SaveSettings();
    gTransmission->SetSourceModel(nullptr);
}

TSQLConnection &TfmTransmissionDetail::Connection() const
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database.");
    return *MainConnection;
}

void TfmTransmissionDetail::BuildInterchangeTab(QWidget *APage)
{
    TClientDataSet *t = cdsTransmission;
    auto *layout = new QHBoxLayout(APage);
    auto *left = new QFormLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right);

    const TItems authQualifiers = {{"No Information", "00"}, {"Additional Data Identitfication", "03"}};
    cbdbAuthInfoQualifier = ValueList(APage, t, "AUTHINFOQUALIFIER", authQualifiers);
    left->addRow("Authorisation Info Qualifier", cbdbAuthInfoQualifier);
    ebdbAuthInfo = Edit(APage, t, "AUTHINFO");
    left->addRow("Authorisation Info", ebdbAuthInfo);
    cbdbSecurityInfoQual = ValueList(APage, t, "SECURITYINFOQUALIFIER", {{"None", "00"}, {"Password", "01"}});
    left->addRow("Security Info Qualifier", cbdbSecurityInfoQual);
    ebdbSecuritynfo = new QLineEdit(APage);
    ebdbSecuritynfo->setEchoMode(QLineEdit::Password);
    ebdbSecuritynfo->setMaxLength(10);
    left->addRow("Security Info", ebdbSecuritynfo);
    cbdbSerderIDQualifier = ValueList(APage, t, "SENDERIDQUALIFIER", TfmReceiverDetail::InterchangeIDQualifiers());
    left->addRow("Sender ID Qualifier", cbdbSerderIDQualifier);
    ebdbSederID = Edit(APage, t, "SENDERID");
    left->addRow("Sender ID", ebdbSederID);
    cbdbReceiverID = ValueList(APage, t, "RECEIVERIDQUALIFIER", TfmReceiverDetail::InterchangeIDQualifiers());
    left->addRow("Receiver ID Qualifier", cbdbReceiverID);
    ebdbReceiverID = Edit(APage, t, "RECEIVERID");
    left->addRow("Receiver ID", ebdbReceiverID);
    cbdbStandardsID =
        ValueList(APage, t, "CONTROLSTANDARDSID", {{"ASC X12", "U"}, {"Repetition Separator (5010)", RepetitionSeparatorDefault}});
    left->addRow("Standards Identifier", cbdbStandardsID);
    cbVersion = ValueList(APage, t, "ISAVERSION", {{"04010", "00401"}, {"05010", "00501"}});
    left->addRow("Standards Version", cbVersion);
    cbdbElementSeperator = ValueList(APage, t, "ELEMENTSEPARATOR", {{"*", "*"}});
    left->addRow("Element Separator", cbdbElementSeperator);
    cbdbSegmentTerminator = ValueList(APage, t, "SEGMENTTERMINATOR", {{"~", "~"}});
    left->addRow("Segment Terminator", cbdbSegmentTerminator);
    cbdbDelimiter = new QComboBox(APage);
    cbdbDelimiter->setEditable(true);
    cbdbDelimiter->addItems({":", "|"});
    cbdbDelimiter->lineEdit()->setMaxLength(1);
    connect(cbdbDelimiter, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        TField *f = cdsTransmission->FindField("DELIMITER");
        if (!f || f->AsString() == text) return;
        if (cdsTransmission->State() == dsBrowse) cdsTransmission->Edit();
        if (text.isEmpty()) f->Clear();
        else f->SetAsString(text);
    });
    left->addRow("Component Element Seperator", cbdbDelimiter);
    cbdbUsage = ValueList(APage, t, "USAGE", {{"Production Data", "P"}, {"Test Data", "T"}});
    left->addRow("Usage", cbdbUsage);
    cbdbAckRequested = ValueList(APage, t, "ACKREQUESTED", {{"Not Requested", "0"}, {"Requested", "1"}});
    left->addRow("Acknowledgement", cbdbAckRequested);
    dtdbIntGroupDate = new TDBDateEdit(APage);
    dtdbIntGroupDate->Bind(t, "INT_GROUP_TIME");
    left->addRow("Date && Time", dtdbIntGroupDate);
    lbdbControlNumber = Edit(APage, t, "TRANSMISSIONPK", true);
    left->addRow("Control Number", lbdbControlNumber);

    ckbNPI = new QCheckBox("Use NPI Instead Of SSN/EIN (Where Available)", APage);
    ckbAddSSN = new QCheckBox("Add SSN/EIN Loop", APage);
    connect(ckbNPI, &QCheckBox::clicked, this, &TfmTransmissionDetail::ckbNPIClick);
    right->addWidget(ckbNPI);
    right->addWidget(ckbAddSSN);
    rgTransactionSetOptions = new TRadioGroup("Transaction Set Options",
                                              {"Single Transaction Set", "One Transaction Set Per Payer",
                                               "One Transaction Set Per Claim"},
                                              APage);
    rgTransactionSetOptions->SetItemIndex(0);
    rgClaimTransmission = new TRadioGroup("Claim Transmission Options",
                                          {"Never Repeat Subscriber", "Repeat Subscriber For Every Patient",
                                           "Repeat Subscriber For Every Claim"},
                                          APage);
    rgClaimTransmission->SetItemIndex(0);
    right->addWidget(rgTransactionSetOptions);
    right->addWidget(rgClaimTransmission);

    auto *group = new QGroupBox("Functional Group Information", APage);
    auto *g = new QFormLayout(group);
    cbdbFunctionalID = ValueList(group, t, "FIDCODE", {{"Health Care Claim (837)", "HC"}});
    g->addRow("Functional ID Code", cbdbFunctionalID);
    ebdbSendingUnit = Edit(group, t, "SENDERUNITCODE");
    g->addRow("Sending Unit Code", ebdbSendingUnit);
    ebdbReceivingUnit = Edit(group, cdsReceiverUnit, "RECEIVERUNITCODE", true);
    g->addRow("Receiving Unit Code", ebdbReceivingUnit);
    const TItems versions = {{"Professional (4010)", "004010X098A1"},           {"Institutional (4010)", "004010X096A1"},
                {"Professional (5010, June 2010)", "005010X222A1"}, {"Professional (5010, June 2014)", "005010X222A2"},
                {"Institutional (5010, June 2010)", "005010X223A2"}, {"Institutional (5010, June 2014)", "005010X223A3"}};
    cbdbVersionCode = ValueList(group, t, "VERSIONCODE", versions);
    g->addRow("Version ID", cbdbVersionCode);
    cbdbRespAngency = ValueList(group, t, "RESPONSIBLEAGENCY", {{"ASC X12", "X"}});
    g->addRow("Responsible Angency", cbdbRespAngency);
    lbdbGroupControlNo = Edit(group, t, "GROUPCONTROLNO", true);
    g->addRow("Group Control Number", lbdbGroupControlNo);
    right->addWidget(group);
}

void TfmTransmissionDetail::BuildClaimOptionsTab(QWidget *APage)
{
    auto *layout = new QVBoxLayout(APage);
    auto *payer = new QHBoxLayout;
    payer->addWidget(new QLabel("Export For Payer:", APage));
    cbPayer = new QComboBox(APage);
    payer->addWidget(cbPayer, 1);
    layout->addLayout(payer);
    ckbAll = new QCheckBox("Export All Unsubmitted Claims For Payer", APage);
    ckbAll->setChecked(true);
    connect(ckbAll, &QCheckBox::clicked, this, &TfmTransmissionDetail::ckbAllClick);
    layout->addWidget(ckbAll);

    auto *filter = new QHBoxLayout;
    rbInstitutional = new QRadioButton("Institutional", APage);
    rbProfessional = new QRadioButton("Professional", APage);
    cbFilter = new QComboBox(APage);
    cbFilter->addItems({"Last 7 Days", "Last 14 Days", "Last 30 Days", "Date Range"});
    connect(cbFilter, &QComboBox::activated, this, &TfmTransmissionDetail::UpdateDateRangeControls);
    lbFrom = new QLabel("From", APage);
    lbTo = new QLabel("To", APage);
    dtFrom = new TDateEdit(APage);
    dtTo = new TDateEdit(APage);
    for (QDateEdit *d : {dtFrom, dtTo}) d->setCalendarPopup(true);
    btnSelect = DialogButton("Select", APage);
    connect(btnSelect, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSelectClick(); }); });
    for (QWidget *w : std::initializer_list<QWidget *>{rbInstitutional, rbProfessional, cbFilter, lbFrom, dtFrom, lbTo,
                                                       dtTo, btnSelect})
        filter->addWidget(w);
    layout->addLayout(filter);
    for (QWidget *w : std::initializer_list<QWidget *>{cbFilter, lbFrom, lbTo, dtFrom, dtTo}) w->setEnabled(false);

    auto *selected = new QGroupBox("Export Selected Claims", APage);
    auto *grid = new QHBoxLayout(selected);
    gTransmission = new TDBGrid(selected);
    gTransmission->setObjectName("gTransmission");
    gTransmission->setContextMenuPolicy(Qt::CustomContextMenu);
    ppmTransmission = new QMenu(this);
    ppmTransmission->addAction("Edit", this, [this] { RunGuarded([this] { ppmiEditClick(); }); });
    ppmTransmission->addAction("Include All", this, &TfmTransmissionDetail::ppmiIncludeAllClick);
    connect(gTransmission, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ppmTransmission->popup(gTransmission->viewport()->mapToGlobal(at)); });
    connect(gTransmission, &TDBGrid::RecordActivated, this, &TfmTransmissionDetail::ToggleInclude);
    connect(gTransmission, &TDBGrid::FocusedRecordChanged, this,
            [this](int) { RunGuarded([this] { FocusedClaimChanged(); }); });
    // A claim whose lines do not add up to its amount is drawn red on white.
    gTransmission->SetRowStyle([this](int record) {
        TRowStyle style;
        const QVariant match = FDataSource ? FDataSource->index(record, TClaimsDataSource::colTotalsMatch).data()
                                           : QVariant();
        if (match.isValid() && !match.toBool()) style = {QColor(Qt::red), QColor(Qt::white)};
        return style;
    });
    grid->addWidget(gTransmission, 2);

    vgDetail = new QTreeWidget(selected);
    vgDetail->setColumnCount(2);
    vgDetail->setHeaderHidden(true);
    auto *admission = new QTreeWidgetItem(vgDetail, {"Admisison Detail"});
    const auto row = [](QTreeWidgetItem *parent, const char *caption) {
        return new QTreeWidgetItem(parent, {caption, QString()});
    };
    erMRN = row(admission, "MRN#");
    erOutpatient = row(admission, "Outpatient");
    erProcedure = row(admission, "Procedure");
    erPrimaryRevCode = row(admission, "Revenue Code");
    erPrimaryRevCode->setFlags(erPrimaryRevCode->flags() | Qt::ItemIsEditable);
    erPrimaryICD9 = row(admission, "Primary ICD9");
    auto *secondary = new QTreeWidgetItem(vgDetail, {"Secondary Procedures"});
    static const char *const Captions[] = {"ICD9 01", "ICD9 02", "ICD9 03", "ICD9 04", "ICD9 04", "ICD9 07",
                                           "ICD9 07", "ICD9 08", "ICD9 09", "ICD9 10", "ICD9 11", "ICD9 12"};
    for (int k = 0; k < 12; ++k) erICD9[k] = row(secondary, Captions[k]);
    vgDetail->expandAll();
    grid->addWidget(vgDetail, 1);
    layout->addWidget(selected, 1);
}

// Painted at once: the work it tells of runs on this thread.
void TfmTransmissionDetail::SetStatus(const QString &AText)
{
    spClaims->setText(AText);
    spClaims->repaint();
}

// ---------------------------------------------------------------- the row

void TfmTransmissionDetail::OpenTransmission()
{
    cdsTransmission->Close();
    cdsTransmission->ParamByName("PK").SetAsInteger(FTransmissionPK);
    cdsTransmission->Open();
    if (!cdsTransmission->IsEmpty()) {
        cdsTransmission->Edit();
        FNewRecord = false;
    } else {
        FNewRecord = true;
        cdsTransmission->Append();
        if (!cdsReceiverUnit->IsEmpty())
            cdsTransmission->FieldByName("RECEIVERUNITPK").SetAsInteger(cdsReceiverUnit->FieldByName("RECEIVERUNITPK").AsInteger());
        cdsTransmission->FieldByName("INT_GROUP_TIME").SetAsDateTime(Date() + TimeToMinute(Now()));
        cdsTransmission->FieldByName("GROUPCONTROLNO").SetAsString("1");
        CopyReceiverUnit();
    }
    ebdbSecuritynfo->clear();
    ebdbSecuritynfo->setPlaceholderText(EmptyValue(cdsTransmission->FieldByName("SECURITYINFO")) ? "" : "**********");
}

void TfmTransmissionDetail::CopyReceiverUnit()
{
    if (!cdsTransmission->Active() || cdsTransmission->State() != dsInsert || cdsReceiverUnit->IsEmpty()) return;
    const auto copy = [this](const QString &from, const QString &to) {
        cdsTransmission->FieldByName(to).SetValue(cdsReceiverUnit->FieldByName(from).Value());
    };
    for (const auto &c : CopiedColumns) copy(c[0], c[1]);
    // The unit's version id ("005010X222A1") gives the interchange's standards version; without one the
    // receiver's stands.
    const QString guide = cdsReceiverUnit->FieldByName("VERSIONCODE").AsString().trimmed();
    if (guide.startsWith("00501") || guide.startsWith("00401"))
        cdsTransmission->FieldByName("ISAVERSION").SetAsString(guide.left(5));
    else copy("ISAVERSION", "ISAVERSION");
    F5010 = cdsTransmission->FieldByName("ISAVERSION").AsString().trimmed() == "00501";
    VersionChanged();
    copy("VERSIONCODE", "VERSIONCODE");
    copy("RESPONSIBLEAGENCY", "RESPONSIBLEAGENCY");
    // The unit's own usage and acknowledgement, where it names them.
    for (const auto &[from, to] : {std::pair{"UNITUSAGE", "USAGE"}, std::pair{"UNITACKREQUESTED", "ACKREQUESTED"}})
        if (!cdsReceiverUnit->FieldByName(from).AsString().trimmed().isEmpty()) copy(from, to);
    ChooseClaimKindOfUnit();
    ChooseBillingProviderOfUnit();
}

// The billing provider the unit sends for, where it names one.
void TfmTransmissionDetail::ChooseBillingProviderOfUnit()
{
    if (!cbdbBillingProvider || cdsReceiverUnit->IsEmpty()) return;
    const TField &provider = cdsReceiverUnit->FieldByName("UNITBILLINGPROVIDERPK");
    if (provider.IsNull()) return;
    const int index = cbdbBillingProvider->findData(provider.AsInteger());
    if (index >= 0) cbdbBillingProvider->setCurrentIndex(index);
}

// The unit's implementation guide names the kind of claims it takes.
void TfmTransmissionDetail::ChooseClaimKindOfUnit()
{
    if (cdsReceiverUnit->IsEmpty()) return;
    const QString guide = cdsReceiverUnit->FieldByName("VERSIONCODE").AsString().toUpper();
    if (guide.contains("X223") || guide.contains("X096")) rbInstitutional->setChecked(true);
    else if (guide.contains("X222") || guide.contains("X098")) rbProfessional->setChecked(true);
}

void TfmTransmissionDetail::ReceiverUnitChanged()
{
    TField &unit = cdsTransmission->FieldByName("RECEIVERUNITPK");
    if (unit.IsNull() || !cdsReceiverUnit->Locate("RECEIVERUNITPK", TValue(unit.AsInteger()))) return;
    CopyReceiverUnit();
}

// ISA11 is "U" in a 4010 interchange and the repetition separator in a 5010 one.
void TfmTransmissionDetail::VersionChanged()
{
    TField &standards = cdsTransmission->FieldByName("CONTROLSTANDARDSID");
    const bool v5010 = cdsTransmission->FieldByName("ISAVERSION").AsString().trimmed() == "00501";
    const QString current = standards.AsString().trimmed();
    if (v5010 && current == "U") standards.SetAsString(RepetitionSeparatorDefault);
    else if (!v5010 && current == RepetitionSeparatorDefault) standards.SetAsString("U");
}

void TfmTransmissionDetail::ShowDelimiter()
{
    TField *f = cdsTransmission->FindField("DELIMITER");
    const QString d = f ? f->AsString() : QString();
    if (cbdbDelimiter->currentText() != d) cbdbDelimiter->setCurrentText(d);
}

// A value typed into the masked box replaces the stored one, encrypted; an empty box keeps it.
void TfmTransmissionDetail::StoreSecurityInfo()
{
    if (ebdbSecuritynfo->text().isEmpty()) return;
    cdsTransmission->FieldByName("SECURITYINFO").SetAsString(EncryptValue(ebdbSecuritynfo->text()));
    ebdbSecuritynfo->clear();
    ebdbSecuritynfo->setPlaceholderText("**********");
}

// ---------------------------------------------------------------- payers, settings, filter controls

void TfmTransmissionDetail::LoadPayers()
{
    cbPayer->clear();
    FPayers.clear();
    cbPayer->addItem("[All]");
    FPayers << "0";
    cdsPayers->Close();
    cdsPayers->Open();
    for (cdsPayers->First(); !cdsPayers->Eof(); cdsPayers->Next()) {
        cbPayer->addItem(cdsPayers->FieldByName("DESCRIPT").AsString());
        FPayers << cdsPayers->FieldByName("INSURANCEPK").AsString();
    }
    cbPayer->setCurrentIndex(0);
}

int TfmTransmissionDetail::SelectedPayer() const
{
    const int i = cbPayer->currentIndex();
    return i < 0 || i >= FPayers.size() ? 0 : FPayers[i].toInt();
}


void TfmTransmissionDetail::LoadSettings()
{
    TFilterSettings::Load(Section, *cbFilter, *dtFrom, *dtTo);
    bool ok = false;
    const int claimType = ReadSetting(Section, "CLaimType").toInt(&ok);
    (ok ? claimType : 1) == 1 ? rbInstitutional->setChecked(true) : rbProfessional->setChecked(true);
    if (FNewRecord) ChooseClaimKindOfUnit();
}

void TfmTransmissionDetail::SaveSettings()
{
    TFilterSettings::Save(Section, *cbFilter, *dtFrom, *dtTo);
    WriteSetting(Section, "CLaimType", rbInstitutional->isChecked() ? "1" : "0");
    WriteSetting(Section, "UseNPI", ckbNPI->isChecked() ? "T" : "F");
    WriteSetting(Section, "AddSSN", ckbAddSSN->isChecked() ? "T" : "F");
}

void TfmTransmissionDetail::UpdateDateRangeControls()
{
    const bool range = cbFilter->currentIndex() == 3;
    for (QWidget *w : std::initializer_list<QWidget *>{lbFrom, lbTo, dtFrom, dtTo}) w->setEnabled(range);
}

void TfmTransmissionDetail::ckbNPIClick()
{
    if (!ckbNPI->isChecked()) ckbAddSSN->setChecked(false);
    ckbAddSSN->setEnabled(ckbNPI->isChecked());
}

void TfmTransmissionDetail::ckbAllClick()
{
    cbFilter->setEnabled(!ckbAll->isChecked());
    if (!ckbAll->isChecked()) UpdateDateRangeControls();
}

// ---------------------------------------------------------------- Select and the grid

void TfmTransmissionDetail::btnSelectClick()
{
    if (cbdbBillingProvider->currentIndex() < 0) {
        MessageDlg("You must select a Billing Provider.", mtError, mbOK, this);
        return;
    }
    if (cdsTransmission->FieldByName("RECEIVERUNITPK").IsNull() || cdsReceiverUnit->IsEmpty()) {
        MessageDlg("You must select a Reciever.", mtError, mbOK, this);
        return;
    }
    if (cdsTransmission->FieldByName("ISAVERSION").IsNull()) {
        MessageDlg("You must select an X12 Standards Version.", mtError, mbOK, this);
        return;
    }
    F5010 = cdsTransmission->FieldByName("ISAVERSION").AsString().trimmed() == "00501";
    gTransmission->SetSourceModel(nullptr);
    FDataSource.reset();
    FClaims.reset();
    const int x12Type = rbProfessional->isChecked() ? 0 : 1;
    const int billingProvider = cbdbBillingProvider->currentData().toInt();
    const int receiver = cdsReceiverUnit->FieldByName("RECEIVERPK").AsInteger();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore { ~TRestore() { QApplication::restoreOverrideCursor(); } } restore;
    if (ckbAll->isChecked()) {
        FClaims = TClaims::GetAllForPayer({}, {}, {}, {}, billingProvider, x12Type, receiver, F5010, SelectedPayer());
    } else {
        // The last day of the range is handed over as it is: the loader runs to its end.
        const TDateTime today = Date();
        TDateTime from = today - 7, to = today;
        switch (cbFilter->currentIndex()) {
        case 1: from = today - 14; break;
        case 2: from = today - 30; break;
        case 3:
            from = FromQDate(dtFrom->date());
            to = FromQDate(dtTo->date());
            break;
        default: break;
        }
        FClaims = TClaims::GetAllForDateRange({}, {}, {}, {}, billingProvider, x12Type, receiver, from, to, F5010);
    }
    if (FClaims) {
        FDataSource = std::make_unique<TClaimsDataSource>(FClaims.get());
        gTransmission->SetSourceModel(FDataSource.get());
        gTransmission->SetCheckColumn(TClaimsDataSource::colInclude, "True", "False");
        for (int c : {TClaimsDataSource::colPK, TClaimsDataSource::colX12Type, TClaimsDataSource::colTotalsMatch})
            gTransmission->setColumnHidden(c, true);
    }
}

QString TfmTransmissionDetail::GetIncludedClaimKeys() const
{
    QStringList keys;
    if (FClaims)
        for (const auto &c : *FClaims)
            if (c->IncludeInTransmission()) keys << QString::number(c->PClaimPK());
    return keys.join(',');
}

void TfmTransmissionDetail::ToggleInclude(int ARecord)
{
    if (!FDataSource || ARecord < 0 || ARecord >= FDataSource->rowCount()) return;
    const QModelIndex include = FDataSource->index(ARecord, TClaimsDataSource::colInclude);
    FDataSource->setData(include, !include.data().toBool());
}

void TfmTransmissionDetail::ppmiIncludeAllClick()
{
    if (!FDataSource) return;
    for (int r = 0; r < FDataSource->rowCount(); ++r) ToggleInclude(r);
}

void TfmTransmissionDetail::ppmiEditClick()
{
    const int record = gTransmission->FocusedRecord();
    if (!FDataSource || record < 0) return;
    const TClaim &claim = *FClaims->Claims(record);
    if (claim.X12Type() == 1 && EditInstitutionalClaim) EditInstitutionalClaim(claim.PClaimPK());
}

void TfmTransmissionDetail::FocusedClaimChanged()
{
    const int record = gTransmission->FocusedRecord();
    if (!FClaims || record < 0 || record >= FClaims->Count()) return;
    // The claim windows store CLAIMID equal to the claim key; a claim of another origin is not looked up.
    const TClaim *claim = FClaims->GetClaimByID(FClaims->Claims(record)->PClaimPK());
    if (!claim) return;
    erMRN->setText(1, claim->MRN());
    erOutpatient->setText(1, QString());
    erProcedure->setText(1, QString());
    if (claim->X12Type() != 1) return;
    erOutpatient->setText(1, claim->Outpatient() ? "Yes" : "No");
    erProcedure->setText(1, claim->PrimaryProcedure());
    if (!FRevenueCodes) FRevenueCodes = std::make_unique<TTransmissionBuilder>(Connection(), TDataRow());
    erPrimaryRevCode->setText(1, FRevenueCodes->GetRevenueCode(claim->PrimaryCPT()));
    erPrimaryICD9->setText(1, claim->PrimaryICD9());
    ShowSecondaryProcedures(claim->OtherProcedures());
}

void TfmTransmissionDetail::ShowSecondaryProcedures(const QString &AText)
{
    for (QTreeWidgetItem *row : erICD9) row->setText(1, QString());
    if (AText.trimmed().isEmpty()) return;
    THI hi("*", "~", ":");
    hi.SetDataSegment(AText);
    for (int k = 1; k <= 12; ++k) {
        const THealthCareCodeInfo &code = hi.Code(k);
        if (code.Code().trimmed().isEmpty()) continue;
        erICD9[k - 1]->setText(1, code.CodeListQulifier() == "BQ"
                                      ? FormatICD9ProcedureCode(code.Code())
                                      : TCodeSetFunctions::GetICD9FromCPT(code.Code(), true) + "*");
    }
}

// ---------------------------------------------------------------- OK

bool TfmTransmissionDetail::CheckRequiredValues()
{
    for (const auto &[column, message] : RequiredValues) {
        if (EmptyValue(cdsTransmission->FieldByName(column))) {
            MessageDlg(message, mtError, mbOK, this);
            return false;
        }
    }
    // The component separator may not be a letter, digit or blank, nor equal to the other two separators.
    const QString d = cdsTransmission->FieldByName("DELIMITER").AsString();
    if (d.size() != 1 || d[0].isLetterOrNumber() || d[0].isSpace()
        || d == cdsTransmission->FieldByName("ELEMENTSEPARATOR").AsString()
        || d == cdsTransmission->FieldByName("SEGMENTTERMINATOR").AsString()) {
        MessageDlg(ComponentSeparatorText, mtError, mbOK, this);
        return false;
    }
    // No made-up dates: the interchange needs its date and time.
    if (cdsTransmission->FieldByName("INT_GROUP_TIME").IsNull()) {
        MessageDlg("You must enter the Date && Time of the interchange.", mtError, mbOK, this);
        return false;
    }
    if (cdsTransmission->FieldByName("RECEIVERUNITPK").IsNull() || cdsReceiverUnit->IsEmpty()) {
        MessageDlg("You must select a receiver.", mtError, mbOK, this);
        return false;
    }
    if (cbdbBillingProvider->currentIndex() < 0) {
        MessageDlg("You must select a Billing Provider.", mtError, mbOK, this);
        return false;
    }
    return true;
}

int TfmTransmissionDetail::OpenClaims(int AReceiverPK, int AX12Type, int ABillingProviderPK, int APayerPK)
{
    TClaimFilter filter{.ReceiverPK = AReceiverPK, .X12Type = AX12Type, .BillingProviderPK = ABillingProviderPK,
                        .PayerPK = APayerPK, .TransmissionPK = std::max(FTransmissionPK, 0),
                        .AllUnsent = ckbAll->isChecked(), .ClaimKeys = {}};
    if (FTransmissionPK <= 0 && !ckbAll->isChecked()) {
        if (FClaims)
            for (const auto &c : *FClaims)
                if (c->IncludeInTransmission()) filter.ClaimKeys.push_back(c->PClaimPK());
        if (filter.ClaimKeys.empty()) {
            MessageDlg("No Claims Selected.", mtError, mbOK, this);
            return 0;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore { ~TRestore() { QApplication::restoreOverrideCursor(); } } restore;
    psClaimProcessing->setValue(0);
    psClaimProcessing->repaint();
    SetStatus("Retreiving claims form database");
    int count = 0;
    try {
        count = FBuilder->OpenClaims(filter);
    } catch (...) {
        SetStatus("Retreived 0 claims from database");
        throw;
    }
    // The embedded engine tells the number only as the claims are read: the bar shows work going on until then.
    if (count == TTransmissionBuilder::ClaimCountUnknown) {
        SetStatus("Retreived claims from database");
        psClaimProcessing->setMaximum(0);
    } else {
        SetStatus(QString("Retreived %1 claims from database").arg(count));
        psClaimProcessing->setMaximum(std::max(count, 1));
    }
    return count;
}

bool TfmTransmissionDetail::ValidateAndSave()
{
    if (!CheckAccess(FBillingModule, anEdit, this)) return false;
    if (!CheckRequiredValues()) return false;

    const int kind = TTransmissionBuilder::ClaimKindOf(cdsReceiverUnit->FieldByName("VERSIONCODE").AsString());
    if (kind < 0) {
        MessageDlg("The receiver unit has no 837 version: choose its Version ID in the receiver's units.", mtError,
                   mbOK, this);
        return false;
    }
    TClientDataSet &t = *cdsTransmission;
    if (t.State() == dsBrowse) t.Edit();
    StoreSecurityInfo();
    FBuilder = std::make_unique<TTransmissionBuilder>(Connection(), TDataRow::Current(*cdsReceiverUnit));
    const int count = OpenClaims(cdsReceiverUnit->FieldByName("RECEIVERPK").AsInteger(), kind,
                                 cbdbBillingProvider->currentData().toInt(), SelectedPayer());
    if (count == 0) {
        FBuilder.reset();
        MessageDlg("There are no items to be transmitted to the selected.", mtError, mbOK, this);
        return false;
    }
    // A service on two claims of one batch would be paid twice.
    if (const QStringList shared = FBuilder->SharedServices(); !shared.isEmpty()
        && MessageDlg("A service is on more than one claim of this transmission:\n" + shared.join('\n')
                          + "\n\nBuild the transmission anyway?",
                      mtWarning, mbYesNo, this) != mrYes) {
        FBuilder.reset();   // nor keeps the claims open
        return false;
    }

    t.FieldByName("USENPI").SetAsString(ckbNPI->isChecked() ? "T" : "F");
    t.FieldByName("ADDSSN").SetAsString(ckbAddSSN->isChecked() ? "T" : "F");
    F5010 = t.FieldByName("ISAVERSION").AsString().trimmed() == "00501";
    TBuildOptions &o = FBuilder->Options;
    o.ElementSeparator = t.FieldByName("ELEMENTSEPARATOR").AsString();
    o.SegmentTerminator = t.FieldByName("SEGMENTTERMINATOR").AsString();
    o.Delimiter = t.FieldByName("DELIMITER").AsString();
    o.IntGroupTime = t.FieldByName("INT_GROUP_TIME").AsDateTime();
    o.Usage = t.FieldByName("USAGE").AsString();
    o.Version5010 = F5010;
    // The group names the guide its sets follow (GS08 = ST03): the receiver unit's version.
    t.FieldByName("VERSIONCODE").SetAsString(FBuilder->UnitVersionCode().trimmed());
    // ISA11 of a 5010 interchange is the repetition separator.
    if (F5010 && t.FieldByName("CONTROLSTANDARDSID").AsString().trimmed() == "U")
        t.FieldByName("CONTROLSTANDARDSID").SetAsString(RepetitionSeparatorDefault);
    o.UseNPI = ckbNPI->isChecked();
    o.AddSSN = ckbAddSSN->isChecked();
    o.SetOption = TSetOption(std::max(rgTransactionSetOptions->ItemIndex(), 0));
    o.SubscriberOption = TSubscriberOption(std::max(rgClaimTransmission->ItemIndex(), 0));
    // The build runs on this thread: the bar and the status are painted at each claim, or they would show
    // nothing until the build ends.
    FBuilder->OnProgress = [this](int done, int total) {
        if (done == 0) {
            // The builder's closing call: the bar stays full.
            psClaimProcessing->setMaximum(std::max(total, 1));
            psClaimProcessing->setValue(psClaimProcessing->maximum());
            return;
        }
        psClaimProcessing->setMaximum(total > 0 ? total : 0);
        psClaimProcessing->setValue(total > 0 ? done : 0);
        SetStatus(total > 0 ? QString("Building claim %1 of %2").arg(done).arg(total)
                            : QString("Building claim %1").arg(done));
        psClaimProcessing->repaint();
    };
    SetStatus(count > 0 ? QString("Building %1 claim(s)").arg(count) : QString("Building the claims"));
    int sets = 0;
    try {
        sets = FBuilder->Build();
    } catch (const ETransmissionError &e) {
        psClaimProcessing->setValue(0);
        SetStatus("The transmission was not built.");
        MessageDlg(e.Message(), mtError, mbOK, this);
        return false;
    } catch (...) {
        psClaimProcessing->setValue(0);
        SetStatus("The transmission was not built.");
        throw;
    }
    SetStatus(QString("Built %1 claim(s) in %2 transaction set(s)").arg(FBuilder->ClaimCount()).arg(sets));
    t.FieldByName("SEGMENTCOUNT").SetAsInteger(sets);
    // The row keeps the first piece of the content; SaveTransmission stores the others beside it.
    t.FieldByName("TRANSCONTENT").SetAsBytes(FBuilder->ContentPiece(0));
    if (t.FieldByName("TRANSMISSIONPK").IsNull()) {
        const int key = TNextPK::GetNextTransmissionPK();
        t.FieldByName("TRANSMISSIONPK").SetAsInteger(key);
        t.FieldByName("TRANSCONTROLNO").SetAsString(QString::number(key).rightJustified(9, '0'));
    }
    if (MessageDlg(ApplyUpdatesText, mtConfirmation, mbYesNo, this) != mrYes) return false;
    return SaveTransmission(FBuilder->Stamps(), FBuilder->Links());
}

// The row, the submit dates and the links land together or not at all.
bool TfmTransmissionDetail::SaveTransmission(const std::vector<TClaimStamp> &AStamps, const std::vector<TClaimLink> &ALinks)
{
    TClientDataSet &t = *cdsTransmission;
    TSQLConnection &conn = Connection();
    std::vector<int> taken;
    QString error;
    {
        TDBTransaction tx(conn);
        try {
            t.Post();
            if (t.ApplyUpdates(0) > 0) {
                error = t.ApplyErrors().empty() ? QString() : t.ApplyErrors().front().Message;
            } else {
                taken = StampClaims(conn, AStamps, t.FieldByName("INT_GROUP_TIME").AsDateTime());
                if (taken.empty()) {
                    SaveClaimLinks(conn, t.FieldByName("TRANSMISSIONPK").AsInteger(), ALinks);
                    if (FBuilder) SaveContentPieces(conn, t.FieldByName("TRANSMISSIONPK").AsInteger(), *FBuilder);
                    tx.Commit();
                    return true;
                }
            }
        } catch (const EDatabaseError &e) {
            error = e.Message();
        }
    }
    // Rolled back: the row keeps its changes for another try.
    if (t.State() == dsBrowse) t.Edit();
    if (!taken.empty()) {
        MessageDlg(ClaimsTakenText(taken), mtError, mbOK, this);
    } else {
        TFileLogger::Error(error);
        MessageDlg(error.isEmpty() ? QString("Could not update claim information.")
                                   : "Could not update claim information.\n" + error,
                   mtError, mbOK, this);
    }
    return false;
}

void TfmTransmissionDetail::done(int r)
{
    if (r != mrOk && KeepOpenForChanges(*cdsTransmission)) return;
    TfmBaseModalForm::done(r);
}
