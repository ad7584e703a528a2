#include "TfmLookUpNDCDrug.h"

#include "ClientDataSet.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const SearchFields[] = {"LABELCODE", "PRODUCTCODE", "TRADENAME"};
}

TfmLookUpNDCDrug::TfmLookUpNDCDrug(QWidget *AOwner)
    : QDialog(AOwner, FixedDialogFlags), FSQL("SELECT LISTINGNO, LABELCODE, PRODUCTCODE, TRADENAME FROM NDC")
{
    setWindowTitle("Look Up Drug");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    rgSearch = new TRadioGroup("Order By", {"Label Code", "Product Code", "Trade Name"}, this);
    auto *gbSearch = new QGroupBox("Enter Search String", this);
    auto *search = new QVBoxLayout(gbSearch);
    for (QLineEdit **box : {&ebLabelCode, &ebProductCode, &ebTradeName}) {
        *box = new QLineEdit(gbSearch);
        search->addWidget(*box);
        connect(*box, &QLineEdit::textChanged, this, [this] { FSearchGuard.Run([this] { Search(); }); });
    }
    auto *top = new QHBoxLayout;
    top->addWidget(rgSearch);
    top->addWidget(gbSearch, 1);

    cdsDrugs = new TClientDataSet(MainConnection, this);
    tvDrugs = new TDBGrid(this);
    tvDrugs->SetAllowSorting(false);
    cdsDrugs->AddField("LISTINGNO", ftInteger).Visible = false;
    cdsDrugs->AddField("LABELCODE", ftString, 6).DisplayLabel = "Label Code";
    cdsDrugs->AddField("PRODUCTCODE", ftString, 4).DisplayLabel = "Product Code";
    cdsDrugs->AddField("TRADENAME", ftString, 100).DisplayLabel = "Trade Name";
    tvDrugs->SetDataSet(cdsDrugs);
    for (QLineEdit *box : {ebLabelCode, ebProductCode, ebTradeName}) MoveGridWithArrowKeys(box, tvDrugs);

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tvDrugs, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    resize(560, 480);
    connect(btnOK, &QPushButton::clicked, this, &TfmLookUpNDCDrug::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmLookUpNDCDrug::reject);
    connect(tvDrugs, &TDBGrid::RecordActivated, btnOK, &QPushButton::click);
    connect(rgSearch, &TRadioGroup::Clicked, this, &TfmLookUpNDCDrug::rgSearchClick);
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK);
    FKeys->Bind(Qt::Key_Escape, btnCancel);

    bool ok = false;
    int orderBy = ReadSetting("LookUpDrug", "OrderBy").toInt(&ok);
    if (!ok || orderBy < 0 || orderBy > 2) orderBy = 0;
    rgSearch->SetItemIndex(orderBy);
    // The chosen field's box is the one shown from the start.
    for (QLineEdit *box : {ebLabelCode, ebProductCode, ebTradeName}) box->setVisible(box == SearchBox());
}

TfmLookUpNDCDrug::~TfmLookUpNDCDrug() { WriteSetting("LookUpDrug", "OrderBy", QString::number(rgSearch->ItemIndex())); }

QLineEdit *TfmLookUpNDCDrug::SearchBox() const
{
    switch (rgSearch->ItemIndex()) {
    case 1: return ebProductCode;
    case 2: return ebTradeName;
    default: return ebLabelCode;
    }
}

void TfmLookUpNDCDrug::Search()
{
    const int index = std::clamp(rgSearch->ItemIndex(), 0, 2);
    const QString field = SearchFields[index];
    const QString text = SearchBox()->text().trimmed().toUpper();
    OpenWith(*cdsDrugs, FSQL + " WHERE " + TDialect(*MainConnection).Like("UPPER(" + field + ")", ":PATTERN"),
             {{"PATTERN", text.isEmpty() ? QString("") : text + "%"}});
    cdsDrugs->SetIndexFieldNames(field);
    cdsDrugs->First();
}

void TfmLookUpNDCDrug::rgSearchClick()
{
    for (QLineEdit *box : {ebLabelCode, ebProductCode, ebTradeName}) box->setVisible(box == SearchBox());
    if (cdsDrugs->Active()) RunGuarded([this] { Search(); });
}

void TfmLookUpNDCDrug::btnOKClick()
{
    if (cdsDrugs->Active() && !cdsDrugs->IsEmpty() && !cdsDrugs->FieldByName("LISTINGNO").IsNull()) {
        FLabelCode = cdsDrugs->FieldByName("LABELCODE").AsString();
        FProductCode = cdsDrugs->FieldByName("PRODUCTCODE").AsString();
        FTradeName = cdsDrugs->FieldByName("TRADENAME").AsString();
    }
    done(mrOk);
}

void TfmLookUpNDCDrug::reject() { done(mrCancel); }

bool SelectNDCDrug(QString &ALabelCode, QString &AProductCode, QString &ATradeName)
{
    bool chosen = false;
    {
        TfmLookUpNDCDrug form(nullptr);
        if (ShowModal(form) == mrOk) {
            chosen = true;
            ALabelCode = form.LabelCode();
            AProductCode = form.ProductCode();
            ATradeName = form.TradeName();
        }
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return chosen;
}
