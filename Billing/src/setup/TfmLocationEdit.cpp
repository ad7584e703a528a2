#include "TfmLocationEdit.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TNextPK.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

const TFacilityCode FacilityCodes[28] = {
    {"Office", "11"},
    {"Home", "12"},
    {"Inpatient Hospital", "21"},
    {"Outpatient Hospital", "22"},
    {"Emergency Room Hospital", "23"},
    {"Ambulatory Surgical Center", "24"},
    {"Birthing Center", "25"},
    {"Military Treatment Facility", "26"},
    {"Skilled Nursing Facility", "32"},
    {"Custodial Care Facility", "33"},
    {"Hospice", "34"},
    {"Ambulance - Land", "41"},
    {"Ambulance - Air Or Water", "42"},
    {"Inpatient Psych Facility", "51"},
    {"Psych Facil. Partial Hospitilisation", "52"},
    {"Community MentalHealth Center", "53"},
    {"Intermediate Care Facility/Mentally Retarded", "54"},
    {"Residential Substance Abuse Treatment Facility", "55"},
    {"Psych Residential Treatment Center", "56"},
    {"Federally Qualified health Center", "50"},
    {"Mass Immunisation Centre", "60"},
    {"Comprehensive Inpatient Rehab Facility", "61"},
    {"Comprehensive Outpatient Rehab Facility", "62"},
    {"End Stage renal Disease Treatment Facility", "65"},
    {"State or local Public Health Clinic", "71"},
    {"Rural Health Clinic", "72"},
    {"Independent Laboratory", "81"},
    {"Other Unlisted Facility", "99"},
};

TfmLocationEdit::TfmLocationEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Edit Location");
    gbDetail->setTitle("Location Detail");
    cdsRecord->SetCommandText("SELECT LOCATIONPK, LOCATIONID, DESCRIPT, SALESTAX, FACILITYCODE, BILLINGPROVIDERPK, "
                              "APPTCOLOUR, ACTIVE FROM LOCATION WHERE LOCATIONPK=:PK");
    cdsRecord->SetUpdateTableName("LOCATION");
    cdsRecord->SetKeyFields("LOCATIONPK");

    cdsBillingProviders = OpenBillingProviderNames(this);

    auto *form = new QFormLayout(gbDetail);
    edLOCATIONID = AddFieldEdit(form, "Code", cdsRecord, "LOCATIONID", true);
    edDESCRIPT = AddFieldEdit(form, "Description", cdsRecord, "DESCRIPT");
    cbBILLINGPROVIDERPK = AddFieldLookup(form, "Billing Provider", cdsRecord, "BILLINGPROVIDERPK", cdsBillingProviders,
                                         "BILLINGPROVIDERPK", "BillProvName", true);
    std::vector<TComboEntry> facilities;
    for (const auto &f : FacilityCodes) facilities.push_back({f.Caption, f.Code});
    cbFACILITYCODE = AddFieldCombo(form, "Facility Code", cdsRecord, "FACILITYCODE", facilities, true);
    edSALESTAX = AddFieldEdit(form, "Sales Tax", cdsRecord, "SALESTAX");
    ckbACTIVE = new TDBCheckBox("Active");
    ckbACTIVE->setObjectName("ckbACTIVE");
    ckbACTIVE->SetValues("-1", "0");
    ckbACTIVE->Bind(cdsRecord, "ACTIVE");
    form->addRow(QString(), ckbACTIVE);
    gbDetail->setMinimumWidth(420);
    if (AReadOnly) ShowReadOnly(this);

    OpenRecordForEdit(*cdsRecord, ARecordPK, [this] { cdsRecord->FieldByName("ACTIVE").SetAsInteger(-1); });
}

int TfmLocationEdit::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"LOCATIONID", "You must enter a Code."},
                                          {"BILLINGPROVIDERPK", "You must select a Billing Provider."},
                                          {"FACILITYCODE", "You must select a Facility Code."}}))
        return -1;
    return ApplyRecordWithNewKey(*cdsRecord, "LOCATIONPK", &TNextPK::GetNextLocationPK);
}
