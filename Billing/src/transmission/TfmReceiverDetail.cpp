#include "TfmReceiverDetail.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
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
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FRecordPK(ARecordPK)
{
    setWindowTitle("Edti Receiver Detail");
    gbDetail->setTitle("Receiver Detail");
    pcDetail = new QTabWidget(gbDetail);
    pcDetail->setObjectName("pcDetail");
    (new QVBoxLayout(gbDetail))->addWidget(pcDetail);
    cdsRecord->SetCommandText("SELECT * FROM RECEIVER WHERE RECEIVERPK=:PK");
    cdsRecord->SetUpdateTableName("RECEIVER");
    auto edit = [this](QFormLayout *form, const char *caption, const QString &field, bool required = false) {
        AddFieldEdit(form, caption, cdsRecord, field, required);
    };
    auto combo = [this](QFormLayout *form, const char *caption, const QString &field,
                        const std::vector<TComboEntry> &entries, bool required = false) {
        AddFieldCombo(form, caption, cdsRecord, field, entries, required);
    };

    QFormLayout *main = AddPage(pcDetail, "Main Detail");
    edit(main, "ID Code", "IDCODE", true);
    combo(main, "ID Code Qualifier", "IDCODEQUALIFIER", {{"Electronic Transmitter Identification Number", "46"}}, true);
    edit(main, "Description", "RECEIVERNAME", true);
    edit(main, "Additional Name", "ADDITIONALNAME");
    combo(main, "Entity ID", "ENTITYIDCODE", {{"Receiver", "40"}}, true);
    combo(main, "Entity Type Qualifier", "ENTITYTYPEQUALIFIER", {{"Non Person Entity", "2"}, {"", ""}}, true);

    QFormLayout *submitter = AddPage(pcDetail, "Submitter Details");
    edit(submitter, "Last/Organization Name", "SBLASTORGNAME", true);
    edit(submitter, "First Name", "SBFNAME");
    edit(submitter, "Middle Name", "SBMNAME");
    edit(submitter, "ID Code", "SBIDCODE", true);
    combo(submitter, "ID Code Qualifier", "SBIDCODEQUALIFIER", {{"Electronic Transmitter ID Number", "46"}}, true);
    combo(submitter, "Entity Type", "SBENTITYTYPEQUALIFIER", {{"Person", "1"}, {"Non-Person Entity", "2"}}, true);
    combo(submitter, "Entity Code", "SBENTITYIDCODE", {{"Submitter", "41"}}, true);

    QFormLayout *contact = AddPage(pcDetail, "Submitter Contact Info");
    QFormLayout *details = AddGroup(contact, "Contact Details");
    combo(details, "Function", "SBEDICONTACTCODE", {{"Information Contact", "IC"}});
    edit(details, "Name", "SBEDICONTACTNAME");
    QFormLayout *methods = AddGroup(contact, "Contact Methods");
    for (int i = 1; i <= 3; ++i) {
        combo(methods, "Type", QString("SBEDICONTACTQUAL%1").arg(i), ContactNumberTypes());
        edit(methods, "Info", QString("SBEDICONTACT%1").arg(i));
    }

    QFormLayout *header = AddPage(pcDetail, "Interchange Header");
    combo(header, "Auth Info Qualifier", "AUTHINFOQUALIFIER", AuthQualifiers, true);
    edit(header, "Auth Info", "AUTHINFO");
    combo(header, "Security Info Qualifier", "SECURITYINFOQUALIFIER", AuthQualifiers, true);
    edSecurityInfo = new QLineEdit;
    edSecurityInfo->setObjectName("edSECURITYINFO");
    edSecurityInfo->setEchoMode(QLineEdit::Password);
    edSecurityInfo->setMaxLength(10);
    edSecurityInfo->setReadOnly(AReadOnly);
    header->addRow(EntryCaption("Security Info", false), edSecurityInfo);
    combo(header, "Sender ID Qualifier", "SENDERIDQUALIFIER", InterchangeIDQualifiers(), true);
    edit(header, "Sender ID", "SENDERID", true);
    combo(header, "Receiver ID Qualifier", "RECEIVERIDQUALIFIER", InterchangeIDQualifiers(), true);
    edit(header, "Receiver ID", "RECEIVERID", true);
    combo(header, "Standards Identifier", "STANDARDSID", {{"ASC X12", "U"}}, true);
    edit(header, "Standards Version", "ISAVERSION", true);
    combo(header, "Element Seperator", "ELEMENTSEPARATOR", {{"*", "*"}}, true);
    combo(header, "Segment Terminator", "SEGMENTTERMINATOR", {{"~", "~"}}, true);
    combo(header, "Component Seperator", "DELIMITER", {{":", ":"}, {"|", "|"}}, true);
    // Read-only from the start, not only once shown.
    if (AReadOnly) ShowReadOnly(this);

    LoadRecord();
}

void TfmReceiverDetail::LoadRecord()
{
    OpenRecordForEdit(*cdsRecord, FRecordPK, [this] {
        for (auto [field, value] : {std::pair{"IDCODEQUALIFIER", "46"}, {"ENTITYIDCODE", "40"}, {"ENTITYTYPEQUALIFIER", "2"},
                                    {"SBIDCODEQUALIFIER", "46"}, {"SBENTITYIDCODE", "41"}, {"STANDARDSID", "U"}})
            cdsRecord->FieldByName(field).SetAsString(value);
    });
    // Says that a value is stored without showing anything of it.
    if (!cdsRecord->FieldByName("SECURITYINFO").AsString().trimmed().isEmpty()) edSecurityInfo->setPlaceholderText("**********");
}

bool TfmReceiverDetail::CheckComponentSeparator()
{
    TClientDataSet &r = *cdsRecord;
    const QString d = r.FieldByName("DELIMITER").AsString();
    const bool valid = d.size() == 1 && !d[0].isLetterOrNumber() && !d[0].isSpace()
                       && d != r.FieldByName("ELEMENTSEPARATOR").AsString()
                       && d != r.FieldByName("SEGMENTTERMINATOR").AsString();
    if (!valid) MessageDlg(ComponentSeparatorText, mtError, mbOK);
    return valid;
}

void TfmReceiverDetail::StoreSecurityInfo()
{
    TField &stored = cdsRecord->FieldByName("SECURITYINFO");
    if (cdsRecord->FieldByName("SECURITYINFOQUALIFIER").AsString() == "00") {
        if (!stored.IsNull()) stored.Clear();
    } else if (!edSecurityInfo->text().isEmpty()) {
        stored.SetAsString(EncryptValue(edSecurityInfo->text()));
        edSecurityInfo->clear();
        edSecurityInfo->setPlaceholderText("**********");
    }
}

int TfmReceiverDetail::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {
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
    return ConfirmApplyUpdates(*cdsRecord) ? 1 : -1;
}
