// Two workstations on one stored row, for every kind of save: A reads, B saves, A saves. A is refused with
// "Record not found or changed by another user", B's values stand, nothing of A's save is written and A still
// holds its edits. Editing different rows, both save.

#include "ChartTestHelpers.h"
#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "MedReconcile.h"
#include "PatientListDialogs.h"
#include "TCodeSet.h"
#include "TServicePClaim.h"
#include "NursingCarePlanPreOp.h"
#include "PreAdmissionCheckList.h"
#include "PreOpNursingCare.h"

#include <QCheckBox>
#include <QPushButton>
#include <functional>

class TChartConcurrencyDbTest;

namespace {

constexpr int Seed = 1, ByB = 2, ByA = 3, ByASecond = 4;

// One workstation's window on one row: it reads when opened and holds its edits until it saves. Every value is
// a small number (1 stored first, 2 by B, 3 and 4 by A) that each kind writes into columns of its own types.
class TWorkstation
{
public:
    virtual ~TWorkstation() = default;
    virtual void Edit(int primary, std::optional<int> secondary) = 0;
    virtual QString Save() = 0;                 // the refusal's message; empty when written
    virtual QList<int> OnScreen() const = 0;    // primary and secondary as the window holds them
};

struct TSaveKind
{
    const char *Name;
    std::function<void(TChartConcurrencyDbTest &, int row)> Make;   // stores row 0 or 1 with the seed values
    std::function<std::unique_ptr<TWorkstation>(TChartConcurrencyDbTest &, int row)> Open;
    std::function<QList<int>(TChartConcurrencyDbTest &, int row)> Stored;   // empty when the row is gone
    std::function<void(TChartConcurrencyDbTest &, int row)> OtherChange = {};   // B's own change, when not an edit
    bool NamesWriter = false;   // the refusal names B, who the row records as its last writer
};

int NumberIn(const QString &text) { return text.section(' ', -1).toInt(); }

// A data-aware window: a cached dataset on a connection of its own, applied as the windows apply.
class TDataAwareWindow : public TWorkstation
{
public:
    using TSetter = std::function<void(TClientDataSet &, int)>;
    using TGetter = std::function<int(const TClientDataSet &)>;
    TDataAwareWindow(std::unique_ptr<TSQLConnection> conn, const QString &sql, const QString &table, int key,
                     TSetter setPrimary, TGetter getPrimary, TSetter setSecondary, TGetter getSecondary)
        : FConn(std::move(conn)), FData(FConn.get()), FSet{std::move(setPrimary), std::move(setSecondary)},
          FGet{std::move(getPrimary), std::move(getSecondary)}
    {
        FData.SetCommandText(sql);
        FData.SetUpdateTableName(table);
        FData.ParamByName("K").SetAsInteger(key);
        FData.Open();
    }
    void Edit(int primary, std::optional<int> secondary) override
    {
        FData.Edit();
        FSet[0](FData, primary);
        if (secondary) FSet[1](FData, *secondary);
        FData.Post();
    }
    QString Save() override { return FData.ApplyUpdates(0) == 0 ? QString() : FData.ApplyErrors().front().Message; }
    QList<int> OnScreen() const override { return {FGet[0](FData), FGet[1](FData)}; }

private:
    std::unique_ptr<TSQLConnection> FConn;
    TClientDataSet FData;
    TSetter FSet[2];
    TGetter FGet[2];
};

// A chart window's record of one admission (new when the admission has none), saved through its procedure.
template <class TList> class TChartRecordWindow : public TWorkstation
{
public:
    TChartRecordWindow(const TAdmission &admission, QString primary, QString secondary)
        : FRecord(OpenAdmissionRecord<TList>(admission)), FColumns{std::move(primary), std::move(secondary)}
    {
    }
    void Edit(int primary, std::optional<int> secondary) override
    {
        SetChartValue(*FRecord, FColumns[0], QString("Value %1").arg(primary));
        if (secondary) SetChartValue(*FRecord, FColumns[1], QString("Value %1").arg(*secondary));
    }
    QString Save() override
    {
        try {
            FRecord->Save();
            return {};
        } catch (const ERecordChanged &e) {
            return e.Message();
        }
    }
    QList<int> OnScreen() const override
    {
        return {NumberIn(ChartValue(*FRecord, FColumns[0]).toString()), NumberIn(ChartValue(*FRecord, FColumns[1]).toString())};
    }

private:
    std::unique_ptr<typename TList::TItem> FRecord;
    QString FColumns[2];
};

template <class TList> auto *At(TList &list, int index) { return list.Get(index); }
TServicePClaim *At(TServicePClaimList &list, int index) { return list.GetServicePClaim(index); }

// A list saved as a whole and read again after a save, as its window does: primary is the value of the second
// row written, secondary that of the first, so a refusal must also take back the row already written.
template <class TList> class TListWindow : public TWorkstation
{
public:
    using TItem = std::remove_pointer_t<decltype(At(std::declval<TList &>(), 0))>;
    TListWindow(std::function<std::unique_ptr<TList>()> load, std::function<void(TItem &, int)> set,
                std::function<int(const TItem &)> get)
        : FLoad(std::move(load)), FSet(std::move(set)), FGet(std::move(get)), FList(FLoad())
    {
    }
    void Edit(int primary, std::optional<int> secondary) override
    {
        FSet(*At(*FList, 1), primary);
        if (secondary) FSet(*At(*FList, 0), *secondary);
    }
    QString Save() override
    {
        try {
            FList->Save();
        } catch (const ERecordChanged &e) {
            return e.Message();
        }
        FList = FLoad();
        return {};
    }
    QList<int> OnScreen() const override { return {FGet(*At(*FList, 1)), FGet(*At(*FList, 0))}; }

private:
    std::function<std::unique_ptr<TList>()> FLoad;
    std::function<void(TItem &, int)> FSet;
    std::function<int(const TItem &)> FGet;
    std::unique_ptr<TList> FList;
};

} // namespace

class TChartConcurrencyDbTest : public TChartDbTest
{
protected:
    void SetUp() override
    {
        TChartDbTest::SetUp();
        Admissions[0] = AdmissionPK;
        Admissions[1] = fixture::AddAdmission(Conn(), Patient, Provider, Diagnosis, EncodeDateTime(2020, 6, 1, 8, 0, 0, 0));
    }

public:
    using TChartDbTest::Patient;
    int Admissions[2] = {0, 0};
    int Keys[2] = {0, 0};   // the row of a data-aware kind
    int Insert(TSQLConnection &conn, const QString &sql, const TParamValues &params, const QString &key)
    {
        return conn.ExecScalar(sql + " RETURNING " + key, params).toInt();
    }
    std::unique_ptr<TSQLConnection> Workstation() { return Db().Connect(); }
    std::unique_ptr<TAdmission> AdmissionOf(int row) { return LoadAdmission(Admissions[row]); }
    QList<int> StoredRow(TSQLConnection &conn, const QString &sql, int key,
                         const std::function<QList<int>(const QVariant &, const QVariant &)> &read)
    {
        TSQLQuery q(conn);
        q.SetSQL(sql);
        q.ParamByName("K").SetAsInteger(key);
        q.Open();
        if (q.Eof()) return {};
        return read(q.Fields(0).Value(), q.Fields(1).Value());
    }
    TSQLConnection &Main() { return Conn(); }
    TSQLConnection &Chart() { return ChartConn(); }
};

namespace {

// ---- the kinds of save

TSaveKind AccountRow()
{
    // Money and a date, stored as SQLite keeps them when another program wrote them: a floating sum and a
    // date without a time. Read and compared back, they still match.
    return {"account row",
            [](TChartConcurrencyDbTest &t, int row) {
                t.Keys[row] = t.Admissions[row];
                t.Main().ExecSQL("UPDATE ADMISSION SET Copay = 1.1 + 0.2, AdmitDate = '2026-01-01' WHERE AdmissionPK = :K",
                                 {{"K", t.Keys[row]}});
            },
            [](TChartConcurrencyDbTest &t, int row) -> std::unique_ptr<TWorkstation> {
                return std::make_unique<TDataAwareWindow>(
                    t.Workstation(), "SELECT AdmissionPK, Copay, AdmitDate FROM ADMISSION WHERE AdmissionPK = :K", "ADMISSION",
                    t.Keys[row], [](TClientDataSet &d, int n) { d.FieldByName("Copay").SetAsCurrency(Currency::FromDouble(n + 0.3)); },
                    [](const TClientDataSet &d) { return int(d.FieldByName("Copay").AsCurrency().ToDouble()); },
                    [](TClientDataSet &d, int n) { d.FieldByName("AdmitDate").SetAsDateTime(EncodeDate(2026, 1, n)); },
                    [](const TClientDataSet &d) { return DayOf(d.FieldByName("AdmitDate").AsDateTime()); });
            },
            [](TChartConcurrencyDbTest &t, int row) {
                return t.StoredRow(t.Main(), "SELECT Copay, AdmitDate FROM ADMISSION WHERE AdmissionPK = :K", t.Keys[row],
                                   [](const QVariant &copay, const QVariant &admit) {
                                       return QList<int>{int(copay.toLongLong() / 10000),
                                                         DayOf(ToStorage(ftDateTime, admit).toDouble())};
                                   });
            }};
}

// A data-aware window on a row of two text-or-number columns.
TSaveKind DataAwareKind(const char *name, const QString &table, const QString &key, const QString &insert,
                        const QString &primary, const QString &primaryText, const QString &secondary, const QString &secondaryText)
{
    const auto text = [](const QString &format, int n) { return format.isEmpty() ? TValue(n) : TValue(format.arg(n)); };
    const auto number = [](const QVariant &v) { return v.typeId() == QMetaType::QString ? NumberIn(v.toString()) : v.toInt(); };
    return {name,
            [=](TChartConcurrencyDbTest &t, int row) {
                t.Keys[row] = t.Insert(t.Main(), insert, {{"P", text(primaryText, Seed)}, {"S", text(secondaryText, Seed)}}, key);
            },
            [=](TChartConcurrencyDbTest &t, int row) -> std::unique_ptr<TWorkstation> {
                const auto set = [=](const QString &column, const QString &format) {
                    return [=](TClientDataSet &d, int n) {
                        if (format.isEmpty()) d.FieldByName(column).SetAsInteger(n);
                        else d.FieldByName(column).SetAsString(format.arg(n));
                    };
                };
                const auto get = [=](const QString &column) {
                    return [=](const TClientDataSet &d) { return NumberIn(d.FieldByName(column).AsString()); };
                };
                return std::make_unique<TDataAwareWindow>(
                    t.Workstation(), QString("SELECT * FROM %1 WHERE %2 = :K").arg(table, key), table, t.Keys[row],
                    set(primary, primaryText), get(primary), set(secondary, secondaryText), get(secondary));
            },
            [=](TChartConcurrencyDbTest &t, int row) {
                return t.StoredRow(t.Main(), QString("SELECT %1, %2 FROM %3 WHERE %4 = :K").arg(primary, secondary, table, key),
                                   t.Keys[row], [=](const QVariant &p, const QVariant &s) { return QList<int>{number(p), number(s)}; });
            }};
}

template <class TList>
TSaveKind ChartKind(const char *name, const QString &primary, const QString &secondary, bool stored, bool namesWriter = false)
{
    using T = typename TList::TItem;
    return {name,
            [=](TChartConcurrencyDbTest &t, int row) {
                if (!stored) return;   // both workstations open the admission's new record
                T record;
                SetChartValue(record, "PatientPK", t.Patient);
                SetChartValue(record, "AdmissionPK", t.Admissions[row]);
                SetChartValue(record, primary, QString("Value %1").arg(Seed));
                SetChartValue(record, secondary, QString("Value %1").arg(Seed));
                record.Save();
            },
            [=](TChartConcurrencyDbTest &t, int row) -> std::unique_ptr<TWorkstation> {
                return std::make_unique<TChartRecordWindow<TList>>(*t.AdmissionOf(row), primary, secondary);
            },
            [=](TChartConcurrencyDbTest &t, int row) -> QList<int> {
                auto list = TList::GetAllForAdmission(t.Admissions[row]);
                if (!list) return {};
                EXPECT_EQ(list->Count(), 1);
                return {NumberIn(ChartValue(*list->Get(0), primary).toString()), NumberIn(ChartValue(*list->Get(0), secondary).toString())};
            },
            {},
            namesWriter};
}

TSaveKind MedicationList(bool removedByB)
{
    TSaveKind kind{removedByB ? "medication list, a row removed" : "medication list",
                   [](TChartConcurrencyDbTest &t, int row) {
                       for (const char *drug : {"Aspirin", "Metformin"})
                           t.Chart().ExecSQL("INSERT INTO MedReconcile (PatientPK, AdmissionPK, DrugName, Dosage) VALUES (:P, :A, :D, :S)",
                                             {{"P", t.Patient}, {"A", t.Admissions[row]}, {"D", drug}, {"S", QString("Dose %1").arg(Seed)}});
                   },
                   [](TChartConcurrencyDbTest &t, int row) -> std::unique_ptr<TWorkstation> {
                       const int admission = t.Admissions[row];
                       return std::make_unique<TListWindow<TMedReconcileList>>(
                           [admission] { return TMedReconcileList::GetAllForAdmission(admission); },
                           [](TMedReconcile &m, int n) { m.SetDosage(QString("Dose %1").arg(n)); },
                           [](const TMedReconcile &m) { return NumberIn(m.Dosage()); });
                   },
                   [](TChartConcurrencyDbTest &t, int row) -> QList<int> {
                       auto list = TMedReconcileList::GetAllForAdmission(t.Admissions[row]);
                       if (!list || list->Count() < 2) return {};
                       return {NumberIn(list->Get(1)->Dosage()), NumberIn(list->Get(0)->Dosage())};
                   }};
    if (removedByB)
        kind.OtherChange = [](TChartConcurrencyDbTest &t, int row) {
            t.Chart().ExecSQL("DELETE FROM MedReconcile WHERE AdmissionPK = :A AND DrugName = 'Metformin'", {{"A", t.Admissions[row]}});
        };
    return kind;
}

// The lines of a claim, saved as the claim window saves them: the quantity of each line.
TSaveKind ClaimLines()
{
    const auto claim = [](int row) { return 900 + row; };
    return {"claim lines",
            [=](TChartConcurrencyDbTest &t, int row) {
                for (int line = 1; line <= 2; ++line)
                    t.Main().ExecSQL("INSERT INTO SERVICEPCLAIM (PCLAIMPK, CLAIMLINENO, QUANTITY) VALUES (:C, :L, :Q)",
                                     {{"C", claim(row)}, {"L", line}, {"Q", Seed}});
            },
            [=](TChartConcurrencyDbTest &, int row) -> std::unique_ptr<TWorkstation> {
                return std::make_unique<TListWindow<TServicePClaimList>>(
                    [=] { return TServicePClaimList::GetAllForClaim(claim(row)); },
                    [](TServicePClaim &l, int n) { l.SetQuantity(n); }, [](const TServicePClaim &l) { return l.Quantity(); });
            },
            [=](TChartConcurrencyDbTest &t, int row) -> QList<int> {
                auto lines = TServicePClaimList::GetAllForClaim(claim(row));
                if (!lines || lines->Count() < 2) return {};
                return {lines->GetServicePClaim(1)->Quantity(), lines->GetServicePClaim(0)->Quantity()};
            }};
}

// Two codes of one code ID, saved through the code-set list: the short description of each.
TSaveKind CodeSetList()
{
    const auto id = [](int row) { return QString("CONC%1").arg(row); };
    // In the order of their keys, which the code look-ups do not promise.
    const auto load = [id](TChartConcurrencyDbTest &t, int row) {
        auto list = std::make_unique<TCodesetList>();
        TSQLQuery q(t.Main());
        q.SetSQL("SELECT CodeSetPK FROM CODESET WHERE CodeID = :K ORDER BY CodeSetPK");
        q.ParamByName("K").SetAsString(id(row));
        for (q.Open(); !q.Eof(); q.Next()) list->Add(TCodesetList::GetSingleCode(q.Fields(0).AsInteger()));
        return list;
    };
    return {"code-set list",
            [=](TChartConcurrencyDbTest &t, int row) {
                if (!t.Main().ExecScalar("SELECT 1 FROM CODETYPE WHERE CODETYPEPK = 77").isValid())
                    t.Main().ExecSQL("INSERT INTO CODETYPE (CODETYPEPK, DESCRIPT, MODSEPARATOR, USEDFOR, BILLING) "
                                     "VALUES (77, 'Concurrency', '-', 1, 'T')");
                for (int code = 0; code < 2; ++code)
                    fixture::AddCode(t.Main(), id(row), QString("Desc %1").arg(Seed), 77);
            },
            [=](TChartConcurrencyDbTest &t, int row) -> std::unique_ptr<TWorkstation> {
                return std::make_unique<TListWindow<TCodesetList>>(
                    [=, &t] { return load(t, row); },
                    [](TCodeSet &c, int n) { c.SetShortDesc(QString("Desc %1").arg(n)); },
                    [](const TCodeSet &c) { return NumberIn(c.ShortDesc()); });
            },
            [=](TChartConcurrencyDbTest &t, int row) -> QList<int> {
                auto codes = load(t, row);
                if (codes->Count() < 2) return {};
                return {NumberIn(codes->GetCodeset(1)->ShortDesc()), NumberIn(codes->GetCodeset(0)->ShortDesc())};
            }};
}

std::vector<TSaveKind> Kinds()
{
    return {AccountRow(),
            DataAwareKind("appointment", "APPOINTMENT", "APPOINTMENTPK",
                          "INSERT INTO APPOINTMENT (ROOM, APPTMESSAGE) VALUES (:P, :S)", "ROOM", "Room %1", "APPTMESSAGE", "Message %1"),
            DataAwareKind("progress note", "PROGRESSNOTE", "PROGRESSNOTEPK",
                          "INSERT INTO PROGRESSNOTE (NOTE, ADDEDBY) VALUES (:P, :S)", "NOTE", "Note %1", "ADDEDBY", "Nurse %1"),
            DataAwareKind("user record", "TBL_SYSTEMUSERS", "UserID",
                          "INSERT INTO TBL_SYSTEMUSERS (SCHEDULER, UserName) VALUES (:P, :S)", "SCHEDULER", "", "UserName", "USER %1"),
            ChartKind<TNursingCarePlanPreOpList>("pre-op care plan", "LearnPrefOtherText", "LearnBarrierOtherText", true),
            ChartKind<TNursingCarePlanPreOpList>("pre-op care plan, both new", "LearnPrefOtherText", "LearnBarrierOtherText", false),
            ChartKind<TPreAdmissionCheckListList>("pre-admission checklist", "TestOtherComments", "ClearanceComments", true, true),
            MedicationList(false),
            MedicationList(true),
            ClaimLines(),
            CodeSetList()};
}

} // namespace

TEST_F(TChartConcurrencyDbTest, AStaleSaveIsRefusedAndWritesNothingForEveryKindOfSave)
{
    for (const TSaveKind &kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        kind.Make(*this, 0);
        CurrentUserName = "NURSE A";
        auto a = kind.Open(*this, 0);
        CurrentUserName = "NURSE B";
        if (kind.OtherChange) {
            kind.OtherChange(*this, 0);
        } else {
            auto b = kind.Open(*this, 0);
            b->Edit(ByB, std::nullopt);
            ASSERT_EQ(b->Save(), "");
        }
        const QList<int> afterB = kind.Stored(*this, 0);

        CurrentUserName = "NURSE A";
        a->Edit(ByA, ByASecond);
        const QString refusal = a->Save();
        EXPECT_TRUE(refusal.startsWith(RecordChangedText)) << refusal.toStdString();
        if (kind.NamesWriter) {
            EXPECT_TRUE(refusal.contains("NURSE B")) << refusal.toStdString();
        }
        EXPECT_EQ(kind.Stored(*this, 0), afterB);
        EXPECT_EQ(a->OnScreen(), (QList<int>{ByA, ByASecond}));
        if (!kind.OtherChange) {
            EXPECT_EQ(afterB.value(0), ByB);
        }
    }
}

TEST_F(TChartConcurrencyDbTest, WorkstationsEditingDifferentRowsBothSave)
{
    for (const TSaveKind &kind : Kinds()) {
        if (kind.OtherChange) continue;
        SCOPED_TRACE(kind.Name);
        kind.Make(*this, 0);
        kind.Make(*this, 1);
        auto a = kind.Open(*this, 0);
        auto b = kind.Open(*this, 1);
        b->Edit(ByB, std::nullopt);
        ASSERT_EQ(b->Save(), "");
        a->Edit(ByA, ByASecond);
        EXPECT_EQ(a->Save(), "");
        // A saves again from the same window: its own first save is no other user's change.
        a->Edit(ByA, Seed);
        EXPECT_EQ(a->Save(), "");
        EXPECT_EQ(kind.Stored(*this, 0), (QList<int>{ByA, Seed}));
        EXPECT_EQ(kind.Stored(*this, 1).value(0), ByB);
    }
}

TEST_F(TChartConcurrencyDbTest, TheWindowsShowTheRefusalKeepTheEditsAndReloadWhenAsked)
{
    // A data-aware window: No keeps the edit for another try, Yes shows the stored row.
    Conn().ExecSQL("UPDATE ADMISSION SET Copay = 5 WHERE AdmissionPK = :K", {{"K", AdmissionPK}});
    auto conn = Db().Connect();
    TClientDataSet data(conn.get());
    data.SetCommandText("SELECT AdmissionPK, Copay FROM ADMISSION WHERE AdmissionPK = :K");
    data.SetUpdateTableName("ADMISSION");
    data.ParamByName("K").SetAsInteger(AdmissionPK);
    data.Open();
    Conn().ExecSQL("UPDATE ADMISSION SET Copay = 7 WHERE AdmissionPK = :K", {{"K", AdmissionPK}});
    data.Edit();
    data.FieldByName("Copay").SetAsCurrency(Currency::FromDouble(9));
    testsupport::ClearShown();
    testsupport::Answer(mrYes);   // "Apply Updates?"
    testsupport::Answer(mrOk);    // the refusal
    testsupport::Answer(mrNo);    // reload?
    EXPECT_FALSE(ConfirmApplyUpdates(data));
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{ApplyUpdatesText, RecordChangedText, ReloadChangedText}));
    EXPECT_EQ(data.FieldByName("Copay").AsCurrency(), Currency::FromDouble(9));
    for (int answer : {mrYes, mrOk, mrYes}) testsupport::Answer(answer);
    EXPECT_FALSE(ConfirmApplyUpdates(data));
    EXPECT_EQ(data.ChangeCount(), 0);
    EXPECT_EQ(data.FieldByName("Copay").AsCurrency(), Currency::FromDouble(7));

    // A chart window: the same message and question, then the stored record on screen.
    TNursingCarePlanPreOp stored;
    stored.SetPatientPK(Patient);
    stored.SetAdmissionPK(AdmissionPK);
    stored.Save();
    auto form = Open<TfmPreOpNursingCarePlan>();
    TNursingCarePlanPreOp other = *TNursingCarePlanPreOpList::GetAllForAdmission(AdmissionPK)->Extract(0);
    other.SetLearnPrefAudio(true);
    other.Save();
    form->CheckBox("LearnPrefVerbal")->setChecked(true);
    testsupport::ClearShown();
    testsupport::Answer(mrOk);
    testsupport::Answer(mrNo);
    form->btnSaveClick();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{RecordChangedText, ReloadChangedText}));
    EXPECT_TRUE(form->CheckBox("LearnPrefVerbal")->isChecked());
    EXPECT_FALSE(TNursingCarePlanPreOpList::GetAllForAdmission(AdmissionPK)->Get(0)->LearnPrefVerbal());
    testsupport::Answer(mrOk);
    testsupport::Answer(mrYes);
    form->btnSaveClick();
    EXPECT_FALSE(form->CheckBox("LearnPrefVerbal")->isChecked());
    EXPECT_TRUE(form->CheckBox("LearnPrefAudio")->isChecked());

    // The medical history's list dialogs: a line changed at another workstation refuses the save with the same
    // question; No keeps the typed line, Yes shows the lines as stored now and the dialog saves from there.
    const auto listDialog = [this](auto dialogType, const QString &table, const QString &column, int gridColumn) {
        SCOPED_TRACE(table.toStdString());
        ChartConn().ExecSQL(QString("INSERT INTO %1 (PatientPK, %2) VALUES (:P, 'Stored')").arg(table, column), {{"P", Patient}});
        typename decltype(dialogType)::type dialog(nullptr, *TPatientList::GetSinglePatient(Patient));
        auto &source = dialog.Source();
        ChartConn().ExecSQL(QString("UPDATE %1 SET %2 = 'Other'").arg(table, column));
        source.setData(source.index(0, gridColumn), "Typed");
        const auto shown = [&] { return source.data(source.index(0, gridColumn), Qt::DisplayRole).toString(); };
        testsupport::ClearShown();
        testsupport::Answer(mrOk);
        testsupport::Answer(mrNo);
        dialog.btnOK->click();
        ASSERT_EQ(testsupport::ShownTexts().size(), 2);
        EXPECT_TRUE(testsupport::ShownTexts().value(0).startsWith(RecordChangedText));
        EXPECT_EQ(testsupport::ShownTexts().value(1), ReloadChangedText);
        EXPECT_NE(dialog.result(), mrOk);
        EXPECT_EQ(shown(), "Typed");
        EXPECT_EQ(ChartConn().ExecScalar(QString("SELECT %1 FROM %2").arg(column, table)).toString(), "Other");
        testsupport::Answer(mrOk);
        testsupport::Answer(mrYes);
        dialog.btnOK->click();
        EXPECT_EQ(shown(), "Other");
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), mrOk);
    };
    listDialog(std::type_identity<TfmPatientAllergies>(), "PatientAllergy", "Allergy", 1);
    listDialog(std::type_identity<TfmPatientHospitalizations>(), "PatientHospitalization", "HospitalizationReason", 1);
}

TEST_F(TChartConcurrencyDbTest, ARowTakenOutHereAfterAnotherWorkstationChangedItIsRefusedAndStays)
{
    Main().ExecSQL("INSERT INTO SERVICEPCLAIM (PCLAIMPK, CLAIMLINENO, QUANTITY) VALUES (950, 1, 1)");
    Chart().ExecSQL("INSERT INTO MedReconcile (PatientPK, AdmissionPK, DrugName, Dosage) VALUES (:P, :A, 'Aspirin', 'Dose 1')",
                    {{"P", Patient}, {"A", AdmissionPK}});
    const auto lineCount = [&] { return Main().ExecScalar("SELECT COUNT(*) FROM SERVICEPCLAIM WHERE PCLAIMPK = 950").toInt(); };
    const auto medicationCount = [&] {
        return Chart().ExecScalar("SELECT COUNT(*) FROM MedReconcile WHERE AdmissionPK = :A", {{"A", AdmissionPK}}).toInt();
    };
    for (const bool changedByB : {true, false}) {
        SCOPED_TRACE(changedByB ? "changed by B" : "unchanged");
        auto lines = TServicePClaimList::GetAllForClaim(950);
        auto medications = TMedReconcileList::GetAllForAdmission(AdmissionPK);
        ASSERT_TRUE(lines && medications);
        const TServicePClaim line = *lines->GetServicePClaim(0);
        const TMedReconcile &medication = *medications->Get(0);
        if (changedByB) {
            Main().ExecSQL("UPDATE SERVICEPCLAIM SET QUANTITY = 2 WHERE PCLAIMPK = 950");
            Chart().ExecSQL("UPDATE MedReconcile SET Dosage = 'Dose 2' WHERE AdmissionPK = :A", {{"A", AdmissionPK}});
            EXPECT_THROW(line.Delete(), ERecordChanged);
            EXPECT_THROW(DeleteChartRows("MedReconcile", {{medication.MedReconcilePK(), medication.RowVersion()}}), ERecordChanged);
            EXPECT_EQ(lineCount(), 1);
            EXPECT_EQ(medicationCount(), 1);
        } else {
            line.Delete();
            DeleteChartRows("MedReconcile", {{medication.MedReconcilePK(), medication.RowVersion()}});
            EXPECT_EQ(lineCount(), 0);
            EXPECT_EQ(medicationCount(), 0);
        }
    }
}
