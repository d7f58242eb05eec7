#include "taxreport/CIndberetningFil.h"

#include "data/Indberetningsdato.h"

#include "data/MedarbejderPacking.h"
#include "employees/CTFCache.h"
#include "statistics/Godtgoerelse.h"

#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <map>
#include <cstdlib>
#include <tuple>

using platform::CDateTime;
using platform::db::CDaoException;

namespace
{
double Ole(const CDateTime& d)
{
    return d.GetOleDate();
}

// Summed as they stand: the same column of every row of the group.
double CMedarbejderData::*const kSammeKolonne[] = {
    &CMedarbejderData::ejambi,         &CMedarbejderData::kostlogi,
    &CMedarbejderData::fribil,         &CMedarbejderData::fritlf,
    &CMedarbejderData::multimedie,     &CMedarbejderData::b_indkomst,
    &CMedarbejderData::b_indk_ejam,    &CMedarbejderData::felt50,
    &CMedarbejderData::felt51,         &CMedarbejderData::felt52,
    &CMedarbejderData::felt53,         &CMedarbejderData::felt55,
    &CMedarbejderData::bogf_ferie,     &CMedarbejderData::lonindhold,
    &CMedarbejderData::lontimer,       &CMedarbejderData::dagpenge,
    &CMedarbejderData::mpsyg_grund,    &CMedarbejderData::sh_ubeskat_til_beskat,
    &CMedarbejderData::sh_til_beskat,  &CMedarbejderData::sundhed,
    &CMedarbejderData::pens_egen,      &CMedarbejderData::kapital_egen,
    &CMedarbejderData::amp_egen,       &CMedarbejderData::pens_firma,
    &CMedarbejderData::kapital_firma,  &CMedarbejderData::amp_firma,
};

// Summed by their own rule below.
double CMedarbejderData::*const kSumKolonne[] = {
    &CMedarbejderData::a_indkomst, &CMedarbejderData::a_skat, &CMedarbejderData::ambi,
    &CMedarbejderData::mp,         &CMedarbejderData::atp,    &CMedarbejderData::koersel,
    &CMedarbejderData::rejse,      &CMedarbejderData::jubigrat,
};
} // namespace

namespace
{
// What CollectLoenperioder groups a pay row by: its period and what GetIndkomstType uses.
const std::vector<std::string> kGruppeKolonner = {
    "startdato",    "slutdato",       "dispdato",        "ejambi",
    "ferie_lon",    "ambi",           "sh_ubeskat_ambi", "sh_beskat_ambi",
    "bogf_ambi_ferie", "fv_ubeskat_ambi", "fv_beskat_ambi", "a_indkomst",
    "b_indk_ejam",  "b_indkomst",     "sammensat_felt1" // holds indkomsttype
};
} // namespace

namespace
{
// What SumMedarbejderPeriode reads of a pay row, the derived totals to date included
// through what they are computed from.
const std::vector<std::string> kSumKolonner = {
    "startdato", "slutdato", "dispdato", "ansatdato", "ophoerdato", "bangivdage", "iangivdage",
    "a_indkomst", "jubigrat", "jubigrat_til_dato_sidste_periode", "fratraed_godtg",
    "fratraed_godtg_til_dato_sidste_periode", "ejambi", "feriepenge", "sh_til_beskat",
    "sh_ubeskat_til_beskat", "mpsyg", "fv_til_beskat", "fv_ubeskat_til_beskat", "kostlogi",
    "fribil", "fritlf", "multimedie", "b_indkomst", "b_indk_ejam", "felt50", "felt51",
    "felt52", "felt53", "felt55", "bogf_ferie", "lonindhold", "lontimer", "dagpenge",
    "mpsyg_grund", "sundhed", "pens_egen", "kapital_egen", "amp_egen", "pens_firma",
    "kapital_firma", "amp_firma", "a_skat", "fv_beskat_a_skat", "fv_ubeskat_a_skat",
    "bogf_ferie_a_skat", "sh_beskat_a_skat", "sh_ubeskat_a_skat", "ambi", "fv_beskat_ambi",
    "fv_ubeskat_ambi", "bogf_ambi_ferie", "sh_beskat_ambi", "sh_ubeskat_ambi", "mp", "mpf",
    "atp", "koersel", "rejse", "bogf_optj_ferie", "ekstraferieindkomst", "barbejdvaek"};

// What the sums read and what groups the rows, for a read that does both.
const std::vector<std::string> kAlleKolonner = [] {
    std::vector<std::string> alle = kSumKolonner;
    for (const std::string& kolonne : kGruppeKolonner)
        if (std::find(alle.begin(), alle.end(), kolonne) == alle.end())
            alle.push_back(kolonne);
    return alle;
}();
} // namespace

void CIndberetningFil::FyldSumRaekke(SumRaekke& s, CMedarbejderData& r)
{
    // Reading a whole row computes its totals to date; a row read by its columns gets
    // them here, from the columns read.
    if (!r.nyeste)
        r.ComputeTilDato();
    s.periode = {Ole(r.startdato), Ole(r.slutdato), Ole(r.dispdato)};
    s.cpr = r.cpr_nr;
    s.indkomstType = GetIndkomstType(r);
    s.ophoert = r.ophoerdato.GetOleDate() != 0.0;
    s.aIndkomst = godtgoerelse::GetAIndkomstExclGodtgoerelse(r) - r.ejambi + r.feriepenge +
                  r.sh_til_beskat + r.sh_ubeskat_til_beskat - r.mpsyg + r.fv_til_beskat +
                  r.fv_ubeskat_til_beskat;
    s.feriepenge = r.feriepenge;
    for (std::size_t k = 0; k < std::size(kSammeKolonne); ++k)
        s.samme[k] = r.*kSammeKolonne[k];
    s.aSkat = r.a_skat + r.fv_beskat_a_skat + r.fv_ubeskat_a_skat + r.bogf_ferie_a_skat +
              r.sh_beskat_a_skat + r.sh_ubeskat_a_skat;
    s.ambi = r.ambi + r.fv_beskat_ambi + r.fv_ubeskat_ambi + r.bogf_ambi_ferie +
             r.sh_beskat_ambi + r.sh_ubeskat_ambi;
    s.mp = r.mp + r.mpf;
    s.atp = r.atp;
    // The employee's share counted as the whole contribution.
    s.atpBidrag = 3 * r.atp + r.mpsyg;
    s.koersel = r.koersel;
    s.rejse = r.rejse;
    s.jubigrat = r.jubigrat + r.fratraed_godtg;
    s.ejambi = r.ejambi;
    s.ampEgen = r.amp_egen;
    s.pensEgen = r.pens_egen;
    s.kapitalEgen = r.kapital_egen;
    s.bogfOptjFerie = r.bogf_optj_ferie;
    s.ekstraferieindkomst = r.ekstraferieindkomst;
    s.optjenteFeriedage = r.GetOptjenteFeriedagePeriode();
    s.barbejdvaek = r.barbejdvaek;
}

void CIndberetningFil::OrdnPeriodeRaekker(std::size_t antal)
{
    PeriodeRaekker& p = m_periodeRaekker;
    p.raekker.resize(antal);
    for (std::size_t i = 0; i < p.raekker.size(); ++i)
        if (const auto periode = p.perPeriode.find(p.raekker[i].periode);
            periode != p.perPeriode.end())
            periode->second[p.raekker[i].cpr].push_back(i);
    p.laest = true;
}

bool CIndberetningFil::LaesPeriodeRaekkerFremad(const std::string& seNr, const std::string& rest,
                                                const platform::db::Params& params,
                                                CTFCache* cache,
                                                std::optional<std::size_t>& antal)
{
    PeriodeRaekker& p = m_periodeRaekker;
    antal.reset();
    // sammensat_felt1 is read last and by itself: of what it packs, the rows are grouped
    // only by the income type.
    std::vector<std::string> navne = kAlleKolonner;
    navne.erase(std::remove(navne.begin(), navne.end(), "sammensat_felt1"), navne.end());
    std::string liste;
    const auto kolonner = CMedarbejdereTabel::StoredColumns(navne, liste);
    const int pakket = static_cast<int>(kolonner.size());
    liste += ", sammensat_felt1";
    // Each employee's first current row of the statement, by CPR number: it is summed as
    // the whole row reads below.
    std::map<std::string, std::size_t> aktuel;
    std::size_t n = 0;
    try
    {
        // One row held at a time, read into one reused record: the sums keep only what
        // they take of it.
        platform::db::CDaoRecordset rs(&m_database->GetDatabase());
        rs.OpenSqlForward(m_medarbejdere2.TableSql("select " + liste + " from %s " + rest),
                          params);
        CMedarbejderData raekke;
        std::string felt1;
        for (; !rs.IsEOF(); rs.MoveNext(), ++n)
        {
            CMedarbejdereTabel::ReadStoredRow(raekke, kolonner, rs);
            rs.FieldValueRef(pakket).AsText(felt1);
            raekke.indkomsttype = UnpackIndkomsttype(felt1);
            if (n == p.raekker.size())
                p.raekker.emplace_back();
            // A second current row of an employee keeps its stored columns, as in the
            // table's own column read.
            if (!raekke.nyeste || !aktuel.emplace(raekke.cpr_nr, n).second)
                FyldSumRaekke(p.raekker[n], raekke);
        }
    }
    catch (const CDaoException&)
    {
        p.raekker.clear();
        return true;
    }

    // Those current rows again whole, each recalculated once, a few hundred employees a
    // statement; each must be the employee's only current row in the company.
    constexpr std::size_t kHverGang = 250;
    std::vector<CMedarbejderData> hele;
    hele.reserve(aktuel.size());
    for (auto fra = aktuel.begin(); fra != aktuel.end();)
    {
        std::string sql = "select * from %s where se_nr = ? and nyeste = -1 and cpr_nr in (";
        platform::db::Params cprNumre = {seNr};
        for (; fra != aktuel.end() && cprNumre.size() <= kHverGang; ++fra)
        {
            sql += cprNumre.size() == 1 ? "?" : ", ?";
            cprNumre.emplace_back(fra->first);
        }
        const std::size_t foer = hele.size();
        const Laeseudfald udfald =
            m_medarbejdere2.Laes(m_medarbejdere2.TableSql(sql + ")"), cprNumre, false)
                .ForHver([&](CTabelRecordset&) {
                    hele.emplace_back();
                    m_medarbejdere2.ReadRow(hele.back(), cache);
                });
        if (udfald != Laeseudfald::Ok)
        {
            p.raekker.clear();
            return true;
        }
        for (std::size_t i = foer; i < hele.size(); ++i)
        {
            const auto it = aktuel.find(hele[i].cpr_nr);
            if (it == aktuel.end())
            {
                p.raekker.clear();
                return false;
            }
            FyldSumRaekke(p.raekker[it->second], hele[i]);
            aktuel.erase(it);
        }
    }
    if (!aktuel.empty())
    {
        p.raekker.clear();
        return false;
    }
    // The sums start from each employee's current row as ReadCurrent reads it: these are
    // they, read once.
    for (CMedarbejderData& hel : hele)
    {
        std::string cpr = hel.cpr_nr;
        m_aktuelle.insert_or_assign(std::move(cpr), std::optional(std::move(hel)));
    }
    antal = n;
    return true;
}

bool CIndberetningFil::LaesPeriodeRaekker(const std::string& seNr, const CDateTime& start,
                                          const CDateTime& slut, const CDateTime& disp,
                                          CTFCache* cache)
{
    PeriodeRaekker& p = m_periodeRaekker;
    const PeriodeNoegle noegle{Ole(start), Ole(slut), Ole(disp)};
    if (p.laest && p.seNr == seNr && p.cache == cache && p.perPeriode.count(noegle) != 0)
        return true;
    p.seNr = seNr;
    p.cache = cache;
    p.laest = false;
    p.raekker.clear();
    p.perPeriode.clear();
    // The periods of the company's groups are read in one statement over their end dates,
    // each row then taken by its period, as one statement per period would find them; a
    // statement per period would go through all the company's rows each time.
    std::set<PeriodeNoegle> perioder = {noegle};
    std::string sql = "where se_nr = ? and startdato = ? and slutdato = ? and dispdato = ?";
    platform::db::Params params = {seNr, start, slut, disp};
    if (m_gruppeSeNr == seNr && m_gruppePerioder.count(noegle) != 0)
    {
        perioder = m_gruppePerioder;
        CDateTime foerst = slut;
        CDateTime sidst = slut;
        for (const PeriodeNoegle& n : perioder)
        {
            foerst = std::min(foerst, CDateTime(std::get<1>(n)));
            sidst = std::max(sidst, CDateTime(std::get<1>(n)));
        }
        sql = "where se_nr = ? and slutdato >= ? and slutdato <= ?";
        params = {seNr, foerst, sidst};
    }
    for (const PeriodeNoegle& n : perioder)
        p.perPeriode[n];
    const auto antal = m_medarbejdere2.ReadColumnsEach(
        kSumKolonner, sql, params,
        [&](std::size_t index, CMedarbejderData& r, CMedarbejdereTabel::ColumnRowKind) {
            if (index == p.raekker.size())
                p.raekker.emplace_back();
            FyldSumRaekke(p.raekker[index], r);
        },
        cache, false);
    if (!antal)
    {
        p.raekker.clear();
        return false;
    }
    OrdnPeriodeRaekker(*antal);
    return true;
}

int CIndberetningFil::GetIndkomstType(const CMedarbejderData& r)
{
    if (r.ejambi > 0 && r.ejambi == r.ferie_lon && r.ambi == 0 && r.sh_ubeskat_ambi == 0 &&
        r.sh_beskat_ambi == 0 && r.bogf_ambi_ferie == 0 && r.fv_ubeskat_ambi == 0 &&
        r.fv_beskat_ambi == 0)
        return 4;
    if (r.a_indkomst == 0 && r.b_indk_ejam + r.b_indkomst > 0)
        return 5;
    if (r.PaysASkat() || r.PaysAmbi())
        return 0;
    return 9;
}

void CIndberetningFil::SamlUdateredePerioder(const std::string& seNr, int brugdato)
{
    // A period dated without the date its basis reports it by is in no month's file: the
    // user is told, or it would be missing from every report without a word.
    std::map<std::size_t, std::string> linjer;
    const auto antal = m_medarbejdere2.ReadColumnsEach(
        {"navn", "startdato", "slutdato", "dispdato", "brugdisp"},
        "where se_nr = ? and " + indberetningsdato::UdenDatoSql(brugdato)
            + " order by cpr_nr, slutdato",
        {seNr},
        [&](std::size_t index, CMedarbejderData& row, CMedarbejdereTabel::ColumnRowKind) {
            linjer[index] = indberetningsdato::Linje(row, brugdato);
        });
    if (!antal)
        return;
    for (const auto& [index, linje] : linjer)
        m_udateredeTekst += "\n" + linje;
}

void CIndberetningFil::CollectLoenperioder(const std::string& seNr, const CDateTime& fra,
                                           const CDateTime& til, int brugdato,
                                           std::vector<CLoenperiodeGruppe>& grupper,
                                           CTFCache* cache)
{
    grupper.clear();
    m_gruppeSeNr.clear();
    m_gruppePerioder.clear();
    std::string sql;
    platform::db::Params params;
    switch (brugdato)
    {
    case 0:
        sql = "where se_nr = ? and ((brugdisp = 0 and startdato >= ? and "
              "startdato <= ?) or (brugdisp = -1 and dispdato >= ? and dispdato <= ?))";
        params = {seNr, fra, til, fra, til};
        break;
    case 1:
        sql = "where se_nr = ? and slutdato >= ? and slutdato <= ?";
        params = {seNr, fra, til};
        break;
    case 2:
        sql = "where se_nr = ? and dispdato >= ? and dispdato <= ?";
        params = {seNr, fra, til};
        break;
    default:
        return;
    }
    // With the end or the disposition date as the report's date, every row of a group's
    // period lies within the report's dates, so this read holds every row the sums take:
    // each row is grouped and made ready for the sums at once. With the start date, a row
    // of a group's period may lie outside them: then only what groups the rows is read
    // here, and the sums read their periods by themselves.
    const bool medSummer = brugdato != 0;
    PeriodeRaekker& p = m_periodeRaekker;
    p = {};
    std::optional<std::size_t> antal;
    if (!medSummer || !LaesPeriodeRaekkerFremad(seNr, sql, params, cache, antal))
        antal = m_medarbejdere2.ReadColumnsEach(
        medSummer ? kAlleKolonner : kGruppeKolonner, sql, params,
        [&](std::size_t index, CMedarbejderData& row, CMedarbejdereTabel::ColumnRowKind kind) {
            if (index == p.raekker.size())
                p.raekker.emplace_back();
            SumRaekke& s = p.raekker[index];
            if (medSummer)
                FyldSumRaekke(s, row);
            else
            {
                s.periode = {Ole(row.startdato), Ole(row.slutdato), Ole(row.dispdato)};
                s.cpr = row.cpr_nr;
                s.indkomstType = GetIndkomstType(row);
            }
            // The sums start from each employee's current row as ReadCurrent reads it: this
            // is it, read once.
            if (kind == CMedarbejdereTabel::ColumnRowKind::OnlyCurrent)
            {
                std::string cpr = row.cpr_nr;
                m_aktuelle.insert_or_assign(std::move(cpr), std::optional(std::move(row)));
            }
        },
        cache, false);
    if (!antal)
    {
        p = {};
        m_laesefejl = true;
        return;
    }
    p.raekker.resize(*antal);
    for (const SumRaekke& row : p.raekker)
    {
        const auto& [start, slut, disp] = row.periode;
        auto it = std::find_if(grupper.begin(), grupper.end(), [&](const auto& g) {
            return Ole(g.start) == start && Ole(g.slut) == slut && Ole(g.disp) == disp &&
                   g.indkomstType == row.indkomstType;
        });
        if (it == grupper.end())
        {
            grupper.push_back(
                {{}, CDateTime(start), CDateTime(slut), CDateTime(disp), row.indkomstType});
            it = grupper.end() - 1;
        }
        it->cprNumre.push_back(row.cpr);
    }
    // A fixed order (dates, income type, CPR number), so that a report made again differs
    // only where the data do. Every row of an employee in the group is summed at once, so
    // the employee is listed once.
    std::sort(grupper.begin(), grupper.end(), [](const auto& a, const auto& b) {
        return std::make_tuple(Ole(a.start), Ole(a.slut), Ole(a.disp), a.indkomstType) <
               std::make_tuple(Ole(b.start), Ole(b.slut), Ole(b.disp), b.indkomstType);
    });
    m_gruppeSeNr = seNr;
    for (CLoenperiodeGruppe& g : grupper)
    {
        m_gruppePerioder.insert({Ole(g.start), Ole(g.slut), Ole(g.disp)});
        std::sort(g.cprNumre.begin(), g.cprNumre.end());
        g.cprNumre.erase(std::unique(g.cprNumre.begin(), g.cprNumre.end()), g.cprNumre.end());
    }
    if (medSummer)
    {
        p.seNr = seNr;
        p.cache = cache;
        for (const PeriodeNoegle& n : m_gruppePerioder)
            p.perPeriode[n];
        OrdnPeriodeRaekker(p.raekker.size());
    }
    else
        p = {};
}

void CIndberetningFil::SumMedarbejderPeriode(const std::string& seNr, const std::string& cprNr,
                                             const CDateTime& start, const CDateTime& slut,
                                             const CDateTime& disp, CMedarbejderData& t,
                                             CTFCache* cache, bool samletRejse)
{
    // No current row leaves the target as it was; a row that could not be read, or extra
    // values that could not (LaesExtra sets m_laesefejl), stop the sums: no file.
    if (!LaesAktuel(seNr, cprNr, t, cache) && LaesningFejlet())
        return;
    if (!LaesExtra(seNr, cprNr, slut, t, m_extra) && m_laesefejl)
        return;
    t.startdato = start;
    t.slutdato = slut;
    t.dispdato = disp;
    for (double CMedarbejderData::*k : kSammeKolonne)
        t.*k = 0.0;
    for (double CMedarbejderData::*k : kSumKolonne)
        t.*k = 0.0;
    bruttoLoen = feriepengeOptjent = feriedageOptjent = 0.0;
    bOphoerIPerioden = false;

    const CDateTime ferielov(2019, 9, 1);
    const bool gammelLov = slut.DateOnly() < ferielov;
    const bool overgangsaar = !gammelLov && slut.DateOnly() < CDateTime(2020, 9, 1);
    const bool egen = m_extra.feriepengeUdbetaler == "egen";
    // The period's rows of every employee are read at the first of them.
    if (!LaesPeriodeRaekker(seNr, start, slut, disp, cache))
    {
        m_laesefejl = true;
        return;
    }
    const auto& periode = m_periodeRaekker.perPeriode.at({Ole(start), Ole(slut), Ole(disp)});
    const auto fundne = periode.find(cprNr);
    if (fundne == periode.end())
        return;
    for (const std::size_t i : fundne->second)
    {
        const SumRaekke& r = m_periodeRaekker.raekker[i];
        bOphoerIPerioden = r.ophoert;
        double p = r.aIndkomst;
        // The employer pays its own holiday pay under the new act: not A-income here.
        if (!gammelLov && egen)
            p -= r.feriepenge;
        for (std::size_t k = 0; k < std::size(kSammeKolonne); ++k)
            t.*kSammeKolonne[k] += r.samme[k];
        t.a_indkomst += p;
        t.a_skat += r.aSkat;
        t.ambi += r.ambi;
        t.mp += r.mp;
        t.atp += r.atpBidrag;
        t.koersel += r.koersel + (samletRejse ? r.rejse : 0.0);
        if (!samletRejse)
            t.rejse += r.rejse;
        t.jubigrat += r.jubigrat;
        bruttoLoen += p + r.ampEgen + r.pensEgen + r.kapitalEgen + r.atp + r.ejambi;
        feriepengeOptjent += r.bogfOptjFerie + (gammelLov ? r.ekstraferieindkomst : 0.0);
        t.barbejdvaek = r.barbejdvaek;

        // Pay of 0 kr with ATP withheld: the negative A-income is the ATP taken from
        // the AM-free income.
        if (t.a_indkomst < 0 && m_beloebFormat.IsEqual(t.a_indkomst, -r.atp) &&
            t.ejambi > r.atp)
        {
            t.a_indkomst = 0.0;
            t.ejambi -= r.atp;
        }
        const bool dage = (gammelLov && t.bogf_ferie != 0) ||
                          (!gammelLov && (t.bogf_ferie != 0 ||
                                          (feriepengeOptjent != 0 && egen))) ||
                          (overgangsaar && t.afloen_form == 0);
        feriedageOptjent = dage ? r.optjenteFeriedage : 0.0;
    }
}

bool CIndberetningFil::LaesExtra(const std::string& seNr, const std::string& cprNr,
                                 const CDateTime& slut, const CMedarbejderData& m,
                                 CMedarbejdereExtraData& extra)
{
    auto perioden = m_extraPerSlut.find({seNr, Ole(slut)});
    if (perioden == m_extraPerSlut.end())
    {
        std::unordered_map<std::string, CMedarbejdereExtraData> rows;
        const bool laest = m_extraTabel.ReadAllBySlutdato(seNr, slut, rows);
        perioden = m_extraPerSlut
                       .emplace(std::pair{seNr, Ole(slut)},
                                laest ? std::optional(std::move(rows)) : std::nullopt)
                       .first;
    }
    // Without a row: the defaults of the pay row, keys empty.
    extra.SetFromMedarbejder(m);
    extra.cpr_nr.clear();
    extra.se_nr.clear();
    if (!perioden->second)
    {
        // What the employee's extra values are cannot be known: the file would be wrong.
        m_laesefejl = true;
        return false;
    }
    const auto fundet = perioden->second->find(cprNr);
    if (fundet == perioden->second->end())
        return false;
    extra = fundet->second;
    return true;
}

bool CIndberetningFil::LaesHusket(std::map<std::string, std::optional<CMedarbejderData>>& husket,
                                  Laeser laes, const std::string& seNr, const std::string& cprNr,
                                  CMedarbejderData& m, CTFCache* cache)
{
    auto it = husket.find(cprNr);
    if (it == husket.end())
    {
        CMedarbejderData row;
        const bool found = (m_medarbejdere.*laes)(seNr, cprNr, row, cache);
        it = husket.emplace(cprNr, found ? std::optional(row) : std::nullopt).first;
    }
    if (!it->second)
        return false;
    m = *it->second;
    return true;
}

bool CIndberetningFil::LaesAktuel(const std::string& seNr, const std::string& cprNr,
                                  CMedarbejderData& m, CTFCache* cache)
{
    return LaesHusket(m_aktuelle, &CMedarbejdereTabel::ReadCurrent, seNr, cprNr, m, cache);
}

bool CIndberetningFil::LaesSeneste(const std::string& seNr, const std::string& cprNr,
                                   CMedarbejderData& m, CTFCache* cache)
{
    // The latest row is the current row unless that has no period yet: then it is read
    // by itself.
    if (m_seneste.find(cprNr) == m_seneste.end())
    {
        CMedarbejderData aktuel;
        if (LaesAktuel(seNr, cprNr, aktuel, cache) && aktuel.startdato.GetOleDate() != 0.0)
            m_seneste.emplace(cprNr, std::move(aktuel));
    }
    return LaesHusket(m_seneste, &CMedarbejdereTabel::ReadLatest, seNr, cprNr, m, cache);
}

int CIndberetningFil::GetIdentNummer(const std::string& ident)
{
    if (ident.size() < 5)
        return 0;
    return std::atoi(ident.substr(ident.size() - 5).c_str());
}

std::optional<std::string> CIndberetningFil::NextHovedIdent(bool& laest)
{
    const std::string& hoved = m_rapport.hovedident;
    const std::string prefix = hoved.substr(0, std::min<std::size_t>(7, hoved.size()));
    int n = 0;
    laest = true;
    if (hoved.size() >= 7)
    {
        // Every number in use must be seen: one missed could be given out twice.
        CTabelCloser closer(m_letloendata);
        if (m_letloendata.OpenSql(
                m_letloendata.TableSql("select hovedident, indberetHovedIdent from %s"), false)
            == -1)
        {
            laest = false;
            return std::nullopt;
        }
        try
        {
            for (CTabelRecordset& rs = m_letloendata.Recordset(); !rs.IsEOF(); rs.MoveNext())
            {
                const std::string h = rs.GetFieldValue("hovedident").AsText();
                if (h.size() > 7 && h.compare(0, 7, prefix) == 0)
                    n = std::max({n, GetIdentNummer(h),
                                  GetIdentNummer(rs.GetFieldValue("indberetHovedIdent").AsText())});
            }
        }
        catch (const CDaoException&)
        {
            laest = false;
            return std::nullopt;
        }
    }
    if (n + 1 > 99999)
        return std::nullopt;
    return prefix + platform::text::Format("%.5d", n + 1);
}
