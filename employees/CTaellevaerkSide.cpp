#include "employees/CTaellevaerkSide.h"
#include "data/Fletning.h"

#include "employees/CTaeladmTabel.h"

#include "data/Blik.h"
#include "data/CMedarbejderData.h"
#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "employees/TaellerVaerdi.h"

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
    Genlaes();
}

void CTaellevaerkSide::LaesVist(TaellerRaekke& r)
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

void CTaellevaerkSide::Genlaes()
{
    // The look first: what is read after it can only be newer.
    m_blik = blik::Laes(m_tael->GetLoenDatabase()->GetDatabase());
    for (TaellerRaekke& r : m_rows)
    {
        // Read first: what is read after it can only be newer.
        LaesVist(r);
        r.koerer = m_adm->IsAttachedAt(r.def.id, m_seNr, m_cprNr, m_slut);
        // Read again for changes since the list was filled; a definition that cannot be
        // read (told by the table) stays as the list read it.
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
    if (m_editable)
        ComputePeriodValues();
}

void CTaellevaerkSide::SomLaest(TaellerRaekke& r)
{
    r.laestOpned = r.opned;
    r.laestKommentar = r.kommentar;
    r.laestTxt = r.txt;
}

bool CTaellevaerkSide::Flet(TaellerRaekke& r, const CTaelData& g, bool egne,
                            std::string& felt) const
{
    // What the page would show of the value row as stored now.
    const bool fundet = g.id != -1;
    const double opned = fundet ? m_format.Rounded(g.opned) : 0.0;
    const std::string kommentar = fundet ? g.kommentar : std::string();
    const std::string txt = fundet ? g.txt : r.def.udpertxt;
    const auto flet = [&](auto& vaerdi, const auto& laest, const auto& nu, const char* navn) {
        const bool bruger = !(vaerdi == laest);
        const bool andre = !(nu == laest);
        if (bruger && andre && !egne && !(vaerdi == nu))
        {
            if (felt.empty())
                felt = navn;
        }
        else if (!bruger && andre)
            vaerdi = nu;
    };
    r.opned = m_format.Rounded(r.opned);
    flet(r.opned, r.laestOpned, opned, "+/- op-/nedskrivning");
    flet(r.kommentar, r.laestKommentar, kommentar, "Kommentar");
    flet(r.txt, r.laestTxt, txt, "Tekst på lønafregning");
    return felt.empty();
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
    LaesVist(r);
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
    m_sletId = -1;
    m_sletVist.clear();
    try
    {
        CLoenDatabase* database = m_defs->GetLoenDatabase();
        const int id = Row(row).def.id;
        m_sletVist = {LaesVistUdvalg(database, CTaellevaerkTabel::kTableName, "id = ?", {id}),
                      LaesVistUdvalg(database, CTaeladmTabel::kTableName, "refid = ?", {id}),
                      LaesVistUdvalg(database, CTaelTabel::kTableName, "refid = ?", {id})};
        m_sletId = id;
    }
    catch (const platform::db::CDaoException&)
    {
        m_sletVist.clear();
    }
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
    const platform::db::CAendring aendringsnavn("CTaellevaerkSide::Delete", platform::db::kSkaermUdenBlik);
    const int id = Row(row).def.id;
    CLoenDatabase* database = m_defs->GetLoenDatabase();
    // Nothing is deleted that the question before did not count.
    platform::db::Syn syn = m_sletId == id ? platform::db::Syn::Som : platform::db::Syn::Aendret;
    if (!tabelrows::InTransaction(database, CTaellevaerkTabel::kTableName, [&] {
            if (syn == platform::db::Syn::Som)
                syn = TjekTilSletning(database, m_sletVist);
            return syn == platform::db::Syn::Som && m_defs->DeleteById(id)
                   && m_adm->DeleteByRefid(id) && m_tael->DeleteByRefid(id);
        }))
    {
        if (syn != platform::db::Syn::Som)
        {
            platform::ui::Warning("Tælleværket eller dets værdier er ændret på en anden "
                                  "arbejdsstation, efter det blev vist. Intet er slettet; "
                                  "tælleværket er læst igen.");
            Genlaes();
        }
        return false;
    }
    m_sletId = -1;
    m_sletVist.clear();
    m_rows.erase(m_rows.begin() + row);
    return true;
}

bool CTaellevaerkSide::Start(int row)
{
    const platform::db::CAendring aendringsnavn("CTaellevaerkSide::Start", platform::db::kSkaermUdenBlik);
    TaellerRaekke& r = Row(row);
    CLoenDatabase* database = m_adm->GetLoenDatabase();
    // Only the stop marks shown go, and only while they are as shown.
    platform::db::Syn syn = r.vistStop.tabel.empty() ? platform::db::Syn::Aendret
                                                      : platform::db::Syn::Som;
    if (!tabelrows::InTransaction(database, CTaeladmTabel::kTableName, [&] {
            if (syn == platform::db::Syn::Som)
                syn = TjekTilSletning(database, r.vistStop);
            return syn == platform::db::Syn::Som
                   && m_adm->ExecuteSql(m_adm->TableSql("delete from %s where refid = ? and "
                                                        "se_nr = ? and cpr_nr = ?"),
                                        r.vistStop.params)
                          != -1;
        }))
    {
        if (syn != platform::db::Syn::Som)
        {
            platform::ui::Warning("Tælleværket er ændret på en anden arbejdsstation, efter "
                                  "det blev vist. Det er ikke startet; værdierne er læst igen.");
            Genlaes();
        }
        return false;
    }
    r.koerer = true;
    LaesVist(r);
    Find(r, r.g);
    CTaellevaerkData def;
    if (m_defs->ReadById(r.def.id, def))
        r.def = std::move(def);
    r.txt = r.def.udpertxt;
    ComputePeriodValues();
    return true;
}

void CTaellevaerkSide::Stop(int row)
{
    TaellerRaekke& r = Row(row);
    CTaeladmData mark;
    mark.refid = r.def.id;
    mark.se_nr = m_seNr;
    mark.cpr_nr = m_cprNr;
    mark.ophoer = m_slut;
    // The counter keeps running on screen as it does in the table.
    if (!m_adm->WriteRow(mark, true))
    {
        platform::ui::Warning("Tælleværket kunne ikke stoppes.");
        return;
    }
    r.opned = 0.0;
    r.periode = 0.0;
    r.kommentar.clear();
    r.txt.clear();
    r.koerer = false;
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
    const platform::db::CAendring aendringsnavn("CTaellevaerkSide::Save", platform::db::kSkaermUdenBlik);
    if (!m_editable)
        return true;
    ComputePeriodValues();
    CLoenDatabase* database = m_tael->GetLoenDatabase();
    const skrivefejl::CSkrivning skriv(database->GetDatabase());
    bool aendret = false;
    std::string aendretNavn;
    std::string aendretFelt;
    bool skrivFejlet = false;
    // Every value or none. A value row stored since the page read it takes the fields the
    // user changed; one another workstation stored since in a field the user changed too
    // refuses the whole.
    const bool ok = tabelrows::InTransaction(database, CTaelTabel::kTableName, [&] {
        for (TaellerRaekke& r : m_rows)
        {
            CTaelData g;
            Find(r, g);
            const auto egen = [&](int id) {
                return id == -1
                       || fletning::Egne(database->GetDatabase(), m_blik, CTaelTabel::kTableName,
                                         id);
            };
            // Another row in its place (one removed, added or made again) is merged only
            // when this workstation made it.
            if (!SammeVaerdi(g, r.g)
                && ((g.id != r.g.id && !(egen(g.id) && egen(r.g.id)))
                    || !Flet(r, g, egen(g.id) && egen(r.g.id), aendretFelt)))
            {
                aendret = true;
                aendretNavn = r.def.navn;
                return false;
            }
            const Skrivning skrivning = Decide(r, g);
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
        return true;
    });
    if (aendret)
    {
        platform::ui::Warning(platform::text::Format(
            "Tælleværket «%s»%s er ændret på en anden arbejdsstation, mens du rettede det. "
            "Intet er gemt; værdierne er læst igen.",
            aendretNavn.c_str(),
            aendretFelt.empty() ? "" : (": feltet «" + aendretFelt + "»").c_str()));
        Genlaes();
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
    // The values as stored are the page's read from now on.
    m_blik = blik::Laes(database->GetDatabase());
    for (TaellerRaekke& r : m_rows)
    {
        Find(r, r.g);
        SomLaest(r);
    }
    return true;
}
