/*
 * Sets up and inspects the two-connection races: a fresh database file, the messages shown, the
 * rows stored and the list of changes. CToStationer writes the bytes from Skabelon() over the
 * database file and opens it twice, so each race starts from the same rows. Firma, Ansat and Koer
 * then change them, and two Indhold() texts given to Forskel tell what differs. CBeskeder is the
 * message hook for as long as it lives and answers questions without a user. Registrer gathers the
 * races in Tabel(), which Alle hands out.
 */
#include "app/Aendringer.h"

#include "app/Tabelregistrering.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettingsStore.h"
#include "data/MedarbejdereTestSupport.h"
#include "data/TabelRegister.h"
#include "data/VistAnsat.h"
#include "employees/BeskedTilFlere.h"
#include "employees/SkattekortOpslag.h"
#include "holiday/FerieAarService.h"
#include "pay/CLoenVisning.h"
#include "pay/LoenBeregningService.h"

#include "platform/ProgramFolder.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace aendringer
{
namespace
{

namespace fs = std::filesystem;

// The races' database lies directly in this folder, so two runs at once need different
// MIRVANDTAL_DIR values; without the variable they share the system's temporary folder.
fs::path Programmappe()
{
    const char* mappe = std::getenv("MIRVANDTAL_DIR");
    return mappe ? fs::path(mappe) : fs::temp_directory_path();
}

std::string LaesFil(const fs::path& fil)
{
    std::ifstream in(fil, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The database as start-up leaves a new installation's: every registered table brought up
// in start-up's order. Made once per run and copied for each race.
const std::string& Skabelon()
{
    static const std::string bytes = [] {
        const platform::db::CAendring opstart("Skabelon", platform::db::kUdenSkaerm);
        const fs::path mappe = Programmappe() / "aendringer-skabelon";
        fs::create_directories(mappe);
        const fs::path fil = mappe / "loendb.mdb";
        {
            platform::EnsureReferenceFiles();
            app::RegistrerTabeller();
            testsupport::CStandardSettings indstillinger;
            CLoenDatabase db;
            db.Create(fil.string());
            std::vector<std::unique_ptr<CTabel>> tabeller;
            for (const data::tabelregister::Tabel* tabel :
                 data::tabelregister::Opstartsorden())
            {
                if (tabel->opstart)
                    tabeller.push_back(tabel->opstart(&db, indstillinger));
            }
            // The tables start-up leaves to their first use are made too, so that a change's
            // first write is its own.
            for (const data::tabelregister::Tabel& tabel : data::tabelregister::Tabeller())
            {
                if (!tabel.lav)
                    continue;
                std::unique_ptr<CTabel> t = tabel.lav(&db);
                if (!t->TableExists())
                    t->CreateTable();
                tabeller.push_back(std::move(t));
            }
            // The table objects were made with a pointer to db, so they go before it is closed.
            // The block then ends before LaesFil reads the file, so that the bytes are those of a
            // closed database.
            tabeller.clear();
            db.CloseAll();
        }
        std::string indhold = LaesFil(fil);
        std::error_code ec;
        fs::remove_all(mappe, ec);
        return indhold;
    }();
    return bytes;
}

std::vector<Kaploeb>& Tabel()
{
    // A static inside the function is made at its first use. Registrer is called from static
    // initialisers of other source files, whose order is not fixed, so a plain global might not
    // exist yet.
    static std::vector<Kaploeb> alle;
    return alle;
}

} // namespace

// The destructor puts the former hook back, so objects that live at the same time must end in
// reverse order.
CBeskeder::CBeskeder() : m_forrige(platform::ui::GetMessageHook())
{
    platform::ui::SetMessageHook(this);
}

CBeskeder::~CBeskeder()
{
    platform::ui::SetMessageHook(m_forrige);
}

void CBeskeder::Svar(const std::string& textPart, platform::ui::Answer answer)
{
    m_svar.emplace_back(textPart, answer);
}

std::vector<std::string> CBeskeder::Nye()
{
    // m_set is the count already handed out: with 5 messages shown and m_set 3, the last 2 are
    // returned and m_set becomes 5.
    std::vector<std::string> nye(m_vist.begin() + static_cast<std::ptrdiff_t>(m_set),
                                 m_vist.end());
    m_set = m_vist.size();
    return nye;
}

std::string CBeskeder::Alle() const
{
    std::string alle;
    for (const std::string& tekst : m_vist)
        alle += "[" + tekst + "]\n";
    return alle;
}

platform::ui::Answer CBeskeder::Show(const std::string& text, const std::string&,
                                     platform::ui::Buttons buttons, platform::ui::Icon)
{
    using platform::ui::Answer;
    using platform::ui::Buttons;
    // The text is kept whatever the answer will be. Planned answers are tried in the order they
    // were added and win over the button defaults, so an earlier, shorter text part can hide a
    // later one.
    m_vist.push_back(text);
    for (const auto& [del, svar] : m_svar)
    {
        if (text.find(del) != std::string::npos)
            return svar;
    }
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // A yes to a retry question could bring the same failure and question again for as long as the
    // cause lasts, so retries are declined: Cancel for OkCancel, No otherwise.
    if (text.find("Prøv igen") != std::string::npos || text.find("prøve igen") != std::string::npos)
        return buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    return buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

CToStationer::CToStationer() : m_mappe(Programmappe())
{
    const std::string& skabelon = Skabelon();
    const fs::path fil = m_mappe / "loendb.mdb";
    std::error_code ec;
    // SQLite could take a leftover write-ahead log as belonging to the new file and replay old
    // pages into it, so both side files go before the bytes are written. With ec, a failed removal
    // throws nothing.
    fs::remove(m_mappe / "loendb.mdb-wal", ec);
    fs::remove(m_mappe / "loendb.mdb-shm", ec);
    // No settings file, as a new installation: a race that needs one writes it.
    fs::remove(m_mappe / CSettingsStore::kFileName, ec);
    {
        std::ofstream ud(fil, std::ios::binary | std::ios::trunc);
        ud.write(skabelon.data(), static_cast<std::streamsize>(skabelon.size()));
    }
    // Skabelon() registers the tables only on its first call, so each object registers them
    // itself, and installs the services, before it opens the file.
    app::RegistrerTabeller();
    pay::InstallLoenBeregning(m_indstillinger);
    employees::InstallSkattekortOpslag();
    holiday::InstallFerieAarRegler();
    m_a.Open(fil.string(), false, "");
    m_b.Open(fil.string(), false, "");
    // Short waits for the other copy's lock keep the races quick.
    m_a.GetDatabase().SetBusyTimeout(50);
    m_b.GetDatabase().SetBusyTimeout(50);
}

CToStationer::~CToStationer()
{
    m_b.CloseAll();
    m_a.CloseAll();
}

std::string CToStationer::Indhold() const
{
    sqlite3* db = nullptr;
    const std::string fil = (m_mappe / "loendb.mdb").string();
    if (sqlite3_open_v2(fil.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return "(kunne ikke åbnes)";
    }
    std::ostringstream ud;
    std::vector<std::string> tabeller;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tabeller.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    for (const std::string& tabel : tabeller)
    {
        ud << "== " << tabel << "\n";
        // Rowid order makes two readings of unchanged rows give the same text. A table the
        // statement cannot be prepared for, such as one without rowids, keeps only its heading.
        const std::string sql = "select * from \"" + tabel + "\" order by rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        {
            sqlite3_finalize(stmt);
            continue;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            {
                const unsigned char* v = sqlite3_column_text(stmt, i);
                // A null is spelled out so that it differs from an empty text: a row of 1, null
                // and an empty text becomes 1|NULL||.
                ud << (v ? reinterpret_cast<const char*>(v) : "NULL") << "|";
            }
            ud << "\n";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return ud.str();
}

void Firma(CToStationer& to, const std::string& seNr, const std::string& navn, bool ophoert)
{
    const platform::db::CAendring aendringsnavn("aendringer::Firma", platform::db::kUdenSkaerm);
    CFirmaData f;
    f.se_nr = seNr;
    f.navn = navn;
    f.ophoert = ophoert;
    // ASSERT_EQ returns from this function only: a failed write marks the test as failed, but the
    // caller runs on.
    ASSERT_EQ(CVirksomhedsdataTabel(&to.A()).Write(f, true), 1);
}

std::function<bool()> Besked(CToStationer& to, CLoenDatabase& db, const std::string& seNr,
                             const std::string& cprNr, const std::string& tekst)
{
    // The screen's employees, as the screen keeps them from one message to the next.
    auto viste = std::make_shared<std::vector<VistAnsat>>(
        CLoenVisning(&db, to.Indstillinger()).LaesFlere(seNr, {cprNr}).viste);
    // Copies of the returned function share one list through viste, so what one call changes in it
    // is seen by the next. db is held by reference and must outlive the function. An empty result
    // from ApplyToEmployees counts as stored.
    return [&db, viste, seNr, tekst] {
        return besked::ApplyToEmployees(&db, *viste, seNr, tekst, true).empty();
    };
}

void Ansat(CToStationer& to, const std::string& seNr, const std::string& cprNr, bool stoppet)
{
    const platform::db::CAendring aendringsnavn("aendringer::Ansat", platform::db::kUdenSkaerm);
    CMedarbejderData m = testsupport::MakeMedarbejder(seNr, cprNr, true);
    m.startdato = platform::CDateTime(2026, 1, 1);
    m.slutdato = platform::CDateTime(2026, 1, 31);
    m.dispdato = m.slutdato;
    m.foedsel = platform::CDateTime(1980, 1, 1);
    m.afloen_periode = 0;
    m.afloen_form = 0;
    m.fast_lon = 30000;
    m.antal_md_fradrag = 1;
    m.stoppet = stoppet;
    CMedarbejdereTabel tabel(&to.A());
    ASSERT_TRUE(tabel.Save(m, true));
}

void Koer(CLoenDatabase& db, const std::string& sql, const platform::db::Params& params)
{
    const platform::db::CAendring aendringsnavn("aendringer::Koer", platform::db::kUdenSkaerm);
    db.GetDatabase().Execute(sql, params);
}

std::string Vaerdi(CLoenDatabase& db, const std::string& sql, const platform::db::Params& params)
{
    std::string vaerdi;
    platform::db::CDaoRecordset rs(&db.GetDatabase());
    rs.OpenSql(sql, params);
    if (!rs.IsEOF())
        vaerdi = rs.GetFieldValue(0).AsText();
    rs.Close();
    return vaerdi;
}

std::string Forskel(const std::string& foer, const std::string& efter)
{
    if (foer == efter)
        return {};
    // Table name -> its rows.
    auto tabeller = [](const std::string& indhold) {
        // A multiset ignores row order yet counts duplicates, so rows that only changed places are
        // no difference.
        std::map<std::string, std::multiset<std::string>> t;
        std::istringstream in(indhold);
        std::string linje;
        std::string navn;
        while (std::getline(in, linje))
        {
            // A heading makes its table's entry even when no row follows, and loses its three
            // marker characters: "== Loen" gives "Loen".
            if (linje.rfind("== ", 0) == 0)
                t[navn = linje.substr(3)];
            else
                t[navn].insert(linje);
        }
        return t;
    };
    const auto a = tabeller(foer);
    const auto b = tabeller(efter);
    std::set<std::string> navne;
    for (const auto& [n, _] : a)
        navne.insert(n);
    for (const auto& [n, _] : b)
        navne.insert(n);
    std::string ud;
    for (const std::string& n : navne)
    {
        const auto ia = a.find(n);
        const auto ib = b.find(n);
        const std::multiset<std::string> tom;
        const auto& ra = ia == a.end() ? tom : ia->second;
        const auto& rb = ib == b.end() ? tom : ib->second;
        if (ra == rb)
            continue;
        ud += "table " + n + ":\n";
        int vist = 0;
        // vist counts each row missing from the other side, shown or not, and both loops share it:
        // two removed rows leave room for four added ones. A row held twice on one side and once
        // on the other gives only the table's heading.
        for (const std::string& r : ra)
            if (!rb.count(r) && vist++ < 3)
                ud += "  - " + r.substr(0, 200) + "\n";
        for (const std::string& r : rb)
            if (!ra.count(r) && vist++ < 6)
                ud += "  + " + r.substr(0, 200) + "\n";
    }
    return ud;
}

bool Viser(const std::vector<std::string>& beskeder, const std::string& del)
{
    for (const std::string& tekst : beskeder)
    {
        if (tekst.find(del) != std::string::npos)
            return true;
    }
    return false;
}

bool Registrer(Kaploeb kaploeb)
{
    Tabel().push_back(std::move(kaploeb));
    return true;
}

const std::vector<Kaploeb>& Alle()
{
    return Tabel();
}

std::vector<Post> Liste()
{
    std::vector<Post> liste;
    std::ifstream in(fs::path(MV_TEST_SOURCE_DIR) / "app" / "aendringsliste.tsv");
    std::string linje;
    while (std::getline(in, linje))
    {
        if (linje.empty() || linje[0] == '#')
            continue;
        std::vector<std::string> felter;
        std::string felt;
        std::istringstream s(linje);
        while (std::getline(s, felt, '\t'))
            felter.push_back(felt);
        // Gives each line exactly five fields before they are indexed: missing ones become empty,
        // further ones are dropped. A line with three fields gets an empty afhaengerAf and tjek.
        felter.resize(5);
        liste.push_back({felter[0], felter[1], felter[2], felter[3], felter[4]});
    }
    return liste;
}

} // namespace aendringer
