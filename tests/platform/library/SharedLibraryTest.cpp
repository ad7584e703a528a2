#include "SharedLibrary.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(SharedLibrary, LoadsFromTheProgramFolderAndResolvesExports)
{
    TSharedLibrary lib;
    ASSERT_TRUE(lib.Load(ProgramLibraryPath("velmora_testlib"))) << lib.LoaderMessage().toStdString();
    EXPECT_TRUE(lib.IsLoaded());
    EXPECT_NE(lib.Handle(), 0u);
    using TAdd = int (*)(int, int);
    const auto add = reinterpret_cast<TAdd>(lib.Resolve("AddNumbers"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(lib.Resolve("NoSuchExport"), nullptr);
    EXPECT_EQ(lib.ErrorCode(), uint32_t(ENOSYS));
    lib.Unload();
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_EQ(lib.Handle(), 0u);
}

TEST(SharedLibrary, MissingAndBrokenFilesAreReportedNotSearchedFor)
{
    TSharedLibrary lib;
    // A bare name is not looked up on any search path.
    EXPECT_FALSE(lib.Load("libc.so.6"));
    EXPECT_EQ(lib.ErrorCode(), uint32_t(ENOENT));
    EXPECT_EQ(TSharedLibrary::SystemErrorMessage(ENOENT), QString::fromLocal8Bit(strerror(ENOENT)));

    const QString broken = QDir(testsupport::TempDir()).filePath("libbroken.so");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    f.close();
    EXPECT_FALSE(lib.Load(broken));
    EXPECT_EQ(lib.ErrorCode(), uint32_t(ENOEXEC));
    EXPECT_FALSE(lib.LoaderMessage().isEmpty());
}

} // namespace
