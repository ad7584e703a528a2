#include "TfmInventorySearchBasic.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TCodeSet.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TdmMain.h"

#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

void (*TfmInventorySearchBasic::StartupLog)(const QString &) = &WriteStartupLog;

namespace {

const struct
{
    int CodeType;
    const char *Caption;
    const char *Section;
} SearchTypes[] = {
    {ctItem, "Item Search", "InvSearchInv"},
    {ctDrug, "Drug Search", "InvSearchDrg"},
    {ctCPT, "CPT Search", "InvSearchPrc"},
    {ctOtherEquipment, "Other Equuipment Search", "InvSearchNC"},
};

const QColor NoPricingColor(Qt::green);   // lime

// Upper case for the letters a to z only, as the search has always compared.
QString UpperAscii(QString AText)
{
    for (QChar &c : AText)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return AText;
}

} // namespace

TfmInventorySearchBasic::TfmInventorySearchBasic(QWidget *AOwner, TSearchType ASearchType)
    : QDialog(AOwner), FSearchType(ASearchType)
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database");
    ApplyDesignedFont(this);
    const auto &kind = SearchTypes[ASearchType];
    setWindowTitle(kind.Caption);

    gbSearchBy = new QGroupBox("Seach By", this);
    ebSearch = new QLineEdit(gbSearchBy);
    rbDescription = new QRadioButton("Description (Contains)", gbSearchBy);
    rbCode = new QRadioButton("Code (Starts With)", gbSearchBy);
    rbBarcode = new QRadioButton("Barcode (Starts With)", gbSearchBy);
    rbDescription->setChecked(true);
    auto *searchLayout = new QVBoxLayout(gbSearchBy);
    auto *radios = new QHBoxLayout;
    searchLayout->addWidget(ebSearch);
    searchLayout->addLayout(radios);
    for (QRadioButton *rb : {rbDescription, rbCode, rbBarcode}) radios->addWidget(rb);

    // Declared in the order the grid shows them.
    cdsResults = new TClientDataSet(MainConnection, this);
    cdsResults->AddCalcField("CodeDisplay", ftString).DisplayLabel = "Code";
    cdsResults->FieldByName("CodeDisplay").DisplayWidth = 15;
    cdsResults->AddField("CodeSetPK", ftInteger).Required = true;
    cdsResults->AddField("CodeTypePk", ftInteger);
    cdsResults->AddField("Code", ftString, 15);
    TField &description = cdsResults->AddField("ShortDesc", ftString, 60);
    description.DisplayLabel = "Description";
    description.DisplayWidth = 30;
    cdsResults->AddField("BarCode", ftString, 256).DisplayWidth = 17;
    cdsResults->AddField("RevCode", ftString, 10).DisplayLabel = "Rev Code";
    cdsResults->AddField("ICD9Proc", ftString, 10).DisplayLabel = "ICD9";
    cdsResults->AddField("QuantityOnHand", ftInteger);
    cdsResults->AddField("NonDiminish", ftString, 1);
    cdsResults->AddField("Awp", ftCurrency);
    cdsResults->AddField("InvPar", ftInteger);
    cdsResults->AddField("UnitOfMeasure", ftString, 15);
    cdsResults->AddField("ItemsPerUnit", ftInteger);
    cdsResults->AddField("Manufacturer", ftString, 100);
    for (const char *mod : {"Mod1", "Mod2", "Mod3", "Mod4"}) cdsResults->AddField(mod, ftString, 2);
    cdsResults->AddField("CodeTypeDesc", ftString, 100);
    cdsResults->AddField("ModSeperator", ftString, 1);
    cdsResults->AddField("BaseFee", ftCurrency);
    const QStringList shown{"CodeDisplay", "ShortDesc", "BarCode", "RevCode", "ICD9Proc"};
    for (int i = 0; i < cdsResults->FieldCount(); ++i)
        cdsResults->Fields(i).Visible = shown.contains(cdsResults->Fields(i).FieldName());
    cdsResults->FieldByName("ICD9Proc").Visible = ASearchType == stProcedure;
    cdsResults->OnCalcFields = [this](TClientDataSet &ds) {
        const QString code = ds.FieldByName("Code").AsString();
        ds.FieldByName("CodeDisplay")
            .SetAsString(FSearchType != stProcedure
                             ? code
                             : JoinNonEmpty(code, ds.FieldByName("Mod1").AsString(), ds.FieldByName("Mod2").AsString(),
                                            ds.FieldByName("Mod3").AsString(), ds.FieldByName("Mod4").AsString(),
                                            ds.FieldByName("ModSeperator").AsString()));
    };
    cdsResults->AfterScroll = [this](TClientDataSet &) {
        if (!FSearching) ResultRowChanged();
    };
    gResults = new TDBGrid(this);
    gResults->SetAllowSorting(false);   // the order is the search field's
    gResults->SetDataSet(cdsResults);
    gResults->SetRowStyle([this](int ARecord) { return RowHasNoPricing(ARecord) ? TRowStyle{NoPricingColor} : TRowStyle{}; });
    MoveGridWithArrowKeys(ebSearch, gResults);

    pnNoPricing = new QWidget(this);
    pnNoPricing->setAutoFillBackground(true);
    QPalette lime = pnNoPricing->palette();
    lime.setColor(QPalette::Window, NoPricingColor);
    pnNoPricing->setPalette(lime);
    pnNoPricing->setFixedSize(24, 16);
    lblNoPricing = new QLabel("No Pricing Assigned", this);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    QHBoxLayout *bottom = ButtonRow({pnNoPricing, lblNoPricing}, {btnOK, btnCancel});

    cdsStockLevels = new TClientDataSet(MainConnection, this);
    TField &room = cdsStockLevels->AddField("DESCRIPT", ftString, 50);
    room.DisplayLabel = "Stock Room";
    room.DisplayWidth = 19;
    cdsStockLevels->AddField("Quantity", ftInteger).DisplayLabel = "Qty";
    cdsStockLevels->SetCommandText("SELECT StockRoomLevel.Quantity, STOCKROOM.DESCRIPT FROM StockRoomLevel "
                                   "INNER JOIN STOCKROOM ON StockRoomLevel.StockRoomPK = STOCKROOM.STOCKROOMPK "
                                   "WHERE StockRoomLevel.CodesetPK = :PK");
    pnStockLevels = new QGroupBox("Stock Levels", this);
    gStockLevels = new TDBGrid(pnStockLevels);
    gStockLevels->SetDataSet(cdsStockLevels);
    (new QVBoxLayout(pnStockLevels))->addWidget(gStockLevels);

    auto *left = new QVBoxLayout;
    left->addWidget(gbSearchBy);
    left->addWidget(gResults, 1);
    left->addLayout(bottom);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(pnStockLevels);
    resize(900, 520);

    // Which panels the kind has: no stock for procedures and equipment, no pricing mark for equipment.
    pnStockLevels->setHidden(ASearchType == stProcedure || ASearchType == stNonConsumable);
    pnNoPricing->setHidden(ASearchType == stNonConsumable);
    lblNoPricing->setHidden(ASearchType == stNonConsumable);

    bool ok = false;
    int selected = ReadSetting(kind.Section, "Selected").toInt(&ok);
    if (!ok) selected = -1;
    if (ASearchType == stProcedure) {
        rbBarcode->hide();
        if (selected == 2) selected = 0;
    }
    if (selected == 1) rbCode->setChecked(true);
    else if (selected == 2 && !rbBarcode->isHidden()) rbBarcode->setChecked(true);
    else rbDescription->setChecked(true);

    connect(btnOK, &QPushButton::clicked, this, &TfmInventorySearchBasic::SelectCurrent);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ebSearch, &QLineEdit::textChanged, this,
            [this](const QString &text) { FSearchGuard.Run([&] { Search(text, -1); }); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);

    Search(QString(), -1);
}

TfmInventorySearchBasic::~TfmInventorySearchBasic()
{
    WriteSetting(SearchTypes[FSearchType].Section, "Selected", QString::number(SelectedField()));
    // The grids let go of the datasets before they go.
    delete gResults;
    delete gStockLevels;
}

int TfmInventorySearchBasic::SelectedField() const
{
    if (rbCode->isChecked()) return 1;
    if (rbBarcode->isChecked()) return 2;
    return 0;
}

void TfmInventorySearchBasic::Search(const QString &AText, int ACodesetPK)
{
    const QString text = QString(AText).remove('\'');
    const int field = SelectedField();
    const char *column = field == 1 ? "CODESET.CODEID" : field == 2 ? "CODESET.BARCODE" : "CODESET.SHORTDESC";
    QStringList sql{
        "SELECT CODESET.CODESETPK AS CodeSetPK, CODESET.CODETYPEPK AS CodeTypePk, CODESET.CODEID AS Code,",
        "  CODESET.SHORTDESC AS ShortDesc, CODESET.QUANTITYONHAND AS QuantityOnHand, CODESET.NONDIMINISH AS NonDiminish,",
        "  CODESET.AWP AS Awp, CODESET.BARCODE AS BarCode, CODESET.INVPAR AS InvPar, CODESET.UNITOFMEASURE AS UnitOfMeasure,",
        "  CODESET.ITEMSPERUNIT AS ItemsPerUnit, CODESET.MANUFACTURER AS Manufacturer, CODESET.MOD1 AS Mod1,",
        "  CODESET.MOD2 AS Mod2, CODESET.MOD3 AS Mod3, CODESET.MOD4 AS Mod4, CODESET.ICD9PROC AS ICD9Proc,",
        "  CODETYPE.DESCRIPT AS CodeTypeDesc, CODETYPE.MODSEPARATOR AS ModSeperator,",
        "  (SELECT REVENUECODE.CODE FROM REVENUECODE WHERE REVENUECODE.REVENUECODEPK = CODESET.REVENUECODEPK) AS RevCode,",
        "  (SELECT ITEM.BASEFEE FROM ITEM WHERE ITEM.CODESETPK = CODESET.CODESETPK) AS BaseFee",
        "FROM CODESET, CODETYPE",
        "WHERE CODESET.CODETYPEPK = CODETYPE.CODETYPEPK",
    };
    TParamValues params{{"CODETYPE", SearchTypes[FSearchType].CodeType}};
    if (!text.isEmpty()) {
        // The text is a pattern: a % or _ typed keeps its meaning.
        const QString pattern = field == 0 ? "%" + UpperAscii(text) + "%" : UpperAscii(text) + "%";
        QString condition = TDialect(*MainConnection).Like(QString("UPPER(%1)").arg(column), ":TEXT");
        params.emplace_back("TEXT", pattern);
        if (ACodesetPK > 0) {
            condition = "(" + condition + " OR CODESET.CODESETPK = :PK)";
            params.emplace_back("PK", ACodesetPK);
        }
        sql << "AND " + condition;
    }
    sql << "AND CODETYPE.CODETYPEPK = :CODETYPE" << QString("ORDER BY %1").arg(column);
    if (StartupLog) StartupLog(sql.join('\n'));

    {
        // The stock follows the row the search ends on, once.
        FSearching = true;
        const std::unique_ptr<bool, void (*)(bool *)> done(&FSearching, [](bool *f) { *f = false; });
        cdsResults->SetCommandText(sql.join('\n'));
        for (const auto &[name, value] : params) cdsResults->ParamByName(name).SetValue(value);
        if (cdsResults->Active()) cdsResults->Refresh();
        else cdsResults->Open();
        cdsResults->First();
        if (ACodesetPK > 0) cdsResults->Locate("CodeSetPK", ACodesetPK);
    }
    ResultRowChanged();
}

void TfmInventorySearchBasic::ResultRowChanged()
{
    cdsStockLevels->Close();
    cdsStockLevels->ParamByName("PK").SetAsInteger(cdsResults->IsEmpty() ? -1 : cdsResults->FieldByName("CodeSetPK").AsInteger());
    cdsStockLevels->Open();
}

bool TfmInventorySearchBasic::RowHasNoPricing(int ARow) const
{
    const TField *fee = cdsResults->FindField("BaseFee");
    return fee && cdsResults->Active() && ARow >= 0 && ARow < cdsResults->RecordCount()
        && !cdsResults->RowValue(ARow, fee->Index()).isValid();
}

void TfmInventorySearchBasic::SelectCurrent()
{
    if (!cdsResults->Active() || cdsResults->IsEmpty() || cdsResults->FieldByName("CodeSetPK").IsNull()) {
        MessageDlg("You must select an item.", mtError, mbOK, this);
        return;
    }
    FCodesetPK = cdsResults->FieldByName("CodeSetPK").AsInteger();
    FBarcode = cdsResults->FieldByName("BarCode").AsString().trimmed();
    FCode = cdsResults->FieldByName("Code").AsString().trimmed();
    FDescription = cdsResults->FieldByName("ShortDesc").AsString().trimmed();
    FNonDiminishing = cdsResults->FieldByName("NonDiminish").AsString().trimmed() == "T";
    done(mrOk);
}

void TfmInventorySearchBasic::reject() { btnCancel->click(); }
