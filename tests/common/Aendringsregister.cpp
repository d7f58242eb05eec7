#include "common/Aendringsregister.h"

#include "platform/db/Aendring.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

namespace testsupport
{
namespace
{
namespace fs = std::filesystem;

std::mutex g_mutex;
/// The list's changes with their kinds.
std::map<std::string, std::string> g_listen;
/// "changes outermost first, joined by " > "<TAB>table" of the running test.
std::set<std::string> g_skrevet;
/// The statements already failed in the running test: each is told once.
std::set<std::string> g_fejlet;
std::set<std::string> g_nyeSkrivere;
/// The outermost changes whose callers were recorded in the running test.
std::set<std::string> g_kaldere;
std::string g_program;
bool g_find = false;

bool Testens(const std::string& navn)
{
    return navn.starts_with("tests/") || navn.starts_with("bench/")
           || navn.starts_with("fuzz/");
}

std::map<std::string, std::string> LaesListen()
{
    std::map<std::string, std::string> navne;
    std::ifstream in(std::string(MV_TEST_SOURCE_DIR) + "/app/aendringsliste.tsv");
    std::string linje;
    while (std::getline(in, linje))
    {
        if (linje.empty() || linje[0] == '#')
            continue;
        std::istringstream felter(linje);
        std::string fil, funktion, art;
        std::getline(felter, fil, '\t');
        std::getline(felter, funktion, '\t');
        std::getline(felter, art, '\t');
        navne[fil + " " + funktion] = art;
    }
    return navne;
}

/// The code addresses of the caller's stack as offsets into their files, for addr2line: deep
/// enough to reach the test, or the window, from a write inside a run of the core.
std::string Adresser()
{
    void* rammer[160];
    const int n = backtrace(rammer, 160);
    std::string ud;
    for (int i = 2; i < n; ++i)
    {
        Dl_info info{};
        if (dladdr(rammer[i], &info) == 0 || !info.dli_fname)
            continue;
        std::ostringstream a;
        a << info.dli_fname << "@0x" << std::hex
          << (reinterpret_cast<std::uintptr_t>(rammer[i])
              - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1);
        ud += (ud.empty() ? "" : " ") + a.str();
    }
    return ud;
}

void Iagttag(const platform::db::Skrivning& s)
{
    std::string raekke;
    for (const std::string& navn : s.aendringer)
        raekke += (raekke.empty() ? "" : " > ") + navn;
    std::string fejl;
    {
        std::lock_guard lock(g_mutex);
        // The database layer's own tests have no change of the program to name: every write
        // of theirs is the test's own.
        if (s.aendringer.empty() && g_program == "platform_tests")
            return;
        if (s.aendringer.empty())
        {
            if (g_find)
            {
                g_skrevet.insert("(ingen)\t" + std::string(s.tabel) + "\t" + std::string(s.sql)
                                 + "\t" + Adresser());
                return;
            }
            std::string hvad = std::string(s.art.empty() ? "table" : s.art);
            if (!s.tabel.empty())
                hvad += " " + std::string(s.tabel);
            if (g_fejlet.insert(std::string(s.sql) + "\t" + std::string(s.art)).second)
                fejl = "A write outside a named change (platform::db::CAendring): "
                       + std::string(s.sql)
                       + (s.tabel.empty() && s.art.empty() ? "" : " (" + hvad + ")");
        }
        else
        {
            for (const std::string& navn : s.aendringer)
            {
                if (!Testens(navn) && !g_listen.count(navn)
                    && g_fejlet.insert(navn + "\t" + std::string(s.sql)).second)
                    fejl = "A write under the change \"" + navn
                           + "\", which tests/app/aendringsliste.tsv does not list (changes "
                           + raekke + "): " + std::string(s.sql);
            }
        }
        for (const std::string& navn : s.aendringer)
        {
            if (!Testens(navn))
            {
                g_nyeSkrivere.insert(navn);
                break;
            }
        }
        // A building block or start-up's work as the outermost change: who called it decides
        // whether that is right (a test, or start-up), so the check of the list is given the
        // code addresses of the write, once per stack of changes.
        if (!s.aendringer.empty() && !Testens(s.aendringer.front()))
        {
            const auto art = g_listen.find(s.aendringer.front());
            if (art != g_listen.end() && art->second != "kapløb" && art->second != "kørsel"
                && g_kaldere.insert(s.aendringer.front()).second)
                g_skrevet.insert("(kalder)\t" + s.aendringer.front() + "\t" + Adresser());
        }
        // A statement is told before it runs, with what the engine said of it when it was
        // prepared, then each row it changed with its table. A change of the schema writes
        // no rows of the table it names.
        const bool raekker =
            s.art.empty() || s.art == "insert" || s.art == "update" || s.art == "delete";
        if ((!s.tabel.empty() && raekker) || s.sql.empty())
            g_skrevet.insert(raekke + "\t" + std::string(raekker ? s.tabel : ""));
        else if (s.sql.find_first_not_of(" ") != std::string_view::npos)
        {
            // A statement that changes no row (a change of the schema, a condition that
            // met nothing) still counts as its change writing.
            g_skrevet.insert(raekke + "\t");
        }
    }
    if (!fejl.empty())
        ADD_FAILURE() << fejl;
}

class CSkriver : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::lock_guard lock(g_mutex);
        g_skrevet.clear();
        g_fejlet.clear();
        g_kaldere.clear();
    }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        std::set<std::string> skrevet;
        {
            std::lock_guard lock(g_mutex);
            skrevet.swap(g_skrevet);
        }
        const char* mappe = std::getenv("MV_AENDRINGSREGISTER");
        const fs::path dir = mappe && *mappe ? fs::path(mappe)
                                             : fs::path(MV_AENDRINGSREGISTER_MAPPE);
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::string navn = g_program + "__" + test.test_suite_name() + "." + test.name();
        for (char& c : navn)
            if (c == '/')
                c = '_';
        // Every test leaves its file, also one that wrote nothing: the check of the list
        // knows from them which tests ran.
        std::ofstream ud(dir / (navn + ".tsv"), std::ios::trunc);
        for (const std::string& linje : skrevet)
            ud << linje << "\n";
    }
};
} // namespace

std::set<std::string> NyeSkrivere()
{
    std::lock_guard lock(g_mutex);
    std::set<std::string> nye;
    nye.swap(g_nyeSkrivere);
    return nye;
}

void InstallAendringsregister(const char* program)
{
    g_program = fs::path(program).filename().string();
    g_listen = LaesListen();
    const char* find = std::getenv("MV_AENDRINGER_FIND");
    g_find = find && *find == '1';
    ::testing::UnitTest::GetInstance()->listeners().Append(new CSkriver);
    platform::db::SetSkriveIagttager(&Iagttag);
}

} // namespace testsupport
