/*
 * Checks the password dialog's rules without a window, then the effect of a password on opening
 * the database. The CSikkerhed tests send it the user's ticks and texts and read back which fields
 * are enabled, where the focus goes and what OK would change. The start tests run CLoenAppCore
 * with scripted password answers, loading the settings before opening the database each time, and
 * change the password through Anvend.
 */
#include "app/CSikkerhed.h"

#include "app/CLoenAppCore.h"
#include "common/TestSupport.h"
#include "data/CLoenDatabase.h"

#include <deque>

namespace
{

using Fokus = CSikkerhed::Fokus;

TEST(CSikkerhed, FirstPassword)
{
    // An empty current password means the database is unprotected, so the box can be ticked
    // without giving one.
    CSikkerhed s("");
    auto t = s.GetTilstand();
    EXPECT_FALSE(t.beskyt);
    EXPECT_TRUE(t.beskytEnabled);
    EXPECT_FALSE(t.kodeordEnabled);
    EXPECT_FALSE(t.nytEnabled);
    EXPECT_TRUE(t.okEnabled);
    // OK at once changes nothing.
    EXPECT_FALSE(s.NytKodeord("", ""));

    s.OnBeskyt(true);
    t = s.GetTilstand();
    EXPECT_FALSE(t.okEnabled);
    EXPECT_FALSE(t.kodeordEnabled);
    EXPECT_TRUE(t.nytEnabled);
    EXPECT_TRUE(t.gentagEnabled);
    EXPECT_EQ(t.fokus, Fokus::NytKodeord);

    struct Case
    {
        const char* nyt;
        const char* gentag;
        bool ok;
    };
    // While the box is ticked, OK needs two identical, non-empty texts of at most 14 characters,
    // counted as characters and not as bytes.
    const Case cases[] = {
        {"abc", "abc", true},
        {"abc", "ABC", false},          // differs only in case
        {"abc", "", false},
        {"", "", false},
        {"12345678901234", "12345678901234", true},    // 14 characters
        {"123456789012345", "123456789012345", false}, // 15
        {"æøåæøåæøåæøåæø", "æøåæøåæøåæøåæø", true},    // 14 characters, 28 bytes
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nyt);
        s.OnNytKodeord(c.nyt, c.gentag);
        EXPECT_EQ(s.GetTilstand().okEnabled, c.ok);
        // Typing leaves the focus in the edit typed in.
        EXPECT_EQ(s.GetTilstand().fokus, Fokus::Standard);
    }
    // NytKodeord returns no value when nothing is to change, and an empty string when the password
    // is to be removed. The "-" keeps the two apart in a failed comparison.
    EXPECT_EQ(s.NytKodeord("abc", "abc").value_or("-"), "abc");
}

TEST(CSikkerhed, ChangeAndRemovalNeedTheCurrentPassword)
{
    CSikkerhed s("Hemmelig");
    auto t = s.GetTilstand();
    EXPECT_TRUE(t.beskyt);
    EXPECT_FALSE(t.beskytEnabled);
    EXPECT_TRUE(t.kodeordEnabled);
    EXPECT_FALSE(t.nytEnabled);
    EXPECT_EQ(t.fokus, Fokus::Kodeord);
    EXPECT_FALSE(s.NytKodeord("", ""));

    // Differs from the password only in case, which is enough to keep the other fields closed.
    s.OnKodeord("hemmelig");
    EXPECT_FALSE(s.GetTilstand().nytEnabled);
    EXPECT_FALSE(s.GetTilstand().beskytEnabled);
    EXPECT_EQ(s.GetTilstand().fokus, Fokus::Standard);
    s.OnKodeord("Hemmelig");
    EXPECT_TRUE(s.GetTilstand().nytEnabled);
    EXPECT_TRUE(s.GetTilstand().gentagEnabled);
    EXPECT_TRUE(s.GetTilstand().beskytEnabled);
    EXPECT_EQ(s.NytKodeord("Ny1", "Ny1").value_or("-"), "Ny1");

    // Removal: untick the box after the right current password.
    s.OnBeskyt(false);
    t = s.GetTilstand();
    EXPECT_TRUE(t.okEnabled);
    EXPECT_FALSE(t.kodeordEnabled);
    EXPECT_FALSE(t.nytEnabled);
    EXPECT_EQ(t.fokus, Fokus::Beskyt);
    // A value that is present but empty: the order to remove the password.
    EXPECT_EQ(s.NytKodeord("", "").value_or("-"), "");
    // Ticked again: the current password is asked for once more.
    s.OnBeskyt(true);
    EXPECT_TRUE(s.GetTilstand().kodeordEnabled);
    EXPECT_FALSE(s.GetTilstand().nytEnabled);
    EXPECT_FALSE(s.GetTilstand().okEnabled);
}

// Hands out the queued passwords in order. An empty queue acts as a user who cancels, and that
// call is counted in asked too.
class CScriptedPasswords : public IStartupDialogs
{
public:
    bool AskPassword(std::string& password) override
    {
        ++asked;
        if (passwords.empty())
            return false;
        password = passwords.front();
        passwords.pop_front();
        return true;
    }
    void ShowStartupError(const std::string& message) override { errors.push_back(message); }
    std::deque<std::string> passwords;
    std::vector<std::string> errors;
    int asked = 0;
};

class SikkerhedStartTest : public testsupport::ProgramFolderTest
{
};

// Each block is one run of the program: its core is destroyed at the closing brace, before the
// next run opens the same database.
TEST_F(SikkerhedStartTest, PasswordSetThenAskedAtStartThenRemoved)
{
    {
        CLoenAppCore core;
        core.LoadSettings();
        CScriptedPasswords none;
        ASSERT_TRUE(core.OpenDatabase(none));
        CSikkerhed s(core.GetSettings().sDbKodeord);
        ASSERT_TRUE(s.Anvend(*core.GetDatabase(), "Hemmelig1"));
        // Anvend is given only the database, so the caller brings the password in the settings
        // into line itself.
        core.GetSettings().sDbKodeord = "Hemmelig1";
        core.SaveSettings();
    }
    {
        // A wrong password is refused, the right one opens.
        CLoenAppCore core;
        core.LoadSettings();
        CScriptedPasswords wrong;
        // Only one attempt is queued; a further question would be answered with cancel, so the
        // opening ends in failure.
        wrong.passwords = {"forkert"};
        EXPECT_FALSE(core.OpenDatabase(wrong));
        EXPECT_EQ(wrong.errors.size(), 1u);
    }
    {
        CLoenAppCore core;
        core.LoadSettings();
        CScriptedPasswords right;
        right.passwords = {"Hemmelig1"};
        ASSERT_TRUE(core.OpenDatabase(right));
        CSikkerhed s(core.GetSettings().sDbKodeord);
        ASSERT_TRUE(s.Anvend(*core.GetDatabase(), ""));
        core.GetSettings().sDbKodeord.clear();
    }
    CLoenAppCore core;
    core.LoadSettings();
    CScriptedPasswords none;
    EXPECT_TRUE(core.OpenDatabase(none));
    // The database opened without any question, which shows that the password is really gone from
    // the file.
    EXPECT_EQ(none.asked, 0);
}

TEST_F(SikkerhedStartTest, ARefusedChangeKeepsTheOldPasswordAndSaysSo)
{
    CLoenAppCore core;
    core.LoadSettings();
    CScriptedPasswords none;
    ASSERT_TRUE(core.OpenDatabase(none));
    // Another user has the file open: the change needs it alone.
    CLoenDatabase other;
    other.Open(core.GetDatabase()->GetName(), false, "");
    // A short wait of 100 ms lets the change give up quickly on the file that the other connection
    // holds.
    core.GetDatabase()->GetDatabase().SetBusyTimeout(100);
    CSikkerhed s("");
    m_messages.Expect("Kodeordet kunne ikke ændres");
    EXPECT_FALSE(s.Anvend(*core.GetDatabase(), "Ny"));
    // Closed first, so that the checks below see only what the refused change left behind.
    other.CloseAll();
    EXPECT_TRUE(core.GetDatabase()->IsOpen());
    CLoenDatabase again;
    // Opening with the empty password shows that the file was not left with the new one.
    EXPECT_NO_THROW(again.Open(core.GetDatabase()->GetName(), false, ""));
}

} // namespace
