#include "TfmPayers.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TLookUpSearch.h"
#include "TRadioGroup.h"
#include "TfmInsuranceContactDetail.h"
#include "TfmInsuranceDetail.h"
#include "TfmInsuranceReceiver.h"
#include "UserRights.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {
const char *const OrderSection = "Insurance";
}

TfmPayers::TfmPayers(QWidget *AOwner, int AFormMode, bool AShowEdit)
    : TfmMasterDetailList(AOwner, AFormMode, "Search", {"Code", "Description"}, "INSURANCEID", "DESCRIPT"),
      cdsPayers(cdsMaster), cdsContacts(cdsDetail)
{
    setWindowTitle("Payers");
    gbList->setTitle("Insurance");
    lblDetail->setText("Contacts");
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) b->setVisible(AShowEdit);
    btnReceivers = DialogButton("&Receivers", this);
    btnBilling = DialogButton("Billing", this);   // kept from the designed window; it has no command
    ButtonsRow->insertWidget(3, btnReceivers);
    ButtonsRow->insertWidget(4, btnBilling);

    cdsPayers->SetCommandText("SELECT * FROM INSURANCE");
    cdsPayers->SetUpdateTableName("INSURANCE");
    cdsPayers->Open();
    ShowColumns(*cdsPayers, {{"INSURANCEID", "ID"}, {"DESCRIPT", "Name"}, {"INSURANCEGROUP", "Group"}});
    gMaster->SetDataSet(cdsPayers);
    cdsContacts->SetCommandText(
        "SELECT INSURANCECONTACT.INSURANCECONTACTPK INSURANCECONTACTPK, INSURANCECONTACT.CONTACTPERSON CONTACTPERSON, "
        "INSURANCECONTACT.INSURANCEPK INSURANCEPK, INSURANCECONTACT.CONTACTTYPEPK CONTACTTYPEPK, INSURANCECONTACT.ADD1 "
        "ADD1, INSURANCECONTACT.ADD2 ADD2, INSURANCECONTACT.CITY CITY, INSURANCECONTACT.STATE STATE, "
        "INSURANCECONTACT.POSTCODE POSTCODE, INSURANCECONTACT.PHONE PHONE, CONTACTTYPE.DESCRIPT DESCRIPT FROM "
        "INSURANCECONTACT, CONTACTTYPE WHERE INSURANCECONTACT.CONTACTTYPEPK=CONTACTTYPE.CONTACTTYPEPK AND "
        "INSURANCECONTACT.INSURANCEPK=:INSURANCEPK ORDER BY CONTACTTYPE.DESCRIPT");
    cdsContacts->SetUpdateTableName("INSURANCECONTACT");
    cdsContacts->SetKeyFields("INSURANCECONTACTPK");
    ReadContacts();
    ShowColumns(*cdsContacts, {{"CONTACTPERSON", "Contact Person"}, {"PHONE", "Phone"}, {"DESCRIPT", "Description"}});
    gDetail->SetDataSet(cdsContacts);
    connect(cdsPayers, &TClientDataSet::CurrentChanged, this, [this] { RunGuarded([this] { ReadContacts(); }); });

    connect(btnNew, &QPushButton::clicked, this, &TfmPayers::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfmPayers::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmPayers::btnDeleteClick);
    connect(btnOK, &QPushButton::clicked, this, &TfmPayers::btnOKClick);
    connect(btnReceivers, &QPushButton::clicked, this, &TfmPayers::btnReceiversClick);
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        connect(new QShortcut(QKeySequence(Qt::CTRL | key), this), &QShortcut::activated, this, [this] {
            if (HasMaster()) FocusSearch();
        });
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | key), this), &QShortcut::activated, this,
                &TfmPayers::FocusSearch);
    }
    // Up and Down in a search box move the level that had the focus.
    Search->MoveTarget = [this] { return FocusedLevel() == lvMaster ? cdsPayers : cdsContacts; };

    rgOrderBy->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "OrderBy"), 0));
    RunGuarded([this] { Search->OrderStep(); });
}

TfmPayers::~TfmPayers() { WriteSetting(OrderSection, "OrderBy", QString::number(rgOrderBy->ItemIndex())); }

int TfmPayers::CurrentPayerPK() const { return HasMaster() ? cdsPayers->FieldByName("INSURANCEPK").AsInteger() : -1; }

bool TfmPayers::EditablePayer() const { return HasMaster() && CurrentPayerPK() != 1; }

void TfmPayers::ReadContacts()
{
    cdsContacts->ParamByName("INSURANCEPK").SetAsInteger(HasMaster() ? CurrentPayerPK() : -1);
    if (cdsContacts->Active()) cdsContacts->Refresh();
    else cdsContacts->Open();
}

void TfmPayers::ReadPayersAndContacts()
{
    ReadContacts();
    cdsPayers->Refresh();
}

void TfmPayers::btnNewClick()
{
    RunGuarded([this] {
        if (FocusedLevel() == lvMaster) {
            TfmInsuranceDetail dialog(this, -1);
            if (ShowModal(dialog) != mrOk) return;
            cdsPayers->Refresh();
            cdsPayers->Locate("INSURANCEPK", TValue(dialog.FInsurancePK));
        } else if (HasMaster() && EditInsuranceContact(-1, CurrentPayerPK())) {
            ReadPayersAndContacts();
        }
    });
}

void TfmPayers::btnEditClick()
{
    RunGuarded([this] {
        if (!EditablePayer()) return;
        if (FocusedLevel() == lvMaster) {
            TfmInsuranceDetail dialog(this, CurrentPayerPK());
            if (ShowModal(dialog) == mrOk) cdsPayers->Refresh();
        } else if (HasDetail()
                   && EditInsuranceContact(cdsContacts->FieldByName("INSURANCECONTACTPK").AsInteger(), CurrentPayerPK())) {
            ReadPayersAndContacts();
        }
    });
}

void TfmPayers::btnDeleteClick()
{
    RunGuarded([this] {
        if (!EditablePayer()) return;
        if (FocusedLevel() == lvMaster) ConfirmDeleteRecord(*cdsPayers);
        else if (HasDetail() && ConfirmDeleteRecord(*cdsContacts)) ReadPayersAndContacts();
    });
}

void TfmPayers::btnOKClick()
{
    if (HasMaster()) iInsurancePK = CurrentPayerPK();
    done(mrOk);
}

void TfmPayers::btnReceiversClick()
{
    RunGuarded([this] {
        if (HasMaster()) ShowInsuranceReceivers(CurrentPayerPK(), UserRights().BillingModule);
    });
}

void TfmPayers::FocusSearch() { Search->VisibleBox()->setFocus(); }

int TfmPayers::SelectPayer(int AFormMode, bool AShowEdit)
{
    int key;
    {
        TfmPayers window(nullptr, AFormMode, AShowEdit);
        ShowModal(window);
        key = window.iInsurancePK;   // set by OK alone
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}
