/*
 * Plays another workstation that writes to the database around the user's change, and judges
 * afterwards whether its work survived. Tag reads a database file into a Billede, Forskel compares
 * two of them into a Spor of inserted, updated and deleted rows, and Planer derives from that the
 * moves to try. Anvend makes one move on the other workstation's connection and returns the rows
 * it wrote, which Tjek then looks up in the database after the user's change. Rows are matched by
 * row id throughout, so the run a plan is applied to must give its rows the same ids as the run
 * the plan came from.
 */
#include "app/Traek.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace aendringer::traek
{
namespace
{

// Used on both sides of a comparison, so names and types match in any case. The cast is needed
// because toupper is undefined for the negative values a signed char can hold.
std::string Stor(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Key columns are kept out of the ordinary field changes, as a changed key moves the row to
// another owner. That is left to Flyt.
bool ErNoegle(const Tabelbillede& t, int kolonne)
{
    const std::string navn = Stor(t.kolonner[static_cast<std::size_t>(kolonne)]);
    return kolonne == t.rowidKolonne || navn == "SE_NR" || navn == "CPR_NR" || navn == "ID";
}

bool ErTekst(const std::string& type)
{
    // The prefix also takes a type with a length, such as TEXT(8). LONGTEXT does not begin that
    // way and needs its own test, and a column declared without a type counts as text.
    const std::string t = Stor(type);
    return t.starts_with("TEXT") || t == "LONGTEXT" || t.empty();
}

Vaerdi Laes(sqlite3_stmt* stmt, int i)
{
    Vaerdi v;
    // SQLite keeps a type with each value, not only with the column, so it is read per row. It is
    // asked for first, since a converting read may change the answer.
    v.type = sqlite3_column_type(stmt, i);
    switch (v.type)
    {
    case SQLITE_INTEGER: v.heltal = sqlite3_column_int64(stmt, i); break;
    case SQLITE_FLOAT: v.tal = sqlite3_column_double(stmt, i); break;
    case SQLITE_NULL: break;
    default:
    {
        // Text and blobs both arrive as raw bytes, and the length is taken from SQLite so that
        // zero bytes inside are kept. The pointer is null for an empty blob, which would be
        // invalid for assign.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        v.tekst.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
    }
    }
    return v;
}

// The counterpart of Laes: a value goes back with the type it was read with. Parameters count from
// 1, while columns count from 0.
void Bind(sqlite3_stmt* stmt, int i, const Vaerdi& v)
{
    switch (v.type)
    {
    case SQLITE_INTEGER: sqlite3_bind_int64(stmt, i, v.heltal); break;
    case SQLITE_FLOAT: sqlite3_bind_double(stmt, i, v.tal); break;
    case SQLITE_NULL: sqlite3_bind_null(stmt, i); break;
    case SQLITE_BLOB:
        // SQLITE_TRANSIENT makes SQLite take its own copy, so v need not outlive the call.
        sqlite3_bind_blob(stmt, i, v.tekst.data(), static_cast<int>(v.tekst.size()),
                          SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_text(stmt, i, v.tekst.data(), static_cast<int>(v.tekst.size()),
                          SQLITE_TRANSIENT);
    }
}

std::string Q(const std::string& navn)
{
    // Quoting lets a table or column be named like a keyword or contain spaces. The name itself
    // must hold no double quote.
    return "\"" + navn + "\"";
}

/// Runs a statement on B's connection; the engine's result code.
int Koer(CToStationer& to, const std::string& sql, const std::vector<Vaerdi>& params)
{
    // Declared before the transaction and so destroyed after it, as locals go in reverse order.
    const platform::db::CAendring aendringsnavn("aendringer::traek::Koer", platform::db::kUdenSkaerm);
    // In a transaction of the layer, as the other workstation's program writes: the record
    // of changes is written with its rows.
    platform::db::CTransaction transaktion(to.B().GetDatabase());
    sqlite3* db = to.B().GetDatabase().Handle();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
    {
        // A statement that cannot be prepared is an error in the test itself and fails it at once.
        // A refusal while running is only returned, because callers try moves that a constraint
        // may stop.
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        return rc;
    }
    for (std::size_t i = 0; i < params.size(); ++i)
        Bind(stmt, static_cast<int>(i + 1), params[i]);
    // One step runs an insert or update to its end, as neither returns rows here.
    rc = sqlite3_step(stmt);
    // Finalized before the result is looked at, so no statement stays open on either way out.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return rc;
    // Reached only when the statement ran to its end; a refused one leaves without the commit.
    // SQLITE_OK replaces SQLITE_DONE so that callers test for a single value.
    transaktion.Commit();
    return SQLITE_OK;
}

Vaerdi Heltal(long long n)
{
    Vaerdi v;
    v.type = SQLITE_INTEGER;
    v.heltal = n;
    return v;
}

Vaerdi Tekst(std::string s)
{
    Vaerdi v;
    v.type = SQLITE_TEXT;
    v.tekst = std::move(s);
    return v;
}

double Tal(const Vaerdi& v)
{
    // Meant for numbers: with any other type the result is just the tal field as it stands.
    return v.type == SQLITE_INTEGER ? static_cast<double>(v.heltal) : v.tal;
}

/// Another value of the column's type than v (and than undgaa, the user's own value when
/// given); none for a yes/no field whose only other value is the user's.
std::optional<Vaerdi> Anden(const Vaerdi& v, const std::string& type, const Vaerdi* undgaa)
{
    // Where the type has room two candidates are made, so that one is left when the other happens
    // to be the user's own value.
    const std::string t = Stor(type);
    std::vector<Vaerdi> forslag;
    // True is stored as -1. An empty or zero field gives -1, and any other integer gives 0.
    if (t == "YESNO")
        forslag.push_back(Heltal(v.type == SQLITE_INTEGER && v.heltal != 0 ? 0 : -1));
    else if (t == "BYTE" || t == "SHORT" || t == "LONG" || t.starts_with("INTEGER"))
    {
        // NULL counts as 0 here, so its candidates are 1 and 2.
        const long long n = v.type == SQLITE_INTEGER ? v.heltal : 0;
        forslag = {Heltal(n + 1), Heltal(n + 2)};
    }
    else if (t == "CURRENCY" || t == "SINGLE" || t == "DOUBLE" || t == "DATETIME")
    {
        // A date a day later, an amount a quarter more.
        const double d = v.type == SQLITE_NULL ? 46000 : Tal(v);
        // An amount of 100 gives 100.25 and 100.5, and a date of 46000 gives 46001 and 46002.
        // Quarters are exact in binary, so a small amount reads back equal to what was written.
        const double trin = t == "DATETIME" ? 1 : 0.25;
        Vaerdi a;
        a.type = SQLITE_FLOAT;
        a.tal = d + trin;
        Vaerdi b = a;
        b.tal = d + 2 * trin;
        forslag = {a, b};
    }
    else
    {
        const std::string s = v.type == SQLITE_NULL ? "" : v.tekst;
        // A number kept as text stays a number of the same length.
        const bool cifre =
            std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        // all_of is true for an empty text, and back() on one is undefined, so emptiness is tested
        // first.
        if (!s.empty() && cifre)
        {
            std::string a = s;
            // The last digit wraps round instead of carrying: "1239" gives "1230" and then "1231",
            // so the length holds.
            a.back() = static_cast<char>('0' + (a.back() - '0' + 1) % 10);
            std::string b = s;
            b.back() = static_cast<char>('0' + (b.back() - '0' + 2) % 10);
            forslag = {Tekst(a), Tekst(b)};
        }
        else
            forslag = {Tekst(s + "B"), Tekst(s + "BB")};
    }
    for (const Vaerdi& f : forslag)
        if (!(f == v) && (undgaa == nullptr || !(f == *undgaa)))
            return f;
    // Reached when a yes/no field is 0 and the user writes -1: the one candidate is the user's
    // own.
    return std::nullopt;
}

/// The column of the row to change: among kandidater, a text first, then a number, a
/// yes/no field last; -1 when none.
int Vaelg(const Tabelbillede& t, const std::vector<int>& kandidater)
{
    auto rang = [&](int k) {
        const std::string type = Stor(t.typer[static_cast<std::size_t>(k)]);
        if (ErTekst(type))
            return 0;
        if (type == "YESNO")
            return 2;
        return 1;
    };
    // Only a strictly lower rank replaces the choice, so the first column wins among equals and
    // the same table gives the same column in every run.
    int bedst = -1;
    for (int k : kandidater)
        if (bedst < 0 || rang(k) < rang(bedst))
            bedst = k;
    return bedst;
}

// A row id well clear of those in use: 1012 when the highest is 12, and 1000 in an empty table.
long long NyRowid(CToStationer& to, const std::string& tabel)
{
    return std::stoll(
        aendringer::Vaerdi(to.B(), "select coalesce(max(rowid), 0) + 1000 from " + Q(tabel)));
}

/// Inserts raekke as a new row of the table; its row id, or 0 when a constraint refused it.
long long IndsaetKopi(CToStationer& to, const Tabelbillede& t, const std::string& tabel,
                      std::vector<Vaerdi>& raekke)
{
    // The id is chosen here rather than by SQLite, so the caller knows which row to read back.
    // Column names, placeholders and parameters grow together and must keep the same order, with
    // the row id first.
    const long long rowid = NyRowid(to, tabel);
    std::string kolonner = "rowid";
    std::string pladser = "?";
    std::vector<Vaerdi> params = {Heltal(rowid)};
    for (std::size_t i = 0; i < t.kolonner.size(); ++i)
    {
        // This column is the row id under another name. Listing both would set it twice, so only
        // the copy in raekke is brought up to date, which the caller sees through the reference.
        if (static_cast<int>(i) == t.rowidKolonne)
        {
            raekke[i] = Heltal(rowid);
            continue;
        }
        kolonner += ", " + Q(t.kolonner[i]);
        pladser += ", ?";
        params.push_back(raekke[i]);
    }
    const int rc = Koer(to, "insert into " + Q(tabel) + " (" + kolonner + ") values (" + pladser
                                + ")", params);
    if (rc == SQLITE_OK)
        return rowid;
    // The low byte is the primary result code, so every kind of constraint (unique, not null,
    // foreign key) is accepted as a refusal. Any other error fails the test.
    EXPECT_EQ(rc & 0xff, SQLITE_CONSTRAINT) << "insert into " << tabel;
    return 0;
}

// Reads a row as the database holds it now, with any conversion by column type already done. The
// values come in column order, so an index into kolonner fits here too. An empty result means that
// the row is not there or could not be read.
std::vector<Vaerdi> LaesRaekke(CToStationer& to, const std::string& tabel, long long rowid)
{
    sqlite3* db = to.B().GetDatabase().Handle();
    sqlite3_stmt* stmt = nullptr;
    std::vector<Vaerdi> raekke;
    if (sqlite3_prepare_v2(db, ("select * from " + Q(tabel) + " where rowid = ?").c_str(), -1,
                           &stmt, nullptr) == SQLITE_OK)
    {
        sqlite3_bind_int64(stmt, 1, rowid);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                raekke.push_back(Laes(stmt, i));
    }
    sqlite3_finalize(stmt);
    return raekke;
}

/// The rows the write updated or deleted in the table, by row id.
std::set<long long> Beroert(const Spor& spor, const std::string& tabel)
{
    // Inserted rows are left out, as they have no earlier state; callers take them from
    // spor.indsat. The set is sorted, so its first element is the lowest row id.
    std::set<long long> rows;
    if (const auto it = spor.opdateret.find(tabel); it != spor.opdateret.end())
        for (const auto& [rowid, _] : it->second)
            rows.insert(rowid);
    if (const auto it = spor.slettet.find(tabel); it != spor.slettet.end())
        rows.insert(it->second.begin(), it->second.end());
    return rows;
}

// Empty for a row that was deleted or not touched, so a caller that must tell these apart asks
// Slettet as well.
std::set<int> Aendrede(const Spor& spor, const std::string& tabel, long long rowid)
{
    if (const auto it = spor.opdateret.find(tabel); it != spor.opdateret.end())
        if (const auto r = it->second.find(rowid); r != it->second.end())
            return r->second;
    return {};
}

bool Slettet(const Spor& spor, const std::string& tabel, long long rowid)
{
    const auto it = spor.slettet.find(tabel);
    return it != spor.slettet.end() && it->second.count(rowid);
}

/// Marks a copy: one field not a key, changed (a text first).
void Maerk(const Tabelbillede& t, std::vector<Vaerdi>& raekke)
{
    std::vector<int> kandidater;
    for (int k = 0; k < static_cast<int>(t.kolonner.size()); ++k)
        if (!ErNoegle(t, k))
            kandidater.push_back(k);
    // With nothing but keys in the table the copy stays as it is. Otherwise the mark makes it tell
    // apart from the row it was copied from.
    const int k = Vaelg(t, kandidater);
    if (k < 0)
        return;
    if (auto v = Anden(raekke[static_cast<std::size_t>(k)], t.typer[static_cast<std::size_t>(k)],
                       nullptr))
        raekke[static_cast<std::size_t>(k)] = *v;
}

// Makes a single update. Rows are tried in id order, and the fields of a row in the order Vaelg
// gives, until one update is accepted. The result stays empty when no row offers a field that can
// be changed.
Anvendt FeltAendret(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer,
                    const Billede& efter)
{
    Anvendt ud;
    const Tabelbillede& t = foer.at(plan.tabel);
    const auto et = efter.find(plan.tabel);
    for (long long rowid : Beroert(spor, plan.tabel))
    {
        const auto raekke = t.raekker.find(rowid);
        if (raekke == t.raekker.end())
            continue;
        const bool slettet = Slettet(spor, plan.tabel, rowid);
        const std::set<int> aendrede = Aendrede(spor, plan.tabel, rowid);
        // A deleted row has no field that the user's change leaves alone, so this move does not
        // apply to it.
        if (plan.traek == Traek::AndetFelt && slettet)
            continue;
        std::vector<int> kandidater;
        for (int k = 0; k < static_cast<int>(t.kolonner.size()); ++k)
        {
            if (ErNoegle(t, k))
                continue;
            // A deletion counts as writing every field. If the user changed only column 3,
            // SammeFelt keeps column 3 as candidate and AndetFelt keeps all the others except the
            // keys.
            const bool aVil = slettet || aendrede.count(k);
            if (aVil == (plan.traek == Traek::SammeFelt))
                kandidater.push_back(k);
        }
        // The user's row as the run without the other workstation wrote it: the other
        // workstation's value differs from the user's.
        const std::vector<Vaerdi>* brugerens = nullptr;
        // A row the user deletes is not found here, so there is no value of his to avoid.
        if (et != efter.end())
            if (const auto r = et->second.raekker.find(rowid); r != et->second.raekker.end())
                brugerens = &r->second;
        // The row as this run's preparation left it: a value taken from the clock may differ
        // from the run without the other workstation, and the move must change it.
        const std::vector<Vaerdi> nu = LaesRaekke(to, plan.tabel, rowid);
        while (!kandidater.empty())
        {
            const int k = Vaelg(t, kandidater);
            // Taken out before it is tried, so the loop ends even when every column is passed
            // over, either for lack of another value or because the update was refused.
            kandidater.erase(std::find(kandidater.begin(), kandidater.end(), k));
            const std::size_t i = static_cast<std::size_t>(k);
            // The snapshot stands in when the row could not be read in this run.
            const auto v = Anden(i < nu.size() ? nu[i] : raekke->second[i], t.typer[i],
                                 brugerens != nullptr && i < brugerens->size() ? &(*brugerens)[i]
                                                                               : nullptr);
            if (!v)
                continue;
            if (Koer(to, "update " + Q(plan.tabel) + " set " + Q(t.kolonner[i])
                             + " = ? where rowid = ?", {*v, Heltal(rowid)}) != SQLITE_OK)
                continue;
            BSkrift b;
            b.tabel = plan.tabel;
            b.rowid = rowid;
            // The whole row is kept, not just the changed field, so that Tjek also notices
            // neighbouring fields being written over.
            b.raekke = LaesRaekke(to, plan.tabel, rowid);
            // Both sides want the same field, so one of them must lose unless the user's change is
            // refused. With different fields both can stand, and the columns the user changes are
            // then free to differ.
            b.afvises = plan.traek == Traek::SammeFelt;
            if (!b.afvises)
                b.fri = aendrede;
            b.hvad = "changed " + t.kolonner[i] + " of row " + std::to_string(rowid) + " to "
                     + v->Vis();
            ud.skrifter.push_back(b);
            return ud;
        }
    }
    return ud;
}

// Adds a row that looks like one the user's change works on, so that a change reaching its rows by
// key rather than by row id may catch it too.
Anvendt NyRaekke(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer,
                 const Billede& efter)
{
    Anvendt ud;
    const Tabelbillede& t = foer.at(plan.tabel);
    std::vector<Vaerdi> kopi;
    std::set<int> fri;
    const std::set<long long> beroert = Beroert(spor, plan.tabel);
    if (!beroert.empty())
    {
        const auto raekke = t.raekker.find(*beroert.begin());
        if (raekke == t.raekker.end())
            return ud;
        // The user's change may rightly reach the copy as well, so the columns it changes in the
        // original are allowed to differ in the copy.
        kopi = raekke->second;
        fri = Aendrede(spor, plan.tabel, raekke->first);
    }
    else
    {
        // The change only adds rows here: the other workstation adds one like the first it
        // adds, under the same key.
        const auto indsat = spor.indsat.find(plan.tabel);
        if (indsat == spor.indsat.end() || indsat->second.empty())
            return ud;
        // Forskel took this row id from the same snapshot, so both lookups find it.
        kopi = efter.at(plan.tabel).raekker.at(*indsat->second.begin());
    }
    // Marked before the insert, so the added row already differs from its model when it is first
    // stored.
    Maerk(t, kopi);
    long long rowid = IndsaetKopi(to, t, plan.tabel, kopi);
    // The first try above keeps the model's key and is refused where the key must be unique. Only
    // a table with a CPR number has a second way.
    const int cpr = t.Kolonne("cpr_nr");
    if (rowid == 0 && cpr >= 0)
    {
        // Another employee under the same company: the copy with a CPR number of its own.
        kopi[static_cast<std::size_t>(cpr)] = Tekst("3112994321");
        // kopi is used again as it stands, since IndsaetKopi sets its row id anew.
        rowid = IndsaetKopi(to, t, plan.tabel, kopi);
    }
    if (rowid == 0)
        return ud;
    BSkrift b;
    b.tabel = plan.tabel;
    b.rowid = rowid;
    b.raekke = LaesRaekke(to, plan.tabel, rowid);
    b.fri = fri;
    // Row 0 in the message means that the model was a row the change itself adds.
    b.hvad = "added row " + std::to_string(rowid) + " like row "
             + std::to_string(beroert.empty() ? 0 : *beroert.begin());
    ud.skrifter.push_back(b);
    return ud;
}

/// The key (se_nr or cpr_nr) of the rows the change acts on moved to a fresh value in every
/// table that carries it, as the program's own renumbering does, and the old key given to a
/// copy of each such row.
Anvendt Flyt(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer)
{
    // Works in three passes: find the old key, renumber every table, then put copies back under
    // the old key. The copies must come last, because a unique key is free only once its rows have
    // moved.
    Anvendt ud;
    // For the two key moves the plan's tabel holds the name of the key column, not of a table.
    const std::string& kolonne = plan.tabel;
    std::string gammel;
    for (const std::string& tabel : spor.Tabeller())
    {
        const auto t = foer.find(tabel);
        if (t == foer.end() || t->second.Kolonne(kolonne) < 0)
            continue;
        const std::size_t k = static_cast<std::size_t>(t->second.Kolonne(kolonne));
        for (long long rowid : Beroert(spor, tabel))
        {
            const auto r = t->second.raekker.find(rowid);
            // The first text key found among the touched rows is the one that moves. An empty or
            // missing key is passed over, as it points at no one.
            if (gammel.empty() && r != t->second.raekker.end() && r->second[k].type == SQLITE_TEXT
                && !r->second[k].tekst.empty())
                gammel = r->second[k].tekst;
        }
    }
    if (gammel.empty())
        return ud;
    // Taken to be unused in the test data: rows already under the new key would be mixed with the
    // moved ones.
    const std::string ny = kolonne == "se_nr" ? "87654329" : "3112992345";
    // Goes through every table of the snapshot, not only those the change touched, so that rows
    // belonging together stay under one key.
    for (const auto& [tabel, t] : foer)
    {
        const int k = t.Kolonne(kolonne);
        if (k < 0)
            continue;
        const std::string& navn = t.kolonner[static_cast<std::size_t>(k)];
        // An update that matches no row still gives SQLITE_OK, so tables without the old key pass.
        EXPECT_EQ(Koer(to, "update " + Q(tabel) + " set " + Q(navn) + " = ? where " + Q(navn)
                               + " = ?",
                       {Tekst(ny), Tekst(gammel)}),
                  SQLITE_OK)
            << tabel;
    }
    // Set so that Tjek also looks for rows added under the old key, which are not among the
    // recorded ones.
    ud.noegleKolonne = kolonne;
    ud.gammelNoegle = gammel;
    for (const std::string& tabel : spor.Tabeller())
    {
        const auto ti = foer.find(tabel);
        if (ti == foer.end() || ti->second.Kolonne(kolonne) < 0)
            continue;
        const Tabelbillede& t = ti->second;
        const std::size_t k = static_cast<std::size_t>(t.Kolonne(kolonne));
        for (long long rowid : Beroert(spor, tabel))
        {
            const auto r = t.raekker.find(rowid);
            // A change may touch rows of several keys, and only those that had the moved one are
            // recorded and copied.
            if (r == t.raekker.end() || !(r->second[k] == Tekst(gammel)))
                continue;
            // The row the user saw, under its new key: the user's fields may change in it.
            BSkrift flyttet;
            flyttet.tabel = tabel;
            flyttet.rowid = rowid;
            // Read after the renumbering, so the expected row already has the new key.
            flyttet.raekke = LaesRaekke(to, tabel, rowid);
            flyttet.fri = Aendrede(spor, tabel, rowid);
            flyttet.hvad = "moved " + kolonne + " of row " + std::to_string(rowid) + " from "
                           + gammel + " to " + ny;
            std::vector<Vaerdi> kopi = flyttet.raekke;
            ud.skrifter.push_back(flyttet);
            // The copy starts from the moved row, so the key is the only field set back before the
            // insert.
            kopi[k] = Tekst(gammel);
            const long long nyRowid = IndsaetKopi(to, t, tabel, kopi);
            // A refused copy leaves the moved row alone on record, which is still worth checking.
            if (nyRowid == 0)
                continue;
            // Another row now under the old key, which the user never saw.
            BSkrift b;
            b.tabel = tabel;
            b.rowid = nyRowid;
            b.raekke = LaesRaekke(to, tabel, nyRowid);
            // Makes Tjek disregard the free columns, so that a single changed field in this row
            // counts as a loss.
            b.uroert = true;
            b.hvad = "gave " + kolonne + " " + gammel + " to row " + std::to_string(nyRowid)
                     + ", a copy of row " + std::to_string(rowid);
            ud.skrifter.push_back(b);
        }
    }
    return ud;
}

// The column of the SE number (se) or the CPR number, by either name the record of changes
// knows it by; -1 when the table has none.
int NoegleKolonne(const Tabelbillede& t, bool se)
{
    const int k = t.Kolonne(se ? "se_nr" : "cpr_nr");
    return k >= 0 ? k : t.Kolonne(se ? "senr" : "cprnr");
}

std::string TekstI(const std::vector<Vaerdi>& raekke, int k)
{
    // Takes the -1 that NoegleKolonne gives for a missing column. That, a short row and a value
    // that is not text all come back empty, which callers read as no key.
    if (k < 0 || static_cast<std::size_t>(k) >= raekke.size())
        return {};
    const Vaerdi& v = raekke[static_cast<std::size_t>(k)];
    return v.type == SQLITE_TEXT ? v.tekst : std::string();
}

// The keys of the first row the write touched that carries them (the company's and the
// employee's own tables first): the row as it stood before the write, or as it was added.
// cpr: the employee's keys (both), else the company's SE number alone.
std::optional<std::pair<std::string, std::string>> Noegler(const Spor& spor, const Billede& foer,
                                                           const Billede& efter, bool cpr)
{
    // Searched in this order even when the write touched neither table: such a table simply yields
    // no rows and the search goes on with the touched ones.
    std::vector<std::string> tabeller = {"Virksomhedsdata", "Medarbejdere"};
    for (const std::string& t : spor.Tabeller())
        if (std::find(tabeller.begin(), tabeller.end(), t) == tabeller.end())
            tabeller.push_back(t);
    for (const std::string& tabel : tabeller)
    {
        for (const Billede* billede : {&foer, &efter})
        {
            const auto t = billede->find(tabel);
            if (t == billede->end())
                continue;
            std::set<long long> rows = Beroert(spor, tabel);
            // In the snapshot from after the write only added rows count. The updated ones have
            // been tried with their earlier keys in the round before.
            if (billede == &efter)
            {
                const auto indsat = spor.indsat.find(tabel);
                rows = indsat == spor.indsat.end() ? std::set<long long>() : indsat->second;
            }
            const int se = NoegleKolonne(t->second, true);
            const int cprNr = NoegleKolonne(t->second, false);
            for (long long rowid : rows)
            {
                const auto r = t->second.raekker.find(rowid);
                if (r == t->second.raekker.end())
                    continue;
                const std::string s = TekstI(r->second, se);
                const std::string c = TekstI(r->second, cprNr);
                // A row with only an SE number is enough for the company, but is passed over when
                // the employee is asked for.
                if (!s.empty() && (!cpr || !c.empty()))
                    return std::make_pair(s, cpr ? c : std::string());
            }
        }
    }
    return std::nullopt;
}

// The columns of the table a row the other workstation added may see changed: the keys the
// write moves elsewhere (a new CPR or SE number moves everything under it).
std::set<int> Flyttes(const Spor& spor, const Billede& foer, const Tabelbillede& t)
{
    // True stands for the SE number and false for the CPR number, the same meaning as the
    // parameter of NoegleKolonne.
    std::set<bool> noegler;
    for (const auto& [tabel, rows] : spor.opdateret)
    {
        // An updated row was found in both snapshots, so its table is in foer.
        const Tabelbillede& ft = foer.at(tabel);
        for (const auto& [rowid, kolonner] : rows)
            for (int k : kolonner)
            {
                // A table without the key gives -1, which no column index equals.
                if (k == NoegleKolonne(ft, true))
                    noegler.insert(true);
                if (k == NoegleKolonne(ft, false))
                    noegler.insert(false);
            }
    }
    // If the write changes an employee's CPR number, for example, the CPR column of t becomes free
    // and a line added under him may follow to the new number.
    std::set<int> fri;
    for (bool se : noegler)
        if (NoegleKolonne(t, se) >= 0)
            fri.insert(NoegleKolonne(t, se));
    return fri;
}

// Finds the row just added, on the ground that SQLite gives a new row the highest id. It must
// therefore be called before anything else is inserted into the table. An empty table gives 0.
long long SidsteRowid(CToStationer& to, const std::string& tabel)
{
    return std::stoll(
        aendringer::Vaerdi(to.B(), "select coalesce(max(rowid), 0) from " + Q(tabel)));
}

// A row the other workstation added, to be found whole after the user's write.
BSkrift Tilfoejet(CToStationer& to, const Spor& spor, const Billede& foer,
                  const std::string& tabel, long long rowid, std::string hvad)
{
    BSkrift b;
    b.tabel = tabel;
    b.rowid = rowid;
    // Read back rather than built from the data written, so defaults and conversions made by the
    // database are part of what is expected.
    b.raekke = LaesRaekke(to, tabel, rowid);
    // The table must be in foer, since at() throws otherwise.
    b.fri = Flyttes(spor, foer, foer.at(tabel));
    b.hvad = std::move(hvad) + " (row " + std::to_string(rowid) + " of " + tabel + ")";
    return b;
}

// The employee's current row as the other workstation reads it.
std::optional<CMedarbejderData> Aktuel(CToStationer& to, const std::string& se,
                                       const std::string& cpr)
{
    CMedarbejderData m;
    // An empty CPR number is answered without a read. A plan for a company without a known
    // employee depends on this.
    if (cpr.empty() || !CMedarbejdereTabel(&to.B()).ReadCurrent(se, cpr, m))
        return std::nullopt;
    return m;
}

// A pay line of the period typed on the other workstation; its row id, 0 when not stored.
long long Linje(CToStationer& to, const std::string& se, const std::string& cpr,
                const CMedarbejderData& periode)
{
    CTillaegFradragData linie;
    linie.kode = 1;
    linie.se_nr = se;
    linie.cpr_nr = cpr;
    // Both dates are the period's own, which ties the line to that period.
    linie.startdato = periode.startdato;
    linie.slutdato = periode.slutdato;
    linie.text = "Tillæg B";
    linie.total = 150;
    linie.bKunTotal = true;
    if (CTillaegFradragTabel(&to.B()).InsertRow(linie) <= 0)
        return 0;
    return SidsteRowid(to, CTillaegFradragTabel::kTableName);
}

// The moves below under the employee act on his current period (m) as the other
// workstation reads it.
Anvendt BarnPeriode(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer,
                    const CMedarbejderData& m)
{
    Anvendt ud;
    // A line that was not stored leaves the result empty, so there is nothing for Tjek to look
    // for.
    if (const long long rowid = Linje(to, plan.se, plan.cpr, m))
        ud.skrifter.push_back(Tilfoejet(to, spor, foer, plan.tabel, rowid,
                                        "added a pay line of " + plan.cpr + "'s current period"));
    return ud;
}

Anvendt BarnAnsat(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer,
                  const CMedarbejderData& m)
{
    Anvendt ud;
    CTaellevaerkData def;
    def.se_nr = plan.se;
    def.navn = "Timer B";
    def.plus = true;
    def.udper = true;
    def.udpertxt = "Timer B";
    // The counter comes first, because the employee's value refers to it by the number returned
    // here.
    const int refid = CTaellevaerkTabel(&to.B()).InsertRow(def);
    if (refid <= 0)
        return ud;
    // Recorded before the value is tried, so the counter is checked even if the value is not
    // stored.
    ud.skrifter.push_back(Tilfoejet(to, spor, foer, CTaellevaerkTabel::kTableName,
                                    SidsteRowid(to, CTaellevaerkTabel::kTableName),
                                    "added a counter of " + plan.se));
    CTaelData vaerdi;
    vaerdi.refid = refid;
    vaerdi.se_nr = plan.se;
    vaerdi.cpr_nr = plan.cpr;
    vaerdi.slut = m.slutdato;
    vaerdi.opned = 7;
    vaerdi.ialt = 7;
    vaerdi.txt = "Timer B";
    // The value is a second row of its own, and a failed write just leaves the counter as the only
    // one recorded.
    if (CTaelTabel(&to.B()).WriteRow(vaerdi, true))
        ud.skrifter.push_back(Tilfoejet(to, spor, foer, CTaelTabel::kTableName,
                                        SidsteRowid(to, CTaelTabel::kTableName),
                                        "added " + plan.cpr + "'s value of the counter"));
    return ud;
}

Anvendt BarnFirma(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer)
{
    // Adds up to three rows: an employee, a pay line under him and a predefined line. Each is
    // recorded right after its insert, because SidsteRowid only knows the latest one.
    Anvendt ud;
    // The new employee's period is that of the employee the change acts on, else January.
    const auto aktuel = Aktuel(to, plan.se, plan.cpr);
    const std::string nyCpr = "1712994327";
    CMedarbejderData m = testsupport::MakeMedarbejder(plan.se, nyCpr, true);
    m.navn = "Ny B";
    m.startdato = aktuel ? aktuel->startdato : platform::CDateTime(2026, 1, 1);
    m.slutdato = aktuel ? aktuel->slutdato : platform::CDateTime(2026, 1, 31);
    m.dispdato = m.slutdato;
    m.foedsel = platform::CDateTime(1999, 12, 17);
    m.fast_lon = 25000;
    // Without the employee there is nothing for the pay line to belong to, so the whole move is
    // given up.
    if (!CMedarbejdereTabel(&to.B()).Save(m, true))
        return ud;
    ud.skrifter.push_back(Tilfoejet(to, spor, foer, CMedarbejdereTabel::kTableName,
                                    SidsteRowid(to, CMedarbejdereTabel::kTableName),
                                    "added employee " + nyCpr + " to " + plan.se));
    if (const long long rowid = Linje(to, plan.se, nyCpr, m))
        ud.skrifter.push_back(Tilfoejet(to, spor, foer, CTillaegFradragTabel::kTableName, rowid,
                                        "added a pay line of the new employee " + nyCpr));
    // A row of the company's own beside its employees: a predefined line.
    CTfStockData foruddef;
    foruddef.se_nr = plan.se;
    foruddef.key = "Q";
    foruddef.text = "Kørsel B";
    foruddef.sats = 3.5;
    // An answer of 0 counts as stored here, unlike the inserts above, where the number must be
    // positive.
    if (CTfStockTabel(&to.B()).Insert(foruddef) >= 0)
        ud.skrifter.push_back(Tilfoejet(to, spor, foer, CTfStockTabel::kTableName,
                                        SidsteRowid(to, CTfStockTabel::kTableName),
                                        "added a predefined line of " + plan.se));
    return ud;
}

Anvendt Kort(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer,
             const CMedarbejderData& m)
{
    // Changes the card in force if there is one, else adds a new one, so the move works for an
    // employee with or without a card.
    Anvendt ud;
    const Tabelbillede& t = foer.at(plan.tabel);
    const int md = t.Kolonne("md");
    // The card in force is the latest one dated no later than the end of the period, and the
    // highest row id among equal dates. With cards from 1 January and 1 March and a period ending
    // 31 January, the January card is taken.
    const std::string gyldigt = aendringer::Vaerdi(
        to.B(),
        "select rowid from Skattekort where se_nr = ? and cpr_nr = ? and dato <= ? "
        "order by dato desc, rowid desc limit 1",
        {plan.se, plan.cpr, m.slutdato});
    if (!gyldigt.empty() && md >= 0)
    {
        // The card in force: its monthly tax-free amount typed anew.
        const long long rowid = std::stoll(gyldigt);
        // Adding to NULL gives NULL in SQL and would change nothing, so an empty amount starts
        // from 0 and becomes 250. An amount of 4250 becomes 4500.
        if (Koer(to, "update Skattekort set md = coalesce(md, 0) + 250 where rowid = ?",
                 {Heltal(rowid)})
            != SQLITE_OK)
            return ud;
        BSkrift b = Tilfoejet(to, spor, foer, plan.tabel, rowid,
                              "typed a new monthly amount on " + plan.cpr + "'s card");
        const std::set<int> aendrede = Aendrede(spor, plan.tabel, rowid);
        // The user's change writes the amount too: only a refusal keeps both.
        b.afvises = aendrede.count(md) != 0 || Slettet(spor, plan.tabel, rowid);
        // The user's change leaves the amount alone, so both can stand and the other columns it
        // writes may differ.
        if (!b.afvises)
            b.fri.insert(aendrede.begin(), aendrede.end());
        ud.skrifter.push_back(b);
        return ud;
    }
    CSkattekortData kort;
    kort.se_nr = plan.se;
    kort.cpr_nr = plan.cpr;
    // Dated at the start of the period, so the new card is in force within it.
    kort.dato = m.startdato;
    kort.type = 2;
    kort.traekpct = 37;
    kort.md = 4250;
    if (CSkattekortTabel(&to.B()).WriteCard(kort, true))
        ud.skrifter.push_back(Tilfoejet(to, spor, foer, plan.tabel,
                                        SidsteRowid(to, plan.tabel),
                                        "typed a card for " + plan.cpr));
    return ud;
}

} // namespace

bool Vaerdi::operator==(const Vaerdi& other) const
{
    // Types must match apart from integer against float. A text and a blob with the same bytes are
    // therefore different values.
    if (type != other.type)
    {
        // An integer and a float of the same number are the same value.
        if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            && (other.type == SQLITE_INTEGER || other.type == SQLITE_FLOAT))
            return Tal(*this) == Tal(other);
        return false;
    }
    switch (type)
    {
    case SQLITE_INTEGER: return heltal == other.heltal;
    case SQLITE_FLOAT: return tal == other.tal;
    // Two empty fields are equal here, unlike in SQL, so a field that stays NULL is not taken for
    // a change.
    case SQLITE_NULL: return true;
    default: return tekst == other.tekst;
    }
}

// For messages only. A number is shown with ten digits and a text with its first 40 bytes, so two
// values that differ can look the same here.
std::string Vaerdi::Vis() const
{
    switch (type)
    {
    case SQLITE_INTEGER: return std::to_string(heltal);
    case SQLITE_FLOAT:
    {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.10g", tal);
        return buf;
    }
    case SQLITE_NULL: return "NULL";
    default: return "'" + tekst.substr(0, 40) + "'";
    }
}

int Tabelbillede::Kolonne(const std::string& navn) const
{
    for (std::size_t i = 0; i < kolonner.size(); ++i)
        if (Stor(kolonner[i]) == Stor(navn))
            return static_cast<int>(i);
    // Callers use a negative answer to tell that a table lacks the column, so it must be tested
    // before it is used as an index.
    return -1;
}

// Reads through a read-only connection of its own and so sees only what has been committed.
Billede Tag(const std::filesystem::path& fil)
{
    Billede billede;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fil.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        // SQLite may hand back a connection even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(db);
        ADD_FAILURE() << "could not open " << fil;
        return billede;
    }
    std::vector<std::string> tabeller;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "select name from sqlite_master where type = 'table' and name not like "
                       "'sqlite_%' and name not like 'MSys%' order by name",
                       -1, &stmt, nullptr);
    // The names are gathered first, so that the statement can be finished and its variable used
    // again for each table.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tabeller.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    for (const std::string& tabel : tabeller)
    {
        Tabelbillede t;
        sqlite3_prepare_v2(db, ("pragma table_info(" + Q(tabel) + ")").c_str(), -1, &stmt,
                           nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            // In table_info column 1 is the name, 2 the declared type and 5 the place in the
            // primary key, where 0 means not part of it.
            t.kolonner.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
            t.typer.emplace_back(type ? type : "");
            // An INTEGER primary key is the row id under another name in SQLite. It is noted so
            // that copies get a new one and no move edits it as a field.
            if (sqlite3_column_int(stmt, 5) == 1 && Stor(t.typer.back()).starts_with("INTEGER"))
                t.rowidKolonne = static_cast<int>(t.kolonner.size()) - 1;
        }
        sqlite3_finalize(stmt);
        // A table that has no row id cannot be read this way and is left out of the snapshot,
        // since everything later finds rows by that id.
        if (sqlite3_prepare_v2(db, ("select rowid, * from " + Q(tabel)).c_str(), -1, &stmt,
                               nullptr) != SQLITE_OK)
        {
            sqlite3_finalize(stmt);
            continue;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            std::vector<Vaerdi> raekke;
            // Starts at 1 because column 0 is the row id, which serves as the key of the map. The
            // values then line up with kolonner.
            for (int i = 1; i < sqlite3_column_count(stmt); ++i)
                raekke.push_back(Laes(stmt, i));
            t.raekker[sqlite3_column_int64(stmt, 0)] = std::move(raekke);
        }
        sqlite3_finalize(stmt);
        billede[tabel] = std::move(t);
    }
    sqlite3_close(db);
    return billede;
}

// A table appears once even if it had several kinds of change, and in name order, so the plans
// come in the same order each time.
std::set<std::string> Spor::Tabeller() const
{
    std::set<std::string> tabeller;
    for (const auto& [t, _] : opdateret)
        tabeller.insert(t);
    for (const auto& [t, _] : slettet)
        tabeller.insert(t);
    for (const auto& [t, _] : indsat)
        tabeller.insert(t);
    return tabeller;
}

// Goes by the tables of efter; one found only in foer is not looked at.
Spor Forskel(const Billede& foer, const Billede& efter)
{
    Spor spor;
    for (const auto& [navn, e] : efter)
    {
        const auto f = foer.find(navn);
        const Tabelbillede tom;
        // A table that is new is compared with an empty one, so all its rows count as added.
        const Tabelbillede& fb = f == foer.end() ? tom : f->second;
        for (const auto& [rowid, raekke] : e.raekker)
        {
            // A row deleted and added again under the same id shows up as updated, or not at all
            // if its values are the same. Under a new id it is one deletion and one insertion.
            const auto r = fb.raekker.find(rowid);
            if (r == fb.raekker.end())
            {
                spor.indsat[navn].insert(rowid);
                continue;
            }
            std::set<int> aendret;
            for (std::size_t i = 0; i < raekke.size() && i < r->second.size(); ++i)
                if (!(raekke[i] == r->second[i]))
                    aendret.insert(static_cast<int>(i));
            // A row written with the values it already had leaves no trace, so no move is planned
            // for it.
            if (!aendret.empty())
                spor.opdateret[navn][rowid] = aendret;
        }
        for (const auto& [rowid, _] : fb.raekker)
            if (!e.raekker.count(rowid))
                spor.slettet[navn].insert(rowid);
    }
    return spor;
}

std::vector<Plan> Planer(const Spor& spor, const Billede& foer, const Billede& efter)
{
    std::vector<Plan> planer;
    bool se = false;
    bool cpr = false;
    for (const std::string& tabel : spor.Tabeller())
    {
        const auto t = foer.find(tabel);
        // The moves look their table up in foer, so a table that did not exist before gets no
        // plan.
        if (t == foer.end())
            continue;
        const bool beroert = !Beroert(spor, tabel).empty();
        if (beroert)
        {
            planer.push_back({Traek::SammeFelt, tabel});
            // A write that only deletes leaves no row with an untouched field, so this move is
            // planned for updates alone. An update of one table thus gives three plans for it, and
            // pure additions give only NyRaekke.
            if (spor.opdateret.count(tabel))
                planer.push_back({Traek::AndetFelt, tabel});
            // A key is moved only when a row already there carries it. Rows the write merely adds
            // have no earlier key to move.
            se = se || t->second.Kolonne("se_nr") >= 0;
            cpr = cpr || t->second.Kolonne("cpr_nr") >= 0;
        }
        planer.push_back({Traek::NyRaekke, tabel});
    }
    // The second member is the key column here, as Flyt expects.
    if (se)
        planer.push_back({Traek::SeFlyttet, "se_nr"});
    if (cpr)
        planer.push_back({Traek::CprFlyttet, "cpr_nr"});
    // What hangs under the employee and the company the write acts on, added or changed in
    // tables it may not have touched in the run without the other workstation.
    if (const auto ansat = Noegler(spor, foer, efter, true))
    {
        planer.push_back({Traek::BarnAnsat, CTaelTabel::kTableName, ansat->first, ansat->second});
        planer.push_back({Traek::BarnPeriode, CTillaegFradragTabel::kTableName, ansat->first,
                          ansat->second});
        planer.push_back({Traek::Skattekort, CSkattekortTabel::kTableName, ansat->first,
                          ansat->second});
    }
    if (const auto firma = Noegler(spor, foer, efter, false))
    {
        // The employee the change acts on, when it acts on one, gives the new one his period.
        const auto ansat = Noegler(spor, foer, efter, true);
        // An employee found under another company is not used. The empty CPR number then makes
        // BarnFirma fall back on January.
        planer.push_back({Traek::BarnFirma, CMedarbejdereTabel::kTableName, firma->first,
                          ansat && ansat->first == firma->first ? ansat->second : ""});
    }
    return planer;
}

Anvendt Anvend(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer,
               const Billede& efter)
{
    const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
    switch (plan.traek)
    {
    case Traek::SammeFelt:
    case Traek::AndetFelt: return FeltAendret(to, plan, spor, foer, efter);
    case Traek::NyRaekke: return NyRaekke(to, plan, spor, foer, efter);
    case Traek::SeFlyttet:
    // Both key moves leave the switch and are made by Flyt at the end.
    case Traek::CprFlyttet: break;
    case Traek::BarnFirma:
    case Traek::BarnAnsat:
    case Traek::BarnPeriode:
    case Traek::Skattekort:
    {
        // A move needs the table it writes.
        if (!foer.count(plan.tabel))
            return {};
        if (plan.traek == Traek::BarnFirma)
            return BarnFirma(to, plan, spor, foer);
        // Read from the database as it stands in this run, so an employee without a current row
        // gives no move rather than a row that belongs to no one.
        const auto m = Aktuel(to, plan.se, plan.cpr);
        if (!m)
            return {};
        if (plan.traek == Traek::BarnAnsat)
            return BarnAnsat(to, plan, spor, foer, *m);
        return plan.traek == Traek::BarnPeriode ? BarnPeriode(to, plan, spor, foer, *m)
                                                : Kort(to, plan, spor, foer, *m);
    }
    }
    return Flyt(to, plan, spor, foer);
}

const char* Navn(Traek traek)
{
    switch (traek)
    {
    case Traek::SammeFelt: return "a field the change writes, changed";
    case Traek::AndetFelt: return "another field of the row, changed";
    case Traek::NyRaekke: return "a row added under the same key";
    case Traek::SeFlyttet: return "the SE number moved to another row";
    case Traek::CprFlyttet: return "the CPR number moved to another row";
    case Traek::BarnAnsat: return "a row added under the employee";
    case Traek::BarnFirma: return "a row added under the company";
    case Traek::BarnPeriode: return "a line added to the employee's period";
    case Traek::Skattekort: return "the employee's tax card changed";
    }
    return "";
}

// Returns one line for each finding, and an empty text when nothing was lost. gjort says whether
// the user's change was done and fortalt whether the user was told anything.
std::string Tjek(const Anvendt& anvendt, const Billede& foerA, const Billede& efter, bool gjort,
                 bool fortalt)
{
    // Only a change that was both left undone and reported counts as a refusal. Silence is judged
    // separately at the end.
    const bool afvist = !gjort && fortalt;
    std::string fund;
    for (const BSkrift& b : anvendt.skrifter)
    {
        const auto t = efter.find(b.tabel);
        const std::vector<Vaerdi>* nu = nullptr;
        if (t != efter.end())
            if (const auto r = t->second.raekker.find(b.rowid); r != t->second.raekker.end())
                nu = &r->second;
        // A missing row is a finding even when the user's change was not done, since the other
        // workstation's row should then stand untouched.
        if (nu == nullptr)
        {
            fund += b.hvad + ": the row is gone" + (gjort ? "" : " (though not done)") + "\n";
            continue;
        }
        std::string tabt;
        for (std::size_t i = 0; i < b.raekke.size() && i < nu->size(); ++i)
        {
            // A difference is accepted only in a free column, and in no column of a row marked
            // uroert.
            if (b.raekke[i] == (*nu)[i] || (!b.uroert && b.fri.count(static_cast<int>(i))))
                continue;
            tabt += " " + t->second.kolonner[i] + " " + b.raekke[i].Vis() + " -> " + (*nu)[i].Vis();
        }
        // A lost value is reported first. The second case is the one where the values survived
        // although both sides wrote the same field and the user's change was not refused.
        if (!tabt.empty())
            fund += b.hvad + ": written over:" + tabt + "\n";
        else if (b.afvises && !afvist)
            fund += b.hvad + ": a field the change writes too, yet "
                    + std::string(gjort ? "told as done" : "not told") + "\n";
    }
    if (!anvendt.noegleKolonne.empty() && !afvist)
    {
        // The change added no row under the key that moved away from what the user saw.
        for (const auto& [tabel, t] : efter)
        {
            const int k = t.Kolonne(anvendt.noegleKolonne);
            // foerA must already hold the other workstation's rows, or its own copy under the old
            // key would be reported as added by the user. A table missing there has nothing to
            // compare with.
            const auto f = foerA.find(tabel);
            if (k < 0 || f == foerA.end())
                continue;
            for (const auto& [rowid, raekke] : t.raekker)
                if (!f->second.raekker.count(rowid)
                    && raekke[static_cast<std::size_t>(k)] == Tekst(anvendt.gammelNoegle))
                    fund += "added row " + std::to_string(rowid) + " of " + tabel + " under "
                            + anvendt.gammelNoegle + ", the key another row has now\n";
        }
    }
    // Applies even when the rows are intact: the user would believe the change was made.
    if (!gjort && !fortalt)
        fund += "not done, and nothing told\n";
    return fund;
}

} // namespace aendringer::traek
