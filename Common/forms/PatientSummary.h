#pragma once
// The read-only summary of one patient that the patient look-up and the scheduler's appointment editors show
// beside their lists: age, gender, phones, collections, emergency contact, address, the next appointment and the
// coverage in force today. The rows are laid out per window; the values are read the same way for all.
//
//   QMap<QString, QTreeWidgetItem *> items;
//   BuildPatientSummary(tree, PatientSummaryGroups(true), items);
//   ShowPatientSummary(items, ReadPatientSummary(patientRow, connection, false));

#include <QMap>
#include <QString>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TSQLConnection;

// One group of rows: without a caption the rows stand at the top level, else under a bold category row that
// starts expanded or collapsed.
struct TPatientSummaryGroup
{
    QString Caption;
    bool Expanded = true;
    std::vector<std::pair<QString, QString>> Rows;   // caption, field
};
void BuildPatientSummary(QTreeWidget *ATree, const std::vector<TPatientSummaryGroup> &AGroups,
                         QMap<QString, QTreeWidgetItem *> &AItems);
// The rows as the patient look-up lays them out (ALookUp: with "Lawsuit", the coverages before the emergency
// contact) or as the scheduler's appointment editors do (no "Lawsuit", the coverages last).
std::vector<TPatientSummaryGroup> PatientSummaryGroups(bool ALookUp);

// The summary of the patient row's current record (PATIENTPK, DOB, GENDER, PHONEHM, PHONEWK, PHONEMBL, COLLECTIONS,
// ADD1, ADD2, CITY, STATE, POSTCODE, and LAWSUIT when the row has it) by field: "Age", "Gender", "DateOfBirth",
// "HomePhone", "WorkPhone", "MobilePhone", "Collections" ("T"/"F"), "Lawsuit", "PatientAddress", "PatientCity",
// "PatientState", "PatientZip", "ECName" and its three phones (the first emergency contact), "NextAppointment",
// "NextApptProvider", "NextApptType", "NextApptLocation" (the soonest appointment from today on of a member row
// not cancelled, and of an appointment not cancelled unless ACancelledAppointmentsCount), and "Pri"/"Sec" with
// "Payer", "GroupNo", "PatientNo", "Copay" (the coverage of that preference in force today). An empty or closed
// row gives no values.
QMap<QString, QString> ReadPatientSummary(const TDataSet &APatient, TSQLConnection &AConnection,
                                          bool ACancelledAppointmentsCount);
// Shows the values in the rows; "Collections" and "Lawsuit" as check marks.
void ShowPatientSummary(const QMap<QString, QTreeWidgetItem *> &AItems, const QMap<QString, QString> &AValues);
