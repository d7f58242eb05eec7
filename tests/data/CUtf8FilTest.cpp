/*
 * Checks the exact bytes, the lines read back and the file rights that CUtf8Fil produces. WriteAll
 * takes a file through Create, an optional WriteBom, WriteString and Close, and then returns what
 * ReadBytes finds on disk. The tests work in a temporary folder of their own, and Close is the
 * step that puts new content in place of the old.
 */
#include "data/CUtf8Fil.h"

#include "common/TestSupport.h"
#include "platform/Text.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace
{

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses EXPECT and not ASSERT, since the fatal macros return without a value and cannot stand in a
// function that returns a string.
std::string WriteAll(const std::filesystem::path& path, const std::string& text, bool bom)
{
    CUtf8Fil f;
    EXPECT_TRUE(f.Create(path));
    if (bom)
    {
        EXPECT_TRUE(f.WriteBom());
    }
    EXPECT_TRUE(f.WriteString(text));
    EXPECT_TRUE(f.Close());
    return ReadBytes(path);
}

} // namespace

TEST(CUtf8Fil, WritesUtf8WithCrLf)
{
    testsupport::CTempProgramFolder tmp;
    const auto path = tmp.File("kort.xml");
    EXPECT_EQ(WriteAll(path, "Æblegrød", false), "\xC3\x86\x62\x6C\x65\x67\x72\xC3\xB8\x64");
    EXPECT_EQ(WriteAll(path, "é", false), "\xC3\xA9");
    EXPECT_EQ(WriteAll(path, "", false), "");
    // Text is handed over with bare LF, and each one reaches the disk as CR LF.
    EXPECT_EQ(WriteAll(path, "a\nb\n", false), "a\r\nb\r\n");
    EXPECT_EQ(WriteAll(path, "ÅØÆåæø", true),
              "\xEF\xBB\xBF\xC3\x85\xC3\x98\xC3\x86\xC3\xA5\xC3\xA6\xC3\xB8");
    const std::string thornY = WriteAll(path, "<navn>þÿ</navn>", true);
    EXPECT_TRUE(platform::text::IsValidUtf8(thornY));
    EXPECT_EQ(thornY, "\xEF\xBB\xBF<navn>\xC3\xBE\xC3\xBF</navn>");
}

TEST(CUtf8Fil, ReadsLinesAsWritten)
{
    testsupport::CTempProgramFolder tmp;
    const auto path = tmp.File("linjer.txt");
    WriteAll(path, "første\nanden\n\nsidste", true);
    CUtf8Fil f;
    ASSERT_TRUE(f.OpenRead(path));
    std::string line;
    ASSERT_TRUE(f.ReadString(line));
    // The byte order mark stays at the front of the first line. The literal is split because the f
    // of "første" is a hex digit and would otherwise be taken into the \xBF escape.
    EXPECT_EQ(line, "\xEF\xBB\xBF" "første");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "anden");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(f.ReadString(line));
    // A last line without a line end still counts as a line; only the call after it returns false.
    EXPECT_EQ(line, "sidste");
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_TRUE(f.Close());
}

TEST(CUtf8Fil, UnfinishedFileNeverReplacesTheTarget)
{
    testsupport::CTempProgramFolder tmp;
    const auto path = tmp.File("eksport.xml");
    WriteAll(path, "gammel", false);
    {
        CUtf8Fil f;
        ASSERT_TRUE(f.Create(path));
        EXPECT_TRUE(f.WriteString("ny"));
    }
    // Leaving the block without Close drops the new text, and the count of one entry shows that no
    // working file is left behind.
    EXPECT_EQ(ReadBytes(path), "gammel");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()),
                            std::filesystem::directory_iterator()),
              1);

    CUtf8Fil missing;
    EXPECT_FALSE(missing.Create(tmp.File("ingen/mappe.xml")));
    EXPECT_FALSE(missing.WriteString("x"));
    EXPECT_FALSE(missing.Close());
}

TEST(CUtf8Fil, NewFileIsTheUsersOwnAndAReplacedOneKeepsItsMode)
{
    testsupport::CTempProgramFolder tmp;
    // The mask belongs to the whole process, so it is put back right after the write. A mask of
    // 027 alone would let the group read a new file; 0600 shows that the class is stricter.
    const mode_t mask = umask(027);
    WriteAll(tmp.File("maske.txt"), "x", false);
    umask(mask);
    EXPECT_EQ(std::filesystem::status(tmp.File("maske.txt")).permissions(),
              std::filesystem::perms(0600));
    std::filesystem::permissions(tmp.File("maske.txt"), std::filesystem::perms(0640));
    WriteAll(tmp.File("maske.txt"), "y", false);
    EXPECT_EQ(std::filesystem::status(tmp.File("maske.txt")).permissions(),
              std::filesystem::perms(0640));
}
