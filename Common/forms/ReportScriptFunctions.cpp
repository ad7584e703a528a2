#include "ReportScriptFunctions.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "ReportChoiceDialogs.h"
#include "ReportParameterRoutines.h"
#include "ReportPrintCode.h"
#include "ReportTemplate.h"
#include "TDataServices.h"
#include "TfmDateRange.h"
#include "TfmLookUpCPT.h"
#include "TfmPatientLookUp.h"
#include "TfmPeriod.h"
#include "TfmSelectEntity.h"
#include "TfmSelectMonth.h"
#include "UserRights.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TReportScriptEnvironment &Environment()
{
    static TReportScriptEnvironment environment;
    return environment;
}

int SignedInUserID() { return Environment().UserID ? Environment().UserID() : int(UserRights().UserID); }

bool WriteLog(const QString &AText) { return Environment().WriteLog ? Environment().WriteLog(AText) : true; }

TDateTime PeriodStart() { return Environment().PeriodStart ? Environment().PeriodStart() : ReportPeriodStart(); }

// The keys of a billing provider and of the billing providers under it, as the database returns them.
QString BillingProviderList(int ABillingProviderPK)
{
    TClientDataSet list(MainConnection);
    list.SetCommandText("SELECT BILLINGPROVIDERPK FROM BILLINGPROVIDER\nWHERE BILLINGPROVIDERPK = :PK OR PARENTPROVIDER = :PK");
    list.ParamByName("PK").SetAsInteger(ABillingProviderPK);
    list.Open();
    QStringList keys;
    for (list.First(); !list.Eof(); list.Next()) keys << list.FieldByName("BILLINGPROVIDERPK").AsString();
    return keys.join(',');
}

// ---------------------------------------------------------------- the input-form protocol

// One call of an input form. The outputs start as the script passed them in; Preset sets the Cancel values; Run
// shows the dialog and, after OK (or always, for the two functions that copy whatever the result), lets Take
// copy its answers; then every var parameter and the result are written. An error anywhere before that leaves
// every var parameter as the script had it.
class TInputFormCall
{
public:
    explicit TInputFormCall(TraParamList &AParams) : P(AParams), Out(size_t(AParams.Count() - 1))
    {
        for (int i = 0; i < int(Out.size()); ++i) P.GetParamValue(i, Out[size_t(i)]);
    }
    QVariant &operator[](int AIndex) { return Out.at(size_t(AIndex)); }
    // Keys -1 and texts empty, by index.
    void PresetKeys(std::initializer_list<int> AIndexes)
    {
        for (int i : AIndexes) Out.at(size_t(i)) = -1;
    }
    void PresetTexts(std::initializer_list<int> AIndexes)
    {
        for (int i : AIndexes) Out.at(size_t(i)) = QString();
    }
    template <class TDialog, class TMake, class TTake> void Run(TMake AMake, TTake ATake, bool ACopyAlways = false)
    {
        bool ok = false;
        {
            std::unique_ptr<TDialog> dialog = AMake();
            ok = ShowModal(*dialog) == mrOk;
            if (ok || ACopyAlways) ATake(*dialog);
        }
        Finish(ok);
    }
    void Finish(bool AResult)
    {
        for (int i = 0; i < int(Out.size()); ++i)
            if (P.Param(i).IsVar()) P.SetParamValue(i, Out[size_t(i)]);
        P.SetParamValue(int(Out.size()), AResult);
    }

private:
    TraParamList &P;
    std::vector<QVariant> Out;
};

template <class TDialog> auto Make() { return [] { return std::make_unique<TDialog>(nullptr); }; }

bool InputFlag(TraParamList &P, int AIndex)
{
    bool value = false;
    P.GetParamValue(AIndex, value);
    return value;
}

// ---------------------------------------------------------------- user input forms

class TPatientSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectPatient(var APatientPK: Integer; var ALastName, AFirstName, AFullName: String): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0});
        c.PresetTexts({1, 2, 3});
        c.Run<TfmPatientLookUp>(
            [] {
                TReportExplorerLookUp explorer;
                explorer.Connection = MainConnection;
                explorer.Log = [](const QString &ASQL) { WriteLog(ASQL); };
                return std::make_unique<TfmPatientLookUp>(nullptr, 0, SignedInUserID(), explorer);
            },
            [&](TfmPatientLookUp &d) {
                c[0] = d.PatientPK();
                c[1] = d.LastName();
                c[2] = d.FirstName();
                c[3] = FormatPersonName(d.LastName(), d.FirstName(), QString());
            });
    }
};

// The pick lists of a provider or billing provider: key, last, first and full name.
template <class TList> void RunPersonList(TraParamList &P)
{
    TInputFormCall c(P);
    c.PresetKeys({0});
    c.PresetTexts({1, 2, 3});
    c.Run<TList>(Make<TList>(), [&](TList &d) {
        c[0] = d.PrimaryKeyValue();
        c[1] = d.LastName();
        c[2] = d.FirstName();
        c[3] = d.FullName();
    });
}

// The two person-and-date-range dialogs: key, last, first and full name, from and to date.
template <class TDialog> void RunPersonDateRange(TraParamList &P, int (TDialog::*APK)() const)
{
    TInputFormCall c(P);
    c.PresetKeys({0});
    c.PresetTexts({1, 2, 3});
    c.Run<TDialog>(Make<TDialog>(), [&](TDialog &d) {
        c[0] = (d.*APK)();
        c[1] = d.LastName();
        c[2] = d.FirstName();
        c[3] = d.FullName();
        c[4] = d.FromDate();
        c[5] = d.ToDate();
    });
}

class TProviderSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectProvider(var AProviderPK: Integer; var ALastName, AFirstName, AFullName: String): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override { RunPersonList<TfmSelectProvider>(P); }
};

class TProviderDateRangeSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectProviderDateRange(var AProviderPK: Integer; var ALastName, AFirstName, AFullName: String; "
               "var FromDate, ToDate: TDate): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        RunPersonDateRange<TfmProviderDateRange>(P, &TfmProviderDateRange::ProviderPK);
    }
};

class TBillingProviderSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillingProvider(var ABillingProviderPK: Integer; var ALastName, AFirstName, AFullName: "
               "String): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override { RunPersonList<TfmSelectBillingProvider>(P); }
};

class TBillingProviderDateRangeSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillingProviderDateRange(var ABillingProviderPK: Integer; var ALastName, AFirstName, "
               "AFullName: String; var FromDate, ToDate: TDate): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        RunPersonDateRange<TfmBillingProviderDateRange>(P, &TfmBillingProviderDateRange::BillingProviderPK);
    }
};

class TBillingProviderPeriodSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillingProviderPeriod(var ABillingProviderPK: Integer; var ALastName, AFirstName, "
               "AFullName: String; var PeriodStartDate: TDate): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0});
        c.PresetTexts({1, 2, 3});
        c.Run<TfmBillingProviderPeriod>(Make<TfmBillingProviderPeriod>(), [&](TfmBillingProviderPeriod &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.LastName();
            c[2] = d.FirstName();
            c[3] = d.FullName();
            c[4] = DateOf(d.PeriodStart());
        });
    }
};

class TBillingProviderPayersSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillingProviderPayers(var ABillingProviderPK: Integer; var ALastName, AFirstName, "
               "AFullName, APayerList: String; var PeriodStartDate: TDate): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0});
        c.PresetTexts({1, 2, 3, 4});
        c.Run<TfmBillingProviderPeriodPayers>(Make<TfmBillingProviderPeriodPayers>(), [&](TfmBillingProviderPeriodPayers &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.LastName();
            c[2] = d.FirstName();
            c[3] = d.FullName();
            c[4] = d.PayerList();
            c[5] = DateOf(d.PeriodStart());
        });
    }
};

class TInvoiceTypePeriodSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectInvoiceTypePeriod(var AInvoiceTypePK: Integer; var AInvoiceType: String; var "
               "ABillingProviderPK: Integer; var ABillingProvider: String; var PeriodStartDate: TDateTime): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0, 2});
        c.PresetTexts({1, 3});
        c.Run<TfmPeriodInvoiceType>(Make<TfmPeriodInvoiceType>(), [&](TfmPeriodInvoiceType &d) {
            c[0] = d.InvoiceTypePK();
            c[1] = d.InvoiceType();
            c[2] = d.BillingProviderPK();
            c[3] = d.BillingProvider();
            c[4] = DateOf(d.PeriodStart());
        });
    }
};

class TDateRangeSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override { return "function SelectDateRange(var ADateFrom, ADateTo: TDate): Boolean;"; }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);   // a Cancel keeps the dates the script passed in
        c.Run<TfmDateRange>(Make<TfmDateRange>(), [&](TfmDateRange &d) {
            c[0] = d.FromDate();
            c[1] = d.ToDate();
        });
    }
};

class TCPTSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectCPT(var ACodeSetPK: Integer; var ACode, ADescription, AFormattedCode: String; const "
               "ACanSelectAll: Boolean): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        const bool canSelectAll = InputFlag(P, 4);
        TInputFormCall c(P);
        c.PresetKeys({0});
        c.PresetTexts({1, 2, 3});
        c.Run<TfmLookUpCPT>([&] { return std::make_unique<TfmLookUpCPT>(nullptr, 0, canSelectAll, false); },
                            [&](TfmLookUpCPT &d) {
                                c[0] = d.CodeSetPK();
                                c[1] = d.Code();
                                c[2] = d.Description();
                                c[3] = d.FormattedCode();
                            });
    }
};

class TCPTDateRangeSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectCPTDateRange(var AFromDate, AToDate: TDate; var ACodeSetPK: Integer; var ACode, "
               "ADescription, AFormattedCode: String; const ACanSelectAll: Boolean): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        const bool canSelectAll = InputFlag(P, 6);
        TInputFormCall c(P);
        c.PresetKeys({2});
        c.PresetTexts({3, 4, 5});
        c.Run<TfmCPTDateRange>([&] { return std::make_unique<TfmCPTDateRange>(nullptr, canSelectAll); },
                               [&](TfmCPTDateRange &d) {
                                   c[0] = d.FromDate();
                                   c[1] = d.ToDate();
                                   c[2] = d.CodeSetPK();
                                   c[3] = d.Code();
                                   c[4] = d.Description();
                                   c[5] = d.FormattedCode();
                               });
    }
};

class TPayerDateRangeSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectPayerDateRange(var ADateFrom, ADateTo: TDateTime; var APayerPK: Integer; var APayer: "
               "String; var ABillingProviderPK: Integer; var ABillingProvider: String): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c[0] = Date();
        c[1] = Date();
        c.PresetKeys({2, 4});
        c.PresetTexts({3, 5});
        c.Run<TfmPayerDateRange>(Make<TfmPayerDateRange>(), [&](TfmPayerDateRange &d) {
            c[0] = d.FromDate();
            c[1] = d.ToDate();
            c[2] = d.PayerPK();
            c[3] = d.Payer();
            c[4] = d.BillingProviderPK();
            c[5] = d.BillingProvider();
        });
    }
};

class TBillingProviderPayerSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillingProviderPayer(var APayerPK: Integer; var APayer: String; var ABillingProviderPK: "
               "Integer; var ABillingProvider: String): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0, 2});
        c.PresetTexts({1, 3});
        c.Run<TfmSelectBillingProviderPayer>(Make<TfmSelectBillingProviderPayer>(), [&](TfmSelectBillingProviderPayer &d) {
            c[0] = d.PayerPK();
            c[1] = d.Payer();
            c[2] = d.BillingProviderPK();
            c[3] = d.BillingProvider();
        });
    }
};

class TCPTLocationDateRangeSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectCPTLocationDataRange(var AFromDate, AToDate: TDate; var ACodeSetPK, ALocationPK: Integer; "
               "var ACode, ADescription, AFormattedCode, ALocation: String; const ACanSelectAll: Boolean): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        const bool canSelectAll = InputFlag(P, 8);
        TInputFormCall c(P);
        c.PresetKeys({2, 3});
        c.PresetTexts({4, 5, 6, 7});
        c.Run<TfmCPTLocationDateRange>([&] { return std::make_unique<TfmCPTLocationDateRange>(nullptr, canSelectAll); },
                                       [&](TfmCPTLocationDateRange &d) {
                                           c[0] = d.FromDate();
                                           c[1] = d.ToDate();
                                           c[2] = d.CodeSetPK();
                                           c[3] = d.LocationPK();
                                           c[4] = d.Code();
                                           c[5] = d.Description();
                                           c[6] = d.FormattedCode();
                                           c[7] = d.Location();
                                       });
    }
};

class TRestrictDataToPeriodFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function RestrictDataToPeriod(AYear: Integer; var APeriodEnd: TDateTime): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        int year = 0;
        P.GetParamValue(0, year);
        TInputFormCall c(P);
        c.Run<TfmRestrictData>([&] { return std::make_unique<TfmRestrictData>(nullptr, year); },
                               [&](TfmRestrictData &d) { c[1] = d.PeriodEnding(); }, true);
    }
};

class TInvoiceTypeDateRangeFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectInvoiceTypeDateRange(var ADateFrom: TDateTime; var ADateTo: TDateTime; var APKList: "
               "String): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetTexts({2});
        c.Run<TfmInvoiceTypeDateRange>(Make<TfmInvoiceTypeDateRange>(), [&](TfmInvoiceTypeDateRange &d) {
            c[0] = d.FromDate();
            c[1] = d.ToDate();
            c[2] = d.PKList();
        });
    }
};

class TLocationDateRangeSelectFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectLocationDateRange(var ALocationPK: Integer; var ALocation: String; var AFromDate: "
               "TDateTime; var AToDate: TDateTime): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0});
        c.PresetTexts({1});
        c[2] = 0.0;
        c[3] = 0.0;
        c.Run<TfmLocationDateRange>(Make<TfmLocationDateRange>(), [&](TfmLocationDateRange &d) {
            c[0] = d.LocationPK();
            c[1] = d.Location();
            c[2] = d.FromDate();
            c[3] = d.ToDate();
        });
    }
};

class TCPTSearchFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function GetCPTAndDateRange(var ABillingProviderPK: Integer; var ABillingProviderName: String; var "
               "AFromDate: TDateTime; var AToDate: TDateTime; var ACodeSetPK: Integer; var ACPTCode: String; var "
               "ACPTDescription: String; var APartial: Boolean): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0, 4});
        c.PresetTexts({1, 5, 6});
        c.Run<TfmCPTFilter>(Make<TfmCPTFilter>(), [&](TfmCPTFilter &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.FullName();
            c[2] = d.FromDate();
            c[3] = d.ToDate();
            c[4] = d.CodeSetPK();
            c[5] = d.CPTCode();
            c[6] = d.CPTDescription();
            c[7] = d.Partial();
        });
    }
};

class TSelectYearFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function GetYear(var AYear: Integer; var AYearStart, AYearEnd: TDateTime): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.Run<TfmSelectYear>(Make<TfmSelectYear>(), [&](TfmSelectYear &d) {
            c[0] = d.Year();
            c[1] = d.YearStart();
            c[2] = d.YearEnd();
        });
    }
};

class TSelectBillProvYearFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function GetBillingProviderYear(var AYear: Integer; var AYearStart, AYearEnd: TDateTime; var "
               "ABillingproviderPK: Integer; var ABillingProviderName: String): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({3});
        c.PresetTexts({4});
        c.Run<TfmSelectBillProvYear>(Make<TfmSelectBillProvYear>(), [&](TfmSelectBillProvYear &d) {
            c[0] = d.Year();
            c[1] = d.YearStart();
            c[2] = d.YearEnd();
            c[3] = d.BillingProviderPK();
            c[4] = d.BillingProviderName();
        });
    }
};

class TSelectBillProvPeriodRangeFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function GetBillingProviderPeriodRange(var ABillingproviderPK: Integer; var ABillingProviderName: "
               "String; var APeriodStartDate: TDateTime; var AFromDate: TDateTime; var AToDate: TDateTime): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0});
        c.PresetTexts({1});
        c.Run<TfmBillingProviderPeriodRange>(Make<TfmBillingProviderPeriodRange>(), [&](TfmBillingProviderPeriodRange &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.FullName();
            c[2] = d.PeriodStart();
            c[3] = d.DateFrom();
            c[4] = d.DateTo();
        });
    }
};

class TSelectBillProvPeriodPhysicianFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillingProviderPhysicianPeriod(var ABillingProviderPK: Integer; var "
               "ABillingProviderFullName: String; var PeriodStartDate: TDate; var AProviderPK: Integer; var "
               "APhysicianFullName: String ): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0, 3});
        c.PresetTexts({1, 4});
        c.Run<TfmBPPeriodPysician>(Make<TfmBPPeriodPysician>(), [&](TfmBPPeriodPysician &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.FullName();
            c[2] = d.PeriodStart();
            c[3] = d.ProviderPK();
            c[4] = d.PhysicianFullName();
        });
    }
};

class TSelectBillProvDateRangePhysicianFunction : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillingProviderPhysicianDateRange(AAllowAll:Boolean; var ABillingProviderPK: Integer; var "
               "ABillingProviderFullName: String; var AFromDate: TDate; var AToDate: TDate; var AProviderPK: Integer; var "
               "APhysicianFullName: String ): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        const bool allowAll = InputFlag(P, 0);
        TInputFormCall c(P);
        c.PresetKeys({1, 5});
        c.PresetTexts({2, 6});
        c.Run<TfmBillingProviderPhysicianDateRange>(
            [&] { return std::make_unique<TfmBillingProviderPhysicianDateRange>(nullptr, allowAll); },
            [&](TfmBillingProviderPhysicianDateRange &d) {
                c[1] = d.BillingProviderPK();
                c[2] = d.FullName();
                c[3] = d.FromDate();
                c[4] = d.ToDate();
                c[5] = d.PhysicianPK();
                c[6] = d.ProviderName();
            });
    }
};

class TSelectCPTPayerDateRange : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectCPTPayerDateRange(var ABillingProviderPK: Integer; var ABPFullName: String; var "
               "AInsurancePK: Integer; var APayer: String; var AFrom: TDateTime; var ATo: TDateTime; var ACodeSetPK: "
               "Integer; var ACode: String; var ADesc: String ): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0, 2, 6});
        c.PresetTexts({1, 3, 7, 8});
        c.Run<TfmCPTPayerDateRange>(Make<TfmCPTPayerDateRange>(), [&](TfmCPTPayerDateRange &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.BillingProvider();
            c[2] = d.PayerPK();
            c[3] = d.Payer();
            c[4] = d.FromDate();
            c[5] = d.ToDate();
            c[6] = d.CodeSetPK();
            c[7] = d.CodeID();
            c[8] = d.ShortDesc();
        });
    }
};

class TSelectCPTPayerGroupDateRange : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectCPTPayerGroupDateRange(var ABillingProviderPK: Integer; var ABPFullName: String; var "
               "APayerGroup: String; var AFrom: TDateTime; var ATo: TDateTime; var ACodeSetPK: Integer; var ACode: "
               "String; var ADesc: String ): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0, 5});
        c.PresetTexts({1, 2, 6, 7});
        c.Run<TfmCPTPayerGroupDateRange>(Make<TfmCPTPayerGroupDateRange>(), [&](TfmCPTPayerGroupDateRange &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.BillingProvider();
            c[2] = d.PayerGroup();
            c[3] = d.FromDate();
            c[4] = d.ToDate();
            c[5] = d.CodeSetPK();
            c[6] = d.CodeID();
            c[7] = d.ShortDesc();
        });
    }
};

class TSelectBillProvInvoicetypeDateRange : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillProvinvoicetypeDateRange(var ABillingProviderPK: Integer; var ABPFullName: String; "
               "var AInvoiceTypePK: Integer; var AInvoiceTypeDesc: String; var AFrom: TDateTime; var ATo: TDateTime ): "
               "Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0, 2});
        c.PresetTexts({1, 3});
        c.Run<TfmBillingProviderInvoiceType>(Make<TfmBillingProviderInvoiceType>(), [&](TfmBillingProviderInvoiceType &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.FullName();
            c[2] = d.InvoiceTypePK();
            c[3] = d.Description();
            c[4] = d.FromDate();
            c[5] = d.ToDate();
        });
    }
};

class TSelectInsurancePlan : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectInsurancePlan(var ABillingProviderPK: Integer; var ABPFullName: String; var "
               "AInsurancePK: Integer; var AInsuranceDesc: String; var APlanPK: Integer; var APlanDesc: String; var "
               "AFrom: TDateTime; var ATo: TDateTime ): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0, 2, 4});
        c.PresetTexts({1, 3, 5});
        c.Run<TfmInsurancePlanSelect>(Make<TfmInsurancePlanSelect>(), [&](TfmInsurancePlanSelect &d) {
            c[0] = d.BillingProviderPK();
            c[1] = d.BillingProvider();
            c[2] = d.InsurancePK();
            c[3] = d.PayerDescript();
            c[4] = d.PlanPK();
            c[5] = d.PlanDescription();
            c[6] = d.FromDate();
            c[7] = d.ToDate();
        });
    }
};

class TSelectPeriod : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectPeriod(var APeriodStart: TDateTime; var APeriodEnd: TDateTime ): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.Run<TfmSelectMonth>(Make<TfmSelectMonth>(), [&](TfmSelectMonth &d) {
            c[0] = d.StartDate();
            c[1] = d.EndDate();
        });
    }
};

class TInputDialog : public TUserInputFormFunction
{
public:
    QString GetSignature() const override { return "function GetUserChoice(QuestionString: String): Boolean;"; }
    void ExecuteFunction(TraParamList &P) override
    {
        QString question;
        P.GetParamValue(0, question);
        P.SetParamValue(1, MessageDlg(question, mtConfirmation, mbYesNo) == mrYes);
    }
};

class TBillProvPeriodExcludeBefore : public TUserInputFormFunction
{
public:
    QString GetSignature() const override
    {
        return "function SelectBillProvPeriodExcludeBefore(var ABillingProviderPK: Integer; var AFullName: String; var "
               "APeriodEnd: TDateTime; var AFromDate: TDateTime; var AToDate: TDateTime): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.Run<TfmBillingProviderPeriodExcludeBefore>(
            Make<TfmBillingProviderPeriodExcludeBefore>(),
            [&](TfmBillingProviderPeriodExcludeBefore &d) {
                c[0] = d.BillingProviderPK();
                c[1] = d.FullName();
                c[2] = d.PeriodEnd();
                c[3] = d.StartDate();
                c[4] = d.EndDate();
            },
            true);
    }
};

// ---------------------------------------------------------------- user functions

class TSqlToSpreadsheetFunction : public TUserFunction
{
public:
    QString GetSignature() const override
    {
        return "function ExportToExcell(const ASQL, ATitle, ADateRange: String): Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        QString sql, title, range;
        P.GetParamValue(0, sql);
        P.GetParamValue(1, title);
        P.GetParamValue(2, range);
        if (!Environment().ShowSqlToSpreadsheet)
            throw EReportError("ExportToExcell: the spreadsheet window is not part of this program.");
        Environment().ShowSqlToSpreadsheet(sql, title, range);
        P.SetParamValue(3, true);
    }
};

class TConcatNameFunction : public TUserFunction
{
public:
    QString GetSignature() const override
    {
        return "function ConcatName(const ALastOrgName, AFirstName, AMiddleName: String): String;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        QString last, first, middle;
        P.GetParamValue(0, last);
        P.GetParamValue(1, first);
        P.GetParamValue(2, middle);
        P.SetParamValue(3, FormatPersonName(last, first, middle));
    }
};

class TDebugFunction : public TUserFunction
{
public:
    QString GetSignature() const override { return "function RAPLog(const ALogString: String): Boolean;"; }
    void ExecuteFunction(TraParamList &P) override
    {
        QString text;
        P.GetParamValue(0, text);
        WriteLog(text);   // a log that could not be written does not stop the report
        P.SetParamValue(1, true);
    }
};

class TReportCodeFunction : public TUserFunction
{
public:
    QString GetSignature() const override { return "function GetRptCode: String;"; }
    void ExecuteFunction(TraParamList &P) override
    {
        P.SetParamValue(0, EncodeReportPrintCode(SignedInUserID(), QDateTime::currentDateTime()));
    }
};

class TAdmissionIndicatorFunction : public TUserFunction
{
public:
    QString GetSignature() const override { return "function GetAdmissionIndicator(var AIndicator: Integer): Boolean;"; }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0});
        c.Run<TfmAdmissionIndicator>(Make<TfmAdmissionIndicator>(), [&](TfmAdmissionIndicator &d) { c[0] = d.Indicator(); });
    }
};

class TInvoiceTypeFunction : public TUserFunction
{
public:
    QString GetSignature() const override
    {
        return "function GetInvoiceType(var AInvoiceTypePK: Integer; var ACode: String; var ADescription: String): "
               "Boolean;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        TInputFormCall c(P);
        c.PresetKeys({0});
        c.PresetTexts({1, 2});
        c.Run<TfmSelectInvoiceType>(Make<TfmSelectInvoiceType>(), [&](TfmSelectInvoiceType &d) {
            c[0] = d.InvoiceTypePK();
            c[1] = d.Code();
            c[2] = d.Description();
        });
    }
};

class TCurrentPeriodStartFunction : public TUserFunction
{
public:
    QString GetSignature() const override { return "function GetCurrentPeriodStart: TDateTime;"; }
    void ExecuteFunction(TraParamList &P) override { P.SetParamValue(0, PeriodStart()); }
};

class TLastDayOfMonthFunction : public TUserFunction
{
public:
    QString GetSignature() const override { return "function GetLastDayOfMonth(AYear, AMonth: Integer): TDateTime;"; }
    void ExecuteFunction(TraParamList &P) override
    {
        int year = 0, month = 0;
        P.GetParamValue(0, year);
        P.GetParamValue(1, month);
        P.SetParamValue(2, LastDayOfMonth(year, month));
    }
};

class TBillingProviderListFunction : public TUserFunction
{
public:
    QString GetSignature() const override
    {
        return "function GetBillingProviderList(ABillingProviderPK: Integer): String;";
    }
    void ExecuteFunction(TraParamList &P) override
    {
        int key = 0;
        P.GetParamValue(0, key);
        P.SetParamValue(1, BillingProviderList(key));
    }
};

// ---------------------------------------------------------------- date functions

double DateParam(TraParamList &P, int AIndex)
{
    double value = 0;
    P.GetParamValue(AIndex, value);
    return value;
}

int IntParam(TraParamList &P, int AIndex)
{
    int value = 0;
    P.GetParamValue(AIndex, value);
    return value;
}

// A date function: its signature and its rule over the parameters (the result goes last).
class TDateRuleFunction : public TUserDateFunction
{
public:
    using TRule = std::function<QVariant(TraParamList &)>;
    TDateRuleFunction(QString ASignature, TRule ARule) : FSignature(std::move(ASignature)), FRule(std::move(ARule)) {}
    QString GetSignature() const override { return FSignature; }
    void ExecuteFunction(TraParamList &P) override { P.SetParamValue(P.Count() - 1, FRule(P)); }

private:
    QString FSignature;
    TRule FRule;
};

// One class per date function: its signature and its rule.
#define VELMORA_DATE_FUNCTION(AClass, ASignature, ARule)                                                                  \
    class AClass : public TDateRuleFunction                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        AClass() : TDateRuleFunction(ASignature, [](TraParamList &P) { return QVariant(ARule); }) {}                 \
    };

VELMORA_DATE_FUNCTION(TDaysBetween, "function DaysBetween(const ANow, AThen: TDateTime): Integer;",
                      DaysBetween(DateParam(P, 0), DateParam(P, 1)))
VELMORA_DATE_FUNCTION(TMonthsBetween, "function MonthsBetween(const ANow, AThen: TDateTime): Integer;",
                      AverageMonthsBetween(DateParam(P, 0), DateParam(P, 1)))
VELMORA_DATE_FUNCTION(TYearsBetween, "function YearsBetween(const ANow, AThen: TDateTime): Integer;",
                      AverageYearsBetween(DateParam(P, 0), DateParam(P, 1)))
VELMORA_DATE_FUNCTION(TDayOf, "function DayOf(const AValue: TDateTime): Integer;",
                      DayOf(DateParam(P, 0)))
VELMORA_DATE_FUNCTION(TMonthOf, "function MonthOf(const AValue: TDateTime): Integer;",
                      MonthOf(DateParam(P, 0)))
VELMORA_DATE_FUNCTION(TYearOf, "function YearOf(const AValue: TDateTime): Integer;",
                      YearOf(DateParam(P, 0)))
VELMORA_DATE_FUNCTION(TIncDay, "function IncDay(const AValue: TDateTime; NumberOfDays: Integer): TDateTime;",
                      IncDay(DateParam(P, 0), IntParam(P, 1)))
VELMORA_DATE_FUNCTION(TIncMonth, "function IncMonth(const AValue: TDateTime; NumberOfMonths: Integer): TDateTime;",
                      IncMonth(DateParam(P, 0), IntParam(P, 1)))
VELMORA_DATE_FUNCTION(TIncYear, "function IncYear(const AValue: TDateTime; NumberOfYears: Integer): TDateTime;",
                      IncYear(DateParam(P, 0), IntParam(P, 1)))
VELMORA_DATE_FUNCTION(TAgeOfDate, "function AgeOfDate(const AValue: TDateTime): Integer;",
                      AgeOfDateBucket(PeriodStart(), DateParam(P, 0)))
VELMORA_DATE_FUNCTION(TAgeBetweenDates, "function AgeBetweenDates(const ANow, AThen: TDateTime): Integer;",
                      MonthDistanceBucket(DateParam(P, 0), DateParam(P, 1)))
VELMORA_DATE_FUNCTION(TBalanceAge, "function BalanceAge(const AOnDate: TDateTime): Integer;",
                      BalanceAgeBucket(PeriodStart(), DateParam(P, 0), 120))
VELMORA_DATE_FUNCTION(TBalanceAge150, "function BalanceAge150(const AOnDate: TDateTime): Integer;",
                      BalanceAgeBucket(PeriodStart(), DateParam(P, 0), 150))
VELMORA_DATE_FUNCTION(TBalanceAge180, "function BalanceAge180(const AOnDate: TDateTime): Integer;",
                      BalanceAgeBucket(PeriodStart(), DateParam(P, 0), 180))
#undef VELMORA_DATE_FUNCTION

struct TRegistration
{
    const char *Name;
    std::function<TraFunctionPtr()> Make;
};

template <class T> TRegistration Entry(const char *AName)
{
    return {AName, [] { return std::make_shared<T>(); }};
}

// Every function, in the order of registration.
const std::vector<TRegistration> &Registrations()
{
    static const std::vector<TRegistration> all = {
        Entry<TPatientSelectFunction>("SelectPatient"),
        Entry<TProviderSelectFunction>("SelectProvider"),
        Entry<TProviderDateRangeSelectFunction>("SelectProviderDateRange"),
        Entry<TBillingProviderSelectFunction>("SelectBillingProvider"),
        Entry<TBillingProviderDateRangeSelectFunction>("SelectBillingProviderDateRange"),
        Entry<TBillingProviderPeriodSelectFunction>("SelectBillingProviderPeriod"),
        Entry<TBillingProviderPayersSelectFunction>("SelectBillingProviderPayers"),
        Entry<TInvoiceTypePeriodSelectFunction>("SelectInvoiceTypePeriod"),
        Entry<TDateRangeSelectFunction>("SelectDateRange"),
        Entry<TCPTSelectFunction>("SelectCPT"),
        Entry<TCPTDateRangeSelectFunction>("SelectCPTDateRange"),
        Entry<TPayerDateRangeSelectFunction>("SelectPayerDateRange"),
        Entry<TBillingProviderPayerSelectFunction>("SelectBillingProviderPayer"),
        Entry<TCPTLocationDateRangeSelectFunction>("SelectCPTLocationDataRange"),
        Entry<TRestrictDataToPeriodFunction>("RestrictDataToPeriod"),
        Entry<TInvoiceTypeDateRangeFunction>("SelectInvoiceTypeDateRange"),
        Entry<TSqlToSpreadsheetFunction>("ExportToExcell"),
        Entry<TConcatNameFunction>("ConcatName"),
        Entry<TDebugFunction>("RAPLog"),
        Entry<TReportCodeFunction>("GetRptCode"),
        Entry<TAdmissionIndicatorFunction>("GetAdmissionIndicator"),
        Entry<TInvoiceTypeFunction>("GetInvoiceType"),
        Entry<TLocationDateRangeSelectFunction>("SelectLocationDateRange"),
        Entry<TCurrentPeriodStartFunction>("GetCurrentPeriodStart"),
        Entry<TLastDayOfMonthFunction>("GetLastDayOfMonth"),
        Entry<TBillingProviderListFunction>("GetBillingProviderList"),
        Entry<TCPTSearchFunction>("GetCPTAndDateRange"),
        Entry<TSelectYearFunction>("GetYear"),
        Entry<TSelectBillProvYearFunction>("GetBillingProviderYear"),
        Entry<TSelectBillProvPeriodRangeFunction>("GetBillingProviderPeriodRange"),
        Entry<TSelectBillProvPeriodPhysicianFunction>("SelectBillingProviderPhysicianPeriod"),
        Entry<TSelectBillProvDateRangePhysicianFunction>("SelectBillingProviderPhysicianDateRange"),
        Entry<TSelectCPTPayerDateRange>("SelectCPTPayerDateRange"),
        Entry<TSelectCPTPayerGroupDateRange>("SelectCPTPayerGroupDateRange"),
        Entry<TSelectBillProvInvoicetypeDateRange>("SelectBillProvinvoicetypeDateRange"),
        Entry<TSelectInsurancePlan>("SelectInsurancePlan"),
        Entry<TSelectPeriod>("SelectPeriod"),
        Entry<TInputDialog>("GetUserChoice"),
        Entry<TBillProvPeriodExcludeBefore>("SelectBillProvPeriodExcludeBefore"),

        Entry<TDaysBetween>("DaysBetween"),
        Entry<TMonthsBetween>("MonthsBetween"),
        Entry<TYearsBetween>("YearsBetween"),
        Entry<TDayOf>("DayOf"),
        Entry<TMonthOf>("MonthOf"),
        Entry<TYearOf>("YearOf"),
        Entry<TIncDay>("IncDay"),
        Entry<TIncMonth>("IncMonth"),
        Entry<TIncYear>("IncYear"),
        Entry<TAgeOfDate>("AgeOfDate"),
        Entry<TAgeBetweenDates>("AgeBetweenDates"),
        Entry<TBalanceAge>("BalanceAge"),
        Entry<TBalanceAge150>("BalanceAge150"),
        Entry<TBalanceAge180>("BalanceAge180"),
    };
    return all;
}

TDateTime FirstOfMonth(TDateTime AValue)
{
    int year, month, day;
    DecodeDate(AValue, year, month, day);
    return EncodeDate(year, month, 1);
}

int MonthDistanceToBucket(int AMonths) { return AMonths <= 1 ? 0 : std::min(AMonths - 1, 4) * 30; }

} // namespace

// ---------------------------------------------------------------- date rules

int AverageMonthsBetween(TDateTime ANow, TDateTime AThen)
{
    return int(MilliSecondsBetween(ANow, AThen) / 2629800000LL);
}

int AverageYearsBetween(TDateTime ANow, TDateTime AThen)
{
    return int(MilliSecondsBetween(ANow, AThen) / 31557600000LL);
}

int MonthDistanceBucket(TDateTime ANow, TDateTime AThen)
{
    return MonthDistanceToBucket(AverageMonthsBetween(FirstOfMonth(ANow), FirstOfMonth(AThen)));
}

int AgeOfDateBucket(TDateTime APeriodStart, TDateTime AValue)
{
    return MonthDistanceToBucket(AverageMonthsBetween(APeriodStart, FirstOfMonth(AValue)));
}

int BalanceAgeBucket(TDateTime APeriodStart, TDateTime AOnDate, int ATopBucket)
{
    const int startMonth = MonthOf(APeriodStart);
    const int dateMonth = MonthOf(AOnDate);
    // Stepping the earlier date a calendar month at a time moves its month number by one each step.
    int steps = 0;
    if (startMonth != dateMonth) {
        const bool dateLater = AOnDate > APeriodStart;
        const int from = dateLater ? startMonth : dateMonth;
        const int to = dateLater ? dateMonth : startMonth;
        steps = (to - from + 12) % 12;
        if (dateLater) steps = -steps;
    }
    if (steps <= 0) return 0;
    return std::min(steps * 30, ATopBucket);
}

TDateTime LastDayOfMonth(int AYear, int AMonth)
{
    if (AMonth < 1 || AMonth > 12) throw EReportError("Month Out Of Range");
    return AMonth == 12 ? EncodeDate(AYear, 12, 31) : IncDay(EncodeDate(AYear, AMonth + 1, 1), -1);
}

// ---------------------------------------------------------------- registration

void RegisterReportScriptFunctions(const TReportScriptEnvironment &AEnvironment)
{
    Environment() = AEnvironment;
    for (const TRegistration &r : Registrations()) raRegisterFunction(r.Name, r.Make());
}

QStringList ReportScriptFunctionNames()
{
    QStringList names;
    for (const TRegistration &r : Registrations()) names << r.Name;
    return names;
}
