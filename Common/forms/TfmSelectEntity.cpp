#include "TfmSelectEntity.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TLookUpSearch.h"
#include "TRadioGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmSelectEntity::TfmSelectEntity(QWidget *AOwner, const QString &ACaption, const QString &ASQL, int ACodeSize,
                                 const std::function<QString(const TClientDataSet &)> &ADescription)
    : TfmReportParameterDialog(AOwner, ACaption)
{
    rgSearch = new TRadioGroup("Order By", {"Code", "Description"}, this);
    rgSearch->SetItemIndex(0);
    gbSearch = new QGroupBox("Enter Search String", this);
    // The two boxes share one place; only the one of the chosen order is shown.
    ebCode = new QLineEdit(gbSearch);
    ebDescription = new QLineEdit(gbSearch);
    auto *search = new QVBoxLayout(gbSearch);
    search->setContentsMargins(8, 8, 8, 8);
    search->addWidget(ebCode);
    search->addWidget(ebDescription);
    auto *top = new QWidget(this);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(rgSearch);
    topLayout->addWidget(gbSearch, 1);
    AddSection(top);

    cdsLookUp = new TClientDataSet(MainConnection, this);
    cdsLookUp->SetCommandText(ASQL);
    const std::vector<TGridColumn> columns = {{"CODE", "Code", ftString, ACodeSize},
                                              {"Description", "Description", ftString, 100, true}};
    DeclareColumns(*cdsLookUp, columns);
    cdsLookUp->OnCalcFields = [ADescription](TClientDataSet &ds) {
        ds.FieldByName("Description").SetAsString(ADescription(ds));
    };
    gRecords = tvRecords = new TDBGrid(this);
    gRecords->SetAllowSorting(false);
    gRecords->SetDataSet(cdsLookUp);
    AddSection(gRecords, 1);
    resize(520, 460);
    connect(gRecords, &TDBGrid::RecordActivated, btnOK, &QPushButton::click);

    FSearch = new TLookUpSearch(rgSearch, ebCode, ebDescription, cdsLookUp, "CODE", "LNAME", this);
    FSearch->SetTrimmed(true);
    cdsLookUp->Open();
    ShowColumns(*cdsLookUp, columns);
    FSearch->OrderStep();
}

void TfmSelectEntity::rgSearchClick()
{
    RunGuarded([this] { FSearch->OrderStep(); });
}

bool TfmSelectEntity::TakeSelection()
{
    if (cdsLookUp->IsEmpty() || cdsLookUp->FieldByName("PK").IsNull()) return false;
    FPK = cdsLookUp->FieldByName("PK").AsInteger();
    return true;
}

bool TfmSelectEntity::ValidateSelection() { return TakeSelection() || Refuse("You must select a record."); }

// ---------------------------------------------------------------- the lists

TfmSelectPersonEntity::TfmSelectPersonEntity(QWidget *AOwner, const QString &ACaption, const QString &ASQL)
    : TfmSelectEntity(AOwner, ACaption, ASQL, 10, [](const TClientDataSet &ds) { return RowPersonName(ds); })
{
}

bool TfmSelectPersonEntity::TakeSelection()
{
    if (!TfmSelectEntity::TakeSelection()) return false;
    FLastName = cdsLookUp->FieldByName("LNAME").AsString();
    FFirstName = cdsLookUp->FieldByName("FNAME").AsString();
    FFullName = RowPersonName(*cdsLookUp);
    return true;
}

TfmSelectBillingProvider::TfmSelectBillingProvider(QWidget *AOwner)
    : TfmSelectPersonEntity(AOwner, "Select BillingProvider", BillingProviderListSQL)
{
}

TfmSelectProvider::TfmSelectProvider(QWidget *AOwner)
    : TfmSelectPersonEntity(AOwner, "Select Provider",
                            "SELECT PROVIDER.PROVIDERPK PK,\n"
                            "PROVIDER.PROVIDERID CODE, \n"
                            "PROVIDER.LASTORGNAME LNAME, \n"
                            "PROVIDER.FNAME FNAME\n"
                            "FROM PROVIDER\n"
                            "WHERE INTERNAL='T'")
{
}

TfmSelectPayer::TfmSelectPayer(QWidget *AOwner)
    : TfmSelectEntity(AOwner, "Select Payer",
                      "SELECT INSURANCEPK PK, \n"
                      "INSURANCEID CODE, \n"
                      "DESCRIPT LNAME,\n"
                      "'NONE' FNAME\n"
                      "FROM INSURANCE",
                      25, [](const TClientDataSet &ds) { return ds.FieldByName("LNAME").AsString(); })
{
}

bool TfmSelectPayer::TakeSelection()
{
    if (!TfmSelectEntity::TakeSelection()) return false;
    FPayerName = cdsLookUp->FieldByName("LNAME").AsString();
    return true;
}

namespace {

template <class TList> bool PickPerson(TPickedPerson &APerson)
{
    TList list(nullptr);
    if (ShowModal(list) != mrOk) return false;
    APerson = {list.PrimaryKeyValue(), list.LastName(), list.FirstName(), list.FullName()};
    return true;
}

} // namespace

bool PickBillingProvider(TPickedPerson &APerson) { return PickPerson<TfmSelectBillingProvider>(APerson); }

bool PickProvider(TPickedPerson &APerson) { return PickPerson<TfmSelectProvider>(APerson); }

TPersonPick::TPersonPick(QWidget *AParent, bool (*APick)(TPickedPerson &)) : QObject(AParent), FPick(APick)
{
    Edit = new TButtonEdit(AParent);
    connect(Edit, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { Pick(); }); });
}

bool TPersonPick::Pick()
{
    if (!FPick(Person)) return false;
    Edit->SetText(Person.FullName);
    return true;
}

void TPersonPick::Clear()
{
    Person = TPickedPerson();
    Edit->SetText(QString());
}
