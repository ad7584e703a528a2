#pragma once
// The registration windows' database tests: the windows read through the program's main connection, the user's
// preferences and the signed-in user's rights; rows of the master tables are added in a line.

#include "CommonRoutines.h"
#include "TDataServices.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDialog>
#include <functional>
#include <memory>

inline const QString PermissionDenied = "Permission Denied. Insuficient Privileges.";

class TRegistrationDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        SetApplicationName("Billing");
        PreferencesFolder.clear();
        MainConnection = &Conn();
        FMain = std::make_unique<TdmMain>(nullptr, true);
        Rights().BillingModule = 2;
        Rights().DBMaintain = 2;
    }
    void TearDown() override
    {
        FMain.reset();
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
    TSecurityControl &Rights() { return FMain->MySecurity; }

    int Insert(const QString &ATable, const QString &AKey, const TParamValues &AValues)
    {
        QStringList columns, params;
        for (const auto &[name, value] : AValues) {
            columns << name;
            params << ":" + name;
        }
        return Conn()
            .ExecScalar(QString("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4").arg(ATable, columns.join(", "), params.join(", "), AKey),
                        AValues)
            .toInt();
    }
    QVariant Value(const QString &ASql, const TParamValues &AParams = {}) { return Conn().ExecScalar(ASql, AParams); }
    int Count(const QString &ATable) { return Value("SELECT COUNT(*) FROM " + ATable).toInt(); }

    int AddPayer(const QString &ACode, const QString &AName, const TParamValues &AMore = {})
    {
        TParamValues values = {{"INSURANCEID", ACode}, {"DESCRIPT", AName}};
        values.insert(values.end(), AMore.begin(), AMore.end());
        return Insert("INSURANCE", "INSURANCEPK", values);
    }
    int AddSpecialty(const QString &ACode, const QString &AName)
    {
        return Insert("SPECIALTY", "SPECIALTYPK", {{"SPECIALTYID", ACode}, {"DESCRIPT", AName}, {"REFERENCEID", "207X"}});
    }

private:
    std::unique_ptr<TdmMain> FMain;
};

// The next modal dialog must be a T; the handler works it and gives its result.
template <class T> void OnModalOf(std::function<int(T &)> AHandler)
{
    testsupport::OnModal([AHandler](QDialog &d) {
        auto *dialog = dynamic_cast<T *>(&d);
        if (!dialog) {
            ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
            return int(mrCancel);
        }
        return AHandler(*dialog);
    });
}

// Replaces a service for the scope of a test and puts the old one back.
template <class F> class TServiceScope
{
public:
    TServiceScope(F &AService, F AReplacement) : FService(AService), FSaved(AService) { AService = std::move(AReplacement); }
    ~TServiceScope() { FService = FSaved; }
    TServiceScope(const TServiceScope &) = delete;
    TServiceScope &operator=(const TServiceScope &) = delete;

private:
    F &FService;
    F FSaved;
};
