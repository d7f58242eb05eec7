// "settings.dat" shared by several copies of the program: each save keeps what the other
// copies wrote meanwhile, and a starting copy leaves another's save in progress alone.
#include "common/TestSupport.h"

#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace
{

class SettingsDeltMappeTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        CSettingsStore store;
        CSettings s;
        store.Load(s);
        s.firmaer.push_back(std::make_unique<CFirmaSettings>("11111111"));
        s.firmaer.back()->afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Lager"));
        ASSERT_TRUE(store.Save(s));
    }

    CSettings Read()
    {
        CSettings s;
        EXPECT_EQ(CSettingsStore().Load(s), CSettingsStore::ReadResult::Read);
        return s;
    }

    // Names of the company's departments, sorted, and whether their numbers are unique.
    static std::vector<std::string> Navne(const CSettings& s, bool& unikke)
    {
        std::vector<std::string> navne;
        std::set<int> numre;
        unikke = true;
        if (const CFirmaSettings* firma = s.FindFirma("11111111"))
            for (const auto& afd : firma->afdelinger)
            {
                navne.push_back(afd->navn);
                unikke = numre.insert(afd->id).second && unikke;
            }
        std::sort(navne.begin(), navne.end());
        return navne;
    }

    static std::vector<std::string> Afdelinger(const CSettings& s)
    {
        std::vector<std::string> navne;
        if (const CFirmaSettings* firma = s.FindFirma("11111111"))
            for (const auto& afd : firma->afdelinger)
                navne.push_back(std::to_string(afd->id) + " " + afd->navn);
        return navne;
    }

    // Runs body in a child process; its exit status is body's result.
    static pid_t Fork(const std::function<int()>& body)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(body());
        return pid;
    }

    static int Wait(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
};

TEST_F(SettingsDeltMappeTest, TwoProcessesEachChangeASettingAndBothAreKept)
{
    // Both copies have read the file before either saves.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    // Each changes a rate of its own.
    const auto copy = [&](const std::function<void(CSettings&)>& more) {
        return Fork([&] {
            CSettingsStore store;
            CSettings s;
            if (store.Load(s) != CSettingsStore::ReadResult::Read)
                return 1;
            char c = 'x';
            if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                return 2;
            more(s);
            if (!store.Save(s))
                return 3;
            // At exit the window placement alone is stored once more.
            s.iVinduesX += 10;
            return store.Save(s) ? 0 : 4;
        });
    };
    const pid_t a = copy([](CSettings& s) { s.amb_pct = 9.0; });
    const pid_t b = copy([](CSettings& s) { s.sh_pct = 5.0; });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);

    const CSettings s = Read();
    bool unikke = false;
    EXPECT_EQ(Navne(s, unikke), (std::vector<std::string>{"Lager"}));
    EXPECT_EQ(s.amb_pct, 9.0);
    EXPECT_EQ(s.sh_pct, 5.0);
}

TEST_F(SettingsDeltMappeTest, EachSaveAppliesOnlyWhatThisCopyChanged)
{
    CSettingsStore storeA;
    CSettingsStore storeB;
    CSettings a;
    CSettings b;
    storeA.Load(a);
    storeB.Load(b);
    const double ambB = b.amb_pct;

    // A adds a department and a company, changes a rate and the window.
    a.FindFirma("11111111")->afdelinger.push_back(std::make_unique<CAfdSettings>(2, "Kontor"));
    a.firmaer.push_back(std::make_unique<CFirmaSettings>("22222222"));
    a.amb_pct = 9.0;
    a.iVinduesX = 100;
    ASSERT_TRUE(storeA.Save(a));

    // B's window placement alone rewrites none of that.
    b.iVinduesX = 200;
    ASSERT_TRUE(storeB.Save(b));
    CSettings s = Read();
    EXPECT_EQ(Afdelinger(s), (std::vector<std::string>{"1 Lager", "2 Kontor"}));
    EXPECT_NE(s.FindFirma("22222222"), nullptr);
    EXPECT_EQ(s.amb_pct, 9.0);
    EXPECT_EQ(s.iVinduesX, 200);   // the same setting: the later save wins

    // B renames its department and removes nothing else; A removes the company it added.
    b.FindFirma("11111111")->afdelinger.front()->navn = "Lageret";
    b.amb_pct = ambB;   // back to what B read: no change of B's
    ASSERT_TRUE(storeB.Save(b));
    a.RemoveFirma("22222222");
    ASSERT_TRUE(storeA.Save(a));
    s = Read();
    EXPECT_EQ(Afdelinger(s), (std::vector<std::string>{"1 Lageret", "2 Kontor"}));
    EXPECT_EQ(s.FindFirma("22222222"), nullptr);
    EXPECT_EQ(s.amb_pct, 9.0);

    // B's saves took A's department in; B removes its own, and A's stays.
    auto& afdelinger = b.FindFirma("11111111")->afdelinger;
    EXPECT_EQ(afdelinger.size(), 2u);
    std::erase_if(afdelinger, [](const auto& afd) { return afd->id == 1; });
    ASSERT_TRUE(storeB.Save(b));
    EXPECT_EQ(Afdelinger(Read()), (std::vector<std::string>{"2 Kontor"}));
}

TEST_F(SettingsDeltMappeTest, ARemovalOrAnEmptyEntryNeverGoesOverAnotherCopysCompanyEntry)
{
    // A has read the file when another copy gives 11111111 a department and adds 22222222
    // with one.
    CSettingsStore storeA;
    CSettings a;
    storeA.Load(a);
    {
        CSettingsStore store;
        CSettings b;
        store.Load(b);
        b.FindFirma("11111111")->afdelinger.push_back(std::make_unique<CAfdSettings>(2, "Kontor"));
        b.firmaer.push_back(std::make_unique<CFirmaSettings>("22222222"));
        b.FindFirma("22222222")->afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Smedje"));
        ASSERT_TRUE(store.Save(b));
    }
    // A removes 11111111 and adds 22222222 as start-up does for a company it does not know
    // yet: with nothing but its number.
    a.RemoveFirma("11111111");
    a.firmaer.push_back(std::make_unique<CFirmaSettings>("22222222"));
    ASSERT_TRUE(storeA.Save(a));
    CSettings s = Read();
    EXPECT_EQ(Afdelinger(s), (std::vector<std::string>{"1 Lager", "2 Kontor"}));
    ASSERT_NE(s.FindFirma("22222222"), nullptr);
    ASSERT_EQ(s.FindFirma("22222222")->afdelinger.size(), 1u);
    EXPECT_EQ(s.FindFirma("22222222")->afdelinger[0]->navn, "Smedje");

    // An entry nobody changed since A read it goes with A's removal.
    storeA.Load(a);
    a.RemoveFirma("11111111");
    ASSERT_TRUE(storeA.Save(a));
    EXPECT_EQ(Read().FindFirma("11111111"), nullptr);
}

TEST_F(SettingsDeltMappeTest, AStartingCopyLeavesAnotherCopysSaveInProgressAlone)
{
    const std::filesystem::path temp = m_folder.File("settings.dat.mvtmp-Ab12Cd");
    {
        // Another copy is saving: it holds the lock while its temporary file exists.
        const platform::file::CLockFile saving(m_folder.File(CSettingsStore::kLockName),
                                               std::chrono::milliseconds(0));
        ASSERT_TRUE(saving.Held());
        ASSERT_TRUE(platform::file::WriteAllReplacing(temp, "x"));
        CSettings s;
        EXPECT_EQ(CSettingsStore().Load(s), CSettingsStore::ReadResult::Read);
        EXPECT_TRUE(std::filesystem::exists(temp));
    }
    // Once no save holds the lock, the file is a left-over and goes.
    CSettings s;
    EXPECT_EQ(CSettingsStore().Load(s), CSettingsStore::ReadResult::Read);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(SettingsDeltMappeTest, SavesNeverFailWhileOtherCopiesStart)
{
    const pid_t saver = Fork([] {
        CSettingsStore store;
        CSettings s;
        store.Load(s);
        int failed = 0;
        for (int i = 0; i < 150; ++i)
        {
            s.iVinduesY = i;
            failed += store.Save(s) ? 0 : 1;
        }
        return failed;
    });
    for (int i = 0; i < 150; ++i)
    {
        CSettings s;
        CSettingsStore().Load(s);
    }
    EXPECT_EQ(Wait(saver), 0);
    EXPECT_EQ(Read().iVinduesY, 149);
}

} // namespace
