/*
 * Runs a code picker whose rows, caption and code format come from a TLookUpKind. The constructor
 * declares the dataset's fields, derives the SELECT from them and keeps it in FBaseQuery; Search
 * closes the dataset, adds a condition for the typed text and opens it again. Typing and changing
 * the order both go through SearchAsTyped, which catches failures by way of FSearchGuard.
 * SelectCurrent copies the current row into the result members and closes the window.
 */
#include "TfmCodeLookUp.h"

#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmCodeLookUp::TfmCodeLookUp(QWidget *AOwner, int AFormMode, const TLookUpKind &AKind) : QDialog(AOwner), FKind(AKind)
{
    // Checked first because the dataset is built on this connection and Search dereferences it.
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database");
    ApplyDesignedFont(this);
    setWindowTitle(AKind.Caption);

    rgOrderBy = new TRadioGroup("Order By", {"Code", "Description"}, this);
    rgOrderBy->SetColumns(2);
    rbOrderByCode = rgOrderBy->Button(0);
    rbOrderByDescription = rgOrderBy->Button(1);
    gbSearch = new QGroupBox(this);
    gbSearch->setFlat(true);
    ebCode = new QLineEdit(gbSearch);
    ebDescription = new QLineEdit(gbSearch);
    auto *edits = new QHBoxLayout(gbSearch);
    edits->setContentsMargins(0, 0, 0, 0);
    edits->addWidget(ebCode, 1);
    edits->addWidget(ebDescription, 1);
    auto *searchLayout = new QHBoxLayout;
    searchLayout->addWidget(rgOrderBy);
    searchLayout->addWidget(gbSearch, 1);

    // Declared in the order the grid shows them: the code first, then the description.
    cdsCodes = new TClientDataSet(MainConnection, this);
    // A calculated field: the query does not return it, and OnCalcFields below fills it for each
    // row.
    TField &code = cdsCodes->AddCalcField("CODEDISPLAY", ftString);
    code.DisplayLabel = "Code";
    code.DisplayWidth = 15;
    cdsCodes->AddField("CODESETPK", ftInteger);
    cdsCodes->AddField("CODEID", ftString, 15);
    cdsCodes->AddField("MEASUREMENTCODE", ftString, 2);
    cdsCodes->AddField("TAXABLE", ftString, 1);
    cdsCodes->AddField("TAXRATE", ftFloat);
    cdsCodes->AddField("CHARGECODE", ftString, 15);
    cdsCodes->AddField("PIDQUAL", ftString, 2);
    cdsCodes->AddField("IIDQUAL", ftString, 2);
    cdsCodes->AddField("AWP", ftCurrency);
    if (AKind.WithICD9Proc) cdsCodes->AddField("ICD9PROC", ftString, 10);
    cdsCodes->AddField("SHORTDESC", ftString, 60).DisplayLabel = "Description";
    cdsCodes->AddField("REVENUECODE", ftString, 48);
    const bool revenueJoin = !AKind.RevenueColumn.isEmpty();
    if (revenueJoin) {
        cdsCodes->AddField("REVENUECODEPK", ftInteger);
        cdsCodes->AddField("REVCODE", ftString, 10);
        // RevenueColumn has to name a field declared above this line, such as REVENUECODE or
        // REVCODE.
        cdsCodes->FieldByName(AKind.RevenueColumn).DisplayLabel = "Revenue Code";
    }
    if (AKind.WithNonDiminish) cdsCodes->AddField("NONDIMINISH", ftString, 1);
    cdsCodes->AddField("LONGDESC", ftString, 200);
    for (const char *mod : {"MOD1", "MOD2", "MOD3", "MOD4"}) cdsCodes->AddField(mod, ftString, 2);
    cdsCodes->AddField("UB92DESC", ftString, 30);
    cdsCodes->AddField("CLAIMCHARGE", ftString, 1);
    cdsCodes->AddField("CODETYPEPK", ftInteger);
    cdsCodes->AddField("MODSEPARATOR", ftString, 1);
    for (int i = 0; i < cdsCodes->FieldCount(); ++i) {
        const QString name = cdsCodes->Fields(i).FieldName();
        // The hidden fields are still fetched with each row, so the display function and
        // SelectCurrent can read them.
        cdsCodes->Fields(i).Visible = name == "CODEDISPLAY" || name == "SHORTDESC" || (revenueJoin && name == AKind.RevenueColumn);
    }
    // The function pointer is copied into the handler, which outlives the constructor's AKind
    // reference.
    cdsCodes->OnCalcFields = [display = AKind.DisplayForm](TClientDataSet &ds) {
        ds.FieldByName("CODEDISPLAY").SetAsString(display(ds));
    };
    QStringList columns;   // the declared fields, all of CODESET but the code type's separator
    for (int i = 0; i < cdsCodes->FieldCount(); ++i) {
        const QString name = cdsCodes->Fields(i).FieldName();
        // Calculated fields have no column in the database. The others are qualified by table, so
        // CODEID becomes CODESET.CODEID, and REVCODE is an alias because its column is called CODE
        // in REVENUECODE.
        if (cdsCodes->Fields(i).Calculated()) continue;
        if (name == "MODSEPARATOR") columns << "CODETYPE.MODSEPARATOR";
        else if (name == "REVCODE") columns << "REVENUECODE.CODE AS REVCODE";
        else columns << "CODESET." + name;
    }
    // The text ends inside the WHERE clause so that Search can append " AND ...". AND binds
    // tighter than OR, so a Condition with an OR at its top level needs its own parentheses. The
    // inner joins leave out codes without a matching joined row.
    FBaseQuery = "SELECT " + columns.join(", ") + " FROM CODESET INNER JOIN CODETYPE ON CODESET.CODETYPEPK = CODETYPE.CODETYPEPK"
               + (revenueJoin ? " INNER JOIN REVENUECODE ON CODESET.REVENUECODEPK = REVENUECODE.REVENUECODEPK" : "")
               + " WHERE " + AKind.Condition;
    gCodes = new TDBGrid(this);
    gCodes->SetAllowSorting(false);   // the order is the radio group's
    gCodes->SetDataSet(cdsCodes);
    MoveGridWithArrowKeys(ebCode, gCodes);
    MoveGridWithArrowKeys(ebDescription, gCodes);

    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton(AFormMode == 1 ? "&Close" : "&Cancel", this);
    // Mode 1 is for browsing only: OK is hidden, and with it the choice by Enter or by activating
    // a row.
    btnOK->setVisible(AFormMode != 1);
    FButtons = ButtonRow({}, {btnOK, btnClose});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchLayout);
    layout->addWidget(gCodes, 1);
    layout->addLayout(FButtons);
    resize(520, 480);

    connect(btnOK, &QPushButton::clicked, this, &TfmCodeLookUp::SelectCurrent);
    // Calls done() and not reject(), because reject() clicks this very button and the two would
    // call each other without end.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(gCodes, &TDBGrid::RecordActivated, this, [this] {
        if (!btnOK->isHidden()) btnOK->click();
    });
    connect(rgOrderBy, &TRadioGroup::Clicked, this, &TfmCodeLookUp::SetOrderBy);
    connect(ebCode, &QLineEdit::textChanged, this, &TfmCodeLookUp::SearchAsTyped);
    connect(ebDescription, &QLineEdit::textChanged, this, &TfmCodeLookUp::SearchAsTyped);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK, TFormKeys::WhileShown(btnOK));
    keys->Bind(Qt::Key_Escape, btnClose);

    bool ok = false;
    const int stored = ReadSetting(AKind.PreferenceSection, "OrderBy").toInt(&ok);
    // Only a stored 1 selects the description; a missing setting, text that is no number or
    // another number falls back to the code. FSearching is still false here, so this sets the
    // order and the visible box without a query, and the list is read just once, below.
    SetOrderBy(ok && stored == 1 ? 1 : 0);
    FSearching = true;
    SearchAsTyped();
}

TfmCodeLookUp::~TfmCodeLookUp()
{
    WriteSetting(FKind.PreferenceSection, "OrderBy", QString::number(OrderBy()));
    // The grid lets go of the dataset before it goes.
    delete gCodes;
}

// Any index but 1 counts as ordering by code, also when no button is chosen.
int TfmCodeLookUp::OrderBy() const { return rgOrderBy->ItemIndex() == 1 ? 1 : 0; }

void TfmCodeLookUp::SetOrderBy(int AIndex)
{
    const bool byDescription = AIndex == 1;
    rgOrderBy->SetItemIndex(byDescription ? 1 : 0);
    cdsCodes->SetIndexFieldNames(byDescription ? "SHORTDESC" : "CODEID");
    // Each box keeps its own text while hidden; after a switch the list follows the text of the
    // box now shown.
    ebCode->setHidden(byDescription);
    ebDescription->setHidden(!byDescription);
    if (FSearching) SearchAsTyped();
}

// Closes before changing the command, so a failure on the way leaves no old rows that do not match
// the typed text.
void TfmCodeLookUp::Search()
{
    const bool byDescription = OrderBy() == 1;
    const QString text = (byDescription ? ebDescription : ebCode)->text().trimmed();
    const QString column = byDescription ? "CODESET.SHORTDESC" : "CODESET.CODEID";
    // Nothing typed: every code of the kind, so the window opens with its list.
    cdsCodes->Close();
    if (text.isEmpty()) {
        cdsCodes->SetCommandText(FBaseQuery);
    } else {
        // Both sides are upper-cased to ignore case: " 99a " in the code box is trimmed and
        // searched as 99A%. The text is bound as a parameter, so a quote typed in it stays part of
        // the value.
        cdsCodes->SetCommandText(FBaseQuery + " AND " + TDialect(*MainConnection).Like("UPPER(" + column + ")", ":SEARCH"));
        cdsCodes->ParamByName("SEARCH").SetAsString(text.toUpper() + "%");
    }
    cdsCodes->Open();
}

void TfmCodeLookUp::SearchAsTyped()
{
    if (!FSearchGuard.Run([this] { Search(); })) cdsCodes->Close();
}

void TfmCodeLookUp::SelectCurrent()
{
    // Without a usable row the window stays open and CodeSetPK() stays -1.
    if (!cdsCodes->Active() || cdsCodes->IsEmpty() || cdsCodes->FieldByName("CODESETPK").IsNull()) return;
    FCode = cdsCodes->FieldByName("CODEID").AsString();
    FDescription = cdsCodes->FieldByName("SHORTDESC").AsString();
    FFormattedCode = FKind.DisplayForm(*cdsCodes);
    // Comes last, since Accept closes the window and the caller then reads the members set above.
    Accept(cdsCodes->FieldByName("CODESETPK").AsInteger());
}

// QDialog calls reject() for Esc and for closing the window by its frame, so these ways out end in
// the closing button's handler too.
void TfmCodeLookUp::reject() { btnClose->click(); }
