/*
 * Stores dated rate sets in a table and keeps the register and the rate tables in the settings in
 * step with it. At start-up BringUp creates and fills a missing table and loads the register from
 * it. Later changes go through GemSatser, which has a transaction of its own, or TilfoejSats,
 * which works inside the caller's. Both read the table again after writing and fill the register
 * from what was read, not from what the user typed. A look (Stand) taken when the sets were read
 * goes along with them, so that a change made elsewhere since then can be detected at saving.
 */
#include "payments/CSatserTabel.h"

#include "data/Blik.h"
#include "data/CSettings.h"
#include "data/CLoenDatabase.h"
#include "data/Fletning.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"
#include "data/TabelSkriv.h"
#include "data/SkriveFejl.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <array>

namespace
{

namespace db = platform::db;
using platform::CDateTime;

using S = DateretSats;

// The rates "sats0".."sats12" hold DateretSats::satser in order: the table class reads and
// writes them itself.
const tabelkolonner::Kolonne<S> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &S::id},
    {{"ordning", db::dbInteger, 2, db::dbFixedField}, &S::ordning},
    {{"fra", db::dbDate, 8, db::dbFixedField}, &S::fra},
    {{"kendt_til", db::dbInteger, 2, db::dbFixedField}, &S::kendtTil},
    {{"kilde", db::dbText, 255, db::dbVariableField}, &S::kilde},
    {tabelkolonner::Double("sats0"), {}},
    {tabelkolonner::Double("sats1"), {}},
    {tabelkolonner::Double("sats2"), {}},
    {tabelkolonner::Double("sats3"), {}},
    {tabelkolonner::Double("sats4"), {}},
    {tabelkolonner::Double("sats5"), {}},
    {tabelkolonner::Double("sats6"), {}},
    {tabelkolonner::Double("sats7"), {}},
    {tabelkolonner::Double("sats8"), {}},
    {tabelkolonner::Double("sats9"), {}},
    {tabelkolonner::Double("sats10"), {}},
    {tabelkolonner::Double("sats11"), {}},
    {tabelkolonner::Double("sats12"), {}},
};
constexpr std::span<const tabelkolonner::Kolonne<S>> kSpan(kKolonner);
// The rates are the last columns, so the first one is found by counting from the end: 18 columns
// less 13 rates gives index 5, sats0. A new column must therefore stand before sats0, or ReadRow
// and WriteRow would hit the wrong fields.
constexpr std::size_t kFoersteSats = std::size(kKolonner) - std::tuple_size_v<CSatsTabel>;

void ReadRow(DateretSats& s, const db::CDaoRecordset& rs)
{
    tabelkolonner::Read(s, rs, kSpan);
    for (std::size_t i = 0; i < s.satser.size(); ++i)
        s.satser[i] = rs.GetFieldValue(kKolonner[kFoersteSats + i].field.name).AsDouble();
}

void WriteRow(const DateretSats& s, db::CDaoRecordset& rs)
{
    tabelkolonner::Write(s, rs, kSpan);
    for (std::size_t i = 0; i < s.satser.size(); ++i)
        rs.SetFieldValue(kKolonner[kFoersteSats + i].field.name, s.satser[i]);
}

/// The settings' table of a scheme from its cut-over date, over the shipped set of that
/// date, or as a newer set of its own.
void TagIndstilling(std::vector<DateretSats>& satser, int ordning, const CDateTime& fra,
                    const CSatsTabel& tabel)
{
    DateretSats* nyeste = nullptr;
    for (DateretSats& s : satser)
    {
        if (s.ordning != ordning)
            continue;
        if (s.fra == fra)
        {
            // Only the rates are replaced; the set keeps its known-through year and its source
            // text.
            s.satser = tabel;
            return;
        }
        if (nyeste == nullptr || nyeste->fra < s.fra)
            nyeste = &s;
    }
    // Settings dated before the scheme's newest set are dropped, since appending them would not
    // alter the newest rates. A scheme without any set gets none here either. Example: with sets
    // from 2023 and 2024, a date in 2025 adds a set known through 2025, while one in the middle of
    // 2023 adds nothing.
    if (nyeste != nullptr && nyeste->fra < fra)
        satser.push_back({0, ordning, fra, fra.GetYear(), tabel,
                          "Indtastet i en tidligere udgave af programmet"});
}

} // namespace

CSatserTabel::CSatserTabel(CLoenDatabase* database) : CTabel(database) {}

CSatserTabel::~CSatserTabel() = default;

int CSatserTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
    });
}

void CSatserTabel::BringUp(CSettings& settings)
{
    // The settings' own rates are merged in only when the table is first made. On later starts the
    // table decides, and the settings are overwritten from it.
    if (!TableExists())
    {
        std::vector<DateretSats> satser = CSatsRegister::Leverede();
        for (int k = kSatsAtpA; k <= kSatsAtpD; ++k)
            TagIndstilling(satser, k, settings.atp_fra,
                           settings.atp_satser[static_cast<std::size_t>(k)]);
        TagIndstilling(satser, kSatsDaBarsel, settings.daBarsel_fra, settings.daBarsel_satser);
        if (CreateTable() != 1 || !SaveAll(satser))
            return;
    }
    std::vector<DateretSats> satser;
    // Without any stored sets the register keeps what it has, so an unreadable table does not
    // leave the program without rates.
    if (!ReadAll(satser) || satser.empty())
        return;
    settings.satsRegister.Set(std::move(satser));
    settings.satsRegister.TilSettings(settings);
}

bool CSatserTabel::ReadAll(std::vector<DateretSats>& satser)
{
    satser.clear();
    if (!TableExists())
        return false;
    // Part of the sets would put older rates in force than those stored.
    return tabelrows::ReadAll(*this, TableSql("select * from %s order by ordning, fra"), {},
                              [&](CTabelRecordset& rs) {
                                  DateretSats s;
                                  ReadRow(s, rs);
                                  satser.push_back(s);
                              });
}

bool CSatserTabel::SaveAll(const std::vector<DateretSats>& satser)
{
    const platform::db::CAendring aendringsnavn("CSatserTabel::SaveAll", platform::db::kUdenSkaerm);
    try
    {
        // The delete and the inserts share one transaction, committed only after the last row, so
        // the old rows are not given up for a half-filled table.
        db::CTransaction transaction(GetLoenDatabase()->GetDatabase());
        GetLoenDatabase()->GetDatabase().Execute(TableSql("delete from %s"), {});
        if (OpenTable() == -1)
        {
            Close();
            return false;
        }
        CTabelRecordset& rs = Recordset();
        for (const DateretSats& s : satser)
        {
            rs.AddNew();
            WriteRow(s, rs);
            rs.Update();
        }
        Close();
        transaction.Commit();
        return true;
    }
    catch (const db::CDaoException&)
    {
        Close();
        platform::ui::Warning(platform::text::Format(
            "Satserne kunne ikke gemmes i tabellen %s. Satserne er ikke ændret.", kTableName));
        return false;
    }
}

namespace
{

// Compares all fields, the id and the source text included, so a set that differs only in its
// source counts as changed.
bool Ens(const DateretSats& a, const DateretSats& b)
{
    return a.id == b.id && a.ordning == b.ordning && a.fra == b.fra &&
           a.kendtTil == b.kendtTil && a.satser == b.satser && a.kilde == b.kilde;
}

/// The register and the settings' tables from the sets as stored.
void TilRegister(CSettings& settings, std::vector<DateretSats> satser)
{
    if (satser.empty())
        return;
    settings.satsRegister.Set(std::move(satser));
    settings.satsRegister.TilSettings(settings);
}

} // namespace

platform::db::Stand LaesSatser(CLoenDatabase* database, CSettings& settings)
{
    CSatserTabel tabel(database);
    // The look is taken before the rows are read. A change stored between the two steps then
    // counts as later than the look; in the opposite order it would pass as already seen.
    platform::db::Stand blik = blik::Laes(database->GetDatabase());
    std::vector<DateretSats> satser;
    if (!tabel.ReadAll(satser) || satser.empty())
        return {};
    // The register is left alone when it holds the sets as stored: a calculation may be
    // reading it.
    const std::vector<DateretSats>& register_ = settings.satsRegister.Alle();
    // The four-iterator form also compares the lengths, so an added or removed set refills the
    // register. The comparison goes by position and relies on the register having the order
    // ReadAll gives: scheme, then date.
    if (!std::equal(satser.begin(), satser.end(), register_.begin(), register_.end(), Ens))
        TilRegister(settings, std::move(satser));
    return blik;
}

SatsGemning GemSatser(CLoenDatabase* database, CSettings& settings,
                      const std::vector<DateretSats>& vist, platform::db::Stand& blik,
                      const std::vector<DateretSats>& rettet)
{
    // Under the look the sets shown were read under.
    const platform::db::CAendring aendringsnavn("GemSatser", blik);
    const skrivefejl::CSkrivning skrivning(database->GetDatabase());
    CSatserTabel tabel(database);
    // The lambda returns false for several reasons. These two flags carry the reason out, so that
    // the code after the transaction can choose between Aendret and Fejlet and decide whether to
    // warn.
    bool aendret = false;
    bool laesefejl = false;
    std::vector<DateretSats> gemte;
    platform::db::Stand efter;
    const bool gjort = tabelrows::StilleTransaktion(database, [&] {
        std::vector<DateretSats> nu;
        if (!tabel.ReadAll(nu))
        {
            laesefejl = true;
            return false;
        }
        for (std::size_t i = 0; i < rettet.size(); ++i)
        {
            DateretSats ny = rettet[i];
            const bool nySats = ny.id == 0;
            // rettet and vist are matched by index, so the caller must pass both in the same
            // order. A new set is never skipped here, even when it was left as proposed, because
            // it has no row yet.
            if (!nySats && i < vist.size() && Ens(ny, vist[i]))
                continue;
            // A shown set is found by its id, so it is found even when the user moved its date. A
            // new set has no id and is looked up by scheme and date instead.
            const auto stored = std::find_if(nu.begin(), nu.end(), [&](const DateretSats& s) {
                return nySats ? s.ordning == ny.ordning && s.fra == ny.fra : s.id == ny.id;
            });
            if (!nySats && stored != nu.end() && Ens(*stored, ny))
                continue; // the same change made elsewhere
            // A set shown and gone since has nothing left to write over.
            if (!nySats && (stored == nu.end() || i >= vist.size()))
            {
                aendret = true;
                return false;
            }
            // A set of the new one's scheme and date stored since takes the user's: the
            // commit refuses it when another workstation wrote it after the look, and a set
            // another workstation changed is refused there too (the whole set is written).
            if (nySats && stored != nu.end())
            {
                platform::db::Afhaenger(database->GetDatabase(), tabel.GetTableName(),
                                        stored->id);
                // With the id of the stored row the new set overwrites that row; with id 0 a
                // second set with the same scheme and date would be added.
                ny.id = stored->id;
            }
            if (!tabelskriv::WriteById(tabel, ny.id, ny.id == 0,
                                       [&](db::CDaoRecordset& rs) { WriteRow(ny, rs); }))
                return false;
        }
        // Under the write lock: no other program's set is newer than gemte.
        efter = blik::Laes(database->GetDatabase());
        if (!tabel.ReadAll(gemte))
        {
            laesefejl = true;
            return false;
        }
        return true;
    });
    if (gjort)
    {
        // The register changes only after the transaction has succeeded, and blik moves with it.
        // The next save is then judged against the look that these sets were read under.
        TilRegister(settings, std::move(gemte));
        blik = std::move(efter);
        return SatsGemning::Gemt;
    }
    // Neither a missing set nor a write refused because of another change: an ordinary failure.
    // The register and blik stay untouched, and after a failed read this function adds no message
    // of its own.
    if (!aendret && !skrivning.Afvist())
    {
        if (!laesefejl)
            platform::ui::Warning(skrivning.Tekst("Satserne kunne ikke gemmes. Intet er ændret."));
        return SatsGemning::Fejlet;
    }
    platform::ui::Warning("Satserne er ændret fra en anden arbejdsstation, efter at de blev vist "
                          "her. Intet er gemt herfra; de gemte satser vises nu.");
    // The look is again taken before the read. If the read fails, both the register and blik keep
    // their old state and still belong together.
    std::vector<DateretSats> laest;
    platform::db::Stand nyt = blik::Laes(database->GetDatabase());
    if (tabel.ReadAll(laest) && !laest.empty())
    {
        TilRegister(settings, std::move(laest));
        blik = std::move(nyt);
    }
    return SatsGemning::Aendret;
}

bool TilfoejSats(CLoenDatabase& database, CSettings& settings, const DateretSats& sats)
{
    const platform::db::CAendring aendringsnavn("TilfoejSats", platform::db::kDel);
    CSatserTabel tabel(&database);
    std::vector<DateretSats> nu;
    if (!tabel.ReadAll(nu))
        return false;
    const auto stored = std::find_if(nu.begin(), nu.end(), [&](const DateretSats& s) {
        return s.ordning == sats.ordning && s.fra == sats.fra;
    });
    DateretSats ny = sats;
    // An existing set with this scheme and date is overwritten under its id; otherwise id 0 makes
    // WriteById add a row.
    ny.id = stored != nu.end() ? stored->id : 0;
    std::vector<DateretSats> gemte;
    if (!tabelskriv::WriteById(tabel, ny.id, ny.id == 0,
                               [&](db::CDaoRecordset& rs) { WriteRow(ny, rs); })
        || !tabel.ReadAll(gemte))
        return false;
    // The caller's transaction is still open here and may yet fail, so the register waits for the
    // commit. The lambda owns its copy of the sets but holds settings by reference, so settings
    // must live until then.
    database.GetDatabase().AfterCommit(
        [&settings, gemte = std::move(gemte)] { TilRegister(settings, gemte); });
    return true;
}

bool SpoergOmAtpAar(CLoenDatabase* database, CSettings& settings, int year,
                    const std::function<void(int)>& aabn)
{
    CSatsRegister& reg = settings.satsRegister;
    // The register in memory answers first, so the database is read only when the year seems
    // unknown. After that read the check is repeated, since another workstation may have recorded
    // the year already.
    if (year <= reg.KendtTil(true))
        return true;
    // The question is about the sets as stored now, and its answer is stored under the look
    // they were read under.
    platform::db::Stand blik = LaesSatser(database, settings);
    const int kendt = reg.KendtTil(true);
    if (year <= kendt)
        return true;
    // One question, about the year computed: the newest rates holding in it hold in the
    // years between as well.
    const platform::ui::Answer svar = platform::ui::Message(
        platform::text::Format("Mirvandtal kender ATP-satserne til og med %d.\n\n"
                               "Gælder de nyeste ATP-satser også i %d?\n\n"
                               "Svarer du nej, kan du indtaste satserne for %d.",
                               kendt, year, year),
        platform::ui::Buttons::YesNo, platform::ui::Icon::Question,
        platform::text::Format("ATP satser %d", year));
    if (svar == platform::ui::Answer::Yes)
    {
        // The change is made in a copy, and the register's own sets serve as the shown state.
        // GemSatser thus writes only sets whose year really moved. With rates known through 2024
        // and a yes for 2026, the newest set of each ATP class becomes known through 2026; max
        // keeps a year that is already later.
        std::vector<DateretSats> satser = reg.Alle();
        for (int k = kSatsAtpA; k <= kSatsAtpD; ++k)
            if (const DateretSats* ny = reg.Nyeste(k))
                for (DateretSats& s : satser)
                    if (s.ordning == k && s.fra == ny->fra)
                        s.kendtTil = std::max(s.kendtTil, year);
        const std::vector<DateretSats> vist = reg.Alle();
        // A refused save may still have reloaded the register with another workstation's answer,
        // so the year is checked once more before the result is false.
        return GemSatser(database, settings, vist, blik, satser) == SatsGemning::Gemt ||
               year <= reg.KendtTil(true);
    }
    // aabn may be empty, in which case the year stays unknown. Otherwise the result depends on
    // what the register holds once aabn has returned.
    if (aabn)
        aabn(year);
    return year <= reg.KendtTil(true);
}
