/*
 * Checks how the update index text is parsed into a version, a file list, refused names and news,
 * and which downloaded files may be written to the program folder. The first test gives texts
 * straight to the parser. The second signs messages with a fresh libsodium key pair and calls
 * GemSigneretFil in one shared folder: first with inputs it must refuse, which have to leave the
 * folder empty, then with matching ones.
 */
#include "app/COpdateringIndeks.h"

#include "common/TestSupport.h"
#include "platform/FileIo.h"

#include <sodium.h>

namespace
{

TEST(COpdateringIndeks, VersionsSizesAndFiles)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool valid;
        bool newer;
    };
    // The newer column is relative to the program's own version, 202501 here, so these rows must
    // move along when that version is raised. CR LF and blank lines before the size are accepted,
    // and an HTML tag matters only where the version should stand, not in the news.
    const Case cases[] = {
        {"own version", "202501\r\n1234567\r\n", true, false},
        {"newer number", "202502\n\n\n1234567\nNyt i denne version\n", true, true},
        {"newer year", "202601\n1234567\n", true, true},
        {"year out of range", "205101\n1234567\n", false, false},
        {"number 00", "202500\n1234567\n", false, false},
        {"version of 5", "20251\n1234567\n", false, false},
        {"short size", "202502\n123456\n", false, false},
        {"absurd size", "202502\n99999999999999\n", false, false},
        {"HTML page", "<HTML><body>202502</body>\n1234567\n", false, false},
        {"HTML in the news", "202502\n1234567\nNu med mails i HTML\n<HTML>\n", true, true},
        {"empty", "", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto index = COpdateringIndeks::Parse(c.text);
        ASSERT_EQ(index.has_value(), c.valid);
        if (index)
        {
            EXPECT_EQ(index->ErNyere(), c.newer);
        }
    }

    // The prefix matches in either case, its letter B or t sets binaer, and blanks around a name
    // are trimmed. A refused name goes to afviste without making the index invalid. The first line
    // that is no FILE line starts the news, so the last "FILE:" is kept as text.
    const auto index = COpdateringIndeks::Parse(
        "202502\n1234567\nFILE:Bhjaelp.zip\nfile:t  laesmig.txt  \nFILE:B../x\nFILE:B.skjult\n"
        "Rettelser:\nFILE:\n");
    ASSERT_TRUE(index);
    ASSERT_EQ(index->filer.size(), 2u);
    EXPECT_EQ(index->filer[0].navn, "hjaelp.zip");
    EXPECT_TRUE(index->filer[0].binaer);
    EXPECT_EQ(index->filer[1].navn, "laesmig.txt");
    EXPECT_FALSE(index->filer[1].binaer);
    EXPECT_EQ(index->afviste, (std::vector<std::string>{"../x", ".skjult"}));
    EXPECT_EQ(index->nyheder, "Rettelser:\nFILE:\n");
}

class SigneretFilTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // sodium_init returns 1 when the library is already initialised, as in the second test of
        // a process, so only a negative value is a failure.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_public, m_secret);
    }
    std::string Sign(const std::string& data)
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()),
                             data.size(), m_secret);
        // The length is given because a raw signature may hold zero bytes.
        return std::string(reinterpret_cast<char*>(sig), sizeof sig);
    }
    std::string Public() const
    {
        return std::string(reinterpret_cast<const char*>(m_public), sizeof m_public);
    }
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

TEST_F(SigneretFilTest, OnlyAGoodSignatureOverVersionNameAndContentIsWritten)
{
    const std::string data = "Nyheder i version 2";
    // What the maker signs: version line, LF, name, LF, the file's bytes.
    const std::string sig = Sign("202502\nnyheder.txt\n" + data);
    struct Case
    {
        const char* what;
        const char* version;
        const char* name;
        std::string data;
        std::string sig;
        std::string key;
    };
    // Every row but the last takes the good call and spoils one argument: sig.substr(1) leaves 63
    // bytes, Public().substr(1) 31. The last row is correctly signed for its own name, so only the
    // name can be the reason for refusal.
    const Case refused[] = {
        {"content changed", "202502", "nyheder.txt", data + "!", sig, Public()},
        {"signature cut", "202502", "nyheder.txt", data, sig.substr(1), Public()},
        {"signed for another release", "202601", "nyheder.txt", data, sig, Public()},
        {"signed under another name", "202502", "laesmig.txt", data, sig, Public()},
        {"no key", "202502", "nyheder.txt", data, sig, ""},
        {"a key of the wrong size", "202502", "nyheder.txt", data, sig, Public().substr(1)},
        {"a name outside the folder", "202502", "../x", data,
         Sign("202502\n../x\n" + data), Public()},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(GemSigneretFil(m_folder.Path(), c.version, c.name, c.data, c.sig, c.key));
    }
    // Must come before the good call, which writes to the same folder.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
    EXPECT_TRUE(GemSigneretFil(m_folder.Path(), "202502", "nyheder.txt", data, sig, Public()));
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("nyheder.txt")), data);
}

} // namespace
