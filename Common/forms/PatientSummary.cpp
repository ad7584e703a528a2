#include "PatientSummary.h"

#include "CommonRoutines.h"
#include "Dialect.h"
#include "Format.h"
#include "SQLQuery.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {
QString Short(TDateTime AValue) { return FormatDateTime("ddddd", AValue, LocaleFormatSettings()); }
} // namespace

void BuildPatientSummary(QTreeWidget *ATree, const std::vector<TPatientSummaryGroup> &AGroups,
                         QMap<QString, QTreeWidgetItem *> &AItems)
{
    ATree->setColumnCount(2);
    ATree->setHeaderHidden(true);
    ATree->setRootIsDecorated(true);
    ATree->setSelectionMode(QAbstractItemView::NoSelection);
    ATree->setFocusPolicy(Qt::NoFocus);
    for (const TPatientSummaryGroup &group : AGroups) {
        QTreeWidgetItem *parent = nullptr;
        if (!group.Caption.isEmpty()) {
            parent = new QTreeWidgetItem(ATree, {group.Caption});
            QFont bold = parent->font(0);
            bold.setBold(true);
            parent->setFont(0, bold);
            parent->setFirstColumnSpanned(true);
            parent->setExpanded(group.Expanded);
        }
        for (const auto &[caption, field] : group.Rows)
            AItems[field] = parent ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(ATree, {caption});
    }
    ATree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

std::vector<TPatientSummaryGroup> PatientSummaryGroups(bool ALookUp)
{
    TPatientSummaryGroup top{"", true,
                             {{"Age", "Age"}, {"Gender", "Gender"}, {"Date of Birth", "DateOfBirth"}, {"Home Ph.", "HomePhone"},
                              {"Phone Wk.", "WorkPhone"}, {"Phone Mbl.", "MobilePhone"}, {"Lawsuit", "Lawsuit"},
                              {"Collections", "Collections"}}};
    if (!ALookUp) top.Rows.erase(top.Rows.begin() + 6);
    const TPatientSummaryGroup primary{
        "Primary Insurance", true,
        {{"Payer", "PriPayer"}, {"Group No", "PriGroupNo"}, {"PatientNo", "PriPatientNo"}, {"Copay", "PriCopay"}}};
    const TPatientSummaryGroup secondary{
        "Secondary Insurance", true,
        {{"Payer", "SecPayer"}, {"Group No", "SecGroupNo"}, {"Patient No", "SecPatientNo"}, {"Copay", "SecCopay"}}};
    const TPatientSummaryGroup contact{
        "Emergency Contact", true,
        {{"Name", "ECName"}, {"Phone Hm.", "ECHomePhone"}, {"Phone Wk.", "ECWorkPhone"}, {"Phone Mbl.", "ECMobilePhone"}}};
    const TPatientSummaryGroup address{
        "Patient Address", false,
        {{"Home Addr.", "PatientAddress"}, {"City", "PatientCity"}, {"State", "PatientState"}, {"Zip", "PatientZip"}}};
    const TPatientSummaryGroup next{"Next Appt.", false,
                                    {{"Time", "NextAppointment"}, {"Provider", "NextApptProvider"}, {"Type", "NextApptType"},
                                     {"Location", "NextApptLocation"}}};
    if (ALookUp) return {top, primary, secondary, contact, address, next};
    return {top, contact, address, next, primary, secondary};
}

QMap<QString, QString> ReadPatientSummary(const TDataSet &APatient, TSQLConnection &AConnection,
                                          bool ACancelledAppointmentsCount)
{
    QMap<QString, QString> v;
    if (!APatient.Active() || APatient.IsEmpty()) return v;
    const TDataSet &p = APatient;
    const int patientPK = p.FieldByName("PATIENTPK").AsInteger();
    const TDateTime today = Date();
    if (!p.FieldByName("DOB").IsNull()) {
        const TDateTime dob = p.FieldByName("DOB").AsDateTime();
        v["Age"] = QString::number(GetAgeInYears(dob, today));
        v["DateOfBirth"] = Short(dob);
    }
    v["Gender"] = p.FieldByName("GENDER").AsString() == "M" ? "Male" : "Female";
    v["HomePhone"] = p.FieldByName("PHONEHM").AsString();
    v["WorkPhone"] = p.FieldByName("PHONEWK").AsString();
    v["MobilePhone"] = p.FieldByName("PHONEMBL").AsString();
    v["Collections"] = p.FieldByName("COLLECTIONS").AsString();
    if (const TField *lawsuit = p.FindField("LAWSUIT")) v["Lawsuit"] = lawsuit->AsInteger() == 1 ? "T" : "F";
    const QString add1 = p.FieldByName("ADD1").AsString().trimmed();
    const QString add2 = p.FieldByName("ADD2").AsString().trimmed();
    v["PatientAddress"] = add1.isEmpty() ? add2 : add2.isEmpty() ? add1 : add1 + ", " + add2;
    v["PatientCity"] = p.FieldByName("CITY").AsString();
    v["PatientState"] = p.FieldByName("STATE").AsString();
    v["PatientZip"] = p.FieldByName("POSTCODE").AsString();

    const TDialect d(AConnection);
    // The soonest of the patient's coming appointments.
    TSQLQuery appt(AConnection);
    appt.SetSQL(QString("SELECT APPOINTMENT.APPOINTMENTPK, APPOINTMENT.APPOINTMENTTIME, PROVIDER.LASTORGNAME, PROVIDER.FNAME, "
                        "SUBLOCATION.DESCRIPT AS LOCATION, SERVICEGROUP.DESCRIPT AS APPOINTMENTTYPE "
                        "FROM APPOINTMENTGROUP "
                        "INNER JOIN APPOINTMENT ON APPOINTMENT.APPOINTMENTPK = APPOINTMENTGROUP.APPOINTMENTPK "
                        "LEFT JOIN SERVICEGROUP ON SERVICEGROUP.SERVICEGROUPPK = APPOINTMENTGROUP.SERVICEGROUPPK "
                        "LEFT JOIN SUBLOCATION ON SUBLOCATION.SUBLOCATIONPK = APPOINTMENT.SUBLOCATIONPK "
                        "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = APPOINTMENT.PROVIDERPK "
                        "WHERE APPOINTMENTGROUP.PATIENTPK = :PATIENTPK AND APPOINTMENTGROUP.CANCELLED IS NULL ")
                + (ACancelledAppointmentsCount ? "" : "AND APPOINTMENT.CANCELED IS NULL ")
                + "AND APPOINTMENT.APPOINTMENTTIME >= :TODAY ORDER BY APPOINTMENT.APPOINTMENTTIME " + d.Limit(1));
    appt.ParamByName("PATIENTPK").SetAsInteger(patientPK);
    appt.ParamByName("TODAY").SetAsDateTime(today);
    appt.Open();
    if (!appt.Eof()) {
        const TDateTime time = appt.FieldByName("APPOINTMENTTIME").AsDateTime();
        v["NextAppointment"] = Short(time) + " " + FormatDateTime("hh:nn am/pm", time);
        v["NextApptProvider"] =
            FormatPersonName(appt.FieldByName("LASTORGNAME").AsString(), appt.FieldByName("FNAME").AsString(), QString());
        v["NextApptLocation"] = appt.FieldByName("LOCATION").AsString();
        v["NextApptType"] = appt.FieldByName("APPOINTMENTTYPE").AsString();
    }
    // Coverage in force today.
    TSQLQuery cover(AConnection);
    cover.SetSQL("SELECT INSURANCE.DESCRIPT AS PAYER, INSURANCEHISTORY.GROUPNO, INSURANCEHISTORY.PATIENTNO, "
                 "INSURANCEHISTORY.COPAY FROM INSURANCEHISTORY "
                 "INNER JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK "
                 "INNER JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
                 "WHERE INSURANCEHISTORY.PATIENTPK = :PATIENTPK AND INSURANCEHISTORY.STARTDATE <= :TODAY "
                 "AND (INSURANCEHISTORY.ENDDATE > :TODAY OR INSURANCEHISTORY.ENDDATE IS NULL) "
                 "AND INSURANCEHISTORY.INSURANCEPREFERENCE = :PREFERENCE "
                 "ORDER BY INSURANCEHISTORY.STARTDATE DESC");
    for (const auto &[preference, prefix] : {std::pair{"P", "Pri"}, std::pair{"S", "Sec"}}) {
        cover.Close();
        cover.ParamByName("PATIENTPK").SetAsInteger(patientPK);
        cover.ParamByName("TODAY").SetAsDateTime(today);
        cover.ParamByName("PREFERENCE").SetAsString(preference);
        cover.Open();
        if (cover.Eof()) continue;
        const QString p2 = prefix;
        v[p2 + "Payer"] = cover.FieldByName("PAYER").AsString();
        v[p2 + "GroupNo"] = cover.FieldByName("GROUPNO").AsString();
        v[p2 + "PatientNo"] = cover.FieldByName("PATIENTNO").AsString();
        v[p2 + "Copay"] = "$" + FormatCurr("#.00", cover.FieldByName("COPAY").AsCurrency(), LocaleFormatSettings());
    }
    TSQLQuery contact(AConnection);
    contact.SetSQL("SELECT LNAME,FNAME,PHONEHM,PHONEWK,PHONEMBL FROM CAREGIVER WHERE PATIENTPK=:PATIENTPK AND EMERGENCYCONTACT=-1");
    contact.ParamByName("PATIENTPK").SetAsInteger(patientPK);
    contact.Open();
    if (!contact.Eof()) {
        v["ECName"] = FormatPersonName(contact.FieldByName("LNAME").AsString(), contact.FieldByName("FNAME").AsString(), QString());
        v["ECHomePhone"] = contact.FieldByName("PHONEHM").AsString();
        v["ECWorkPhone"] = contact.FieldByName("PHONEWK").AsString();
        v["ECMobilePhone"] = contact.FieldByName("PHONEMBL").AsString();
    }
    return v;
}

void ShowPatientSummary(const QMap<QString, QTreeWidgetItem *> &AItems, const QMap<QString, QString> &AValues)
{
    for (auto it = AItems.cbegin(); it != AItems.cend(); ++it) {
        QTreeWidgetItem *item = it.value();
        const QString value = AValues.value(it.key());
        if (it.key() == "Lawsuit" || it.key() == "Collections") {
            item->setData(1, Qt::CheckStateRole, value == "T" ? Qt::Checked : Qt::Unchecked);
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        } else {
            item->setText(1, value);
        }
    }
}
