// New files get their mode without the process umask ever being changed: a change would
// be a window in which a file made by another thread gets mode 0666.
#include "data/CUtf8Fil.h"
#include "print/CPdfUdskrift.h"

#include "common/TestSupport.h"
#include "platform/FileIo.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
std::atomic<int> g_umaskCalls{0};
} // namespace

// Every call to umask in this test program comes here and is counted.
extern "C" mode_t umask(mode_t mask) noexcept
{
    ++g_umaskCalls;
    return static_cast<mode_t>(syscall(SYS_umask, mask));
}

namespace
{

TEST(NyFilUmask, SavingFilesNeverChangesTheUmask)
{
    testsupport::CTempProgramFolder tmp;
    g_umaskCalls = 0;

    CUtf8Fil tekst;
    ASSERT_TRUE(tekst.Create(tmp.File("tekst.txt")));
    ASSERT_TRUE(tekst.WriteString("x"));
    ASSERT_TRUE(tekst.Close());

    CPdfUdskrift pdf(210, 297, false, UdskriftSettings());
    int page = 1;
    pdf.PrintLine("Tekst", page, -1);
    ASSERT_TRUE(pdf.SaveToFile(tmp.File("side.pdf")));

    ASSERT_TRUE(platform::file::WriteAllReplacing(tmp.File("data.txt"), "x"));
    EXPECT_EQ(g_umaskCalls, 0);
}

} // namespace
