#include "TfmReceiverDetail.h"

#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

const char *const ComponentSeparatorText =
    "The Component Element Separator must be one character that is not a letter, digit or blank and differs "
    "from the Element Separator and the Segment Terminator.";

namespace {

const std::vector<TComboEntry> AuthQualifiers = {{"No Information", "00"}, {"Additional Data Identitfication", "03"}};

QFormLayout *AddPage(QTabWidget *pages, const QString &caption)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    pages->addTab(page, caption);
    return form;
}

QFormLayout *AddGroup(QFormLayout *page, const QString &caption)
{
    auto *group = new QGroupBox(caption);
    auto *form = new QFormLayout(group);
    page->addRow(group);
    return form;
}

} // namespace

const std::vector<TComboEntry> &TfmReceiverDetail::InterchangeIDQualifiers()
{
    static const std::vector<TComboEntry> entries = {
        {"Duns", "01"},
        {"Duns Plus Suffix", "14"},
        {"Health Idustry Number", "20"},
        {"HCFA Carrier ID", "27"},
        {"HCFA Fiscal Int. ID", "28"},
        {"Medicare Provider ID", "29"},
        {"Federal Tax ID Number", "30"},
        {"NAIC Code", "33"},
        {"Mutually Defined", "ZZ"},
    };
    return entries;
}

// The communication number qualifiers of the submitter's PER segment.
const std::vector<TComboEntry> &TfmReceiverDetail::ContactNumberTypes()
{
    static const std::vector<TComboEntry> entries = {
        {"EDI Access Number", "ED"}, {"Email", "EM"}, {"Fax", "FX"}, {"Telephone", "TE"}};
    return entries;
}

TfmReceiverDetail::TfmReceiverDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TRecordEditDialog(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Edti Receiver Detail");
    gbDetail->setTitle("Receiver Detail");
    pcDetail = new QTabWidget(gbDetail);
    pcDetail->setObjectName("pcDetail");
    DetailLayout->addWidget(pcDetail);

    QFormLayout *main = AddPage(pcDetail, "Main Detail");
    AddEdit(main, "ID Code", "IDCODE", 80, true);
    AddCombo(main, "ID Code Qualifier", "IDCODEQUALIFIER", {{"Electronic Transmitter Identification Number", "46"}}, true);
    AddEdit(main, "Description", "RECEIVERNAME", 35, true);
    AddEdit(main, "Additional Name", "ADDITIONALNAME", 60);
    AddCombo(main, "Entity ID", "ENTITYIDCODE", {{"Receiver", "40"}}, true);
    AddCombo(main, "Entity Type Qualifier", "ENTITYTYPEQUALIFIER", {{"Non Person Entity", "2"}, {"", ""}}, true);

    QFormLayout *submitter = AddPage(pcDetail, "Submitter Details");
    AddEdit(submitter, "Last/Organization Name", "SBLASTORGNAME", 35, true);
    AddEdit(submitter, "First Name", "SBFNAME", 25);
    AddEdit(submitter, "Middle Name", "SBMNAME", 25);
    AddEdit(submitter, "ID Code", "SBIDCODE", 80, true);
    AddCombo(submitter, "ID Code Qualifier", "SBIDCODEQUALIFIER", {{"Electronic Transmitter ID Number", "46"}}, true);
    AddCombo(submitter, "Entity Type", "SBENTITYTYPEQUALIFIER", {{"Person", "1"}, {"Non-Person Entity", "2"}}, true);
    AddCombo(submitter, "Entity Code", "SBENTITYIDCODE", {{"Submitter", "41"}}, true);

    QFormLayout *contact = AddPage(pcDetail, "Submitter Contact Info");
    QFormLayout *details = AddGroup(contact, "Contact Details");
    AddCombo(details, "Function", "SBEDICONTACTCODE", {{"Information Contact", "IC"}});
    AddEdit(details, "Name", "SBEDICONTACTNAME", 60);
    QFormLayout *methods = AddGroup(contact, "Contact Methods");
    for (int i = 1; i <= 3; ++i) {
        AddCombo(methods, "Type", QString("SBEDICONTACTQUAL%1").arg(i), ContactNumberTypes());
        AddEdit(methods, "Info", QString("SBEDICONTACT%1").arg(i), 60);
    }

    QFormLayout *header = AddPage(pcDetail, "Interchange Header");
    AddCombo(header, "Auth Info Qualifier", "AUTHINFOQUALIFIER", AuthQualifiers, true);
    AddEdit(header, "Auth Info", "AUTHINFO", 10);
    AddCombo(header, "Security Info Qualifier", "SECURITYINFOQUALIFIER", AuthQualifiers, true);
    edSecurityInfo = new QLineEdit;
    edSecurityInfo->setObjectName("edSECURITYINFO");
    edSecurityInfo->setEchoMode(QLineEdit::Password);
    edSecurityInfo->setMaxLength(10);
    edSecurityInfo->setReadOnly(AReadOnly);
    header->addRow(Caption("Security Info", false), edSecurityInfo);
    AddCombo(header, "Sender ID Qualifier", "SENDERIDQUALIFIER", InterchangeIDQualifiers(), true);
    AddEdit(header, "Sender ID", "SENDERID", 15, true);
    AddCombo(header, "Receiver ID Qualifier", "RECEIVERIDQUALIFIER", InterchangeIDQualifiers(), true);
    AddEdit(header, "Receiver ID", "RECEIVERID", 15, true);
    AddCombo(header, "Standards Identifier", "STANDARDSID", {{"ASC X12", "U"}}, true);
    AddEdit(header, "Standards Version", "ISAVERSION", 5, true);
    AddCombo(header, "Element Seperator", "ELEMENTSEPARATOR", {{"*", "*"}}, true);
    AddCombo(header, "Segment Terminator", "SEGMENTTERMINATOR", {{"~", "~"}}, true);
    AddCombo(header, "Component Seperator", "DELIMITER", {{":", ":"}, {"|", "|"}}, true);

    LoadRecord("SELECT * FROM RECEIVER WHERE RECEIVERPK=:PK", "RECEIVER");
    // Says that a value is stored without showing anything of it.
    if (!FieldEmpty("SECURITYINFO")) edSecurityInfo->setPlaceholderText("**********");
}

void TfmReceiverDetail::NewRecordDefaults()
{
    TClientDataSet &r = cdsRecord();
    r.FieldByName("IDCODEQUALIFIER").SetAsString("46");
    r.FieldByName("ENTITYIDCODE").SetAsString("40");
    r.FieldByName("ENTITYTYPEQUALIFIER").SetAsString("2");
    r.FieldByName("SBIDCODEQUALIFIER").SetAsString("46");
    r.FieldByName("SBENTITYIDCODE").SetAsString("41");
    r.FieldByName("STANDARDSID").SetAsString("U");
}

bool TfmReceiverDetail::CheckComponentSeparator()
{
    TClientDataSet &r = cdsRecord();
    const QString d = r.FieldByName("DELIMITER").AsString();
    const bool valid = d.size() == 1 && !d[0].isLetterOrNumber() && !d[0].isSpace()
                       && d != r.FieldByName("ELEMENTSEPARATOR").AsString()
                       && d != r.FieldByName("SEGMENTTERMINATOR").AsString();
    if (!valid) MessageDlg(ComponentSeparatorText, mtError, mbOK, this);
    return valid;
}

void TfmReceiverDetail::StoreSecurityInfo()
{
    TField &stored = cdsRecord().FieldByName("SECURITYINFO");
    if (cdsRecord().FieldByName("SECURITYINFOQUALIFIER").AsString() == "00") {
        if (!stored.IsNull()) stored.Clear();
    } else if (!edSecurityInfo->text().isEmpty()) {
        stored.SetAsString(EncryptValue(edSecurityInfo->text()));
        edSecurityInfo->clear();
        edSecurityInfo->setPlaceholderText("**********");
    }
}

int TfmReceiverDetail::SaveRecord()
{
    if (!CheckRequired({
            {"IDCODE", "You must enter an ID Code."},
            {"RECEIVERNAME", "You must enter a Description."},
            {"IDCODEQUALIFIER", "You must enter an ID Code Qualifier."},
            {"ENTITYIDCODE", "You must enter an Entity Code."},
            {"ENTITYTYPEQUALIFIER", "You must select an Entity Type Qualifier."},
            {"AUTHINFOQUALIFIER", "You must select an Authorisation Info Qualifier."},
            {"SECURITYINFOQUALIFIER", "You must select a Security Info Qualifier."},
            {"SENDERIDQUALIFIER", "You must select a Sender ID Qualifier."},
            {"SENDERID", "You must enter a Sender ID."},
            {"RECEIVERIDQUALIFIER", "You must select a Receiver ID Qualifier."},
            {"RECEIVERID", "You must enter a Receiver ID."},
            {"STANDARDSID", "You must select a Standars ID."},
            {"ISAVERSION", "You must enter a Standards Version."},
            {"ELEMENTSEPARATOR", "You must select an Element Separator."},
            {"SEGMENTTERMINATOR", "You must select a Segement Terminator."},
            {"DELIMITER", "You must select a Component Element Separator."},
        }))
        return -1;
    if (!CheckComponentSeparator()) return -1;
    StoreSecurityInfo();
    return ConfirmApplyUpdates(cdsRecord()) ? 1 : -1;
}
