#pragma once
// The fixture of the admission, charge-line, coverage, pending and billing-note windows: a test database as the
// program's main connection, a main data module holding the signed-in user's rights, the code types, and rows
// of patients, payers, plans, coverages, providers, locations, codes and admissions.

#include "../units/CodeSetFixtures.h"
#include "CommonRoutines.h"
#include "FormsTestHelpers.h"
#include "RegistrationServices.h"
#include "TDataServices.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <cstring>
#include <memory>

inline const QString Denied = "Permission Denied. Insuficient Privileges.";

class TAdmissionDbTest : public TFormDbTest
{
protected:
    void SetUp() override
    {
        TFormDbTest::SetUp();
        FMain = std::make_unique<TdmMain>(nullptr, true);
        CurrentUserName = "clerk";
        SetLevel("BillingModule", 2);
        codesetfixtures::AddCodeTypes(Conn());
    }
    void TearDown() override
    {
        FMain.reset();
        TFormDbTest::TearDown();
    }

    TSecurityControl &Rights() { return FMain->MySecurity; }
    void SetLevel(const char *AName, int AValue)
    {
        for (const TSecurityLevel &level : SecurityLevels)
            if (std::strcmp(level.Name, AName) == 0) return SetSecurityLevel(Rights(), level, AValue);
        ADD_FAILURE() << "no level " << AName;
    }

    int Add(const codesetfixtures::TCodeRow &ARow) { return codesetfixtures::AddCode(Conn(), ARow); }

    void AddPatient(int APK, const QString &ALast, const QString &AFirst)
    {
        Conn().ExecSQL("INSERT INTO PATIENT (PatientPK, LName, FName) VALUES (:PK, :L, :F)",
                       {{"PK", APK}, {"L", ALast}, {"F", AFirst}});
    }
    // A payer with one plan; the plan's key is the payer's.
    void AddPayer(int APK, const QString &AName, const QString &ASelfPay = "F", const QString &AMedicare = "F")
    {
        Conn().ExecSQL("INSERT INTO INSURANCE (InsurancePK, Descript, SelfPay, Medicare) VALUES (:PK, :D, :S, :M)",
                       {{"PK", APK}, {"D", AName}, {"S", ASelfPay}, {"M", AMedicare}});
        Conn().ExecSQL("INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK, Descript, PlanNo) VALUES (:PK, :PK, :D, :N)",
                       {{"PK", APK}, {"D", AName + " Plan"}, {"N", "PN-" + QString::number(APK)}});
    }
    void AddCoverage(int APK, int APatientPK, int APlanPK, const QString &ASequence = "P")
    {
        Conn().ExecSQL("INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, InsurancePlanPK, StartDate, "
                       "InsuranceSequence) VALUES (:PK, :P, :I, :S, :Q)",
                       {{"PK", APK}, {"P", APatientPK}, {"I", APlanPK}, {"S", DateTimeValue(EncodeDate(2020, 1, 1))},
                        {"Q", ASequence}});
    }
    void AddProvider(int APK, const QString &ALast, const QString &AFirst, const QString &AActive = "T")
    {
        Conn().ExecSQL("INSERT INTO PROVIDER (ProviderPK, LastOrgName, FName, Internal, IsActive) VALUES (:PK, :L, :F, 'T', :A)",
                       {{"PK", APK}, {"L", ALast}, {"F", AFirst}, {"A", AActive}});
    }
    void AddLocation(int APK, const QString &AName)
    {
        Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT, ACTIVE) VALUES (:PK, :D, -1)", {{"PK", APK}, {"D", AName}});
    }
    // An admission of the kind with the patient, date and (when above 0) coverage, provider and principal procedure.
    void AddAdmission(int APK, int APatientPK, int AAdmitType, TDateTime AAdmitDate, int ACoverage = 0, int AProvider = 0,
                      int AProcedure = 0)
    {
        const auto key = [](int v) { return v > 0 ? TValue(v) : NullValue(ftInteger); };
        Conn().ExecSQL("INSERT INTO ADMISSION (AdmissionPK, PatientPK, AdmitType, AdmitDate, InsuranceHistoryPK, ProviderPK, "
                       "PrincipalProcedurePK, HideFromPending) VALUES (:PK, :P, :T, :D, :C, :V, :X, 'F')",
                       {{"PK", APK}, {"P", APatientPK}, {"T", AAdmitType}, {"D", DateTimeValue(AAdmitDate)},
                        {"C", key(ACoverage)}, {"V", key(AProvider)}, {"X", key(AProcedure)}});
    }
    QVariant Scalar(const QString &ASql, const TParamValues &AParams = {}) { return Conn().ExecScalar(ASql, AParams); }

private:
    std::unique_ptr<TdmMain> FMain;
};

// Installs a replacement for a service for the life of the guard.
template <class F> class TServiceGuard
{
public:
    TServiceGuard(F &AService, F AReplacement) : FService(AService), FSaved(AService) { AService = std::move(AReplacement); }
    ~TServiceGuard() { FService = FSaved; }

private:
    F &FService;
    F FSaved;
};
