#include "CommonRoutines.h"

#include "Format.h"
#include "TCryptoAPI.h"

#include <QCoreApplication>

QString CurrentUserSID;
QString CurrentUserName;
QString CurrentUserDomain;
QString PreferencesFolder;
int DefaultDepartment = 0;

namespace {
QString &AppName()
{
    static QString name;
    return name;
}
} // namespace

QString ApplicationName()
{
    return AppName().isEmpty() ? QCoreApplication::applicationName() : AppName();
}

void SetApplicationName(const QString &AName) { AppName() = AName; }

// ---------------------------------------------------------------- dates

int GetAgeInYears(TDateTime ABirthDate, TDateTime ADate)
{
    if (!(ABirthDate < ADate)) return 0;
    // Stepping back by whole years from ADate, never past the birth year.
    int years = YearOf(ADate) - YearOf(ABirthDate);
    while (years > 0 && IncMonth(ADate, -12 * years) < ABirthDate) --years;
    return years;
}

TDateTime DateOnly(TDateTime AValue) { return DateOf(AValue); }

TDateTime TimeToMinute(TDateTime AValue)
{
    int h, n, s, ms;
    DecodeTime(AValue, h, n, s, ms);
    return EncodeTime(h, n, 0, 0);
}

TSQLTimeStamp MakeSQLTimeStamp(TDateTime AValue)
{
    int y, m, d, h, n, s, ms;
    DecodeDateTime(AValue, y, m, d, h, n, s, ms);
    TSQLTimeStamp t;
    t.Year = int16_t(y);
    t.Month = uint16_t(m);
    t.Day = uint16_t(d);
    t.Hour = uint16_t(h);
    t.Minute = uint16_t(n);
    t.Second = uint16_t(s);
    t.Fractions = uint32_t(ms);
    return t;
}

// ---------------------------------------------------------------- texts

QString FormatPersonName(const QString &ALastName, const QString &AFirstName, const QString &AMiddleName)
{
    QString r = ALastName.trimmed();
    const QString first = AFirstName.trimmed(), middle = AMiddleName.trimmed();
    if (!first.isEmpty()) r += ", " + first;
    if (!middle.isEmpty()) r += ' ' + middle.left(1);
    return r;
}

QString JoinNonEmpty(const QString &A1, const QString &A2, const QString &A3, const QString &A4, const QString &A5,
                     const QString &ASeparator)
{
    QString r = A1.trimmed();
    for (const QString *p : {&A2, &A3, &A4, &A5}) {
        const QString t = p->trimmed();
        if (!t.isEmpty()) r += ASeparator + t;
    }
    return r;
}

namespace {
QString InsertPoint(const QString &ACode, int after)
{
    const QString c = ACode.trimmed();
    return c.size() > after ? c.left(after) + '.' + c.mid(after) : c;
}
} // namespace

QString FormatICD9DiagnosisCode(const QString &ACode) { return InsertPoint(ACode, 3); }
QString FormatICD9ProcedureCode(const QString &ACode) { return InsertPoint(ACode, 2); }

QString GetTypeOfServiceDescription(const QString &ACode)
{
    static const struct { const char *Code, *Text; } table[] = {
        {"0", "Whole Blood"},
        {"1", "Medical Care"},
        {"2", "Surgery"},
        {"3", "Consultation"},
        {"4", "Diagnostic Radiology"},
        {"5", "Diagnostic Laboratory"},
        {"6", "Theraputic Radiology"},
        {"7", "Anesthesia"},
        {"8", "Assistant At Surgery"},
        {"9", "Other Medical Items or Services"},
        {"A", "Used DME"},
        {"B", "High Risk Screening Mamography"},
        {"C", "Low Risk Screening Mamography"},
        {"D", "Ambulance"},
        {"E", "Enteral/ParEnteral Nutrients/Supplies"},
        {"F", "Ambulatory Surgery Center"},
        {"G", "Immunosuppressive Drugs"},
        {"H", "Hospice"},
        {"J", "Diabetic Shoes"},
        {"K", "Hearing Items And Services"},
        {"L", "ESRD Supplies"},
        {"M", "Monthly Capitation Payment For Dialysis"},
        {"N", "Kidney Donor"},
        {"P", "Lump Sum Purchase of DME, Prosthetics/Orthotics"},
        {"Q", "Vision Items Or services"},
        {"R", "Rental Of DME"},
        {"S", "Surgical Dressings And Other Medical Supplies"},
        {"T", "Outpatient Mental Health Treatment Limitation"},
        {"U", "Occupational Therapy"},
        {"V", "Pneumonococcol/Flu Vaccine"},
    };
    for (const auto &e : table)
        if (ACode == QLatin1String(e.Code)) return QString::fromLatin1(e.Text);
    return "Physical Therapy";
}

QString FormatShortDate(TDateTime AValue) { return FormatDateTime("ddddd", AValue, LocaleFormatSettings()); }

QString MakeRecordNumber(int APatientPK, const QString &AFirstName, int AAdmissionPK)
{
    // Three characters first, then trimmed: " Al" gives "AL".
    return QString("%1-%2-%3").arg(APatientPK).arg(AFirstName.left(3).trimmed().toUpper()).arg(AAdmissionPK);
}

QString EscapeMarkup(const QString &AText)
{
    QString r = AText;
    r.replace('&', "&amp;");
    r.replace('>', "&gt;");
    r.replace('<', "&lt;");
    r.replace('%', "&#37;");
    return r;
}

Currency RoundToHundred(Currency AValue) { return Currency::FromRaw(RoundHalfAway(AValue.Raw(), 100)); }

QString IfThenStr(bool AFlag, const QString &ATrue, const QString &AFalse) { return AFlag ? ATrue : AFalse; }
int IfThenInt(bool AFlag, int ATrue, int AFalse) { return AFlag ? ATrue : AFalse; }

// ---------------------------------------------------------------- SSNs

QString FormatSSN(const QString &AValue)
{
    const QString s = AValue.trimmed();
    return s.size() == 9 ? s.left(3) + '-' + s.mid(3, 2) + '-' + s.mid(5) : s;
}

bool IsValidNPI(const QString &AValue)
{
    if (AValue.size() != 10) return false;
    for (const QChar c : AValue)
        if (c < '0' || c > '9') return false;
    const QString payload = "80840" + AValue.left(9);
    int sum = 0;
    // From the right of the payload every other digit is doubled, starting with the last, as the check digit
    // that follows it will stand in the undoubled place.
    for (int i = payload.size() - 1, doubled = 1; i >= 0; --i, doubled ^= 1) {
        int d = payload[i].digitValue() * (doubled ? 2 : 1);
        sum += d > 9 ? d - 9 : d;
    }
    return (10 - sum % 10) % 10 == AValue[9].digitValue();
}

bool ValidateSSN(const QString &AValue, QString &AMessage)
{
    if (AValue.size() != 9) {
        AMessage = "Is Not 9 Characters.";
        return false;
    }
    for (QChar c : AValue) {
        if (c < '0' || c > '9') {
            AMessage = "Invalid Characters.";
            return false;
        }
    }
    return true;
}

QString EncryptValue(const QString &AValue)
{
    if (AValue.trimmed().isEmpty()) return {};
    QString out;
    const int rc = TCryptoAPI::aesEncryptString(AValue, out);
    if (rc != 0) throw ECryptoError(QString("The value could not be encrypted (error 0x%1).").arg(uint32_t(rc), 8, 16, QChar('0')));
    return out;
}

QString DecryptValue(const QString &AValue, bool *AOk)
{
    if (AOk) *AOk = true;
    if (AValue.trimmed().isEmpty()) return {};
    QString out;
    if (TCryptoAPI::aesDecryptString(AValue, out) != 0) {
        if (AOk) *AOk = false;
        return {};
    }
    return out;
}
