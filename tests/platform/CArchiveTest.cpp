/*
 * Pins down the archive's byte format and the behaviour of the file helpers that replace, rename
 * and clean up files. The round-trip tests write into one CArchive, compare its bytes with
 * literals and read them back through a second archive built on those bytes, so a matching slip in
 * writer and reader still shows. Reads have to repeat the order of the writes. Malformed input is
 * handed straight to a reader and must end in CArchiveException. The file tests work in a
 * temporary folder and look at content, permissions and leftover files.
 */
#include "common/TestSupport.h"

#include "platform/CArchive.h"
#include "platform/FileIo.h"
#include "platform/Text.h"

#include <fstream>

using platform::CArchive;
using platform::CArchiveException;

namespace
{

// Stops after max bytes, so a long text shows only its start. The cast to unsigned char matters:
// where char is signed, 0xFF would otherwise widen to a negative int and print as FFFFFFFF.
std::string Hex(const std::string& bytes, std::size_t max = 16)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < max; ++i)
        out += platform::text::Format("%02X", static_cast<unsigned char>(bytes[i]));
    return out;
}

} // namespace

TEST(CArchive, TextLengthForms)
{
    struct Case
    {
        std::size_t length;
        std::string prefix;
    };
    // The cases sit on both sides of each change of form. Lengths up to 254 take one byte; 255 to
    // 0xFFFD take FF and a 16-bit length; larger ones take FF, FFFF and a 32-bit length, low byte
    // first: 70000 is 0x11170, hence 70110100. 0xFFFE already needs the long form, because FF FE
    // FF announces double-byte text.
    const Case cases[] = {
        {0, "00"},
        {254, "FE"},
        {255, "FFFF00"},
        {0xFFFD, "FFFDFF"},
        {0xFFFE, "FFFFFFFEFF0000"},
        {70000, "FFFFFF70110100"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'a');
        CArchive out;
        out.WriteString(text);
        // Two hex digits stand for one byte, so half the prefix's size is its length in bytes.
        EXPECT_EQ(Hex(out.Bytes(), c.prefix.size() / 2), c.prefix);
        EXPECT_EQ(out.Bytes().size(), c.prefix.size() / 2 + c.length);
        CArchive in(out.Bytes());
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_EQ(in.Position(), out.Bytes().size());
    }
}

TEST(CArchive, TextsAreWindows1252AndDoubleByteFormIsRead)
{
    CArchive out;
    out.WriteString("Ærø €");
    // The length byte counts Windows-1252 characters, here 5, not the longer UTF-8 form the caller
    // passes in.
    EXPECT_EQ(out.Bytes(), std::string("\x05\xC6r\xF8 \x80"));
    EXPECT_EQ(CArchive(out.Bytes()).ReadString(), "Ærø €");

    // 0xFF, 0xFFFE, length 3, then UTF-16: "Æ", "a" and a character outside Windows-1252.
    const std::string wide("\xFF\xFE\xFF\x03\xC6\x00\x61\x00\x3A\x04", 10);
    // The extra text behind the wide one shows that length 3 means three 16-bit units: the reader
    // must consume exactly six bytes to find the next length.
    CArchive in(wide + std::string("\x01z", 2));
    EXPECT_EQ(in.ReadString(), "Æa ");
    EXPECT_EQ(in.ReadString(), "z");
}

TEST(CArchive, CountsAndScalars)
{
    CArchive out;
    out.WriteCount(0xFFFE);
    out.WriteCount(0xFFFF);
    out.WriteInt(-2);
    out.WriteBool(true);
    out.WriteDouble(12.5);
    out.WriteDate(platform::CDateTime(2025, 1, 1));
    out.WriteDate(platform::CDateTime::Null());
    // 0xFFFE still fits the 16-bit form, FEFF. 0xFFFF is itself the mark of the long form, so that
    // value is written as FFFF followed by the 32-bit FFFF0000.
    EXPECT_EQ(Hex(out.Bytes(), 8), "FEFFFFFFFFFF0000");

    CArchive in(out.Bytes());
    EXPECT_EQ(in.ReadCount(), 0xFFFEu);
    EXPECT_EQ(in.ReadCount(), 0xFFFFu);
    EXPECT_EQ(in.ReadInt(), -2);
    EXPECT_TRUE(in.ReadBool());
    EXPECT_EQ(in.ReadDouble(), 12.5);
    EXPECT_EQ(in.ReadDate(), platform::CDateTime(2025, 1, 1));
    EXPECT_EQ(in.ReadDate().GetStatus(), platform::CDateTime::Status::Null);
}

TEST(CArchive, ClassRecordsShareTheRunningNumberWithObjects)
{
    CArchive out;
    out.WriteObjectClass("CFirst", 1);  // class 1, object 2
    out.WriteObjectClass("CSecond", 3); // class 3, object 4
    out.WriteObjectClass("CFirst", 1);  // object 5
    // A new class is FFFF, its schema, its name length and its name. A known class is its number
    // with the high bit set, so class 1 becomes 0x8001, stored as 01 80. The explicit size of 27
    // keeps the zero bytes in the string.
    const std::string expected("\xFF\xFF\x01\x00\x06\x00"
                               "CFirst"
                               "\xFF\xFF\x03\x00\x07\x00"
                               "CSecond"
                               "\x01\x80",
                               27);
    EXPECT_EQ(out.Bytes(), expected);

    CArchive in(out.Bytes());
    std::uint16_t schema = 0;
    EXPECT_EQ(in.ReadObjectClass(), "CFirst");
    EXPECT_EQ(in.ReadObjectClass(&schema), "CSecond");
    EXPECT_EQ(schema, 3);
    EXPECT_EQ(in.ReadObjectClass(), "CFirst");
}

TEST(CArchive, LongClassReferenceOnceTheNumberReaches7FFF)
{
    // 0x7FFD objects of one class bring the counter to 0x7FFE; a class announced then
    // gets 0x7FFF and is referred to in the long form.
    CArchive out;
    for (int i = 0; i < 0x7FFD; ++i)
        out.WriteObjectClass("CMany", 1);
    out.WriteObjectClass("CLate", 1);
    // Taken after CLate is announced, so the comparison covers just the two references that
    // follow.
    const std::size_t before = out.Bytes().size();
    out.WriteObjectClass("CLate", 1);
    out.WriteObjectClass("CMany", 1);
    // Setting the high bit of 0x7FFF would give 0xFFFF, the mark of a new class. The long form
    // therefore writes 0x7FFF and then the 32-bit 0x80007FFF, while CMany, number 1, keeps the
    // short form.
    EXPECT_EQ(out.Bytes().substr(before), std::string("\xFF\x7F\xFF\x7F\x00\x80\x01\x80", 8));

    CArchive in(out.Bytes());
    for (int i = 0; i < 0x7FFD; ++i)
        ASSERT_EQ(in.ReadObjectClass(), "CMany");
    EXPECT_EQ(in.ReadObjectClass(), "CLate");
    EXPECT_EQ(in.ReadObjectClass(), "CLate");
    EXPECT_EQ(in.ReadObjectClass(), "CMany");
    EXPECT_EQ(in.Position(), out.Bytes().size());
}

TEST(CArchive, BadDataIsRefused)
{
    enum Read { Text, Count, Objects };
    struct Case
    {
        std::string bytes;
        Read read;
    };
    // All 64 characters are present, so the refusal comes from the length and not from the data
    // ending early.
    const std::string name64(64, 'C');
    const Case cases[] = {
        {std::string("\x05" "abc", 4), Text},                        // text ends early
        {std::string("\xFF\xFF", 2), Count},                         // long count cut off
        {std::string("\x00\x00", 2), Objects},                       // empty reference
        {std::string("\x02\x00", 2), Objects},                       // reference to an object
        {std::string("\x01\x80", 2), Objects},                       // class never announced
        {std::string("\xFF\xFF\x01\x00\x01\x00X\x02\x80", 9), Objects}, // 2 is an object
        {std::string("\xFF\xFF\x01\x00\x40\x00", 6) + name64, Objects}, // name too long
        {std::string("\xFF\x7F\x09\x00\x00\x80", 6), Objects},      // long form, no class
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Hex(c.bytes));
        CArchive in(c.bytes);
        // Objects are read twice because one case starts with a valid class record, which takes
        // numbers 1 and 2; only its second read, a class reference to number 2, is to fail.
        auto read = [&] {
            if (c.read == Text)
                in.ReadString();
            else if (c.read == Count)
                in.ReadCount();
            else
                for (int i = 0; i < 2; ++i)
                    in.ReadObjectClass();
        };
        EXPECT_THROW(read(), CArchiveException);
    }
}

TEST(FileIo, AReplacedFileKeepsItsMode)
{
    testsupport::CTempProgramFolder folder;
    namespace fs = std::filesystem;
    const auto path = folder.File("a.dat");
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0604)})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        ASSERT_TRUE(platform::file::WriteAllReplacing(path, "old"));
        fs::permissions(path, mode);
        ASSERT_TRUE(platform::file::WriteAllReplacing(path, "new"));
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode);

        // The same for a file written elsewhere and renamed over it.
        std::ofstream(folder.File("b.tmp")) << "x";
        // Wider than each mode under test, so the check below fails if the renamed file brings its
        // own mode along instead of taking the target's.
        fs::permissions(folder.File("b.tmp"), fs::perms(0666));
        ASSERT_TRUE(platform::file::RenameOver(folder.File("b.tmp"), path));
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode);
        EXPECT_EQ(platform::file::ReadAll(path), "x");
    }
}

TEST(FileIo, OnlyTemporaryFilesOfAWriterThatIsGoneAreRemoved)
{
    testsupport::CTempProgramFolder folder;
    namespace fs = std::filesystem;
    // Another copy writing now holds its file locked.
    std::string levende;
    // Stays open to the end of the test, since closing the descriptor would release the lock that
    // protects this file from the removal below.
    platform::file::CUniqueFd fd(
        platform::file::CreateTemporaryFor(folder.File("a.pdf"), levende, 0600));
    ASSERT_TRUE(fd.IsOpen());
    // A killed writer's lock went with it: its file is left unlocked.
    std::string doed;
    {
        const platform::file::CUniqueFd gone(
            platform::file::CreateTemporaryFor(folder.File("b.pdf"), doed, 0600));
        ASSERT_TRUE(gone.IsOpen());
    }
    // Near misses that must survive: no temporary mark, five characters or a hyphen where six
    // alphanumerics belong, another extension, and nothing before the extension.
    const char* others[] = {"c.pdf",         "c.pdf.Ab12Cd",       "c.pdf.mvtmp-Ab12C",
                            "c.pdf.mvtmp-Ab-2Cd", "c.txt.mvtmp-Ab12Cd", ".pdf.mvtmp-Ab12Cd",
                            "c.pdf.backup"};
    for (const char* name : others)
        std::ofstream(folder.File(name)) << "x";

    EXPECT_EQ(platform::file::RemoveStaleTemporaries(folder.Path(), ".pdf"), 1);
    EXPECT_TRUE(fs::exists(levende));
    EXPECT_FALSE(fs::exists(doed));
    for (const char* name : others)
        EXPECT_TRUE(fs::exists(folder.File(name))) << name;
}

TEST(FileIo, WriteReplacesWholeOrNotAtAll)
{
    testsupport::CTempProgramFolder folder;
    const auto path = folder.File("a.dat");
    ASSERT_TRUE(platform::file::WriteAllReplacing(path, "first"));
    // The zero byte inside the text, kept by the explicit size, shows that content is written and
    // read by length.
    ASSERT_TRUE(platform::file::WriteAllReplacing(path, std::string("sec\0nd", 6)));
    EXPECT_EQ(platform::file::ReadAll(path), std::string("sec\0nd", 6));
    EXPECT_FALSE(platform::file::ReadAll(folder.File("missing.dat")));
    // A new file is the user's own.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A target that cannot be replaced (a folder with content) fails and leaves no
    // temporary file behind.
    std::filesystem::create_directory(folder.File("dir"));
    std::ofstream(folder.File("dir") / "x") << "x";
    EXPECT_FALSE(platform::file::WriteAllReplacing(folder.File("dir"), "data"));
    // A folder in a file's place is no file to read, and no exception.
    EXPECT_FALSE(platform::file::ReadAll(folder.File("dir")));
    EXPECT_FALSE(platform::file::WriteAllReplacing(folder.File("no") / "such.dat", "data"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    // Just a.dat and dir: the iterator does not descend, so dir/x is not counted, while a leftover
    // temporary file or a newly made "no" folder would be.
    EXPECT_EQ(entries, 2u);
}
