#include "TfmBillingProviderLookUp.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace {

const char *const Section = "BillingProviderLookUp";

// The trimmed last or organisation name, with ", " and the trimmed first name when there is one.
QString ProviderName(const QString &ALastOrgName, const QString &AFirstName)
{
    const QString first = AFirstName.trimmed();
    return first.isEmpty() ? ALastOrgName.trimmed() : ALastOrgName.trimmed() + ", " + first;
}

} // namespace

TfmBillingProviderLookUp::TfmBillingProviderLookUp(QWidget *AOwner) : TfmSingleRecordSelect(AOwner, false, 0)
{
    setWindowTitle("Billing Providers");
    gbRecords->setTitle("Billing Providers");
    cdsData = cdsRecords;
    cdsData->SetCommandText(
        "SELECT BILLINGPROVIDERPK, BILLINGPROVIDERID, LASTORGNAME, IDCODE, IDCODEQUALIFIER, ENTITYIDCODE, "
        "ENTITYTYPEQUALIFIER, ADD1, ADD2, CITY, STATE, POSTALCODE, COUNTRYCODE, FNAME, MNAME, X12TYPE, CLIANO "
        "FROM BILLINGPROVIDER");
    cdsData->AddField("BILLINGPROVIDERID", ftString, 10).DisplayLabel = "Code";
    cdsData->AddField("LASTORGNAME", ftString, 50).DisplayLabel = "Last/Organisation Name";
    cdsData->AddField("FNAME", ftString, 50).DisplayLabel = "First Name";
    cdsData->AddField("BILLINGPROVIDERPK", ftInteger).Visible = false;
    for (const char *name : {"IDCODE", "IDCODEQUALIFIER", "ENTITYIDCODE", "ENTITYTYPEQUALIFIER", "ADD1", "ADD2",
                             "CITY", "STATE", "POSTALCODE", "COUNTRYCODE", "MNAME", "CLIANO"})
        cdsData->AddField(name, ftString, 80).Visible = false;
    cdsData->AddField("X12TYPE", ftInteger).Visible = false;
    cdsData->AddCalcField("FULLNAME", ftString, 110).Visible = false;
    cdsData->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("FULLNAME")
            .SetAsString(ProviderName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString()));
    };

    rgSearch = new TRadioGroup("Order By", {"ID", "Last Name"}, this);
    rgSearch->setObjectName("rgSearch");
    gbSearch = new QGroupBox("Search", this);
    ebID = new QLineEdit(gbSearch);
    ebID->setObjectName("ebID");
    ebName = new QLineEdit(gbSearch);
    ebName->setObjectName("ebName");
    auto *search = new QVBoxLayout(gbSearch);
    search->addWidget(ebID);
    search->addWidget(ebName);
    auto *top = new QHBoxLayout;
    top->addWidget(rgSearch);
    top->addWidget(gbSearch, 1);
    static_cast<QBoxLayout *>(layout())->insertLayout(0, top);
    connect(rgSearch, &TRadioGroup::Clicked, this, [this] { RunGuarded([this] { rgSearchClick(); }); });

    cdsData->Open();
    const int order = ReadSetting(Section, "OrderBy").trimmed().toInt();
    rgSearch->SetItemIndex(order == 1 ? 1 : 0);
    rgSearchClick();
}

TfmBillingProviderLookUp::~TfmBillingProviderLookUp()
{
    WriteSetting(Section, "OrderBy", QString::number(rgSearch->ItemIndex()));
}

void TfmBillingProviderLookUp::rgSearchClick()
{
    ebID->hide();
    ebName->hide();
    const bool byName = rgSearch->ItemIndex() == 1;
    QLineEdit *box = byName ? ebName : ebID;
    const QString field = byName ? "LASTORGNAME" : "BILLINGPROVIDERID";
    box->show();
    cdsData->SetIndexFieldNames(field);
    if (!box->text().isEmpty()) cdsData->Locate(field, box->text(), loCaseInsensitive | loPartialKey);
}

bool TfmBillingProviderLookUp::AcceptRecord()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || cdsData->FieldByName("BILLINGPROVIDERPK").IsNull()) {
        MessageDlg("You must select a Billing Provider", mtError, mbOK, this);
        return false;
    }
    FPK = cdsData->FieldByName("BILLINGPROVIDERPK").AsInteger();
    FBillingProviderName = cdsData->FieldByName("FULLNAME").AsString();
    return true;
}
