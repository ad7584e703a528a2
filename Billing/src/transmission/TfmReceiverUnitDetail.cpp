#include "TfmReceiverUnitDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "FormRoutines.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

const TVersionCode VersionCodes[6] = {
    {"004010X098A1", "Professional 4010 ", "Professional (4010)"},
    {"004010X096A1", "Institutional 4010", "Institutional (4010)"},
    {"005010X222A1", "Professional 5010 (June 2010)", "Professional (5010, June 2010)"},
    {"005010X222A2", "Professional 5010 (June 2014)", "Professional (5010, June 2014)"},
    {"005010X223A2", "Institutional 5010 (June 2010)", "Institutional (5010, June 2010)"},
    {"005010X223A3", "Institutional 5010 (June 2014)", "Institutional (5010), June 2014"},
};

QString StandardsVersionName(const QString &AVersionCode)
{
    for (const auto &v : VersionCodes)
        if (AVersionCode == QLatin1String(v.Code)) return v.DisplayName;
    return QString();
}

TfmReceiverUnitDetail::TfmReceiverUnitDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int AReceiverPK)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly), FRecordPK(ARecordPK), FReceiverPK(AReceiverPK)
{
    setWindowTitle("Edit Receiver Unit");
    gbDetail->setTitle("Receiver Unit Detail");
    auto *form = new QFormLayout(gbDetail);
    cdsRecord->SetCommandText("SELECT * FROM RECEIVERUNIT WHERE RECEIVERUNITPK=:PK");
    cdsRecord->SetUpdateTableName("RECEIVERUNIT");
    std::vector<TComboEntry> versions;
    for (const auto &v : VersionCodes) versions.push_back({v.Entry, v.Code});
    AddFieldCombo(form, "Functional ID Code", cdsRecord, "FIDCODE", {{"Health Care Claim (837)", "HC"}});
    AddFieldEdit(form, "Sender Unit Code", cdsRecord, "SENDERUNITCODE", true);
    AddFieldEdit(form, "Receiver Unit Code", cdsRecord, "RECEIVERUNITCODE", true);
    AddFieldCombo(form, "Version ID", cdsRecord, "VERSIONCODE", versions, true);
    AddFieldCombo(form, "Responsible Agency", cdsRecord, "RESPONSIBLEAGENCY", {{"ASC X12", "X"}});
    // What a new transmission to this unit starts with.
    AddFieldLookup(form, "Billing Provider", cdsRecord, "BILLINGPROVIDERPK", OpenBillingProviderNames(this),
                   "BILLINGPROVIDERPK", "BillProvName");
    AddFieldCombo(form, "Usage", cdsRecord, "USAGE", {{"Production Data", "P"}, {"Test Data", "T"}});
    AddFieldCombo(form, "Acknowledgement", cdsRecord, "ACKREQUESTED", {{"Not Requested", "0"}, {"Requested", "1"}});
    // Read-only from the start, not only once shown.
    if (AReadOnly) ShowReadOnly(this);
    LoadRecord();
}

void TfmReceiverUnitDetail::LoadRecord()
{
    OpenRecordForEdit(*cdsRecord, FRecordPK, [this] {
        cdsRecord->FieldByName("RECEIVERPK").SetAsInteger(FReceiverPK);
        cdsRecord->FieldByName("FIDCODE").SetAsString("HC");
        cdsRecord->FieldByName("RESPONSIBLEAGENCY").SetAsString("X");
    });
}

int TfmReceiverUnitDetail::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"SENDERUNITCODE", "You must enter a Sending Unit Code."},
                                          {"RECEIVERUNITCODE", "You must enter a Receiving Unit Code."},
                                          {"VERSIONCODE", "You must select a Version ID."}}))
        return -1;
    return ConfirmApplyUpdates(*cdsRecord) ? 1 : -1;
}
