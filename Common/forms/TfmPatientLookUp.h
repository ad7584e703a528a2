#pragma once
// The patient look-up every program picks a patient with ("Patient Look Up"): search by patient ID, last name
// (optionally "Last, First" and the previous last name), first name or a full SSN; a detail panel of the
// focused patient; the user's recently chosen patients in a list of their own.
//
// The look-up opens with the focus in its search box. The selection follows what was searched: the first match,
// or none. A recent patient is chosen only from its own list and never stands selected among the results; typing
// or searching clears a recent choice. Enter (or OK) picks the selected result only when the list shows the
// search of the text now typed: typed but not yet looked up, Enter looks it up and waits for the next Enter.
//
//   bool restricted, collections, lawsuit;
//   const int pk = TfmPatientLookUp::Execute(0, UserRights().UserID, restricted, collections, lawsuit, false);
//   // pk: the chosen PATIENTPK, -1 nothing chosen, 0 "&New" pressed
//
// Each search is one query on PATIENT with every value bound; the grid is sorted locally by the search field.
// An SSN search finds the patient whose SSN is exactly the nine typed digits (hyphens and blanks ignored): SSNs
// are stored encrypted, and the same SSN always encrypts to the same text, so there is no partial SSN search.
// Users other than user 1 without PatientAccess 2 see only the patients of their providers' caseloads and the
// patients without a caseload.

#include "Guard.h"
#include "Params.h"
#include "TSearchList.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
class TDBGrid;
class TRadioGroup;
class TSQLConnection;

// The report explorer's older form of the look-up, with which its report scripts pick a patient: over the
// explorer's own connection, without the recent patients, the previous last name and "Last, First" (the last-name
// box is the start of the last name, searched as typed), without red rows and the Lawsuit row; only Restricted is
// returned. Each query text it builds is handed to Log (the report-script log) when there is one.
struct TReportExplorerLookUp
{
    TSQLConnection *Connection = nullptr;
    std::function<void(const QString &)> Log;
};

class TfmPatientLookUp : public QDialog
{
    Q_OBJECT
public:
    // AFormMode 0 picks ("&OK" shown, the close button "&Cancel"), other values browse ("&Close").
    // AReturnNew shows "&New".
    TfmPatientLookUp(QWidget *AOwner, int AFormMode, int AUserID, bool AReturnNew);
    TfmPatientLookUp(QWidget *AOwner, int AFormMode, int AUserID, const TReportExplorerLookUp &AExplorer);
    ~TfmPatientLookUp() override;

    // Shows the look-up modally: the chosen patient's key after OK (its three flags set), 0 after "&New",
    // -1 when closed without a choice (the flags false).
    static int Execute(int AFormMode, int AUserID, bool &ARestricted, bool &ACollections, bool &ALawsuit,
                       bool AReturnNew);
    // The report explorer's form in picking mode: the chosen key (-1 none) and its restricted flag.
    static int ExecuteForReportExplorer(const TReportExplorerLookUp &AExplorer, int AUserID, bool &ARestricted);

    bool NewPatient() const { return FNewPatient; }
    int PatientPK() const { return FPatientPK; }
    QString LastName() const { return FLastName; }
    QString FirstName() const { return FFirstName; }
    bool Restricted() const { return FRestricted; }
    bool Collections() const { return FCollections; }
    bool Lawsuit() const { return FLawsuit; }
    TSearchList &Recent() { return FRecent; }

    // ---- controls
    TRadioGroup *rgSearch;              // "Order By Code", "Order By Last", "Order By First", "Order By SSN"
    QCheckBox *cbPreviousLastName;      // "Show/Search Previous Last Name"
    QRadioButton *rbSearchAsIType;
    QRadioButton *rbClickLookUp;
    QLineEdit *ebCode, *ebLast, *ebFirst, *ebSSN;   // one search box per search field
    QCheckBox *cbIncludeCandidates;
    QCheckBox *cbOnlyShowActive;
    QGroupBox *gbPatients;
    TDBGrid *tvPatient;
    QGroupBox *gbRecent;                // "Recent Patients": the user's recently chosen ones, most recent first
    QListWidget *lbRecent;              // item data: the patient's key; nothing selected at first
    QTreeWidget *vgPatientDetail;
    QPushButton *btnNew;
    QPushButton *btnOK;
    QPushButton *btnClose;
    TClientDataSet *cdsPatient;

    // ---- behaviour
    // The one place that queries the results: the search of the visible search box (AInitial: the first one).
    // ADeferDetail (typing): the detail panel is cleared and filled once typing pauses for DetailDelayMs.
    void RunSearch(bool AInitial, bool ADeferDetail = false);
    static constexpr int DetailDelayMs = 250;
    // The find buttons and Shift+Enter: search.
    void LookUp();
    // Whether the results show the search of the text now in the search box.
    bool ResultsAreCurrent() const;
    void rgSearchClick();
    void btnOKClick();
    void btnNewClick();
    void btnCloseClick();
    // The value of a row of the detail panel ("Age", "PriPayer", "NextAppointment", ...).
    QString DetailValue(const QString &AField) const { return FDetail.value(AField); }
    QLineEdit *SearchBox() const;

    // The typed text without single quotes, percent and at signs.
    static QString CleanSearchText(const QString &AText);
    // "Last, First": the part before the first comma as typed, and the trimmed part after it.
    static void SplitLastFirst(const QString &AText, QString &ALast, QString &AFirst);
    // A text as the database's UPPER makes it on every engine: ASCII letters in capitals, the rest as it is.
    static QString SearchKey(const QString &AText);
    // The grid reads the first PageRows matches in its order, and PageRows more each time it is scrolled to its end.
    static constexpr int PageRows = 100;
    // The statement of the search now typed: its condition, the grid's order and at most ARows rows.
    QString SearchQuery(TParamValues &AParams, int ARows);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void reject() override;

private:
    TRepeatGuard FSearchGuard;   // a search as typed that fails says so once
    TfmPatientLookUp(QWidget *AOwner, int AFormMode, int AUserID, bool AReturnNew, const TReportExplorerLookUp *AExplorer);
    void BuildDetailPanel();
    void FillPatientDetail();
    void LoadRecent();
    // The patient row of the key (the restricted, collections and lawsuit flags with it) chosen with OK.
    void Choose(int APatientPK, const QString &ALast, const QString &AFirst, bool ARestricted, bool ACollections,
                bool ALawsuit);
    // The search the results show: the field, the option and the text.
    QString SearchSignature() const;
    // The candidates, active and caseload conditions every query of the form adds.
    QString VisibilityFilter(TParamValues &AParams) const;
    void ShowDetail();
    QString SearchCondition(TParamValues &AParams);
    // "The key column starts with the text" (its LIKE wildcards kept), with parameters named after AName.
    QString StartsWith(const QString &AKeyColumn, const QString &AText, const QString &AName, TParamValues &AParams) const;
    void SearchTextChanged();
    // The grid was scrolled to its end: the next page of matches, the current row kept.
    void ReadMoreRows();
    // The grid's rows read by the statement, on the patient of the key (the first row when -1 or not among them).
    void ReadRows(const QString &ASQL, const TParamValues &AParams, int ACurrentPK);
    void PreviousLastNameClick();
    void FormCreate();
    void FormDestroy();

    int FUserID;
    TSQLConnection *FConnection;
    bool FExplorer;                     // the report explorer's form
    std::function<void(const QString &)> FLog;
    int FPatientPK = -1;
    QString FSQL;
    bool FNewPatient = false;
    QString FLastName, FFirstName;
    TSearchList FRecent;
    bool FInitialising = true;
    bool FRestricted = false, FCollections = false, FLawsuit = false;
    bool FSearching = false;            // the after-scroll handler is detached while a search runs
    QString FShownSearch;               // SearchSignature() of the results shown
    int FRowLimit = PageRows;           // how many matches the grid has asked for
    bool FMoreRows = false;             // the database may hold more matches than the grid has read
    QMap<QString, QString> FDetail;     // the focused patient's detail row, by field
    QMap<QString, QTreeWidgetItem *> FDetailItems;
    QTimer *FDetailTimer;               // fills the detail panel once typing pauses
};
