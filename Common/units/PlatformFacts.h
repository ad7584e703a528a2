#pragma once
// What the programs ask of the operating system, in one place with a portable answer for each: the user's
// account, domain and SID, the program's version, the documents and temporary folders, file sizes and whether a
// debugger is attached.
//
// The account is the operating system's user: its login name, and as SID the text "S-1-22-1-<user id>" (the
// form Unix accounts have among Windows SIDs). The domain is empty unless the machine setting "UserDomain" under
// "\Software\Tolvar\" names one, so an unconfigured machine never matches a trusted domain.

#include <QString>
#include <cstdint>
#include <vector>

// A security identifier: revision, six bytes of identifier authority, sub-authorities.
struct TSid
{
    uint8_t Revision = 1;
    uint8_t IdentifierAuthority[6] = {};
    std::vector<uint32_t> SubAuthority;
};

// Fills the account name and domain and returns the SID text; throws std::runtime_error when the account
// cannot be looked up.
QString GetCurrentUserSid(QString &AAccountName, QString &ADomain);
// "S-1-<authority>-<sub>-<sub>..."; throws std::runtime_error("Invalid Security ID Exception") for a missing or
// malformed SID.
QString SidToString(const TSid *ASid);

// "Version: major.minor.release.build" of the suite.
QString GetVersionString();

constexpr int CSIDL_PERSONAL = 0x0005;   // the user's documents folder
// The path of a shell folder (the documents folder for CSIDL_PERSONAL), without a trailing delimiter; empty for
// a folder this platform does not have.
QString GetSpecialFolderPath(int AFolder);
QString GetMyDocumentsFolder();
// The temporary folder of files a program writes for its own use, with a trailing delimiter: a folder of this
// account alone inside the system's temporary folder (other accounts of the machine use theirs).
QString GetTempDirectory();

constexpr uint32_t INVALID_FILE_SIZE = 0xFFFFFFFFu;
// The low 32 bits of the file's size; INVALID_FILE_SIZE when there is no such file.
uint32_t GetFileSizeOf(const QString &AFileName);

bool DebuggerPresent();
