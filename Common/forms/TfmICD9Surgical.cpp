#include "TfmICD9Surgical.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TNextPK.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const PreferenceSection = "SurgicalCodes";
const char *const SelectCodeText = "You must select a code to edit.";
const char *const CodeMask = "99.99; ";

} // namespace

QString ICD9SurgicalDisplay(const QString &ACode)
{
    const QString code = ACode.trimmed();
    return code.left(2) + "." + code.mid(2, 2);
}

// The shown text keeps its blanks, so each character stays at its mask position.
QString MaskedValue(const QLineEdit &AEdit) { return StripMaskLiterals(AEdit.inputMask(), AEdit.displayText()); }

// ---- TfmICD9Surgical

TfmICD9Surgical::TfmICD9Surgical(QWidget *AOwner, int ASecurity) : QDialog(AOwner), FSecurity(ASecurity)
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database");
    ApplyDesignedFont(this);
    setWindowTitle("ICD9 Surgical Codes");

    auto *gbSearch = new QGroupBox("Enter Search String", this);
    ebCode = new QLineEdit(gbSearch);
    ebDescription = new QLineEdit(gbSearch);
    cbContains = new QCheckBox("Contains", gbSearch);
    auto *search = new QHBoxLayout(gbSearch);
    search->addWidget(ebCode, 1);
    search->addWidget(ebDescription, 1);
    search->addWidget(cbContains);
    rgOrderBy = new TRadioGroup("Order By", {"Code", "Description"}, this);
    rgOrderBy->SetColumns(2);
    auto *top = new QHBoxLayout;
    top->addWidget(gbSearch, 1);
    top->addWidget(rgOrderBy);

    cdsCodes = new TClientDataSet(MainConnection, this);
    TField &display = cdsCodes->AddCalcField("CODEDISPLAY", ftString, 5);
    display.DisplayLabel = "Code";
    cdsCodes->AddField("ICD9PROCPK", ftInteger).Visible = false;
    cdsCodes->AddField("CODE", ftString, 5).Visible = false;
    cdsCodes->AddField("DESCRIPT", ftString, 50).DisplayLabel = "Description";
    cdsCodes->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("CODEDISPLAY").SetAsString(ICD9SurgicalDisplay(ds.FieldByName("CODE").AsString()));
    };
    cdsCodes->SetUpdateTableName("ICD9PROC");
    cdsCodes->SetKeyFields("ICD9PROCPK");
    FBaseQuery = "SELECT ICD9PROCPK, CODE, DESCRIPT FROM ICD9PROC";
    cdsCodes->SetCommandText(FBaseQuery);

    auto *gbGrid = new QGroupBox("Surgical Codes", this);
    gCodes = new TDBGrid(gbGrid);
    gCodes->SetAllowSorting(false);
    gCodes->SetDataSet(cdsCodes);
    (new QVBoxLayout(gbGrid))->addWidget(gCodes);
    MoveGridWithArrowKeys(ebCode, gCodes);
    MoveGridWithArrowKeys(ebDescription, gCodes);

    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbGrid, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnOK, btnCancel}));
    resize(560, 480);

    connect(btnOK, &QPushButton::clicked, this, &TfmICD9Surgical::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    connect(gCodes, &TDBGrid::RecordActivated, this, &TfmICD9Surgical::btnOKClick);
    connect(rgOrderBy, &TRadioGroup::Clicked, this, [this](int i) { RunGuarded([this, i] { SetOrderBy(i); }); });
    for (QLineEdit *box : {ebCode, ebDescription})
        connect(box, &QLineEdit::textChanged, this, [this] { FSearchGuard.Run([this] { Search(); }); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);

    bool ok = false;
    const int stored = ReadSetting(PreferenceSection, "OrderBy").toInt(&ok);
    SetOrderBy(ok && stored == 1 ? 1 : 0);
}

TfmICD9Surgical::~TfmICD9Surgical()
{
    WriteSetting(PreferenceSection, "OrderBy", QString::number(rgOrderBy->ItemIndex()));
    delete gCodes;   // the grid lets go of the dataset before it goes
}

void TfmICD9Surgical::SetOrderBy(int AIndex)
{
    rgOrderBy->SetItemIndex(AIndex == 1 ? 1 : 0);
    ebCode->setHidden(AIndex == 1);
    ebDescription->setHidden(AIndex != 1);
    if (cdsCodes->Active()) Search();
}

void TfmICD9Surgical::Search()
{
    const bool byDescription = rgOrderBy->ItemIndex() == 1;
    const QString column = byDescription ? "DESCRIPT" : "CODE";
    const QString text = (byDescription ? ebDescription : ebCode)->text().trimmed();
    cdsCodes->Close();
    cdsCodes->SetCommandText(FBaseQuery + " WHERE " + TDialect(*MainConnection).ILike(column, ":SEARCH") + " ORDER BY " + column);
    cdsCodes->ParamByName("SEARCH").SetAsString(!text.isEmpty() && cbContains->isChecked() ? "%" + text + "%" : text);
    cdsCodes->Open();
}

bool TfmICD9Surgical::HasRow() const
{
    return cdsCodes->Active() && !cdsCodes->IsEmpty() && !cdsCodes->FieldByName("ICD9PROCPK").IsNull();
}

bool TfmICD9Surgical::MayChange() { return CheckAccess(FSecurity, anEdit, this); }

bool TfmICD9Surgical::RowToChange()
{
    if (!HasRow()) {
        MessageDlg(SelectCodeText, mtError, mbOK, this);
        return false;
    }
    return MayChange();
}

void TfmICD9Surgical::btnOKClick()
{
    if (!HasRow()) return;
    FICD9ProcPK = cdsCodes->FieldByName("ICD9PROCPK").AsInteger();
    FCode = cdsCodes->FieldByName("CODE").AsString();
    FDescription = cdsCodes->FieldByName("DESCRIPT").AsString();
    done(mrOk);
}

void TfmICD9Surgical::btnNewClick()
{
    if (!MayChange()) return;
    TfmICD9SurgicalDetail detail(nullptr, -1, false);
    if (ShowModal(detail) == mrOk) Search();
}

void TfmICD9Surgical::btnEditClick()
{
    if (!RowToChange()) return;
    TfmICD9SurgicalDetail detail(nullptr, cdsCodes->FieldByName("ICD9PROCPK").AsInteger(), false);
    if (ShowModal(detail) == mrOk) Search();
}

void TfmICD9Surgical::btnDeleteClick()
{
    if (!RowToChange()) return;
    ConfirmDeleteRecord(*cdsCodes);
}

void TfmICD9Surgical::reject() { btnCancel->click(); }

// ---- TfmICD9SurgicalDetail

TfmICD9SurgicalDetail::TfmICD9SurgicalDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("ICD9 Surgical Code");
    gbDetail->setTitle("Detail");
    cdsRecord->SetCommandText("SELECT ICD9PROCPK, CODE, DESCRIPT FROM ICD9PROC WHERE ICD9PROCPK=:PK");
    cdsRecord->SetUpdateTableName("ICD9PROC");
    cdsRecord->SetKeyFields("ICD9PROCPK");

    auto *form = new QFormLayout(gbDetail);
    meCode = new QLineEdit(gbDetail);
    meCode->setObjectName("meCode");
    meCode->setInputMask(CodeMask);
    meCode->setReadOnly(AReadOnly);
    form->addRow(EntryCaption("Code", true), meCode);
    edDESCRIPT = AddFieldEdit(form, "Description", cdsRecord, "DESCRIPT");
    gbDetail->setMinimumWidth(380);

    OpenRecordForEdit(*cdsRecord, ARecordPK, nullptr);
    if (!cdsRecord->FieldByName("ICD9PROCPK").IsNull()) meCode->setText(cdsRecord->FieldByName("CODE").AsString().trimmed());
}

int TfmICD9SurgicalDetail::SaveRecord()
{
    const QString code = MaskedValue(*meCode).trimmed();
    if (code.size() != 4) {
        MessageDlg("You must enter a valid code.", mtError, mbOK, this);
        return -1;
    }
    cdsRecord->FieldByName("CODE").SetAsString(code);
    const int key = ApplyRecordWithNewKey(*cdsRecord, "ICD9PROCPK", &TNextPK::GetNextICD9ProcPK);
    return key > 0 ? key : 0;
}
