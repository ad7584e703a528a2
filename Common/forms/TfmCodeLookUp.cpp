#include "TfmCodeLookUp.h"

#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Preferences.h"
#include "TDataServices.h"
#include "TDataSetTableView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmCodeLookUp::TfmCodeLookUp(QWidget *AOwner, int AFormMode, const TLookUpKind &AKind) : TKeyPreviewDialog(AOwner), FKind(AKind)
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database");
    setWindowTitle(AKind.Caption);

    rgOrderBy = new QGroupBox("Order By", this);
    rbOrderByCode = new QRadioButton("Code", rgOrderBy);
    rbOrderByDescription = new QRadioButton("Description", rgOrderBy);
    auto *orderLayout = new QHBoxLayout(rgOrderBy);
    orderLayout->addWidget(rbOrderByCode);
    orderLayout->addWidget(rbOrderByDescription);
    ebCode = new QLineEdit(this);
    ebDescription = new QLineEdit(this);
    auto *searchLayout = new QHBoxLayout;
    searchLayout->addWidget(rgOrderBy);
    searchLayout->addWidget(ebCode, 1);
    searchLayout->addWidget(ebDescription, 1);

    cdsCodes = new TClientDataSet(MainConnection, this);
    cdsCodes->AddField("CODESETPK", ftInteger);
    cdsCodes->AddField("CODEID", ftString, 15);
    cdsCodes->AddField("MEASUREMENTCODE", ftString, 2);
    cdsCodes->AddField("TAXABLE", ftString, 1);
    cdsCodes->AddField("TAXRATE", ftFloat);
    cdsCodes->AddField("CHARGECODE", ftString, 15);
    cdsCodes->AddField("REVENUECODE", ftString, 48);
    cdsCodes->AddField("PIDQUAL", ftString, 2);
    cdsCodes->AddField("IIDQUAL", ftString, 2);
    cdsCodes->AddField("AWP", ftCurrency);
    if (AKind.WithICD9Proc) cdsCodes->AddField("ICD9PROC", ftString, 10);
    cdsCodes->AddField("SHORTDESC", ftString, 60).DisplayLabel = "Description";
    cdsCodes->AddField("LONGDESC", ftString, 200);
    for (const char *mod : {"MOD1", "MOD2", "MOD3", "MOD4"}) cdsCodes->AddField(mod, ftString, 2);
    cdsCodes->AddField("UB92DESC", ftString, 30);
    cdsCodes->AddField("CLAIMCHARGE", ftString, 1);
    cdsCodes->AddField("CODETYPEPK", ftInteger);
    cdsCodes->AddField("MODSEPARATOR", ftString, 1);
    cdsCodes->AddCalcField("CODEDISPLAY", ftString).DisplayLabel = "Code";
    for (int i = 0; i < cdsCodes->FieldCount(); ++i)
        cdsCodes->Fields(i).Visible = cdsCodes->Fields(i).FieldName() == "CODEDISPLAY" || cdsCodes->Fields(i).FieldName() == "SHORTDESC";
    cdsCodes->OnCalcFields = [display = AKind.DisplayForm](TClientDataSet &ds) {
        ds.FieldByName("CODEDISPLAY").SetAsString(display(ds));
    };
    QStringList columns;   // the declared fields, all of CODESET but the code type's separator
    for (int i = 0; i < cdsCodes->FieldCount(); ++i) {
        const QString name = cdsCodes->Fields(i).FieldName();
        if (!cdsCodes->Fields(i).Calculated()) columns << (name == "MODSEPARATOR" ? "CODETYPE." : "CODESET.") + name;
    }
    FBaseQuery = "SELECT " + columns.join(", ")
               + " FROM CODESET INNER JOIN CODETYPE ON CODESET.CODETYPEPK = CODETYPE.CODETYPEPK WHERE " + AKind.Condition;
    FModel = std::make_unique<TDataSetModel>(cdsCodes);
    gCodes = new TDataSetTableView(FModel.get(), this);
    gCodes->SetColumnLayout({{"CODEDISPLAY", 120}, {"SHORTDESC", 0}});

    btnOK = new QPushButton("&OK", this);
    btnClose = new QPushButton(AFormMode == 1 ? "&Close" : "&Cancel", this);
    btnOK->setVisible(AFormMode != 1);
    FButtons = new QHBoxLayout;
    FButtons->addStretch();
    FButtons->addWidget(btnOK);
    FButtons->addWidget(btnClose);
    FLayout = new QVBoxLayout(this);
    FLayout->addLayout(searchLayout);
    FLayout->addWidget(gCodes, 1);
    FLayout->addLayout(FButtons);
    resize(520, 480);

    connect(btnOK, &QPushButton::clicked, this, &TfmCodeLookUp::SelectCurrent);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(gCodes, &QAbstractItemView::doubleClicked, this, [this] {
        if (!btnOK->isHidden()) btnOK->click();
    });
    connect(rbOrderByCode, &QRadioButton::clicked, this, [this] { SetOrderBy(0); });
    connect(rbOrderByDescription, &QRadioButton::clicked, this, [this] { SetOrderBy(1); });
    connect(ebCode, &QLineEdit::textChanged, this, &TfmCodeLookUp::Search);
    connect(ebDescription, &QLineEdit::textChanged, this, &TfmCodeLookUp::Search);

    bool ok = false;
    const int stored = ReadSetting(AKind.PreferenceSection, "OrderBy").toInt(&ok);
    SetOrderBy(ok && stored == 1 ? 1 : 0);
    Search();

    PreviewKeys();
}

TfmCodeLookUp::~TfmCodeLookUp()
{
    WriteSetting(FKind.PreferenceSection, "OrderBy", QString::number(OrderBy()));
    // The grid's model goes before the dataset it shows.
    delete gCodes;
    FModel.reset();
}

int TfmCodeLookUp::OrderBy() const { return rbOrderByDescription->isChecked() ? 1 : 0; }

void TfmCodeLookUp::SetOrderBy(int AIndex)
{
    const bool byDescription = AIndex == 1;
    (byDescription ? rbOrderByDescription : rbOrderByCode)->setChecked(true);
    cdsCodes->SetIndexFieldNames(byDescription ? "SHORTDESC" : "CODEID");
    ebCode->setHidden(byDescription);
    ebDescription->setHidden(!byDescription);
    if (cdsCodes->Active()) Search();
}

void TfmCodeLookUp::Search()
{
    const bool byDescription = OrderBy() == 1;
    const QString text = (byDescription ? ebDescription : ebCode)->text().trimmed();
    const QString column = byDescription ? "CODESET.SHORTDESC" : "CODESET.CODEID";
    // Nothing typed: a pattern only an empty value meets, so the list stays empty until something is typed.
    cdsCodes->Close();
    cdsCodes->SetCommandText(FBaseQuery + " AND " + TDialect(*MainConnection).Like("UPPER(" + column + ")", ":SEARCH"));
    cdsCodes->ParamByName("SEARCH").SetAsString(text.isEmpty() ? QString() : text.toUpper() + "%");
    cdsCodes->Open();
}

void TfmCodeLookUp::SelectCurrent()
{
    if (!cdsCodes->Active() || cdsCodes->IsEmpty() || cdsCodes->FieldByName("CODESETPK").IsNull()) return;
    FCode = cdsCodes->FieldByName("CODEID").AsString();
    FDescription = cdsCodes->FieldByName("SHORTDESC").AsString();
    FFormattedCode = FKind.DisplayForm(*cdsCodes);
    Accept(cdsCodes->FieldByName("CODESETPK").AsInteger());
}

bool TfmCodeLookUp::KeyDown(int AKey, QObject *ATarget)
{
    switch (AKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!btnOK->isHidden()) btnOK->click();
        return true;
    case Qt::Key_Escape:
        btnClose->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ATarget != ebCode && ATarget != ebDescription) return false;
        if (cdsCodes->Active()) AKey == Qt::Key_Up ? cdsCodes->Prior() : cdsCodes->Next();
        return true;
    default:
        return false;
    }
}


void TfmCodeLookUp::reject() { btnClose->click(); }
