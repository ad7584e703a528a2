#pragma once
// The base of the four sections of the surgical care protocol (PreOp, OR, PACU, Floor): the admission's one
// SCIPProtocol row (found by the admission, appended when there is none), its answers, and the save that adds one
// history row per saved change ("Add" the first time a section is filled, "Edit" after).
//
// A section declares its yes/no answers (radio buttons "Yes" -1 / "No" 0 and, for three-way answers, "N/A" 1)
// and its time entries; the base shows them from the row at load and writes them back at save. Every way out but
// OK asks "Discard changes to record?" when anything was changed; No keeps the dialog open.
//
//   TfmSCIPOR section(this, protocolPK, admissionPK);
//   if (ShowModal(section) == mrOk) view.Reload();

#include "ClientDataSet.h"
#include "TfmBaseModalForm.h"

#include <QVariantList>
#include <vector>

class QLineEdit;
class TDBEdit;
class TDBRadioGroup;
class TRadioGroup;

// A yes/no answer shown for a stored value: two-way answers "Yes" unless 0; three-way "Yes" below 0, "No" at 0,
// "N/A" above 0. The index of the radio button (0 "Yes", 1 "No", 2 "N/A").
int AnswerIndex(int AStored, bool AThreeWay);
int AnswerValue(int AIndex);   // -1, 0, 1
// The protocol view's text of a stored answer: two-way "No" for 0 or NULL, else "Yes"; three-way "No" for 0,
// "Yes" for -1, "N/A" for anything else, NULL included.
QString AnswerText(const TField &AField, bool AThreeWay);

class TfmSCIPBase : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // ASCIPPRotocolPK: the admission's protocol, -1 when it has none yet (the row is found by the admission).
    TfmSCIPBase(QWidget *AOwner, int ASCIPPRotocolPK, int AAdmissionPK);

    int SCIPProtocolPK() const { return FSCIPPRotocolPK; }
    int UpdateType() const { return FUpdateType; }   // 0 "Add", 1 "Edit"

    TClientDataSet *cdsSCIPProtocol;

    // A radio group of a yes/no answer of the field ("Yes", "No"[, "N/A"]).
    TRadioGroup *AddAnswer(const QString &ACaption, const QString &AField, bool AThreeWay, QWidget *AParent);
    // A text or number entry of the field, named "eb" + the field.
    TDBEdit *AddEdit(const QString &AField, QWidget *AParent);
    // The MRSA result of the field: a radio group storing the chosen item's text.
    TDBRadioGroup *AddMRSA(const QStringList &AItems, const QString &AField, QWidget *AParent);
    // A time entry of the field. Its date part comes from ADateEdit when one is given and holds a date, else it is
    // the stored one, else the day of the surgery.
    QLineEdit *AddTime(const QString &AField, QWidget *AParent, QLineEdit *ADateEdit = nullptr);
    // Whether anything shown differs from what was loaded, or the row holds changes.
    bool Changed();

protected:
    // Loads the row, runs the section's LoadSection, then shows the answers and times.
    void Load();
    // The section's defaults for a first filling and FUpdateType.
    virtual void LoadSection() = 0;
    // The section's checks (after the answers and times are written into the row); false keeps the dialog open.
    virtual bool CheckSection() { return true; }
    virtual QString SectionName() const = 0;
    // Copies the answers and times into the row, checks, draws a key for a new row, applies and records the change.
    bool ValidateAndSave() override;
    void done(int AResult) override;
    // Sets an answer's field and its radio buttons.
    void SetAnswer(const QString &AField, int AValue);
    void AddProtocolHistory(const QString &ASection);
    TRadioGroup *AnswerGroup(const QString &AField) const;
    QLineEdit *TimeEdit(const QString &AField) const;

    int FSCIPPRotocolPK;
    int FAdmissionPK;
    int FUpdateType = 0;

private:
    struct TAnswer
    {
        TRadioGroup *Group;
        QString Field;
        bool ThreeWay;
        int Loaded;
    };
    struct TTimeEntry
    {
        QLineEdit *Edit;
        QLineEdit *DateEdit;
        QString Field;
        QString Loaded;
        QString LoadedDate;
    };
    void ShowEntries();
    void WriteEntries();
    QVariantList RowValues() const;
    std::vector<TAnswer> FAnswers;
    std::vector<TTimeEntry> FTimes;
    TDateTime FSurgeryDay = 0;
    QVariantList FLoadedValues;   // the row as the section showed it first
};
