#include "employees/CTaellevaerkSide.h"

#include "employees/CTaeladmTabel.h"

#include "data/Blik.h"
#include "data/CMedarbejderData.h"
#include "data/Fletning.h"
#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "employees/TaellerVaerdi.h"
#include "data/VistUdvalg.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/JetSql.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <set>

using platform::CDateTime;

namespace
{
constexpr const char* kNytNavn = "Nyt tælleværk";
} // namespace

CTaellevaerkSide::CTaellevaerkSide(CLoenDatabase* database)
    : m_defs(std::make_unique<CTaellevaerkTabel>(database)),
      m_adm(std::make_unique<CTaeladmTabel>(database)),
      m_tael(std::make_unique<CTaelTabel>(database))
{
}

CTaellevaerkSide::~CTaellevaerkSide() = default;

void CTaellevaerkSide::FillList(const std::string& seNr)
{
    m_seNr = seNr;
    m_rows.clear();
    std::vector<CTaellevaerkData> definitions;
    // The counters read are listed; the user is told that some may be missing.
    if (!m_defs->ReadForCompany(seNr, definitions))
        laesefejl::Meld(m_defs->GetLoenDatabase()->GetDatabase(), m_defs->GetTableName());
    for (CTaellevaerkData& def : definitions)
    {
        TaellerRaekke r;
        r.def = std::move(def);
        r.g.id = -1;
        m_rows.push_back(r);
    }
}

bool CTaellevaerkSide::IsThisPeriod(const CTaelData& g) const
{
    return g.slut.GetStatus() == m_slut.GetStatus() && g.slut.GetOleDate() == m_slut.GetOleDate();
}

int CTaellevaerkSide::Find(const TaellerRaekke& r, CTaelData& g)
{
    return m_tael->FindValueForPeriod(r.def.id, m_seNr, m_cprNr, m_slut, g);
}

void CTaellevaerkSide::Load(const CMedarbejderData& record, bool editable)
{
    m_cprNr = record.cpr_nr;
    m_slut = record.slutdato;
    m_editable = editable;
    Vis(Laes());
}

void CTaellevaerkSide::LaesStop(TaellerRaekke& r)
{
    try
    {
        r.vistStop = LaesVistUdvalg(m_adm->GetLoenDatabase(), CTaeladmTabel::kTableName,
                                    "refid = ? and se_nr = ? and cpr_nr = ?",
                                    {r.def.id, m_seNr, m_cprNr});
    }
    catch (const platform::db::CDaoException&)
    {
        // Not known as shown: Start refuses the counter until it is read again.
        r.vistStop = {};
    }
}

blik::Vist<std::vector<TaellerRaekke>> CTaellevaerkSide::Laes()
{
    // The look and the rows read under it in one step: every change committed after the
    // look counts against what the page shows.
    return blik::Vis(m_tael->GetLoenDatabase()->GetDatabase(), [this] {
        std::vector<TaellerRaekke> rows = m_rows;
        for (TaellerRaekke& r : rows)
        {
            LaesStop(r);
            r.koerer = m_adm->IsAttachedAt(r.def.id, m_seNr, m_cprNr, m_slut);
            // Read again for changes since the list was filled; a definition that cannot
            // be read (told by the table) stays as the list read it.
            CTaellevaerkData def;
            if (m_defs->ReadById(r.def.id, def))
                r.def = std::move(def);
            r.periode = 0.0;
            r.opned = 0.0;
            r.kommentar.clear();
            r.txt = r.def.udpertxt;
            r.g = CTaelData();
            r.g.id = -1;
            if (r.koerer && Find(r, r.g) == 0)
            {
                r.opned = m_format.Rounded(r.g.opned);
                r.periode = r.g.periode;
                r.kommentar = r.g.kommentar;
                r.txt = r.g.txt;
            }
            SomLaest(r);
        }
        return rows;
    });
}

void CTaellevaerkSide::Vis(blik::Vist<std::vector<TaellerRaekke>> vist)
{
    m_blik = std::move(vist.blik);
    m_rows = std::move(vist.data);
    if (m_editable)
        ComputePeriodValues();
}

void CTaellevaerkSide::SomLaest(TaellerRaekke& r)
{
    r.laestOpned = r.opned;
    r.laestKommentar = r.kommentar;
    r.laestTxt = r.txt;
}

bool CTaellevaerkSide::Flet(TaellerRaekke& r, const CTaelData& g,
                            const std::vector<std::string>& andres,
                            std::string& modstrider) const
{
    // What the page would show of the value row as stored now.
    const bool fundet = g.id != -1;
    const double opned = fundet ? m_format.Rounded(g.opned) : 0.0;
    const std::string kommentar = fundet ? g.kommentar : std::string();
    const std::string txt = fundet ? g.txt : r.def.udpertxt;
    bool refused = false;
    const auto flet = [&](auto& vaerdi, const auto& laest, const auto& nu, const char* kolonne,
                          const char* navn, const auto& vis) {
        const bool bruger = !(vaerdi == laest);
        const bool gemt = !(nu == laest);
        // Changed here and, to another value, by another workstation: refused. A field
        // this workstation's own store changed takes the user's typing.
        const bool anden = std::find(andres.begin(), andres.end(), kolonne) != andres.end();
        if (bruger && gemt && anden && !(vaerdi == nu))
        {
            modstrider += platform::text::Format(
                "\nTælleværket «%s», feltet «%s»: du har skrevet %s; gemt er nu %s",
                r.def.navn.c_str(), navn, vis(vaerdi).c_str(), vis(nu).c_str());
            refused = true;
        }
        else if (!bruger && gemt)
            vaerdi = nu;
    };
    const auto beloeb = [](double v) { return CBeloebFormat().Format(v); };
    const auto tekst = [](const std::string& v) { return "\"" + v + "\""; };
    r.opned = m_format.Rounded(r.opned);
    flet(r.opned, r.laestOpned, opned, "opned", "+/- op-/nedskrivning", beloeb);
    flet(r.kommentar, r.laestKommentar, kommentar, "kommentar", "Kommentar", tekst);
    flet(r.txt, r.laestTxt, txt, "txt", "Tekst på lønafregning", tekst);
    return !refused;
}

bool CTaellevaerkSide::SammeVaerdi(const CTaelData& a, const CTaelData& b)
{
    if (a.id == -1 || b.id == -1)
        return a.id == b.id;
    return a.id == b.id && a.slut.GetOleDate() == b.slut.GetOleDate() && a.periode == b.periode
           && a.opned == b.opned && a.ialt == b.ialt && a.kommentar == b.kommentar
           && a.txt == b.txt;
}

void CTaellevaerkSide::ComputePeriodValues()
{
    if (!m_editable)
        return;
    std::vector<std::string> navne;
    std::vector<double> aendringer;
    for (TaellerRaekke& r : m_rows)
    {
        const double h = r.koerer && r.def.type == 1 && m_sum ? m_format.Rounded(m_sum(r.def))
                                                              : 0.0;
        r.periode = h;
        if (!r.koerer)
            continue;
        const double i = r.opned;
        const CTaelData& g = r.g;
        const bool tidligere = !IsThisPeriod(g);
        const bool nyVaerdi = (g.id == -1 || (g.periode == 0.0 && g.opned == 0.0)) &&
                              (h != 0.0 || i != 0.0);
        const bool uaendret = (h == g.periode && i == g.opned && r.kommentar == g.kommentar &&
                               r.txt == g.txt) ||
                              (h == 0.0 && i == 0.0);
        double aendring = r.def.plus ? i + h : i - h;
        if (tidligere && !nyVaerdi && uaendret)
            aendring = 0.0;
        navne.push_back(r.def.navn);
        aendringer.push_back(aendring);
    }
    // Formulas see the changes above, in which they themselves counted 0.
    for (TaellerRaekke& r : m_rows)
        if (r.koerer && r.periode == 0.0)
        {
            const double v = taeller::EvaluateTaellerFormel(r.def, navne, aendringer);
            if (v != 0.0)
                r.periode = v;
        }
}

double CTaellevaerkSide::Carried(const TaellerRaekke& r) const
{
    const CTaelData& g = r.g;
    if (!IsThisPeriod(g))
        return g.ialt;
    return r.def.plus ? g.ialt - (g.periode + g.opned) : g.ialt + g.periode - g.opned;
}

double CTaellevaerkSide::StatusOf(const TaellerRaekke& r, double periode, double opned) const
{
    const double carried = Carried(r);
    return r.def.plus ? carried + periode + opned : carried - periode + opned;
}

double CTaellevaerkSide::Status(int row) const
{
    const TaellerRaekke& r = m_rows.at(static_cast<std::size_t>(row));
    return StatusOf(r, r.periode, r.opned);
}

double CTaellevaerkSide::SetAdjustment(int row, double opned)
{
    TaellerRaekke& r = Row(row);
    r.opned = m_format.Rounded(opned);
    const double status = r.def.type == 0 ? Carried(r) + r.opned : StatusOf(r, r.periode, r.opned);
    return m_format.Rounded(status);
}

int CTaellevaerkSide::NewCounter()
{
    CTaellevaerkData def;
    def.se_nr = m_seNr;
    def.navn = kNytNavn;
    def.type = 0;
    def.tfkode = 1;
    def.beting = 0;
    def.felt = 1;
    def.plus = true;
    def.udper = true;
    def.udpertxt = kNytNavn;
    def.udialt = true;
    def.udialttxt = kNytNavn;
    TaellerRaekke r;
    const int id = m_defs->InsertRow(def);
    if (id <= 0 || !m_defs->ReadById(id, r.def))
        return -1;
    LaesStop(r);
    r.txt = r.def.udpertxt;
    r.g.id = -1;
    std::size_t pos = 0;
    while (pos < m_rows.size() &&
           platform::db::CompareDanish(platform::text::ToLower(m_rows[pos].def.navn),
                                       "nyt tælleværk") <= 0)
        ++pos;
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(pos), r);
    return static_cast<int>(pos);
}

bool CTaellevaerkSide::Reread(int row)
{
    TaellerRaekke& r = Row(row);
    const std::string navn = r.def.navn;
    const std::string udpertxt = r.def.udpertxt;
    // A definition that cannot be read (told by the table) stays as it was shown.
    CTaellevaerkData def;
    if (!m_defs->ReadById(r.def.id, def))
        return false;
    r.def = std::move(def);
    if (r.txt == udpertxt && r.def.udpertxt != udpertxt)
        r.txt = r.def.udpertxt;
    ComputePeriodValues();
    return r.def.navn != navn;
}

int CTaellevaerkSide::CountValues(int row)
{
    int count = -1;
    // A count that cannot be read is told with its cause.
    if (!tabelrows::ReadFirst(*m_tael,
                              m_tael->TableSql("select count(*) from %s where refid = ?"),
                              {Row(row).def.id}, [&] {
                                  count = static_cast<int>(
                                      m_tael->Recordset().GetFieldValue(0).AsLong());
                              }))
        return -1;
    return count;
}

int CTaellevaerkSide::CountCompanies(int row)
{
    std::set<std::string> firmaer;
    const Laeseudfald udfald =
        m_tael->Laes(m_tael->TableSql("select * from %s where refid = ? order by se_nr"),
                     {Row(row).def.id}, true)
            .ForHver([&](CTabelRecordset& rs) {
                const std::string se = rs.GetFieldValue("se_nr").AsText();
                if (!se.empty())
                    firmaer.insert(se);
            });
    if (udfald != Laeseudfald::Ok)
    {
        // Values that could not all be read may lie in any company: the counter is taken
        // as used by several, which keeps its definition as guarded as can be.
        if (udfald == Laeseudfald::Laesefejl)
            laesefejl::Meld(m_tael->GetLoenDatabase()->GetDatabase(), m_tael->GetTableName());
        return std::max<int>(2, static_cast<int>(firmaer.size()));
    }
    return static_cast<int>(firmaer.size());
}

bool CTaellevaerkSide::Delete(int row)
{
    // Under the page's look: a definition, stop mark or value another workstation wrote or
    // added after the page read its counters refuses the delete, and nothing is deleted.
    const platform::db::CAendring aendringsnavn("CTaellevaerkSide::Delete", m_blik);
    const int id = Row(row).def.id;
    CLoenDatabase* database = m_defs->GetLoenDatabase();
    bool afvist = false;
    if (!tabelrows::InTransaction(
            database, CTaellevaerkTabel::kTableName,
            [&] {
                return m_defs->DeleteById(id) && m_adm->DeleteByRefid(id)
                       && m_tael->DeleteByRefid(id);
            },
            &afvist))
    {
        if (afvist)
        {
            platform::ui::Warning("Tælleværket eller dets værdier er ændret på en anden "
                                  "arbejdsstation, efter det blev vist. Intet er slettet; "
                                  "tælleværket er læst igen.");
            // What the user typed in the counters stays.
            BevarIndtastning();
        }
        return false;
    }
    m_rows.erase(m_rows.begin() + row);
    return true;
}

bool CTaellevaerkSide::Start(int row)
{
    // Under the page's look: a stop mark another workstation wrote or added after the page
    // read it refuses the start.
    const platform::db::CAendring aendringsnavn("CTaellevaerkSide::Start", m_blik);
    TaellerRaekke& r = Row(row);
    CLoenDatabase* database = m_adm->GetLoenDatabase();
    // The marks shown, wherever they are now, and every mark of the counter for the
    // employee: one moved or added elsewhere refuses the start.
    std::string sql = "delete from %s where (refid = ? and se_nr = ? and cpr_nr = ?)";
    platform::db::Params params = r.vistStop.params;
    for (const platform::db::VistRaekke& mark : r.vistStop.viste)
    {
        sql += " or rowid = ?";
        params.push_back(mark.id);
    }
    bool afvist = r.vistStop.tabel.empty();
    if (afvist
        || !tabelrows::InTransaction(
            database, CTaeladmTabel::kTableName,
            [&] { return m_adm->ExecuteSql(m_adm->TableSql(sql), params) != -1; }, &afvist))
    {
        if (afvist)
        {
            platform::ui::Warning("Tælleværket er ændret på en anden arbejdsstation, efter "
                                  "det blev vist. Det er ikke startet; værdierne er læst igen.");
            // What the user typed in the other counters stays.
            BevarIndtastning();
        }
        return false;
    }
    r.koerer = true;
    LaesStop(r);
    Find(r, r.g);
    CTaellevaerkData def;
    if (m_defs->ReadById(r.def.id, def))
        r.def = std::move(def);
    r.txt = r.def.udpertxt;
    ComputePeriodValues();
    return true;
}

bool CTaellevaerkSide::Stop(int row)
{
    // Under the page's look: the mark is written against the counter's stop marks and values
    // for the employee as the page showed them, so that one another workstation wrote, added
    // or deleted after the look refuses the stop.
    const platform::db::CAendring aendringsnavn("CTaellevaerkSide::Stop", m_blik);
    TaellerRaekke& r = Row(row);
    CLoenDatabase* database = m_adm->GetLoenDatabase();
    platform::db::CDaoDatabase& db = database->GetDatabase();
    CTaeladmData mark;
    mark.refid = r.def.id;
    mark.se_nr = m_seNr;
    mark.cpr_nr = m_cprNr;
    mark.ophoer = m_slut;
    const platform::db::Params hans{r.def.id, m_seNr, m_cprNr};
    const char* betingelse = "refid = ? and se_nr = ? and cpr_nr = ?";
    const skrivefejl::CSkrivning skriv(db);
    bool skrivFejlet = false;
    // Marks not known as shown cannot be judged: refused until the counters are read again.
    bool afvist = r.vistStop.tabel.empty();
    if (afvist
        || !tabelrows::InTransaction(
            database, CTaeladmTabel::kTableName,
            [&] {
                // The marks shown, wherever they are now, and the values shown: a row the
                // condition no longer selects still counts by its id.
                platform::db::Afhaenger(db, CTaeladmTabel::kTableName, betingelse, hans);
                for (const platform::db::VistRaekke& vist : r.vistStop.viste)
                    platform::db::Afhaenger(db, CTaeladmTabel::kTableName, vist.id);
                platform::db::Afhaenger(db, CTaelTabel::kTableName, betingelse, hans);
                if (r.g.id != -1)
                    platform::db::Afhaenger(db, CTaelTabel::kTableName, r.g.id);
                skrivFejlet = !m_adm->WriteRow(mark, true);
                return !skrivFejlet;
            },
            &afvist))
    {
        if (afvist)
        {
            platform::ui::Warning("Tælleværket eller dets værdier er ændret på en anden "
                                  "arbejdsstation, efter det blev vist. Det er ikke stoppet; "
                                  "værdierne er læst igen.");
            // What the user typed in the counters stays.
            BevarIndtastning();
        }
        else if (skrivFejlet)
            platform::ui::Warning(skriv.Tekst("Tælleværket kunne ikke stoppes."));
        return false;
    }
    // Stopped on screen as in the table; refused or failed, it keeps running on both.
    r.opned = 0.0;
    r.periode = 0.0;
    r.kommentar.clear();
    r.txt.clear();
    r.koerer = false;
    return true;
}

CTaellevaerkSide::Skrivning CTaellevaerkSide::Decide(const TaellerRaekke& r,
                                                     const CTaelData& g) const
{
    const double h = m_format.Rounded(r.periode);
    const double i = m_format.Rounded(r.opned);
    const bool gHarVaerdi = g.periode != 0.0 || g.opned != 0.0;
    if ((!r.koerer || (gHarVaerdi && h == 0.0 && i == 0.0)) && g.id != -1 && IsThisPeriod(g))
        return Skrivning::Slet;
    // Without a stored row a new one only when there is anything to keep.
    if (h == 0.0 && i == 0.0)
        return Skrivning::Intet;
    if (g.id == -1)
        return Skrivning::Tilfoej;
    if (IsThisPeriod(g) && h == g.periode && i == g.opned && r.kommentar == g.kommentar &&
        r.txt == g.txt)
        return Skrivning::Intet;
    return IsThisPeriod(g) ? Skrivning::Opdater : Skrivning::Tilfoej;
}

bool CTaellevaerkSide::HasChanges()
{
    if (!m_editable)
        return false;
    ComputePeriodValues();
    for (const TaellerRaekke& r : m_rows)
    {
        CTaelData g = r.g;
        Find(r, g);
        if (Decide(r, g) != Skrivning::Intet)
            return true;
    }
    return false;
}

bool CTaellevaerkSide::Save()
{
    // Under the page's look: a value row another workstation wrote after it is merged here
    // field by field, and any other row it wrote refuses the store.
    const platform::db::CAendring aendringsnavn("CTaellevaerkSide::Save", m_blik);
    if (!m_editable)
        return true;
    ComputePeriodValues();
    CLoenDatabase* database = m_tael->GetLoenDatabase();
    platform::db::CDaoDatabase& db = database->GetDatabase();
    const skrivefejl::CSkrivning skriv(db);
    // What was refused, a line for each counter field both changed.
    std::string modstrider;
    bool skrivFejlet = false;
    bool afvist = false;
    // Every value or none. A value row stored since the page read it takes the fields the
    // user changed; a field another workstation stored since and the user changed too
    // refuses the whole. The merge works on a copy: refused, the page still knows what its
    // user typed against what it read.
    std::vector<TaellerRaekke> rows = m_rows;
    const bool ok = tabelrows::InTransaction(database, CTaelTabel::kTableName, [&] {
        for (TaellerRaekke& r : rows)
        {
            CTaelData g;
            Find(r, g);
            const auto andenSkrev = [&](int id) {
                return id != -1
                       && platform::db::AndenSkrevRaekke(db, m_blik, CTaelTabel::kTableName, id);
            };
            if (!SammeVaerdi(g, r.g))
            {
                // Another row in its place (one removed, added or made again) is merged only
                // when this workstation made it; the row shown, field by field, taking a
                // field as another's only when another program changed it since the look.
                if (g.id != r.g.id && (andenSkrev(g.id) || andenSkrev(r.g.id)))
                {
                    modstrider += platform::text::Format(
                        "\nTælleværket «%s»: periodens værdi er gemt på ny fra en anden "
                        "arbejdsstation",
                        r.def.navn.c_str());
                    continue;
                }
                if (!Flet(r, g,
                          g.id == -1 ? std::vector<std::string>{}
                                     : platform::db::AndreFelter(db, m_blik,
                                                                 CTaelTabel::kTableName, g.id),
                          modstrider))
                    continue;
            }
            const Skrivning skrivning = Decide(r, g);
            // Merged field by field here: the commit does not refuse the row for it. A row
            // deleted is no merge: one another workstation wrote after the look refuses it.
            if (!SammeVaerdi(g, r.g) && g.id != -1 && skrivning != Skrivning::Slet)
                platform::db::Kendt(db, CTaelTabel::kTableName, g.id);
            if (skrivning == Skrivning::Intet)
                continue;
            if (skrivning == Skrivning::Slet)
            {
                if (m_tael->ExecuteSql(m_tael->TableSql("delete from %s where id = ?"), {g.id})
                    == -1)
                    return false;
                continue;
            }
            const bool insert = skrivning == Skrivning::Tilfoej;
            const double h = m_format.Rounded(r.periode);
            const double i = m_format.Rounded(r.opned);
            CTaelData value;
            value.id = g.id;
            value.refid = r.def.id;
            value.se_nr = m_seNr;
            value.cpr_nr = m_cprNr;
            value.slut = m_slut;
            value.periode = h;
            value.opned = i;
            value.ialt = m_format.Rounded(StatusOf(r, h, i));
            value.kommentar = r.kommentar;
            value.txt = r.txt;
            if (!m_tael->WriteRow(value, insert))
            {
                skrivFejlet = true;
                return false;
            }
        }
        if (!modstrider.empty())
            return false;
        // The rows as stored, with the look they were read under: under the write lock no
        // other program's row is newer. Shown once committed: a store the pay view makes
        // with the period's row commits with it, and rolled back there the page keeps its
        // typing over the look it had.
        db.AfterCommit([this, vist = std::make_shared<blik::Vist<std::vector<TaellerRaekke>>>(
                                  Laes())] {
            Vis(std::move(*vist));
            if (m_visLaest)
                m_visLaest();
        });
        return true;
    }, &afvist);
    if (!modstrider.empty() || afvist)
    {
        // Refused for another workstation's change: the page reads the values again with a
        // new look and keeps its user's typing over them, so that a store again lays it
        // over what the other stored.
        const std::string tekst =
            !modstrider.empty()
                ? "Tælleværkerne er ændret på en anden arbejdsstation, efter at de blev vist "
                  "her. Intet er gemt herfra."
                      + modstrider
                : skrivefejl::AfvisningsAarsag(db);
        BevarIndtastning();
        platform::ui::Warning(tekst + "\n\n" + fletning::kBevaret);
        return false;
    }
    if (!ok)
    {
        // A failed begin or commit has been told by the transaction, a failed read or
        // delete by the table; a failed row write is told here, with its cause.
        if (skrivFejlet)
            platform::ui::Warning(
                skriv.Tekst("Tælleværkerne kunne ikke gemmes. Intet er gemt."));
        return false;
    }
    return true;
}

void CTaellevaerkSide::BevarIndtastning()
{
    blik::Vist<std::vector<TaellerRaekke>> nu = Laes();
    for (TaellerRaekke& r : nu.data)
    {
        const auto vist = std::find_if(m_rows.begin(), m_rows.end(), [&](const TaellerRaekke& v) {
            return v.def.id == r.def.id;
        });
        // A counter stopped here or elsewhere since has no typing to keep.
        if (vist == m_rows.end() || !vist->koerer || !r.koerer)
            continue;
        if (m_format.Rounded(vist->opned) != vist->laestOpned)
            r.opned = m_format.Rounded(vist->opned);
        if (vist->kommentar != vist->laestKommentar)
            r.kommentar = vist->kommentar;
        if (vist->txt != vist->laestTxt)
            r.txt = vist->txt;
    }
    Vis(std::move(nu));
    if (m_visLaest)
        m_visLaest();
}
