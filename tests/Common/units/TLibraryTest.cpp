/*
 * Drives TLibrary through a small binding, once against a real library beside the program and once
 * against paths with no file. The constructor already tries to load, so the tests read the state
 * straight after it. A failed load or lookup does not throw: it leaves an errno value in
 * ErrorCode(), and the call returns zero. Load() on a library that is already loaded does raise,
 * so Unload() has to come first.
 */
#include "TLibrary.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// A binding as the programs write them: each call looks its export up by name.
class TTestBinding : public TLibrary
{
public:
    using TLibrary::TLibrary;
    int AddNumbers(int a, int b) { return CallExport<int (*)(int, int)>("AddNumbers", a, b); }
    int PrintClaimsReport() { return CallExport<int (*)()>("PrintClaimsReport"); }
};

// Gives a full path, because a bare file name is not searched for.
QString TestLibrary() { return ProgramLibraryPath("velmora_testlib"); }

TEST(TLibrary, LoadsAnExistingLibraryAndCallsItsExports)
{
    TTestBinding lib(TestLibrary());
    ASSERT_TRUE(lib.LibraryLoaded()) << lib.ErrorMessage().toStdString();
    EXPECT_EQ(lib.ErrorCode(), 0u);
    EXPECT_NE(lib.LibraryHandle(), 0u);
    EXPECT_EQ(lib.LibraryFile(), TestLibrary());
    EXPECT_EQ(lib.AddNumbers(40, 2), 42);
    EXPECT_EQ(lib.ErrorCode(), 0u);
}

TEST(TLibrary, AMissingExportReturnsZeroWithAnErrorCode)
{
    TTestBinding lib(TestLibrary());
    ASSERT_TRUE(lib.LibraryLoaded());
    // Zero could also be a genuine result, so a caller has to look at ErrorCode() to tell the two
    // apart.
    EXPECT_EQ(lib.PrintClaimsReport(), 0);
    EXPECT_EQ(lib.ErrorCode(), uint32_t(ENOSYS));
    EXPECT_EQ(lib.AddNumbers(1, 1), 2);   // the next good call clears it
    EXPECT_EQ(lib.ErrorCode(), 0u);

    lib.Unload();
    EXPECT_EQ(lib.AddNumbers(1, 1), 0);   // nothing is called without the library
}

TEST(TLibrary, AMissingLibraryIsReportedWithItsCodeAndMessage)
{
    // Not in the program's folder: reported missing, never looked for in a system folder.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("libnosuchreports.so");
    TTestBinding lib(path);
    EXPECT_FALSE(lib.LibraryLoaded());
    EXPECT_EQ(lib.LibraryHandle(), 0u);
    EXPECT_EQ(lib.ErrorCode(), uint32_t(ENOENT));
    EXPECT_EQ(lib.ErrorMessage(), QString::fromLocal8Bit(strerror(ENOENT)));
    EXPECT_EQ(lib.LibraryFile(), path);
    EXPECT_EQ(lib.AddNumbers(1, 2), 0);

    // The system loader would find this name in its own folders; being refused here shows that no
    // such search takes place.
    TTestBinding bare("libc.so.6");
    EXPECT_FALSE(bare.LibraryLoaded());
    EXPECT_EQ(bare.ErrorCode(), uint32_t(ENOENT));
}

TEST(TLibrary, LoadWhileLoadedRaisesAndUnloadAllowsItAgain)
{
    TTestBinding lib(TestLibrary());
    ASSERT_TRUE(lib.LibraryLoaded());
    // Caught by hand because EXPECT_THROW checks only the type, and the message matters here.
    try {
        lib.Load();
        FAIL() << "no exception";
    } catch (const ELibraryException &e) {
        EXPECT_EQ(e.Message(), "Library already loaded");
    }
    EXPECT_THROW(lib.Load(TestLibrary()), ELibraryException);
    EXPECT_TRUE(lib.LibraryLoaded());

    lib.Unload();
    EXPECT_FALSE(lib.LibraryLoaded());
    EXPECT_EQ(lib.LibraryHandle(), 0u);
    // The path survives Unload(), so Load() needs no argument to bring the same library back.
    lib.Load();
    EXPECT_TRUE(lib.LibraryLoaded());
    EXPECT_EQ(lib.AddNumbers(2, 2), 4);
}

TEST(TLibrary, LoadWithAFileResetsTheErrorCodeLoadWithoutOneKeepsIt)
{
    const QString missing = QDir(testsupport::TempDir()).filePath("libmissing.so");
    TTestBinding lib(missing);
    ASSERT_EQ(lib.ErrorCode(), uint32_t(ENOENT));
    lib.Load(TestLibrary());
    EXPECT_TRUE(lib.LibraryLoaded());
    EXPECT_EQ(lib.ErrorCode(), 0u);

    TTestBinding other(missing);
    // The file exists, so the path is accepted, and the plain Load() then succeeds with ENOENT
    // still in place. After such a load LibraryLoaded() tells the outcome, not ErrorCode().
    other.SetLibraryFile(TestLibrary());
    other.Load();
    EXPECT_TRUE(other.LibraryLoaded());
    EXPECT_EQ(other.ErrorCode(), uint32_t(ENOENT));   // the earlier failure's code stays
}

TEST(TLibrary, SettingAPathWithoutAFileKeepsThePreviousOne)
{
    TTestBinding lib(TestLibrary());
    lib.SetLibraryFile(QDir(testsupport::TempDir()).filePath("libnothere.so"));
    EXPECT_EQ(lib.LibraryFile(), TestLibrary());
    // A new path is taken only if a file is there, so a real copy is needed to see the path
    // change.
    const QString copy = QDir(testsupport::TempDir()).filePath("libcopy.so");
    ASSERT_TRUE(QFile::copy(TestLibrary(), copy));
    lib.SetLibraryFile(copy);
    EXPECT_EQ(lib.LibraryFile(), copy);
}

} // namespace
