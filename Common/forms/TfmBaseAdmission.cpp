#include "TfmBaseAdmission.h"

#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridDataSets.h"
#include "Preferences.h"
#include "SQLQuery.h"
#include "TButtonEdit.h"
#include "TCodeSetFunctions.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TdmBilling.h"
#include "TdmMain.h"
#include "TfmColorPicker.h"
#include "TfmInventorySearchBasic.h"
#include "TfmLineitem.h"
#include "TfmLookUpICD9.h"
#include "PendingEdits.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const ServicesSelect =
    "SELECT SERVICEEVENT.SERVICEDATE, SERVICEEVENT.UNITS, SERVICEEVENT.COSTPERUNIT, SERVICEEVENT.ADDEDBY, "
    "SERVICEEVENT.LINEITEMTYPE, CODESET.SHORTDESC, SERVICEEVENT.SERVICEEVENTPK, SERVICEEVENT.ADMISSIONPK, "
    "SERVICEEVENT.SUPERVISINGPROVIDER, SERVICEEVENT.RENDERINGPROVIDER, SERVICEEVENT.REFERRINGPROVIDER, "
    "SERVICEEVENT.CODESETPK, SERVICEEVENT.PROVIDERPK, SERVICEEVENT.EXCLUDEFROMCLAIM, "
    "SERVICEEVENT.RELATEDTOPRIMARYDIAG, SERVICEEVENT.SERVICEFACILITY, SERVICEEVENT.COMPCODE, SERVICEEVENT.RXNO, "
    "SERVICEEVENT.LINENOTE, SERVICEEVENT.ENDDATE, SERVICEEVENT.MINUTES, SERVICEEVENT.MINUTERATE, "
    "SERVICEEVENT.TIMEADDED, SERVICEEVENT.DEPARTMENTPK, SERVICEEVENT.BASECHARGE, SERVICEEVENT.AWP, "
    "CODESET.CODEID, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, CODESET.MOD4, CODETYPE.MODSEPARATOR, "
    "CODETYPE.CODETYPEPK";
const char *const ServicesHospitalColumns =
    ", (SELECT STOCKROOM.DESCRIPT FROM STOCKROOM WHERE STOCKROOM.STOCKROOMPK = SERVICEEVENT.STOCKROOMPK) PulledFrom, "
    "Coalesce(CODESET.INCIDENTAL, 'F') INCIDENTAL, CODESET.HCPCS";
const char *const ServicesFrom =
    " FROM SERVICEEVENT, CODESET, CODETYPE WHERE SERVICEEVENT.ADMISSIONPK=:ADMISSIONPK "
    "AND SERVICEEVENT.CODESETPK=CODESET.CODESETPK AND CODESET.CODETYPEPK=CODETYPE.CODETYPEPK";

const char *const CoverageSql =
    "SELECT INSURANCEHISTORY.INSURANCEHISTORYPK, INSURANCEHISTORY.INSURANCEPLANPK, INSURANCEHISTORY.STARTDATE, "
    "INSURANCEHISTORY.ENDDATE, INSURANCEHISTORY.INSURANCESEQUENCE, INSURANCEPLAN.DESCRIPT, INSURANCEPLAN.PLANNO "
    "FROM INSURANCEHISTORY, INSURANCEPLAN WHERE INSURANCEHISTORY.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK "
    "AND INSURANCEHISTORY.PATIENTPK=:PATIENTPK ORDER BY INSURANCEPLAN.DESCRIPT";

const Currency OneCent = Currency::FromRaw(100);

QString Trimmed(const TField &AField) { return AField.AsString().trimmed(); }

int BillingModuleLevel() { return dmMain ? int(dmMain->MySecurity.BillingModule) : 0; }

} // namespace

TfmBaseAdmission::TfmBaseAdmission(QWidget *AOwner, int AAdmissionPK, int APatientPK, int AAdmissionType)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      GridColours{DefaultColourNumber, DefaultColourNumber, DefaultColourNumber}, FAdmissionPK(AAdmissionPK),
      FPatientPK(APatientPK), FAdmissionType(AAdmissionType)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    CheckConnection();
    FReadOnly = !CanEdit(BillingModuleLevel());
    CreateDataSets();
    CreateControls();

    LoadInvoiceTypes(AAdmissionPK, AAdmissionType);
    cdsProviders->Open();
    if (AAdmissionPK <= 0) {
        cdsProviders->SetFilter("ISACTIVE='T'");
        cdsProviders->SetFiltered(true);
    }
    FUseICD10 = false;
    cdsLocations->SetCommandText(QString("SELECT LOCATIONPK, DESCRIPT FROM LOCATION%1 ORDER BY DESCRIPT")
                                     .arg(AAdmissionPK < 0 ? " WHERE ACTIVE<>0" : ""));
    cdsLocations->Open();
    const char *keys[] = {"DrugColour", "ItemColour", "CPTColour"};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int colour = ReadSetting("Admission", keys[i]).trimmed().toInt(&ok);
        GridColours[i] = ok ? colour : DefaultColourNumber;
    }
}

TfmBaseAdmission::~TfmBaseAdmission()
{
    WriteSetting("Admission", "DrugColour", QString::number(GridColours[0]));
    WriteSetting("Admission", "ItemColour", QString::number(GridColours[1]));
    WriteSetting("Admission", "CPTColour", QString::number(GridColours[2]));
    for (TClientDataSet *ds : {cdsServices, cdsDiags, cdsAdmission, cdsPrimaryCoverage, cdsSecondaryCoverage})
        ds->Close();
}

void TfmBaseAdmission::CreateDataSets()
{
    cdsAdmission = new TClientDataSet(MainConnection, this);
    cdsAdmission->SetCommandText("SELECT * FROM ADMISSION WHERE ADMISSIONPK=:ADMISSIONPK");
    cdsAdmission->SetUpdateTableName("ADMISSION");
    connect(cdsAdmission, &TClientDataSet::FieldChanged, this, [this](int AField) {
        const QString name = cdsAdmission->Fields(AField).FieldName().toUpper();
        if (name == "INSURANCEHISTORYPK") CoverageChosen();
        else if (name == "REFERRALPK") beReferral->SetText(ReferralText(cdsAdmission->Fields(AField).AsInteger()));
    });

    cdsServices = new TClientDataSet(MainConnection, this);
    cdsServices->SetCommandText(QString(ServicesSelect) + (FAdmissionType == 1 ? ServicesHospitalColumns : "")
                                + ServicesFrom);
    cdsServices->SetUpdateTableName("SERVICEEVENT");
    cdsServices->SetKeyFields("SERVICEEVENTPK");
    // Declared in the grid's order; every other column is hidden once the set is open.
    const auto show = [](TField &AField, const QString &ACaption) { AField.DisplayLabel = ACaption; };
    show(cdsServices->AddField("SERVICEDATE", ftDateTime), "Date");
    show(cdsServices->AddCalcField("CodeDisplay", ftString, 15), "Code");
    show(cdsServices->AddField("SHORTDESC", ftString, 60), "Description");
    show(cdsServices->AddField("UNITS", ftInteger), "Units");
    show(cdsServices->AddField("COSTPERUNIT", ftCurrency), "Unit Cost");
    show(cdsServices->AddField("ADDEDBY", ftString, 25), "Added By");
    show(cdsServices->AddField("LINEITEMTYPE", ftInteger), "Item Type");
    std::vector<std::pair<QString, QString>> shown = {{"SERVICEDATE", ""}, {"CodeDisplay", ""}, {"SHORTDESC", ""},
                                                      {"UNITS", ""},       {"COSTPERUNIT", ""}, {"ADDEDBY", ""}};
    if (FAdmissionType == 1) {
        show(cdsServices->AddField("PulledFrom", ftString, 50), "Pulled From");
        show(cdsServices->AddCalcField("DeletedItem", ftInteger), "Deleted Item");
        show(cdsServices->AddField("INCIDENTAL", ftString, 1), "Incidental");
        show(cdsServices->AddField("HCPCS", ftString, 15), "HCPCS");
        for (const char *name : {"PulledFrom", "DeletedItem", "INCIDENTAL", "HCPCS"}) shown.emplace_back(name, "");
    } else {
        cdsServices->AddCalcField("DeletedItem", ftInteger);
    }
    cdsServices->OnCalcFields = [this](TClientDataSet &ds) { CalcServiceFields(ds); };
    cdsServices->AfterOpen = [shown](TClientDataSet &ds) { ShowOnlyFields(ds, shown); };

    cdsDiags = new TClientDataSet(MainConnection, this);
    cdsDiags->SetCommandText("SELECT * FROM SECONDARYDIAG WHERE ADMISSIONPK=:ADMISSIONPK");
    cdsDiags->SetUpdateTableName("SECONDARYDIAG");

    cdsProviders = new TClientDataSet(MainConnection, this);
    cdsProviders->SetCommandText(
        "SELECT PROVIDERPK, LASTORGNAME, FNAME, ISACTIVE FROM PROVIDER WHERE INTERNAL='T' ORDER BY LASTORGNAME");
    cdsProviders->AddCalcField("PROVIDERNAME", ftString, 75);
    cdsProviders->OnCalcFields = [](TClientDataSet &ds) {
        const QString first = Trimmed(ds.FieldByName("FNAME"));
        ds.FieldByName("PROVIDERNAME")
            .SetAsString(Trimmed(ds.FieldByName("LASTORGNAME")) + (first.isEmpty() ? QString() : ", " + first));
    };

    cdsLocations = new TClientDataSet(MainConnection, this);
    cdsPrimaryCoverage = new TClientDataSet(MainConnection, this);
    cdsPrimaryCoverage->SetCommandText(CoverageSql);
    cdsPrimaryCoverage->SetFilter("INSURANCESEQUENCE='P'");
    cdsPrimaryCoverage->SetFiltered(true);
    cdsSecondaryCoverage = new TClientDataSet(MainConnection, this);
    cdsSecondaryCoverage->SetCommandText(CoverageSql);
    cdsSecondaryCoverage->SetFilter("INSURANCESEQUENCE<>'P'");
    cdsSecondaryCoverage->SetFiltered(true);
    cdsInvoiceTypes = new TClientDataSet(MainConnection, this);
}

void TfmBaseAdmission::CreateControls()
{
    gbVisitDetail = new QGroupBox("Visit Detail", this);
    auto *visit = new QHBoxLayout(gbVisitDetail);
    VisitFields = new QGridLayout;
    visit->addLayout(VisitFields, 3);

    gbAdditionalDiagnoses = new QGroupBox("Additional Diagnoses", gbVisitDetail);
    auto *diags = new QVBoxLayout(gbAdditionalDiagnoses);
    auto *diagTools = new QHBoxLayout;
    btnNewDiag = new QToolButton(gbAdditionalDiagnoses);
    btnNewDiag->setText("New");
    btnDeleteDiag = new QToolButton(gbAdditionalDiagnoses);
    btnDeleteDiag->setText("Delete");
    btnClearDiag = new QToolButton(gbAdditionalDiagnoses);
    btnClearDiag->setText("Clear");
    for (QToolButton *b : {btnNewDiag, btnDeleteDiag, btnClearDiag}) diagTools->addWidget(b);
    diagTools->addStretch();
    lvDiags = new TDBGrid(gbAdditionalDiagnoses);
    lvDiags->SetColumns({"Code", "Description", "POA"});
    lvDiags->SetAllowSorting(false);
    diags->addLayout(diagTools);
    diags->addWidget(lvDiags);
    btnSaveAdmission = DialogButton("Save", gbVisitDetail);
    auto *right = new QVBoxLayout;
    right->addWidget(gbAdditionalDiagnoses, 1);
    right->addWidget(btnSaveAdmission, 0, Qt::AlignRight);
    visit->addLayout(right, 2);

    gbServices = new QGroupBox("Services", this);
    auto *services = new QVBoxLayout(gbServices);
    auto *gridArea = new QWidget(gbServices);
    auto *stack = new QGridLayout(gridArea);
    stack->setContentsMargins(0, 0, 0, 0);
    gServices = new TDBGrid(gridArea);
    gServices->SetDataSet(cdsServices);
    gServices->SetAllowSorting(false);
    gServices->SetMinimumRows(5);
    gServices->setContextMenuPolicy(Qt::CustomContextMenu);
    gServices->SetRowStyle([this](int ARecord) {
        bool invalid = false;
        const QColor colour = RowColour(ARecord, &invalid);
        TRowStyle style;
        if (invalid) style.Text = Qt::red;
        else style.Background = colour;
        return style;
    });
    pnServicesCover = new QWidget(gridArea);
    pnServicesCover->setAutoFillBackground(true);
    auto *cover = new QVBoxLayout(pnServicesCover);
    lblSaveFirst = new QLabel("You Must Save Admission Before Adding Any Items", pnServicesCover);
    lblSaveFirst->setAlignment(Qt::AlignCenter);
    cover->addWidget(lblSaveFirst);
    stack->addWidget(gServices, 0, 0);
    stack->addWidget(pnServicesCover, 0, 0);
    pnServicesCover->hide();
    services->addWidget(gridArea, 1);
    pnServiceButtons = new QWidget(gbServices);
    auto *buttons = new QHBoxLayout(pnServiceButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnEdit = DialogButton("&Edit", pnServiceButtons);
    btnDelete = DialogButton("&Delete", pnServiceButtons);
    btnCancel = DialogButton("&Close", pnServiceButtons);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    services->addWidget(pnServiceButtons);

    ppmServices = new QMenu(this);
    miItems = ppmServices->addAction("Items");
    miDrugs = ppmServices->addAction("Drugs");
    miServices = ppmServices->addAction("Services");
    miAll = ppmServices->addAction("All");
    for (QAction *a : {miItems, miDrugs, miServices, miAll}) a->setCheckable(true);
    miAll->setChecked(true);
    ppmServices->addSeparator();
    miGridColours = ppmServices->addAction("Grid Colours");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbVisitDetail);
    layout->addWidget(gbServices, 1);
    resize(1000, 720);

    // The fields both windows edit.
    lcbLocation = ListCombo(cdsLocations, "LOCATIONPK", "DESCRIPT", "LOCATIONPK");
    lcbProvider = ListCombo(cdsProviders, "PROVIDERPK", "PROVIDERNAME", "PROVIDERPK");
    lcbInsurance = ListCombo(cdsPrimaryCoverage, "INSURANCEHISTORYPK", "DESCRIPT", "INSURANCEHISTORYPK");
    lcbSecondaryInsurance = ListCombo(cdsSecondaryCoverage, "INSURANCEHISTORYPK", "DESCRIPT", "SECINSURANCEPK");
    beReferral = new TButtonEdit;
    beReferral->setObjectName("beReferral");
    lcbBillingStatus = new TDBLookupComboBox;
    const char *statuses[] = {"Open", "Paid In Full", "Attorney", "Collections", "Appeals", "Written Off", "Void"};
    for (int i = 0; i < 7; ++i) lcbBillingStatus->AddItem(statuses[i], i);
    lcbBillingStatus->Bind(cdsAdmission, "BILLINGSTATUS");
    lcbInvoiceType = ListCombo(cdsInvoiceTypes, "INVOICETYPEPK", "CODE", "INVOICETYPEPK");
    btnAddInvoiceType = new QToolButton;
    btnAddInvoiceType->setText("+");
    cbHideFromPending = new TDBCheckBox("Hide From Pending");
    cbHideFromPending->Bind(cdsAdmission, "HIDEFROMPENDING");
    cbHideFromPending->SetValues("T", "F");
    ebPlanNo = new TDBEdit;
    ebPlanNo->Bind(cdsAdmission, "PLANNO");
    ebDeductible = new TDBEdit;
    ebDeductible->Bind(cdsAdmission, "DEDUCTABLE");
    ebOutOfPocketMax = new TDBEdit;
    ebOutOfPocketMax->Bind(cdsAdmission, "OutOfPocketMax");
    ebCoInsurance = new TDBEdit;
    ebCoInsurance->Bind(cdsAdmission, "CoInsurance");

    const auto guarded = [this](void (TfmBaseAdmission::*AHandler)()) {
        return [this, AHandler] { RunGuarded([this, AHandler] { (this->*AHandler)(); }); };
    };
    connect(btnSaveAdmission, &QPushButton::clicked, this, guarded(&TfmBaseAdmission::btnSaveAdmissionClick));
    connect(btnEdit, &QPushButton::clicked, this, guarded(&TfmBaseAdmission::btnEditClick));
    connect(btnDelete, &QPushButton::clicked, this, guarded(&TfmBaseAdmission::btnDeleteClick));
    connect(btnCancel, &QPushButton::clicked, this, guarded(&TfmBaseAdmission::btnCancelClick));
    connect(btnNewDiag, &QToolButton::clicked, this, guarded(&TfmBaseAdmission::btnNewDiagClick));
    connect(btnDeleteDiag, &QToolButton::clicked, this, guarded(&TfmBaseAdmission::btnDeleteDiagClick));
    connect(btnClearDiag, &QToolButton::clicked, this, guarded(&TfmBaseAdmission::btnClearDiagClick));
    connect(btnAddInvoiceType, &QToolButton::clicked, this, guarded(&TfmBaseAdmission::btnAddInvoiceTypeClick));
    connect(beReferral, &TButtonEdit::ButtonClicked, this, guarded(&TfmBaseAdmission::beReferralButtonClick));
    connect(miItems, &QAction::triggered, this, [this] { FilterServices(1); });
    connect(miDrugs, &QAction::triggered, this, [this] { FilterServices(2); });
    connect(miServices, &QAction::triggered, this, [this] { FilterServices(0); });
    connect(miAll, &QAction::triggered, this, [this] { FilterServices(-1); });
    connect(miGridColours, &QAction::triggered, this, guarded(&TfmBaseAdmission::miGridColoursClick));
    connect(gServices, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { ppmServices->popup(gServices->viewport()->mapToGlobal(APos)); });

    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Escape, btnCancel);
    const auto gridFocused = [this] { return gServices->hasFocus(); };
    FKeys->Bind(Qt::Key_Delete, btnDelete, gridFocused);
    FKeys->Bind(Qt::Key_F2, btnEdit, gridFocused);
    ClearOnKey(lcbInvoiceType, Qt::Key_Backspace, Qt::AltModifier, "INVOICETYPEPK");
}

void TfmBaseAdmission::ClearOnKey(QWidget *ABox, int AKey, Qt::KeyboardModifiers AModifiers, const QString &AField)
{
    FClearKeys.push_back({ABox, AKey, AModifiers, AField});
    ABox->installEventFilter(this);
}

bool TfmBaseAdmission::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        for (const TClearKey &c : FClearKeys) {
            if (c.Box != AWatched || c.Key != key->key() || c.Modifiers != key->modifiers()) continue;
            if (!FReadOnly && cdsAdmission->Active()) {
                EnsureEditing();
                if (!cdsAdmission->FieldByName(c.Field).IsNull()) cdsAdmission->FieldByName(c.Field).Clear();
            }
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

QLabel *TfmBaseAdmission::AddField(int ARow, int AColumn, const QString &ACaption, QWidget *AField, bool ARequired)
{
    auto *label = new QLabel(ACaption, gbVisitDetail);
    if (ARequired) label->setStyleSheet("color: blue");
    VisitFields->addWidget(label, ARow, AColumn * 2);
    VisitFields->addWidget(AField, ARow, AColumn * 2 + 1);
    return label;
}

// ---------------------------------------------------------------- charge lines

void TfmBaseAdmission::CalcServiceFields(TClientDataSet &ds)
{
    const QString code = Trimmed(ds.FieldByName("CODEID"));
    QString shown = code;
    switch (ds.FieldByName("LINEITEMTYPE").AsInteger()) {
    case 0:
        for (const char *mod : {"MOD1", "MOD2", "MOD3", "MOD4"})
            if (!Trimmed(ds.FieldByName(mod)).isEmpty())
                shown += Trimmed(ds.FieldByName("MODSEPARATOR")) + Trimmed(ds.FieldByName(mod));
        break;
    case 2: shown = FormatNDC(code); break;
    default: break;
    }
    ds.FieldByName("CodeDisplay").SetAsString(shown.left(15));
    const int codeType = ds.FieldByName("CODETYPEPK").AsInteger();
    ds.FieldByName("DeletedItem").SetAsInteger(codeType == 6 || codeType == 7 ? 1 : 0);
}

QColor TfmBaseAdmission::RowColour(int ARow, bool *AInvalidCost) const
{
    const TField &cost = cdsServices->FieldByName("COSTPERUNIT");
    const QVariant costValue = cdsServices->RowValue(ARow, cost.Index());
    const bool invalid = StorageToCurrency(ftCurrency, costValue) < OneCent;
    if (AInvalidCost) *AInvalidCost = invalid;
    const QVariant kind = cdsServices->RowValue(ARow, cdsServices->FieldByName("LINEITEMTYPE").Index());
    if (invalid || !kind.isValid()) return QColor();
    switch (kind.toInt()) {
    case 0: return ColourFromNumber(GridColours[2]);
    case 1: return ColourFromNumber(GridColours[1]);
    case 2: return ColourFromNumber(GridColours[0]);
    default: return QColor();
    }
}

void TfmBaseAdmission::RefreshServices()
{
    const int keep = cdsServices->Active() && !cdsServices->IsEmpty()
                         ? cdsServices->FieldByName("SERVICEEVENTPK").AsInteger()
                         : -1;
    cdsServices->Close();
    cdsServices->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    OpenLaidOut(*cdsServices);
    if (FAdmissionType == 1) {
        gServices->SetCheckColumn(gServices->ColumnOf("INCIDENTAL"), "T", "F");
        gServices->SetCheckColumn(gServices->ColumnOf("DeletedItem"), "1", "0");
    }
    if (keep > 0) cdsServices->Locate("SERVICEEVENTPK", TValue(keep));
}

void TfmBaseAdmission::SetServicesEnabled(bool AEnabled, const QList<QWidget *> &AButtons)
{
    pnServicesCover->setVisible(!AEnabled);
    if (!AEnabled) pnServicesCover->raise();
    gServices->setEnabled(AEnabled);
    for (QWidget *b : AButtons) b->setEnabled(AEnabled);
}

void TfmBaseAdmission::FilterServices(int AKind)
{
    if (AKind < 0) {
        cdsServices->SetFiltered(false);
        cdsServices->SetFilter(QString());
    } else {
        cdsServices->SetFilter("LINEITEMTYPE=" + QString::number(AKind));
        cdsServices->SetFiltered(true);
    }
    miItems->setChecked(AKind == 1);
    miDrugs->setChecked(AKind == 2);
    miServices->setChecked(AKind == 0);
    miAll->setChecked(AKind < 0);
}

void TfmBaseAdmission::miGridColoursClick()
{
    if (!PickGridColours(GridColours[0], GridColours[1], GridColours[2])) return;
    gServices->viewport()->update();
}

void TfmBaseAdmission::btnEditClick()
{
    if (!CheckEditRight()) return;
    if (!cdsServices->Active() || cdsServices->IsEmpty()) return;
    int line = cdsServices->FieldByName("SERVICEEVENTPK").AsInteger();
    const int code = cdsServices->FieldByName("CODESETPK").AsInteger();
    switch (cdsServices->FieldByName("LINEITEMTYPE").AsInteger()) {
    case 0: EditServiceItem(line, FAdmissionPK, code); break;
    case 1: EditHospitalItem(line, FAdmissionPK, code); break;
    case 2: EditDrugItem(line, FAdmissionPK, code); break;
    default: return;
    }
    RefreshServices();
}

void TfmBaseAdmission::btnDeleteClick()
{
    if (!CheckEditRight()) return;
    if (!cdsServices->Active() || cdsServices->IsEmpty()) return;
    const int invoices = MainConnection->ExecScalar("SELECT Count(TRANSACTIONPK) TxCount FROM TX WHERE ADMISSIONPK=:PK",
                                                    {{"PK", FAdmissionPK}})
                             .toInt();
    if (invoices > 0) {
        Refuse("An Invoice has already been created for this Admission and items cannnot be deleted. You must update "
               "the Invoice(s).");
        return;
    }
    // A stock item's quantity goes back to the room it was pulled from, in the transaction of the delete.
    TSQLQuery stock(*MainConnection);
    stock.SetSQL("SELECT CODESETPK, UNITS, STOCKROOMPK FROM SERVICEEVENT WHERE SERVICEEVENTPK = :PK AND LINEITEMTYPE = 1 "
                 "AND STOCKROOMPK IS NOT NULL");
    stock.ParamByName("PK").SetAsInteger(cdsServices->FieldByName("SERVICEEVENTPK").AsInteger());
    stock.Open();
    if (stock.Eof() || !InventoryAdjusted()) {
        ConfirmDeleteRecord(*cdsServices);
        return;
    }
    const int item = stock.FieldByName("CODESETPK").AsInteger();
    const int units = stock.FieldByName("UNITS").AsInteger();
    const int room = stock.FieldByName("STOCKROOMPK").AsInteger();
    stock.Close();
    ConfirmDeleteRecord(*cdsServices, [&] { RecordInventoryUsage(*cdsServices->Connection(), item, FAdmissionPK, -units, room); });
}

// ---------------------------------------------------------------- opening, saving, closing

void TfmBaseAdmission::OpenAdmission(int AAdmissionPK)
{
    cdsAdmission->Close();
    cdsAdmission->ParamByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);
    cdsAdmission->Open();
    TClientDataSet &a = *cdsAdmission;
    if (!a.IsEmpty()) {
        EnableServices();
        RefreshServices();
        a.Edit();
        if (a.FieldByName("HIDEFROMPENDING").AsString().isEmpty()) a.FieldByName("HIDEFROMPENDING").SetAsString("F");
        FUseICD10 = a.FieldByName("CodeType").AsInteger() == 11;
        FEditing = true;
    } else {
        FUseICD10 = TdmBilling::UseICD10();
        DisableServices();
        a.Append();
        a.FieldByName("HIDEFROMPENDING").SetAsString("F");
        a.FieldByName("CANCELLED").SetAsInteger(0);
        a.FieldByName("POSTPONED").SetAsInteger(0);
        a.FieldByName("CodeType").SetAsInteger(FUseICD10 ? 11 : 1);
    }
    cdsDiags->Close();
    cdsDiags->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsDiags->Open();
    FillDiagnoses();
}

void TfmBaseAdmission::EnsureEditing()
{
    if (cdsAdmission->Active() && cdsAdmission->State() == dsBrowse && !cdsAdmission->IsEmpty()) cdsAdmission->Edit();
}

void TfmBaseAdmission::CancelAdmissionChanges()
{
    cdsAdmission->Cancel();
    cdsAdmission->CancelUpdates();
    cdsDiags->Cancel();
    cdsDiags->CancelUpdates();
}

bool TfmBaseAdmission::DataSetsHaveChanges(const QList<TClientDataSet *> &ADataSets)
{
    bool changes = false;
    for (TClientDataSet *ds : ADataSets) {
        if (!ds->Active()) continue;
        ds->CheckBrowseMode();
        changes = changes || ds->ChangeCount() > 0;
    }
    EnsureEditing();
    return changes;
}

bool TfmBaseAdmission::Refuse(const QString &AText)
{
    MessageDlg(AText, mtError, mbOK, this);
    return false;
}

bool TfmBaseAdmission::CheckEditRight() { return CheckAccess(BillingModuleLevel(), anEdit, this); }

bool TfmBaseAdmission::ApplyAdmission(const QList<TClientDataSet *> &ADetails)
{
    TClientDataSet &a = *cdsAdmission;
    const auto resetCursor = [] {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    };
    CheckConnection();
    a.CheckBrowseMode();
    if (a.ChangeCount() > 0 && MessageDlg(ApplyUpdatesText, mtConfirmation, mbYesNo, this) != mrYes) {
        EnsureEditing();
        return false;
    }
    // Rows added before the admission had a key take it now.
    for (TClientDataSet *detail : ADetails) {
        detail->CheckBrowseMode();
        for (detail->First(); !detail->Eof(); detail->Next()) {
            if (detail->FieldByName("ADMISSIONPK").AsInteger() >= 1) continue;
            detail->Edit();
            detail->FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
            detail->Post();
        }
    }
    QString failure;
    try {
        TDBTransaction transaction(*a.Connection());
        for (TClientDataSet *ds : QList<TClientDataSet *>{&a} + ADetails) {
            if (ds->ApplyUpdates(0) == 0) continue;
            failure = ds->ApplyErrors().empty() ? QString("The changes could not be saved.")
                                                : ds->ApplyErrors().front().Message;
            break;
        }
        if (failure.isEmpty()) transaction.Commit();
        else transaction.Rollback();
    } catch (...) {
        resetCursor();
        EnsureEditing();
        throw;
    }
    resetCursor();
    EnsureEditing();
    if (!failure.isEmpty()) return Refuse(failure);
    return true;
}

void TfmBaseAdmission::btnSaveAdmissionClick()
{
    if (!CommitPendingEdits(this)) return;
    if (!CheckEditRight()) return;
    if (!SaveAdmission()) return;
    FSaved = true;
    RefreshServices();
    EnableServices();
}

void TfmBaseAdmission::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (FShown) return;
    FShown = true;
    RunGuarded([this] { FormShow(); });
}

int TfmBaseAdmission::Execute()
{
    if (!FShown) {
        FShown = true;
        FormShow();
    }
    ShowModal(*this);
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return ResultPK();
}

void TfmBaseAdmission::SetText(const QString &AField, const QString &AValue)
{
    TField &f = cdsAdmission->FieldByName(AField);
    if (f.IsNull() || f.AsString() != AValue) f.SetAsString(AValue);
}

void TfmBaseAdmission::SetInteger(const QString &AField, int AValue)
{
    TField &f = cdsAdmission->FieldByName(AField);
    if (f.IsNull() || f.AsInteger() != AValue) f.SetAsInteger(AValue);
}

void TfmBaseAdmission::btnCancelClick()
{
    if (HasChanges()) {
        if (MessageDlg("Cancel without saving changes?", mtConfirmation, mbYesNo, this) != mrYes) return;
        CancelAdmissionChanges();
    }
    FClosing = true;
    QDialog::done(mrCancel);
}

void TfmBaseAdmission::done(int r)
{
    if (FClosing) {
        QDialog::done(r);
        return;
    }
    // Every way out asks as "&Close" does.
    RunGuarded([this] { btnCancelClick(); });
}

// ---------------------------------------------------------------- additional diagnoses

void TfmBaseAdmission::FillDiagnoses()
{
    lvDiags->ClearRows();
    slDiags.clear();
    if (!cdsDiags->Active()) return;
    for (cdsDiags->First(); !cdsDiags->Eof(); cdsDiags->Next()) {
        const int code = cdsDiags->FieldByName("CODESETPK").AsInteger();
        QString description;
        const QString shown = TCodeSetFunctions::GetDiagnosisCode(code, description);
        lvDiags->AddRow({shown, description.trimmed(), Trimmed(cdsDiags->FieldByName("POA"))});
        slDiags << QString::number(code);
    }
}

bool TfmBaseAdmission::PickDiagnosis(TCodeChoice &AChoice)
{
    if (FUseICD10) return PickICD10Diagnosis(AChoice) && AChoice.CodeSetPK > 0;
    TfmLookUpICD9 lookUp(this, 0);
    if (ShowModal(lookUp) != mrOk) return false;
    AChoice.CodeSetPK = lookUp.CodeSetPK();
    AChoice.Code = lookUp.Code();
    AChoice.FormattedCode = lookUp.FormattedCode();
    AChoice.Description = lookUp.Description();
    return true;
}

bool TfmBaseAdmission::PickProcedure(TCodeChoice &AChoice)
{
    if (FUseICD10) return PickICD10Procedure(AChoice);
    TfmInventorySearchBasic search(this, stProcedure);
    if (ShowModal(search) != mrOk) return false;
    AChoice.CodeSetPK = search.CodesetPK();
    AChoice.Code = AChoice.FormattedCode = search.Code();
    AChoice.Description = search.Description();
    return true;
}

QString TfmBaseAdmission::ProcedureText(int ACodeSetPK, bool AWithICD9, QString &ADescription)
{
    QString text = GetCodeWithModifiers(ACodeSetPK, ADescription);
    if (AWithICD9) {
        const QString icd9 = TCodeSetFunctions::GetICD9FromCPT(ACodeSetPK, true);
        if (!icd9.isEmpty()) text += "(" + icd9 + ")";
    }
    return text;
}

void TfmBaseAdmission::AddDiagnosis(int ACodeSetPK, const QString &APOA, bool AAskPOA)
{
    TClientDataSet &d = *cdsDiags;
    d.Append();
    d.FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    d.FieldByName("CODESETPK").SetAsInteger(ACodeSetPK);
    d.FieldByName("DIAGTYPE").SetAsString(FUseICD10 ? "ABF" : "BF");
    if (AAskPOA) d.FieldByName("POA").SetAsString(APOA);
    d.Post();
    FillDiagnoses();
}

void TfmBaseAdmission::btnNewDiagClick()
{
    if (!CheckEditRight()) return;
    TCodeChoice choice;
    if (!PickDiagnosis(choice)) return;
    QString poa;
    if (FDiagTag == 1 && !AskPresentOnAdmission(poa)) return;
    AddDiagnosis(choice.CodeSetPK, poa, FDiagTag == 1);
}

bool TfmBaseAdmission::DeleteListedCode(TDBGrid *AList, const QStringList &ACodes, TClientDataSet *ADataSet)
{
    const int row = AList->FocusedRecord();
    if (row < 0 || row >= ACodes.size()) return false;
    if (ADataSet->Locate("CODESETPK", TValue(ACodes[row].toInt()))) ADataSet->Delete();
    return true;
}

void TfmBaseAdmission::DeleteAllRows(TClientDataSet *ADataSet)
{
    ADataSet->CheckBrowseMode();
    while (!ADataSet->IsEmpty()) {
        ADataSet->First();
        ADataSet->Delete();
    }
}

void TfmBaseAdmission::btnDeleteDiagClick()
{
    if (!CheckEditRight()) return;
    if (DeleteListedCode(lvDiags, slDiags, cdsDiags)) FillDiagnoses();
}

void TfmBaseAdmission::btnClearDiagClick()
{
    if (!CheckEditRight()) return;
    DeleteAllRows(cdsDiags);
    FillDiagnoses();
}

void TfmBaseAdmission::AddChargeLine(int AKind)
{
    if (!CheckEditRight()) return;
    static const TSearchType searches[] = {stProcedure, stInventory, stDrug};
    TfmInventorySearchBasic search(this, searches[AKind]);
    if (ShowModal(search) != mrOk || search.CodesetPK() <= 0) return;
    int line = -1;
    const TEditChargeLine &edit = AKind == 1 ? EditHospitalItem : AKind == 2 ? EditDrugItem : EditServiceItem;
    if (edit(line, FAdmissionPK, search.CodesetPK())) RefreshServices();
}

void TfmBaseAdmission::PickDiagnosisInto(TButtonEdit *ABox, const char *AKeyField, const char *ATypeField,
                                         const char *AICD10Type, const char *AICD9Type, bool AFormatted)
{
    if (FReadOnly) return;
    TCodeChoice choice;
    if (!PickDiagnosis(choice)) return;
    EnsureEditing();
    cdsAdmission->FieldByName(AKeyField).SetAsInteger(choice.CodeSetPK);
    if (ATypeField) cdsAdmission->FieldByName(ATypeField).SetAsString(FUseICD10 ? AICD10Type : AICD9Type);
    ABox->SetText(FUseICD10 && !AFormatted ? choice.Code : choice.FormattedCode);
    ABox->SetHint(choice.Description);
}

TDBLookupComboBox *TfmBaseAdmission::ListCombo(TClientDataSet *AList, const QString &AKeyField,
                                               const QString &AShownField, const QString &AField)
{
    auto *combo = new TDBLookupComboBox;
    combo->SetListSource(AList, AKeyField, AShownField);
    combo->Bind(cdsAdmission, AField);
    return combo;
}

void TfmBaseAdmission::OpenCoverages()
{
    for (TClientDataSet *coverage : {cdsPrimaryCoverage, cdsSecondaryCoverage}) {
        coverage->Close();
        coverage->ParamByName("PATIENTPK").SetAsInteger(FPatientPK);
        coverage->Open();
    }
}

void TfmBaseAdmission::DrawAdmissionKey()
{
    EnsureEditing();
    if (!cdsAdmission->FieldByName("ADMISSIONPK").IsNull()) return;
    FAdmissionPK = TNextPK::GetNextAdmissionPK();
    cdsAdmission->FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
}

void TfmBaseAdmission::StampCreation()
{
    if (!cdsAdmission->FieldByName("CREATEDBY").AsString().isEmpty()) return;
    cdsAdmission->FieldByName("CREATEDBY").SetAsString(CurrentUserName.left(50));
    cdsAdmission->FieldByName("CREATIONDATE").SetAsDateTime(Date());
}

// ---------------------------------------------------------------- lists and texts

void TfmBaseAdmission::LoadInvoiceTypes(int AAdmissionPK, int AAdmissionType)
{
    const QVariant current = MainConnection->ExecScalar("SELECT INVOICETYPEPK FROM ADMISSION WHERE ADMISSIONPK=:PK",
                                                        {{"PK", AAdmissionPK}});
    const int c = current.isValid() && !current.isNull() ? current.toInt() : -1;
    const QString flag = QString("Coalesce(%1, 'T') = 'T'").arg(AAdmissionType == 1 ? "IA" : "PA");
    QString where = AAdmissionPK <= 0 || c <= 0 ? flag : "(" + flag + " OR INVOICETYPEPK = :C)";
    where += AAdmissionPK > 0 ? " AND (Coalesce(ACTIVE, -1) <> 0 OR INVOICETYPEPK = :C)" : " AND Coalesce(ACTIVE, -1) <> 0";
    cdsInvoiceTypes->Close();
    cdsInvoiceTypes->SetCommandText("SELECT INVOICETYPEPK, CODE FROM INVOICETYPE WHERE " + where + " ORDER BY CODE");
    if (where.contains(":C")) cdsInvoiceTypes->ParamByName("C").SetAsInteger(c);
    cdsInvoiceTypes->Open();
}

void TfmBaseAdmission::btnAddInvoiceTypeClick()
{
    ShowInvoiceTypes(1);
    LoadInvoiceTypes(FAdmissionPK, FAdmissionType);
}

int TfmBaseAdmission::ChooseReferral()
{
    const int chosen = SelectReferral(true, BillingModuleLevel(), FPatientPK);
    return chosen > 0 ? chosen : -1;
}

void TfmBaseAdmission::beReferralButtonClick()
{
    if (FReadOnly) return;
    const int referral = ChooseReferral();
    if (referral <= 0) return;
    EnsureEditing();
    cdsAdmission->FieldByName("REFERRALPK").SetAsInteger(referral);
    beReferral->SetText(ReferralText(referral));
}

QString TfmBaseAdmission::ReferralText(int AReferralPK) const
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT * FROM REFERRAL WHERE REFERRALPK=:REFERRALPK");
    q.ParamByName("REFERRALPK").SetAsInteger(AReferralPK);
    q.Open();
    if (q.Eof()) return QString();
    return FormatDateTime("ddddd", q.FieldByName("REFERRALDATE").AsDateTime(), LocaleFormatSettings()) + " - "
           + Trimmed(q.FieldByName("REFERRALNUMBER"));
}

void TfmBaseAdmission::CoverageChosen()
{
    TClientDataSet &a = *cdsAdmission;
    if (a.State() != dsEdit && a.State() != dsInsert) return;
    const TField &coverage = a.FieldByName("INSURANCEHISTORYPK");
    if (coverage.IsNull() || !cdsPrimaryCoverage->Active()) return;
    const QVariant planNo = cdsPrimaryCoverage->Lookup("INSURANCEHISTORYPK", {TValue(coverage.AsInteger())}, "PLANNO");
    if (!planNo.isValid()) return;
    a.FieldByName("PLANNO").SetAsString(planNo.toString());
}

void TfmBaseAdmission::RestrictBillingStatuses(TDBLookupComboBox *ABillingStatus)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("Select UserID, AllowedBillingStatuses From TBL_SystemUsers WHERE UserName = :USERNAME");
    q.ParamByName("USERNAME").SetAsString(CurrentUserName);
    q.Open();
    if (q.Eof() || q.FieldByName("UserID").AsInteger() <= 1) return;
    QString allowed = q.FieldByName("AllowedBillingStatuses").AsString().trimmed();
    if (allowed.isEmpty()) allowed = "0";
    QSet<QString> values;
    for (const QString &v : allowed.split(',')) values.insert(v.trimmed());
    const TField &current = cdsAdmission->FieldByName("BILLINGSTATUS");
    if (!current.IsNull()) values.insert(current.AsString());
    for (int i = ABillingStatus->count() - 1; i >= 0; --i)
        if (!values.contains(ABillingStatus->itemData(i).toString())) ABillingStatus->removeItem(i);
    ABillingStatus->Bind(cdsAdmission, "BILLINGSTATUS");   // shows the current value again
}
