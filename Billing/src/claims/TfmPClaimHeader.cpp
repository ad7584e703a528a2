#include "TfmPClaimHeader.h"
#include "RegistrationServices.h"

#include "BusyCursor.h"
#include "ClaimFormControls.h"
#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Format.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "TCodeSetFunctions.h"
#include "TDataServices.h"
#include "TFileLogger.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmLookUpICD9.h"
#include "TfmProClaimLine.h"
#include "UiKit.h"
#include "X12ClaimSegments.h"
#include "X12CompositeElements.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

bool EditProfessionalClaim(int APClaimPK, const QString &AInvoiceNo, bool AICD10)
{
    const int billing = dmMain ? int(dmMain->MySecurity.BillingModule) : 0;
    const int maintain = dmMain ? int(dmMain->MySecurity.DBMaintain) : 0;
    TfmPClaimHeader form(nullptr, APClaimPK, AInvoiceNo, AICD10, billing, maintain);
    return ShowModal(form) == mrOk;
}

namespace {

const std::vector<TComboEntry> PlacesOfService = {
    {"Office (11)", "11"}, {"Home (12)", "12"}, {"Inpatient Hospital (21)", "21"}, {"Outpatient Hospital (22)", "22"},
    {"Emergency Room Hospital (23)", "23"}, {"Ambulatory Surgical Center (24)", "24"}, {"Birthing Center (25)", "25"},
    {"Military Treatment Facility (26)", "26"}, {"Skilled Nursing Facility (32)", "32"},
    {"Custodial Care Facility (33)", "33"}, {"Hospice (34)", "34"}, {"Ambulance - Land (41)", "41"},
    {"Ambulance - Air Or Water (42)", "42"}, {"Inpatient Psych Facility (51)", "51"},
    {"Psych Facil. Partial Hospitilisation (52)", "52"}, {"Community MentalHealth Center (53)", "53"},
    {"Intermediate Care Facility/Mentally Retarded (54)", "54"},
    {"Residential Substance Abuse Treatment Facility (55)", "55"}, {"Psych Residential Treatment Center (56)", "56"},
    {"Federally Qualified health Center (50)", "50"}, {"Mass Immunisation Centre (60)", "60"},
    {"Comprehensive Inpatient Rehab Facility (61)", "61"}, {"Comprehensive Outpatient Rehab Facility (62)", "62"},
    {"End Stage renal Disease Treatment Facility (65)", "65"}, {"State or local Public health Clinic (71)", "71"},
    {"Rural Health Clinic (72)", "72"}, {"Independent Laboratory (81)", "81"}, {"Other Unlisted Facility (99)", "99"}};

const std::vector<TComboEntry> Frequencies = {{"Original", "1"}, {"Corrected", "6"}, {"Replacement", "7"}, {"Void", "8"}};

const std::vector<TComboEntry> DateQualifiers = {
    {"Intial Treatment", "454"}, {"Latest Visit or Consultation", "304"},
    {"Acute manifestation Of A ChronicCiondition", "453"}, {"Accident", "439"}, {"Last X-Ray", "455"},
    {"Prescription", "471"}, {"Report Start", "090"}, {"Report End", "091"}, {"First Visit Or Consultation", "444"}};

// The claim-level columns a new claim copies from its admission.
const char *const AdmissionDates[] = {"DATEESTDOB", "DATELASTPERIOD", "DATEDISBEGIN", "DATEDISEND", "DATELASTWORK",
                                      "DATECANWORK", "DATEACCIDENT", "DATELASTXRAY", "DATELASTSEEN", "DATEASSUMEDCARE",
                                      "DATERELINQCARE", "DATEONSET", "DATESIMILARONSET", "DATEACCUTEMANIFEST"};

constexpr int MaxDiagnoses = 8;
constexpr int DiagnosisUse = 2;   // CODETYPE.USEDFOR of the diagnosis code types

// The line grid: the list's lines by row.
class TGridDataSource : public TClaimLinesDataSource
{
public:
    using TClaimLinesDataSource::TClaimLinesDataSource;
    QStringList Captions() const override
    {
        return {"PK", "Code", "Description", "HCFA Pointer", "Diag Precednce", "Qty", "Unit Cost", "Total",
                "Anesthesia Start", "Anesthesia End"};
    }
    QVariant GetValue(int ARecord, int AColumn) const override
    {
        const TServicePClaim &l = *ClaimLines()->GetServicePClaim(ARecord);
        switch (AColumn) {
        case 0: return l.ServicePClaimPK();
        case 1: return l.DisplayCode();
        case 2: return l.Description();
        case 3: return l.HCFAPointer();
        case 4: return l.DiagPrecedence();
        case 5: return l.Quantity();
        case 6: return FormatCurr("$#,##0.00", l.UnitCost());
        case 7: return FormatCurr("$#,##0.00", l.AmtClaimed());
        case 8: return AnesthesiaTimeText(l.AnesthesiaStart());
        case 9: return AnesthesiaTimeText(l.AnesthesiaEnd());
        default: return {};
        }
    }
};

} // namespace

// ---------------------------------------------------------------- TDiagnosisListView

TDiagnosisListView::TDiagnosisListView(QWidget *AParent) : QTreeWidget(AParent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

void TDiagnosisListView::dropEvent(QDropEvent *event)
{
    // The window moves the codes itself; the view's own move is not used.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    QTreeWidgetItem *dragged = currentItem();
    if (target && dragged && OnMove) OnMove(indexOfTopLevelItem(dragged), indexOfTopLevelItem(target));
}

// ---------------------------------------------------------------- window

TfmPClaimHeader::TfmPClaimHeader(QWidget *AOwner, int APClaimPK, const QString &AInvoiceNo, bool AICD10,
                                 int ABillingModule, int ADBMaintain)
    : TfmBaseClaimForm(AOwner, APClaimPK, AInvoiceNo, 0, AICD10, ABillingModule, ADBMaintain),
      FDiagCodes(std::make_unique<THI>("*", "~", ":"))
{
    setObjectName("fmPClaimHeader");
    setWindowTitle("Professional Claim");
    BuildHeaderControls();
    BuildDatesTab();
    pcBaseClaim->setTabText(pcBaseClaim->indexOf(tsMain), "Claim Header (F3)");
    pcBaseClaim->setTabText(pcBaseClaim->indexOf(tsProviders), "Providers (F5)");

    const auto onHeader = [this] { return pcBaseClaim->currentWidget() == tsMain; };
    FKeys->Bind(Qt::Key_Insert, btnNewLine, onHeader);
    FKeys->Bind(Qt::Key_Delete, btnDeleteLine, [this, onHeader] { return onHeader() && gServicePClaim->hasFocus(); });
    FKeys->Bind(Qt::Key_F2, btnEditLine, onHeader);
    FKeys->Bind(Qt::Key_F3, [this] { pcBaseClaim->setCurrentWidget(tsMain); });
    FKeys->Bind(Qt::Key_F5, [this] { pcBaseClaim->setCurrentWidget(tsProviders); });
    FKeys->Bind(Qt::Key_F6, [this] { pcBaseClaim->setCurrentWidget(tsAdditional); });
    FKeys->Bind(Qt::Key_F7, [this] { pcBaseClaim->setCurrentWidget(tsDates); });

    LoadClaim(FPClaimPK);
    pcBaseClaim->setCurrentWidget(tsMain);
}

TfmPClaimHeader::~TfmPClaimHeader() = default;

void TfmPClaimHeader::BuildHeaderControls()
{
    for (const TComboEntry &e : PlacesOfService) cbServiceLocation->addItem(e.Shown, QString(e.Stored));
    cbServiceLocation->setCurrentIndex(-1);
    for (const TComboEntry &e : Frequencies) cbClaimFrequency->addItem(e.Shown, QString(e.Stored));
    cbClaimFrequency->setCurrentIndex(0);
    qobject_cast<QFormLayout *>(MainDetails)->labelForField(cbServiceLocation)->setProperty("text", "Service Location");

    auto *codes = new QGroupBox("Claim Codes", tsMain);
    auto *form = new QFormLayout(codes);
    TClientDataSet *c = cdsPClaim;
    AddAuthorisationRows(codes, form);
    AddParticipationRow(codes, form, "ckbParAggree");
    AddSpecialProgramRow(codes, form, "None");
    AddDelayReasonRow(codes, form);
    ebdbHCFAPIN = new TDBEdit(codes);
    ebdbHCFAPIN->setObjectName("ebdbHCFAPIN");
    ebdbHCFAPIN->Bind(c, "HCFAPIN");
    form->addRow("HCFA PIN No", ebdbHCFAPIN);
    RzDBCheckBox1 = new TDBCheckBox("Include Secondary Ins. On CMS 1500", codes);
    RzDBCheckBox1->setObjectName("RzDBCheckBox1");
    RzDBCheckBox1->SetValues("T", "F");
    RzDBCheckBox1->Bind(c, "HCFASECONDARY");
    form->addRow(RzDBCheckBox1);
    AddFieldEditRow(codes, form, ebdbAssignedClaimNo, "Assigned Claim No (BWC)", "ebdbAssignedClaimNo", "ASSIGNEDCLAIMNO");
    cbdbProviderType = FieldCombo(codes, "cbdbProviderType", c, "PROVIDERTYPE", {{"Primary", "Primary"}, {"Assistant", "Assistant"}});
    form->addRow("Provider Type", cbdbProviderType);
    AddFormSettingRow(codes, form);
    // A paper-form box: its date qualifier and its date.
    const auto paperDate = [&](const char *caption, const char *group, const char *comboName, const char *dateName,
                               const char *field, TDBLookupComboBox *&combo, TDBDateEdit *&date) {
        auto *box = new QGroupBox(caption, codes);
        box->setObjectName(group);
        auto *row = new QHBoxLayout(box);
        combo = FieldCombo(box, comboName, c, qPrintable(QString(field) + "Type"), DateQualifiers);
        date = new TDBDateEdit(box);
        date->setObjectName(dateName);
        date->Bind(c, field);
        row->addWidget(combo);
        row->addWidget(date);
        form->addRow(box);
    };
    paperDate("Field 14", "gbField14", "cbdbField14DateType", "dtdbField14", "Field14Date", cbdbField14DateType, dtdbField14);
    paperDate("Field 15 (Other Date)", "gbField15", "rbField15DateType", "dtdbField15", "Field15Date", rbField15DateType,
              dtdbField15);
    AddFieldEditRow(codes, form, ebdbPayerControlNumber, "PayerControl Number", "ebdbPayerControlNumber",
                    "PayerControlNumber");
    MainTop->addWidget(codes);

    // Diagnoses and line buttons beside the line grid.
    auto *gbDiagnosis = new QGroupBox("Diagnosis Codes", tsMain);
    auto *diag = new QVBoxLayout(gbDiagnosis);
    lvDiagnosisCodes = new TDiagnosisListView(gbDiagnosis);
    lvDiagnosisCodes->setObjectName("lvDiagnosisCodes");
    lvDiagnosisCodes->setHeaderLabels({"Code", "Description"});
    lvDiagnosisCodes->setColumnWidth(0, 68);
    lvDiagnosisCodes->OnMove = [this](int from, int to) { RunGuarded([=, this] { MoveDiagnosisCode(from, to); }); };
    diag->addWidget(lvDiagnosisCodes);
    ppmDiagnosis = new QMenu(lvDiagnosisCodes);
    ppmDiagnosis->addAction("Add", this, [this] { RunGuarded([this] { ppmiAddClick(); }); });
    ppmDiagnosis->addAction("Remove", this, [this] { RunGuarded([this] { ppmiRemoveClick(); }); });
    lvDiagnosisCodes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvDiagnosisCodes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ppmDiagnosis->popup(lvDiagnosisCodes->viewport()->mapToGlobal(p)); });
    MainTop->addWidget(gbDiagnosis, 1);
    auto *lines = qobject_cast<QVBoxLayout *>(gbClaimLines->layout());
    btnNewLine = DialogButton("&New", gbClaimLines);
    btnNewLine->setObjectName("btnNewLine");
    btnEditLine = DialogButton("&Edit", gbClaimLines);
    btnEditLine->setObjectName("btnEditLine");
    btnDeleteLine = DialogButton("&Delete", gbClaimLines);
    btnDeleteLine->setObjectName("btnDeleteLine");
    lines->addLayout(ButtonRow({btnNewLine, btnEditLine, btnDeleteLine}, {}));
    connect(btnNewLine, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewLineClick(); }); });
    connect(btnEditLine, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditLineClick(); }); });
    connect(btnDeleteLine, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnDeleteLineClick(); }); });
    connect(gServicePClaim, &TDBGrid::RecordActivated, this, [this] { RunGuarded([this] { btnEditLineClick(); }); });

    connect(ckbClaimNote, &QCheckBox::clicked, this, [this] { ckbClaimNoteClick(); });
    const auto field17 = [this](QGroupBox *group, QCheckBox *&box, const char *name, void (TfmPClaimHeader::*handler)()) {
        box = new QCheckBox("Use In Field 17", group);
        box->setObjectName(name);
        qobject_cast<QFormLayout *>(group->layout())->addRow(box);
        connect(box, &QCheckBox::clicked, this, [this, handler] { (this->*handler)(); });
    };
    field17(lbReferring.Group, ckbDN, "ckbDN", &TfmPClaimHeader::ckbDNClick);
    field17(lbSupervising.Group, ckbDQ, "ckbDQ", &TfmPClaimHeader::ckbDQClick);
    field17(lbOrdering.Group, ckbDK, "ckbDK", &TfmPClaimHeader::ckbDKClick);
}

void TfmPClaimHeader::BuildDatesTab()
{
    tsDates = new QWidget;
    tsDates->setObjectName("tsDates");
    pcBaseClaim->insertTab(pcBaseClaim->indexOf(tsProviders), tsDates, "Dates (F7)");
    auto *layout = new QGridLayout(tsDates);
    auto *left = new QFormLayout;
    const auto date = [this](QWidget *parent, const char *field) {
        auto *edit = new TDBDateEdit(parent);
        edit->setObjectName(QString("dtdb") + field);
        edit->Bind(cdsPClaim, field);
        return edit;
    };
    const std::pair<const char *, const char *> dates[] = {
        {"Date Last Seen", "DATELASTSEEN"}, {"Date Assumed Care", "DATEASSUMEDCARE"},
        {"Date Relinquished Care", "DATERELINQCARE"}, {"Onset Of Current Illness", "DATEONSET"},
        {"Onset Of Similar Illness", "DATESIMILARONSET"}, {"Date Accute Manifestation", "DATEACCUTEMANIFEST"},
        {"Date Disability Began", "DATEDISBEGIN"}, {"Date Disability Ended", "DATEDISEND"},
        {"Date Last X-Ray", "DATELASTXRAY"}, {"Date Of Accident", "DATEACCIDENT"}};
    for (const auto &[caption, field] : dates) left->addRow(caption, date(tsDates, field));
    layout->addLayout(left, 0, 0, 2, 1);
    auto *work = new QGroupBox("If Cannot Work...", tsDates);
    auto *w = new QFormLayout(work);
    w->addRow("Last Worked", date(work, "DATELASTWORK"));
    w->addRow("Can Return To Work On", date(work, "DATECANWORK"));
    layout->addWidget(work, 0, 1);
    auto *pregnant = new QGroupBox("If Pregnant..", tsDates);
    auto *p = new QFormLayout(pregnant);
    p->addRow("Due Date", date(pregnant, "DATEESTDOB"));
    p->addRow("Date Of Last Period", date(pregnant, "DATELASTPERIOD"));
    layout->addWidget(pregnant, 1, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(2, 1);
}

// ---- loading

void TfmPClaimHeader::LoadClaim(int APClaimPK)
{
    if (OpenClaimRow(APClaimPK)) StoredClaim();
    else NewClaim();
    // An ICD-10 claim can go only into a 5010 file: only that guide's codes are offered.
    if (FICD10) {
        KeepChoices(cbdbSignatureSource, PatientSignatureSources5010);
        KeepChoices(cbdbSpecialProgramme, SpecialProgramCodes5010);
    }
}

void TfmPClaimHeader::StoredClaim()
{
    TClientDataSet &c = *cdsPClaim;
    const auto text = [&](const char *f) { return c.FieldByName(f).AsString(); };
    ShowStoredClaim(true);
    LoadClaimLines(FPClaimPK);
    ShowServiceLocation(text("SERVICELOCATION"));
    FDiagCodes->SetDataSegment(text("DIAGCODES").trimmed());
    ShowDiagnosisCodes();
    c.Edit();
    if (c.FieldByName("HCFASECONDARY").IsNull()) c.FieldByName("HCFASECONDARY").SetAsString("F");
    ShowField17();
}

void TfmPClaimHeader::NewClaim()
{
    TClientDataSet &c = *cdsPClaim;
    const TClientDataSet &inv = *cdsInvoice;
    const auto field = [&](const char *f) -> const TField & { return inv.FieldByName(f); };
    AppendNewClaim();
    c.FieldByName("X12TYPE").SetAsInteger(0);
    c.FieldByName("CLAIMAMOUNT")
        .SetAsCurrency(field("TOTAL").AsCurrency() + field("DISCOUNTAMOUNT").AsCurrency() + field("TAX").AsCurrency());
    c.FieldByName("REMITTED").SetAsCurrency(Currency());
    c.FieldByName("WRITEOFF").SetAsCurrency(Currency());
    const QString facility = field("FACILITYCODE").AsString().trimmed();
    ChooseValue(cbServiceLocation, facility);
    c.FieldByName("HCFASECONDARY").SetAsString("F");
    if (facility == "21" || facility == "51") {
        c.FieldByName("ADMITDATE").SetValue(field("ADMITDATE").Value());
        c.FieldByName("DISCHARGEDATE").SetValue(field("DISCHARGEDATE").Value());
    }
    for (const char *f : AdmissionDates) c.FieldByName(f).SetValue(field(f).Value());
    c.FieldByName("PROVIDERTYPE").SetAsString("Primary");

    SetDiagnoses({field("CODEID").AsString()});
    LoadSecondaryDiagnoses(field("ADMISSIONPK").AsInteger());
    ShowDiagnosisCodes();

    DefaultReferralFromInvoice(true);
    DefaultProvidersFromInvoice("SUPERVISINGPROVIDERPK");
    LoadClaimLines(-1);
    BuildClaimLines(FInvoiceNo);
}

void TfmPClaimHeader::LoadClaimLines(int APClaimPK)
{
    const TBusyCursor busy;
    SetClaimLinesSource(std::make_unique<TGridDataSource>(APClaimPK));
    gServicePClaim->setColumnHidden(0, true);
}

void TfmPClaimHeader::BuildClaimLines(const QString &AInvoiceNo)
{
    OpenServiceEvents(AInvoiceNo);
    TClientDataSet &ev = *cdsServiceEvents;
    TServicePClaimList &list = *ClaimLines();
    int lineNo = 0;
    for (ev.First(); !ev.Eof(); ev.Next()) {
        const auto text = [&](const char *f) { return ev.FieldByName(f).AsString(); };
        TServiceCode code(":");
        code.Reset();
        code.SetCode(text("BILLINGCODE").trimmed().isEmpty() ? text("CODEID") : text("BILLINGCODE"));
        code.SetCodeListQulifier(text("PIDQUAL"));
        for (int i = 1; i <= 4; ++i) code.SetModifier(i, text(qPrintable(QString("MOD%1").arg(i))).trimmed());

        auto line = std::make_unique<TServicePClaim>();
        line->SetPClaimPK(FPClaimPK);
        line->SetServiceEventPK(ev.FieldByName("SERVICEEVENTPK").AsInteger());
        line->SetClaimLineNo(++lineNo);
        line->SetServiceDate(ev.FieldByName("SERVICEDATE").IsNull() ? UnsetDate : ev.FieldByName("SERVICEDATE").AsDateTime());
        line->SetQuantity(ev.FieldByName("UNITS").AsInteger());
        line->SetUnitCost(ev.FieldByName("UNITCOST").AsCurrency());
        line->SetTaxAmount(ev.FieldByName("TAX").AsCurrency());
        line->SetPatDisc(ev.FieldByName("DISCOUNTAMOUNT").AsCurrency());
        line->SetAmtClaimed(line->UnitCost() * line->Quantity() + line->TaxAmount() + line->PatDisc());
        if (code.ContainsData()) line->SetProcedureID(code.CompundElement());

        TDiagCodePointer pointer(":");
        if (text("RELATEDTOPRIMARYDIAG").trimmed() == "T") {
            pointer.SetPointer1(1);
        } else if (!ev.FieldByName("RELATEDDIAGPK").IsNull()) {
            TSQLQuery q(Connection());
            q.SetSQL("SELECT CODEID, SHORTDESC FROM CODESET WHERE CODESETPK=:CODESETPK");
            q.ParamByName("CODESETPK").SetAsInteger(ev.FieldByName("RELATEDDIAGPK").AsInteger());
            q.Open();
            if (!q.Eof()) pointer.SetPointer1(FDiagCodes->CodePosition(q.FieldByName("CODEID").AsString()));
        }
        line->SetDiagPrecedence(pointer.CompundElement());
        line->SetMeasurementCode(text("MEASUREMENTCODE"));
        line->SetBundleDesc(text("SHORTDESC"));
        line->SetPOS(text("FACILITYCODE"));
        line->SetHCFAPointer("A");
        list.Add(std::move(line));
        ClaimLinesSource()->Dirty = true;
    }
    ClaimLinesSource()->Reload();
}

// ---- place of service

void TfmPClaimHeader::ShowServiceLocation(const QString &AText)
{
    ChooseValue(cbServiceLocation, AText.left(2));
    ChooseValue(cbClaimFrequency, AText.mid(4, 1));
}

QString TfmPClaimHeader::GetServiceLocation() const
{
    return ChosenValue(cbServiceLocation) + "::" + ChosenValue(cbClaimFrequency);
}

// ---- diagnoses

void TfmPClaimHeader::SetDiagnoses(const QStringList &ACodes)
{
    FDiagCodes->Reset();
    for (int i = 1; i <= MaxDiagnoses; ++i) {
        THealthCareCodeInfo &code = FDiagCodes->Code(i);
        code.SetCodeListQulifier(i == 1 ? (FICD10 ? "ABK" : "BK") : (FICD10 ? "ABF" : "BF"));
        // Codes are stored without their point, however they were added.
        code.SetCode(i <= ACodes.size() ? QString(ACodes[i - 1]).remove('.') : QString());
    }
}

void TfmPClaimHeader::LoadSecondaryDiagnoses(int AAdmissionPK)
{
    TSQLQuery q(Connection());
    q.SetSQL("SELECT SECONDARYDIAG.CODESETPK CODESETPK, CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC "
             "FROM SECONDARYDIAG, CODESET WHERE SECONDARYDIAG.CODESETPK=CODESET.CODESETPK AND "
             "SECONDARYDIAG.ADMISSIONPK=:ADMISSIONPK ORDER BY SECONDARYDIAG.SECONDARYDIAGPK");
    q.ParamByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);
    QStringList codes{FDiagCodes->Code(1).Code()};
    for (q.Open(); !q.Eof(); q.Next()) codes << q.FieldByName("CODEID").AsString();
    SetDiagnoses(codes.mid(0, MaxDiagnoses));
}

QString TfmPClaimHeader::GetCodeDescription(const QString &ACode, int AUsedFor)
{
    TSQLQuery q(Connection());
    q.SetSQL("SELECT CODESET.SHORTDESC SHORTDESC FROM CODESET, CODETYPE WHERE CODESET.CODEID=:CODEID AND "
             "CODESET.CODETYPEPK=CODETYPE.CODETYPEPK AND CODETYPE.USEDFOR=:USEDFOR AND CODETYPE.BILLING='T'");
    q.ParamByName("CODEID").SetAsString(ACode);
    q.ParamByName("USEDFOR").SetAsInteger(AUsedFor);
    q.Open();
    return q.Eof() ? QString() : q.FieldByName("SHORTDESC").AsString().trimmed();
}

void TfmPClaimHeader::AddDiagnosisEntry(const QString &ACode, const QString &ADescription)
{
    auto *item = new QTreeWidgetItem(lvDiagnosisCodes, {ACode, ADescription});
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    for (int i = 0; i < lvDiagnosisCodes->topLevelItemCount(); ++i)
        lvDiagnosisCodes->topLevelItem(i)->setIcon(0, i == 0 ? style()->standardIcon(QStyle::SP_ArrowRight) : QIcon());
}

void TfmPClaimHeader::ShowDiagnosisCodes()
{
    lvDiagnosisCodes->clear();
    const QString principal = FDiagCodes->Code(1).Code();
    AddDiagnosisEntry(principal, GetCodeDescription(principal, DiagnosisUse));
    for (int i = 2; i <= MaxDiagnoses && !FDiagCodes->Code(i).Code().isEmpty(); ++i)
        AddDiagnosisEntry(FDiagCodes->Code(i).Code(), GetCodeDescription(FDiagCodes->Code(i).Code(), DiagnosisUse));
}

void TfmPClaimHeader::StoreDiagnosisCodes()
{
    QStringList codes;
    for (int i = 0; i < lvDiagnosisCodes->topLevelItemCount() && i < MaxDiagnoses; ++i)
        codes << lvDiagnosisCodes->topLevelItem(i)->text(0);
    SetDiagnoses(codes);
}

void TfmPClaimHeader::MoveDiagnosisCode(int AFrom, int ATo)
{
    const int count = lvDiagnosisCodes->topLevelItemCount();
    if (AFrom < 0 || AFrom >= count || ATo < 0 || ATo >= count) return;
    QStringList codes;
    for (int i = 0; i < count; ++i) codes << lvDiagnosisCodes->topLevelItem(i)->text(0);
    codes.move(AFrom, ATo);
    SetDiagnoses(codes.mid(0, MaxDiagnoses));
    ShowDiagnosisCodes();
}

void TfmPClaimHeader::ppmiAddClick()
{
    int key = -1;
    if (FICD10) {
        TCodeChoice choice;
        if (PickICD10Diagnosis(choice)) key = choice.CodeSetPK;
    } else {
        auto lookUp = std::make_unique<TfmLookUpICD9>(nullptr, 0);
        if (ShowModal(*lookUp) == mrOk) key = lookUp->CodeSetPK();
    }
    if (key < 0) return;
    QString description;
    const QString code = TCodeSetFunctions::GetDiagnosisCode(key, description);
    AddDiagnosisEntry(code, description);
}

void TfmPClaimHeader::ppmiRemoveClick()
{
    QTreeWidgetItem *item = lvDiagnosisCodes->currentItem();
    if (!item) return;
    delete item;
    if (lvDiagnosisCodes->topLevelItemCount() > 0)
        lvDiagnosisCodes->topLevelItem(0)->setIcon(0, style()->standardIcon(QStyle::SP_ArrowRight));
}

// ---- lines

void TfmPClaimHeader::btnNewLineClick()
{
    StoreDiagnosisCodes();
    TfmProClaimLine dlg(nullptr, nullptr, cdsInvoice->FieldByName("INVOICENO").AsString(), 0, FDiagCodes->DataSegment());
    if (ShowModal(dlg) == mrOk) AddClaimLine(*dlg.ClaimLine());
}

void TfmPClaimHeader::btnEditLineClick()
{
    const int record = FocusedClaimLine();
    if (record < 0) return;
    StoreDiagnosisCodes();
    TfmProClaimLine dlg(nullptr, ClaimLines()->GetServicePClaim(record), cdsInvoice->FieldByName("INVOICENO").AsString(),
                        0, FDiagCodes->DataSegment());
    if (ShowModal(dlg) == mrOk) ReplaceClaimLine(*dlg.ClaimLine(), record);
}

void TfmPClaimHeader::btnDeleteLineClick() { RemoveClaimLine(gServicePClaim->FocusedRecord()); }

// ---- check boxes

void TfmPClaimHeader::ckbClaimNoteClick()
{
    const TDataSetState state = cdsPClaim->State();
    if (ckbClaimNote->isChecked() || (state != dsEdit && state != dsInsert)) return;
    cdsPClaim->FieldByName("CLAIMNOTEREFCODE").Clear();
    cdsPClaim->FieldByName("CLAIMNOTE").Clear();
}

void TfmPClaimHeader::Field17Click(QCheckBox *ABox, const QString &ACode)
{
    EditRow();
    TField &f = cdsPClaim->FieldByName("HCFAProviderType");
    if (ABox->isChecked()) f.SetAsString(ACode);
    else f.Clear();
    ShowField17();
}

void TfmPClaimHeader::ShowField17()
{
    const QString code = cdsPClaim->FieldByName("HCFAProviderType").AsString().trimmed();
    for (auto [box, value] : {std::pair{ckbDK, "DK"}, std::pair{ckbDQ, "DQ"}, std::pair{ckbDN, "DN"}}) {
        const QSignalBlocker block(box);
        box->setChecked(code == value);
    }
}

void TfmPClaimHeader::ckbDKClick() { Field17Click(ckbDK, "DK"); }
void TfmPClaimHeader::ckbDQClick() { Field17Click(ckbDQ, "DQ"); }
void TfmPClaimHeader::ckbDNClick() { Field17Click(ckbDN, "DN"); }

// ---- saving

bool TfmPClaimHeader::ValidateClaim()
{
    TClientDataSet &c = *cdsPClaim;
    if (lvDiagnosisCodes->topLevelItemCount() == 0) return RefuseClaim("You must enter at Least 1 Diagnosis Code.");
    StoreDiagnosisCodes();
    EditRow();
    if (!CheckClaimDate()) return false;
    if (cbServiceLocation->currentIndex() < 0) return RefuseClaim("You must select a Service Facility.");
    if (!CheckClaimTypeAndFrequency()) return false;
    const TField &admitted = cdsInvoice->FieldByName("ADMITDATE");
    if (admitted.IsNull() || !InsuranceValidOn(admitted.AsDateTime()))
        return RefuseClaim("Selected insurance is not valid on Date of Service.");
    c.FieldByName("SERVICELOCATION").SetAsString(GetServiceLocation());
    if (!StoreRelatedCauses()) return false;
    c.FieldByName("DIAGCODES").SetAsString(FDiagCodes->DataSegment());
    DrawClaimKey();
    StampClaimLines(ChosenValue(cbServiceLocation));
    return SaveClaimAndLines();
}

