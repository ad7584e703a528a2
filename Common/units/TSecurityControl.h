#pragma once
// The signed-in user's rights record, and the one rule every window applies to its levels.
//
//   if (!CheckAccess(dmMain->MySecurity.BillingModule, anEdit)) return;   // shows the refusal itself
//
// The record is handed to the report libraries by pointer and copied whole (CopySecurity), so its layout is a
// binary interface between our programs and libraries: packed, 947 bytes, every field at a fixed offset,
// Booleans one byte (0/1), integers 32-bit little-endian. Levels: 0 no access, above 0 open or view, 2 or more
// change. The fields are not aligned: read them by value (`int(s.BillingModule)`) wherever a reference would
// bind to one (std::max, test assertions).

#include <QString>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

class QWidget;
class TClientDataSet;

// Every field in record order: FLAG(name, column, offset), LEVEL(name, column, offset), BLOCK(name, offset,
// size). A null column is read from no column. `ConvertAdmisison` reads the column `ConvertAdmission`.
#define VELMORA_SECURITY_RECORD(FLAG, LEVEL, BLOCK)                                                               \
    VELMORA_SECURITY_RECORD_943(FLAG, LEVEL, BLOCK)                                                               \
    LEVEL(ConvertAdmisison, "ConvertAdmission", 943)
// The first 943 bytes: the report explorer's own record ends before `ConvertAdmisison`.
#define VELMORA_SECURITY_RECORD_943(FLAG, LEVEL, BLOCK)                                                           \
    FLAG(RequiresCountersign, "RequiresCountersign", 0)                                                           \
    FLAG(MedicalAdmin, "MEDICALADMIN", 1)                                                                         \
    LEVEL(UserID, "UserID", 2)                                                                                    \
    LEVEL(UserControl, "USERCONTROL", 6)                                                                          \
    LEVEL(Scheduler, "SCHEDULER", 10)                                                                             \
    LEVEL(SchedulerEvent, "SCHEDULEREVENT", 14)                                                                   \
    BLOCK(SchedulerLocations, 18, 512)                                                                            \
    LEVEL(DBMaintain, "DBMAINTAIN", 530)                                                                          \
    LEVEL(PrintPatientData, "PRINTPATIENTDATA", 534)                                                              \
    LEVEL(BillingModule, "BILLINGMODULE", 538)                                                                    \
    LEVEL(BillingReports, "BILLINGREPORTS", 542)                                                                  \
    LEVEL(ManagementModule, "MANAGEMENTMODULE", 546)                                                              \
    LEVEL(SchedulerPatientNotes, "SCHEDPATNOTE", 550)                                                             \
    LEVEL(SchedulerReports, "SCHEDREPORT", 554)                                                                   \
    LEVEL(ChargeSheet, "CHARGESHEET", 558)                                                                        \
    LEVEL(RegistrationToolbar, "REGTOOLBAR", 562)                                                                 \
    LEVEL(CaseManagerNote, "CASEMANNOTEEDIT", 566)                                                                \
    LEVEL(ApplicationConfig, "APPCONFIG", 570)                                                                    \
    FLAG(ResetPeriodStartDates, nullptr, 574)                                                                     \
    LEVEL(ChargeSheetView, "CHARGESHEETVIEW", 575)                                                                \
    LEVEL(PatientOrderAccess, "PATIENTORDERACCESS", 579)                                                          \
    LEVEL(PatientNoteAccess, "PATIENTNOTEACCESS", 583)                                                            \
    LEVEL(NoteTemplateAccess, "NOTETEMPLATEACCESS", 587)                                                          \
    LEVEL(CaremonAccess, "CAREMONACCESS", 591)                                                                    \
    LEVEL(CaremonReports1, "CAREMONRPT1", 595)                                                                    \
    LEVEL(CaremonIC, "CAREMONIC", 599)                                                                            \
    LEVEL(CaremonPhoneSurvey, "CAREMONPHONESURVEY", 603)                                                          \
    LEVEL(CaremonReportHardCopy, "CAREMONRPTPRINT", 607)                                                          \
    LEVEL(PatientLetters, "PATIENTLETTERS", 611)                                                                  \
    LEVEL(PrintFollowUps, "PRINTFOLLOWUPS", 615)                                                                  \
    LEVEL(CaseManagerData, "CASEMANAGERDATA", 619)                                                                \
    LEVEL(PatientAccess, "PATIENTACCESS", 623)                                                                    \
    LEVEL(AppointmentAccess, "APPOINTMENTACCESS", 627)                                                            \
    LEVEL(SchedulingType, "SCHEDULINGTYPE", 631)                                                                  \
    LEVEL(SchedulerCreatePatient, "SCHED_PATIENT_CREATE", 635)                                                    \
    LEVEL(ReportAccess, "REPORTACCESS", 639)                                                                      \
    LEVEL(PrintReports, "PRINTREPORTS", 643)                                                                      \
    LEVEL(BillingReportPrint, "LEDGERPRINTPRINT", 647)                                                            \
    LEVEL(PatientReportAccess, "PATIENTREPORTS", 651)                                                             \
    LEVEL(PatientReportPrint, "PATIENTRPTPRINT", 655)                                                             \
    LEVEL(ProviderReportAccess, "PROVIDERREPORTS", 659)                                                           \
    LEVEL(ProviderReportPrint, "PROVIDERRPTPRINT", 663)                                                           \
    LEVEL(SampleReportAccess, "SAMPLEREPORTS", 667)                                                               \
    LEVEL(SampleReportPrint, "SAMPLERPTPRINT", 671)                                                               \
    LEVEL(CaremonReportAccess, "CAREMONREPORTS", 675)                                                             \
    LEVEL(ExpiredPatientAccess, "EXPIREDPATIENT", 679)                                                            \
    LEVEL(RestrictedPatients, "RESTRICTEDPATIENT", 683)                                                           \
    LEVEL(ProviderReimbursement, "PROVREIMBURSE", 687)                                                            \
    LEVEL(SpreadSheets, "SPREADSHEETS", 691)                                                                      \
    LEVEL(StandardReports, "STANDARDREPORTS", 695)                                                                \
    LEVEL(BillingSpreadSheets, "BILLINGSPREADSHEETS", 699)                                                        \
    LEVEL(PatientSpreadSheets, "PATIENTSPREADSHEETS", 703)                                                        \
    LEVEL(RegistrationAccess, "REGISTRATION", 707)                                                                \
    LEVEL(ScheduleReports, "SCHEDULEREPORTS", 711)                                                                \
    LEVEL(ScheduleRptPrint, "SCHEDULERPTPRINT", 715)                                                              \
    LEVEL(AddBillingNotes, "ADDBILLINGNOTES", 719)                                                                \
    LEVEL(EditBillingNotes, "EDITBILLINGNOTES", 723)                                                              \
    LEVEL(DeleteBillingNotes, "DELETEBILLINGNOTES", 727)                                                          \
    LEVEL(DeleteAdmission, "DELETEADMISSION", 731)                                                                \
    LEVEL(DocTemplates, "DOCTEMPLATES", 735)                                                                      \
    LEVEL(PrintPatientDoc, "PRINTPATIENTDOC", 739)                                                                \
    LEVEL(Stokvar, "STOKVAR", 743)                                                                                \
    LEVEL(ScheduleCollections, "SCHEDULECOLLECTIONS", 747)                                                        \
    LEVEL(AdmitCollections, "ADMITCOLLECTIONS", 751)                                                              \
    LEVEL(AddSamePatient, "ADDSAMEPATIENT", 755)                                                                  \
    LEVEL(PatientDocument, "PATIENTDOCUMENT", 759)                                                                \
    LEVEL(PrintWristbands, "PRINTWRISTBANDS", 763)                                                                \
    LEVEL(PrintConsents, "PRINTCONSENTS", 767)                                                                    \
    LEVEL(LabManager, "LABMANAGER", 771)                                                                          \
    LEVEL(ShowWronglyScheduled, "SHOWBADSCHEDULE", 775)                                                           \
    LEVEL(DirectTemplateEditing, "DIRECTTEMPLATEEDIT", 779)                                                       \
    LEVEL(ShowCosts, "SHOWCOSTS", 783)                                                                            \
    LEVEL(RegistrationDemographics, "REGDEMO", 787)                                                               \
    LEVEL(RegistrationSetAdmitDate, "REGADMITDATE", 791)                                                          \
    LEVEL(PrintFaceSheet, "PRINTFACESHEET", 795)                                                                  \
    LEVEL(CorrectRounding, "CORRECTROUNDING", 799)                                                                \
    LEVEL(PrintWristbandDate, "WRISTBANDDATE", 803)                                                               \
    LEVEL(EditWristbandTemplate, "EDITWRISTBANDTEMPLATE", 807)                                                    \
    LEVEL(PatientNotifications, "PATNOTIFY", 811)                                                                 \
    LEVEL(DrugInventory, "DRUGINVENTORY", 815)                                                                    \
    LEVEL(Invoice, "INVOICE", 819)                                                                                \
    LEVEL(Receipt, "RECEIPT", 823)                                                                                \
    LEVEL(Writeoff, "WRITEOFF", 827)                                                                              \
    LEVEL(Adjustment, "ADJUSTMENT", 831)                                                                          \
    LEVEL(OmitPrimaryProcedure, "OMITPRIMARY", 835)                                                               \
    LEVEL(EditPOTemplates, "EDITPOTEMPLATES", 839)                                                                \
    LEVEL(AuditReportAccess, "AUDITREPORTACCESS", 843)                                                            \
    LEVEL(AuditReportPrint, "AUDITREPORTPRINT", 847)                                                              \
    LEVEL(UnDeleteItems, "UNDELETEITEMS", 851)                                                                    \
    LEVEL(SetPricing, "SETPRICING", 855)                                                                          \
    LEVEL(StokvarReports, "STOKVAR_REPORTS", 859)                                                                 \
    LEVEL(StokvarChangeCode, "STOKVARCHANGECODE", 863)                                                            \
    LEVEL(ShowAllUserFolders, "ALLUSERFOLDERS", 867)                                                              \
    LEVEL(BusinessReportsAccess, "BUSINESSREPORTSACCESS", 871)                                                    \
    LEVEL(BusinessReportsPrint, "BUSINESSREPORTSPRINT", 875)                                                      \
    LEVEL(ViewAccessLog, "VIEWACCESSLOG", 879)                                                                    \
    LEVEL(VendorList, "VENDORLIST", 883)                                                                          \
    LEVEL(PurchaseOrders, "PURCHASEORDERS", 887)                                                                  \
    LEVEL(OrderInstruments, "ORDERINSTRUMENTS", 891)                                                              \
    LEVEL(ReRoll, "REROLL", 895)                                                                                  \
    LEVEL(StokvarSpreadsheets, "STOKVARSPREADSHEETS", 899)                                                        \
    LEVEL(Credits, "CREDIT", 903)                                                                                 \
    LEVEL(Payments, "PAYMENT", 907)                                                                               \
    LEVEL(Wardtally, "WARDTALLY", 911)                                                                            \
    LEVEL(PreferenceCards, "PREFERENCECARDS", 915)                                                                \
    LEVEL(ManageClaimTemplates, "ManageClaimTemplates", 919)                                                      \
    LEVEL(InvoiceReSync, "InvoiceReSync", 923)                                                                    \
    LEVEL(SetPaymentPlan, "SetPaymentPlan", 927)                                                                  \
    LEVEL(SetCollections, "SetCollections", 931)                                                                  \
    LEVEL(DischargePatient, "DischargePatient", 935)                                                              \
    LEVEL(CompleteNotitification, "CompleteNotitification", 939)

#pragma pack(push, 1)
struct TSecurityControl
{
#define VELMORA_SECURITY_FLAG(name, column, offset) bool name;
#define VELMORA_SECURITY_LEVEL(name, column, offset) int32_t name;
#define VELMORA_SECURITY_BLOCK(name, offset, size) uint8_t name[size];
    VELMORA_SECURITY_RECORD(VELMORA_SECURITY_FLAG, VELMORA_SECURITY_LEVEL, VELMORA_SECURITY_BLOCK)
#undef VELMORA_SECURITY_FLAG
#undef VELMORA_SECURITY_LEVEL
#undef VELMORA_SECURITY_BLOCK
};
#pragma pack(pop)

// The layout is fixed: a change here breaks every library built before it.
static_assert(sizeof(bool) == 1 && std::endian::native == std::endian::little);
static_assert(std::is_standard_layout_v<TSecurityControl> && std::is_trivially_copyable_v<TSecurityControl>);
static_assert(sizeof(TSecurityControl) == 947);
#define VELMORA_SECURITY_AT(name, column, offset) static_assert(offsetof(TSecurityControl, name) == offset, #name);
#define VELMORA_SECURITY_BLOCK_AT(name, offset, size)                                                              \
    static_assert(offsetof(TSecurityControl, name) == offset && sizeof(TSecurityControl::name) == size, #name);
VELMORA_SECURITY_RECORD(VELMORA_SECURITY_AT, VELMORA_SECURITY_AT, VELMORA_SECURITY_BLOCK_AT)
#undef VELMORA_SECURITY_AT
#undef VELMORA_SECURITY_BLOCK_AT

// An integer field of the record (UserID and the 107 levels) and the column it is read from.
struct TSecurityLevel
{
    const char *Name;
    const char *Column;
    size_t Offset;
};
extern const std::array<TSecurityLevel, 108> SecurityLevels;

int32_t GetSecurityLevel(const TSecurityControl &ASecurity, const TSecurityLevel &ALevel);
void SetSecurityLevel(TSecurityControl &ASecurity, const TSecurityLevel &ALevel, int32_t AValue);

// Fills the record from the user's row: the dataset reads TBL_SYSTEMUSERS with a parameter "UserName" (any
// letter case) that selects the row. Returns the row's UserID, 0 when there is none. Unless exactly one row
// is found the record stays all zero. User 1 gets every right (levels 2, ResetPeriodStartDates). A missing
// column throws the dataset's field-not-found error.
int ReadUserSecurity(TClientDataSet &ADataSet, const QString &AUserName, TSecurityControl &ASecurity);

// All 947 bytes of the source over the destination; an absent source leaves the destination all zero.
void CopySecurity(TSecurityControl &ADest, const TSecurityControl *ASource);

// ---- the levels' convention (G4): a window opens above 0 and changes at 2 or more

enum TAccessNeed { anOpen, anEdit };
inline bool CanOpen(int ALevel) { return ALevel > 0; }
inline bool CanEdit(int ALevel) { return ALevel >= 2; }
// True when the level allows it; otherwise shows "Permission Denied. Insuficient Privileges." and returns false.
bool CheckAccess(int ALevel, TAccessNeed ANeed = anOpen, QWidget *AParent = nullptr);
