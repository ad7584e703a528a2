// A stand-in for the billing reports library: every export the binding looks up (but PrintClaimsReport and
// PrintPayerInvoiceDetail, which the real library lacks) writes its arguments to a log that the tests read.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string Log;
int ConnectResult = 1;

struct TStamp
{
    int16_t Year;
    uint16_t Month, Day, Hour, Minute, Second;
    uint32_t Fractions;
};

std::string Text(const char16_t *AText)
{
    std::string s;
    for (; AText && *AText; ++AText) s += *AText < 128 ? char(*AText) : '?';
    return s;
}

std::string Stamp(const TStamp *AStamp)
{
    char b[64];
    std::snprintf(b, sizeof b, "%d-%u-%u %u:%u:%u.%u", AStamp->Year, AStamp->Month, AStamp->Day, AStamp->Hour,
                  AStamp->Minute, AStamp->Second, AStamp->Fractions);
    return b;
}

// Six decimals with a point whatever the machine's locale (std::to_string follows it).
std::string Number(double AValue)
{
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, AValue, std::chars_format::fixed, 6);
    return std::string(b, r.ptr);
}

int32_t Call(const std::string &ACall, int32_t AResult)
{
    Log += ACall + ";";
    return AResult;
}

std::string Handle(void *AHandle) { return AHandle ? "window" : "0"; }
std::string Flag(bool AFlag) { return AFlag ? "true" : "false"; }

} // namespace

// ---- what the tests use
EXPORT const char *FakeLog() { return Log.c_str(); }
// The next DBConnect answers AResult; -1 makes it raise.
EXPORT void FakeReset(int AResult)
{
    Log.clear();
    ConnectResult = AResult;
}

// ---- the library's interface
EXPORT int32_t DBConnect(const char16_t *AParams, const void *ASecurity)
{
    // The rights record: UserID at byte 2, BillingReports at byte 542.
    int32_t user = 0, reports = 0;
    if (ASecurity) {
        __builtin_memcpy(&user, static_cast<const char *>(ASecurity) + 2, 4);
        __builtin_memcpy(&reports, static_cast<const char *>(ASecurity) + 542, 4);
    }
    if (ConnectResult < 0) throw std::runtime_error("the server is not there");
    return Call("DBConnect(" + Text(AParams) + "|user " + std::to_string(user) + "|reports " + std::to_string(reports) + ")",
                ConnectResult);
}
EXPORT int32_t DBDisconnect() { return Call("DBDisconnect", 1); }
EXPORT int32_t GetBillingNotes(void *h) { return Call("GetBillingNotes(" + Handle(h) + ")", 11); }
EXPORT int32_t PrintAdmissionsReport(void *h) { return Call("PrintAdmissionsReport(" + Handle(h) + ")", 0); }
EXPORT int32_t IRReport(void *h) { return Call("IRReport(" + Handle(h) + ")", 12); }
EXPORT int32_t PrintInvoice(const char16_t *invoice) { return Call("PrintInvoice(" + Text(invoice) + ")", 1); }
EXPORT int32_t PrintUB92(void *h, int32_t claim, bool edit)
{
    return Call("PrintUB92(" + Handle(h) + "," + std::to_string(claim) + "," + Flag(edit) + ")", 13);
}
EXPORT int32_t PrintHCFA1500(void *h, int32_t claim, bool edit)
{
    return Call("PrintHCFA1500(" + Handle(h) + "," + std::to_string(claim) + "," + Flag(edit) + ")", 1);
}
EXPORT int32_t PrintPatientStatement(int32_t provider, int32_t patient, double date, int32_t destination)
{
    return Call("PrintPatientStatement(" + std::to_string(provider) + "," + std::to_string(patient) + ","
                    + Number(date) + "," + std::to_string(destination) + ")",
                1);
}
EXPORT int32_t GetUnsentClaims(void *h, int32_t type)
{
    return Call("GetUnsentClaims(" + Handle(h) + "," + std::to_string(type) + ")", 14);
}
EXPORT int32_t ARReport(void *h) { return Call("ARReport(" + Handle(h) + ")", 15); }
EXPORT int32_t RunTransmissionReport(int32_t transmission)
{
    return Call("RunTransmissionReport(" + std::to_string(transmission) + ")", 1);
}
EXPORT int32_t GetPatientStatements(void *h, int32_t statement, bool edit)
{
    return Call("GetPatientStatements(" + Handle(h) + "," + std::to_string(statement) + "," + Flag(edit) + ")", 1);
}
EXPORT int32_t RunSelectedReport(void *h) { return Call("RunSelectedReport(" + Handle(h) + ")", 16); }
EXPORT int32_t PrintPayerInvoiceSummary(void *h, const TStamp *start, const TStamp *end, int32_t payer,
                                        int32_t provider, bool edit)
{
    return Call("PrintPayerInvoiceSummary(" + Handle(h) + "," + Stamp(start) + "," + Stamp(end) + ","
                    + std::to_string(payer) + "," + std::to_string(provider) + "," + Flag(edit) + ")",
                1);
}
EXPORT int32_t ShowClaimTransmissionHistory(void *h, int32_t claim, bool edit)
{
    return Call("ShowClaimTransmissionHistory(" + Handle(h) + "," + std::to_string(claim) + "," + Flag(edit) + ")", 0);
}
EXPORT int32_t PrintClaim(void *h, int32_t claim, int32_t type)
{
    return Call("PrintClaim(" + Handle(h) + "," + std::to_string(claim) + "," + std::to_string(type) + ")", 17);
}
