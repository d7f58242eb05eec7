#include "employees/CSkattekortSide.h"

#include "employees/CSkattekortTabel.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "data/Blik.h"
#include "data/Fletning.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/VisteRaekker.h"

#include <algorithm>
#include <cmath>

using platform::CDateTime;

namespace
{

// The employee's cards of one date.
constexpr const char* kDatoensKort = "cpr_nr = ? and se_nr = ? and dato = ?";
constexpr const char* kIkkeGemt =
    "Skattekortet kunne ikke gemmes. Skattekortene er læst igen fra databasen.";
constexpr const char* kIkkeSlettet =
    "Skattekortet kunne ikke slettes. Skattekortene er læst igen fra databasen.";

bool IsZero(const CDateTime& date)
{
    return date.GetOleDate() == 0.0;
}

// The card's value fields as the page labels them, with their columns: a store writes those
// its user changed and refuses one another workstation changed too.
struct KortFelt
{
    const char* etiket;
    double CSkattekortData::*member;
    const char* kolonne;
    std::string SkattekortVaerdiFelter::*tekst;
};
using V = SkattekortVaerdiFelter;
const KortFelt kKortFelter[] = {
    {"Månedsfradrag", &CSkattekortData::md, "md", &V::md},
    {"14 dages fradrag", &CSkattekortData::_14dag, "_14dag", &V::_14dag},
    {"Ugefradrag", &CSkattekortData::uge, "uge", &V::uge},
    {"Dagfradrag", &CSkattekortData::dag, "dag", &V::dag},
    {"Trækprocent", &CSkattekortData::traekpct, "traekpct", &V::traekpct},
    {"Frikort restbeløb", &CSkattekortData::frikort, "frikort", &V::frikort},
};

bool HarFelt(const std::vector<std::string>& felter, const char* kolonne)
{
    return std::any_of(felter.begin(), felter.end(), [kolonne](const std::string& felt) {
        return felt == "*" || platform::text::EqualsNoCase(felt, kolonne);
    });
}

} // namespace

CSkattekortSide::CSkattekortSide(CLoenDatabase* database)
    : m_tabel(std::make_unique<CSkattekortTabel>(database))
{
}

CSkattekortSide::~CSkattekortSide() = default;

void CSkattekortSide::Load(const CMedarbejderData& record)
{
    m_cprNr = record.cpr_nr;
    m_seNr = record.se_nr;
    m_brugdisp = record.brugdisp;
    m_foer2009 = !IsZero(record.dispdato) && !IsZero(record.slutdato) &&
                 (record.brugdisp ? record.dispdato : record.slutdato).GetYear() < 2009;
    m_refDisp = record.dispdato;
    m_refSlut = record.slutdato;
    m_refStart = record.startdato;
    m_ansat = record.ansatdato;
    if (IsZero(record.dispdato))
    {
        // Between periods the cards are chosen as for the latest dated period.
        m_refDisp = m_refSlut = m_refStart = CDateTime(0.0);
        CMedarbejderData latest;
        CMedarbejdereTabel medarbejdere(m_tabel->GetLoenDatabase());
        if (medarbejdere.ReadLatest(record.se_nr, record.cpr_nr, latest))
        {
            m_refDisp = latest.dispdato;
            m_refSlut = latest.slutdato;
            m_refStart = latest.startdato;
        }
    }
    m_refDato = m_brugdisp ? m_refDisp : m_refSlut;

    m_periodCard = CSkattekortData();
    m_periodCard.type = record.skattekorttype;
    m_periodCard.traekpct = record.traekprocent;
    m_periodCard.frikort = record.frikort_rest_sidste_periode;
    m_periodCard.dag = record.dag_fradrag;
    m_periodCard.uge = record.uge_fradrag;
    m_periodCard._14dag = record._14dage_fradrag;
    m_periodCard.md = record.md_fradrag;
    ReadCards();
}

void CSkattekortSide::ReadCards(long long behold)
{
    m_cards.clear();
    m_ider.clear();
    m_viste.clear();
    // The look first, then the cards and their rows in one read: the page's changes run
    // under the look, and every change committed after it counts against what is shown.
    const platform::db::CReadTransaction laesning(m_tabel->GetLoenDatabase()->GetDatabase());
    m_blik = blik::Laes(m_tabel->GetLoenDatabase()->GetDatabase());
    // Each card with its row id, the newest date first (a date's cards in the order added).
    (void)tabelrows::ReadAll(
        *m_tabel,
        m_tabel->TableSql("select rowid, * from %s where cpr_nr = ? and se_nr = ? "
                          "order by dato desc, rowid"),
        {m_cprNr, m_seNr}, [this](CTabelRecordset& rs) {
            CSkattekortData card;
            CSkattekortTabel::ReadRow(card, rs);
            m_cards.push_back(card);
            m_ider.push_back(rs.GetFieldValue("rowid").AsLong());
        });
    try
    {
        for (const CSkattekortData& card : m_cards)
            if (!m_viste.contains(card.dato.GetOleDate()))
                m_viste[card.dato.GetOleDate()] = LaesViste(card.dato);
    }
    catch (const platform::db::CDaoException&)
    {
        // A date without its rows is never deleted: the delete says it could not.
        m_viste.clear();
    }
    const int valid = ValidCard();
    m_kunPerioden = valid < 0;
    m_selection = m_kunPerioden ? 0 : valid;
    // The card the page stood on stays selected.
    for (std::size_t i = 0; behold != 0 && i < m_ider.size(); ++i)
        if (m_ider[i] == behold)
            m_selection = static_cast<int>(i) + (m_kunPerioden ? 1 : 0);
}

void CSkattekortSide::Reload(long long behold)
{
    ReadCards(behold);
}

std::vector<long long> CSkattekortSide::LaesViste(const CDateTime& dato) const
{
    std::vector<long long> ider;
    for (const platform::db::VistRaekke& r :
         platform::db::LaesViste(m_tabel->GetLoenDatabase()->GetDatabase(),
                                 m_tabel->GetTableName(), kDatoensKort, {m_cprNr, m_seNr, dato}))
        ider.push_back(r.id);
    return ider;
}

int CSkattekortSide::ValidCard() const
{
    if (IsZero(m_refDisp))
        return -1;
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i].dato <= m_refDato)
            return static_cast<int>(i);
    return -1;
}

int CSkattekortSide::GetEntryCount() const
{
    return static_cast<int>(m_cards.size()) + (m_kunPerioden ? 1 : 0);
}

std::vector<std::string> CSkattekortSide::GetEntries() const
{
    std::vector<std::string> entries;
    if (m_kunPerioden)
        entries.emplace_back(kKunPerioden);
    for (const CSkattekortData& card : m_cards)
        entries.push_back(SkaermDato(card.dato));
    return entries;
}

int CSkattekortSide::CardIndex(int entry) const
{
    if (entry < 0 || entry >= GetEntryCount())
        return -1;
    return entry + static_cast<int>(m_cards.size()) - GetEntryCount();
}

const CSkattekortData& CSkattekortSide::GetShown(int entry) const
{
    const int index = CardIndex(entry);
    return index >= 0 ? m_cards[static_cast<std::size_t>(index)] : m_periodCard;
}

bool CSkattekortSide::TypeTekst(int type, std::string& text)
{
    static const char* const kTekster[] = {"",          "Intet skattekort", "Brutto skattekort",
                                           "Hovedkort", "Frikort",          "Bikort"};
    if (type < -1 || type > 4)
        return false;
    text = kTekster[type + 1];
    return true;
}

bool CSkattekortSide::ShownType(std::string& text) const
{
    if (m_kunPerioden && m_selection == 0)
    {
        text.clear();
        return true;
    }
    if (CardIndex(m_selection) < 0)
        return false;
    return TypeTekst(GetShown(m_selection).type, text);
}

SkattekortVaerdiFelter CSkattekortSide::Felter(int entry)
{
    const CSkattekortData& card = GetShown(entry);
    SkattekortVaerdiFelter felter;
    felter.md = m_format.FormatNoDecimals(card.md);
    felter._14dag = m_format.FormatNoDecimals(card._14dag);
    felter.uge = m_format.FormatNoDecimals(card.uge);
    felter.dag = m_format.FormatNoDecimals(card.dag);
    felter.traekpct = std::to_string(static_cast<int>(card.traekpct));
    felter.frikort = m_format.Format(card.frikort);
    return felter;
}

std::optional<double> CSkattekortSide::Kroner(const std::string& text)
{
    return FradragArt().Tal(text);
}

std::optional<int> CSkattekortSide::ParseTraekpct(const std::string& text) const
{
    if (const auto pct = TraekpctArt().Tal(text))
        return static_cast<int>(*pct);
    return std::nullopt;
}

bool CSkattekortSide::CommitCard(const SkattekortVaerdiFelter& felter)
{
    m_bevaret = false;
    if (m_selection < 0 || m_selection >= GetEntryCount())
        return true;
    const int index = CardIndex(m_selection);
    CSkattekortData& card = index >= 0 ? m_cards[static_cast<std::size_t>(index)] : m_periodCard;
    // A text that does not fit was refused where it was typed; the card keeps its value.
    CSkattekortData values = card;
    const auto kroner = [](const std::string& text, double& target)
    {
        if (const auto beloeb = Kroner(text))
            target = *beloeb;
    };
    kroner(felter.md, values.md);
    kroner(felter._14dag, values._14dag);
    kroner(felter.uge, values.uge);
    kroner(felter.dag, values.dag);
    if (const auto pct = ParseTraekpct(felter.traekpct))
        values.traekpct = *pct;
    if (const auto frikort = BeloebArt().Tal(felter.frikort))
        values.frikort = *frikort;

    if (index < 0)
    {
        // The period's own card lives in the period's record, stored with it.
        values.type = -1;
        card = values;
        return true;
    }
    if (std::all_of(std::begin(kKortFelter), std::end(kKortFelter), [&](const KortFelt& f) {
            return values.*f.member == card.*f.member;
        }))
        return true;
    const long long id = m_ider[static_cast<std::size_t>(index)];
    std::vector<fletning::Modstrid> modstrider;
    switch (SkrivSomVist(card, values, id, modstrider))
    {
    case Kortudfald::Skrevet:
        // The cards as stored, with the look they were read under.
        Reload(id);
        return true;
    case Kortudfald::Modstrid:
    {
        // The fields keep the user's typing; the page holds the cards as stored now, so that
        // a store again writes the typing over them.
        platform::ui::Warning(fletning::BevaretTekst(modstrider));
        const CSkattekortData vist = card;
        Reload(id);
        m_bevaret = true;
        // The card as stored now, with what the user typed in the fields the user changed.
        m_bevaretFelter = Felter(m_selection);
        for (const KortFelt& f : kKortFelter)
            if (values.*f.member != vist.*f.member)
                m_bevaretFelter.*f.tekst = felter.*f.tekst;
        return false;
    }
    case Kortudfald::Aendret:
        platform::ui::Warning("Skattekortet er ændret fra en anden arbejdsstation (eller "
                              "slettet der), siden det blev vist. Intet er gemt; "
                              "skattekortene er læst igen fra databasen.");
        Reload(id);
        return false;
    case Kortudfald::Fejlet: Reload(id); return false;
    }
    return false;
}

std::string CSkattekortSide::VisFelt(const CSkattekortData& card,
                                     double CSkattekortData::*member) const
{
    if (member == &CSkattekortData::traekpct)
        return std::to_string(static_cast<int>(card.traekpct));
    if (member == &CSkattekortData::frikort)
        return m_format.Format(card.frikort);
    return m_format.FormatNoDecimals(card.*member);
}

CSkattekortSide::Kortudfald CSkattekortSide::SkrivSomVist(
    const std::optional<CSkattekortData>& vist, const CSkattekortData& ny, long long id,
    std::vector<fletning::Modstrid>& modstrider)
{
    const platform::db::CAendring aendringsnavn("CSkattekortSide::SkrivSomVist", m_blik);
    platform::db::CDaoDatabase& db = m_tabel->GetLoenDatabase()->GetDatabase();
    const std::string tabel = m_tabel->GetTableName();
    const skrivefejl::CSkrivning skrivning(db);
    Kortudfald udfald = Kortudfald::Fejlet;
    // The cards of the date as shown: none for a new card. A stored card whose rows were
    // not read with it is not written.
    const auto viste = m_viste.find(ny.dato.GetOleDate());
    if (vist && (viste == m_viste.end() || id == 0))
    {
        platform::ui::Warning(skrivning.Tekst(kIkkeGemt));
        return Kortudfald::Fejlet;
    }
    try
    {
        platform::db::CTransaction transaktion(db);
        // The date's cards as shown, by identity, and every card of the date now: the commit
        // refuses the store when another workstation changed, moved, deleted or added a card
        // of the date after the look, so that a card is never written over unseen, nor a
        // deleted one added back. The card written is merged field by field below instead.
        if (viste != m_viste.end())
            for (long long shown : viste->second)
                platform::db::Afhaenger(db, tabel, shown);
        platform::db::Afhaenger(db, tabel, kDatoensKort, {m_cprNr, m_seNr, ny.dato});
        bool skrevet = false;
        if (!vist)
            skrevet = m_tabel->WriteCard(ny, true);
        else
        {
            // The card as it stands now, under the write lock.
            CSkattekortData nu;
            bool fejlet = false;
            const bool fundet = tabelrows::ReadFirst(
                *m_tabel, m_tabel->TableSql("select * from %s where rowid = ?"), {id},
                [&] { CSkattekortTabel::ReadRow(nu, m_tabel->Recordset()); }, false, &fejlet);
            if (fejlet)
            {
                platform::ui::Warning(skrivning.Tekst(kIkkeGemt));
                return Kortudfald::Fejlet;
            }
            if (!fundet)
                return Kortudfald::Aendret;
            // Moved to another date or employee by another workstation: refused. Moved by
            // this workstation, the card is written where it now stands.
            const std::vector<std::string> andre =
                platform::db::AndreFelter(db, m_blik, tabel, id);
            if ((nu.cpr_nr != vist->cpr_nr && HarFelt(andre, "cpr_nr"))
                || (nu.se_nr != vist->se_nr && HarFelt(andre, "se_nr"))
                || (nu.dato != vist->dato && HarFelt(andre, "dato")))
                return Kortudfald::Aendret;
            // The fields the user changed over the card as stored; one another workstation
            // changed too after the look, to another value, is refused by its label.
            CSkattekortData flettet = nu;
            for (const KortFelt& f : kKortFelter)
            {
                if (ny.*f.member == (*vist).*f.member)
                    continue;
                if (nu.*f.member != (*vist).*f.member && nu.*f.member != ny.*f.member
                    && HarFelt(andre, f.kolonne))
                    modstrider.push_back({std::string(fletning::kFeltet) + "«" + f.etiket + "»",
                                          f.etiket, VisFelt(ny, f.member), VisFelt(nu, f.member)});
                flettet.*f.member = ny.*f.member;
            }
            if (!modstrider.empty())
                return Kortudfald::Modstrid;
            // Merged here field by field: the commit does not refuse the card for it.
            platform::db::Kendt(db, tabel, id);
            // A failed write is told once, below.
            const CStilleSkrivefejl stille;
            skrevet = std::all_of(std::begin(kKortFelter), std::end(kKortFelter),
                                  [&](const KortFelt& f) {
                                      return flettet.*f.member == nu.*f.member;
                                  })
                      || m_tabel->ExecuteCount(
                             m_tabel->TableSql("update %s set md = ?, _14dag = ?, uge = ?, "
                                               "dag = ?, traekpct = ?, frikort = ? "
                                               "where rowid = ?"),
                             {flettet.md, flettet._14dag, flettet.uge, flettet.dag,
                              flettet.traekpct, flettet.frikort, id})
                             == 1;
        }
        if (skrevet)
        {
            transaktion.Commit();
            udfald = Kortudfald::Skrevet;
        }
    }
    catch (const platform::db::CDaoException&)
    {
        udfald = skrivning.Afvist() ? Kortudfald::Aendret : Kortudfald::Fejlet;
    }
    if (udfald == Kortudfald::Fejlet)
        platform::ui::Warning(skrivning.Tekst(kIkkeGemt));
    return udfald;
}

void CSkattekortSide::NewCardDates(const CDateTime& today, CDateTime& standard,
                                   CDateTime& lower) const
{
    if (!m_cards.empty())
    {
        lower = m_cards.front().dato;
        standard = CDateTime(lower.GetYear() + 1, 1, 1);
    }
    else
    {
        lower = CDateTime(1970, 1, 1);
        standard = CDateTime(today.GetYear() + (today.GetMonth() > 6 ? 1 : 0), 1, 1);
    }
    if (ValidCard() >= 0)
        return;
    // No card holds for the employee's period: a card from the default date would leave
    // the period without one, so the period's start is proposed. Before the first period,
    // the employment date stands for it, but not before this year.
    CDateTime start = m_refStart.DateOnly();
    if (IsZero(m_refDisp))
    {
        const CDateTime nytaar(today.GetYear(), 1, 1);
        start = IsZero(m_ansat) || m_ansat.DateOnly() < nytaar ? nytaar : m_ansat.DateOnly();
    }
    if (!IsZero(start) && lower < start && start < standard)
        standard = start;
}

bool CSkattekortSide::AddCard(const CDateTime& dato)
{
    const CDateTime dag(dato.GetYear(), dato.GetMonth(), dato.GetDay());
    CSkattekortData card;
    card.cpr_nr = m_cprNr;
    card.se_nr = m_seNr;
    card.dato = dag;
    card.type = -1;
    std::vector<fletning::Modstrid> modstrider;
    switch (SkrivSomVist(std::nullopt, card, 0, modstrider))
    {
    case Kortudfald::Skrevet: break;
    case Kortudfald::Modstrid:
    case Kortudfald::Aendret:
        platform::ui::Warning("Der er allerede et skattekort fra denne dato (oprettet fra en "
                              "anden arbejdsstation). Skattekortene er læst igen fra "
                              "databasen.");
        Reload();
        return false;
    case Kortudfald::Fejlet: Reload(); return false;
    }
    // The cards as stored, with the look they were read under; the new card selected.
    Reload();
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i].dato == dag)
        {
            m_selection = static_cast<int>(i) + (m_kunPerioden ? 1 : 0);
            break;
        }
    return true;
}

bool CSkattekortSide::DeleteSelected()
{
    // Under the page's look: a card of the date another workstation changed or added after
    // the page read its cards refuses the delete, and nothing is deleted.
    const platform::db::CAendring aendringsnavn("CSkattekortSide::DeleteSelected", m_blik);
    const int index = CardIndex(m_selection);
    if (index < 0)
        return false;
    const CSkattekortData card = m_cards[static_cast<std::size_t>(index)];
    const skrivefejl::CSkrivning skrivning(m_tabel->GetLoenDatabase()->GetDatabase());
    // A date whose cards were not read with the page is not deleted. The cards shown,
    // wherever they are now, and every card of the date go: one changed, moved or added
    // elsewhere refuses the delete. Cards gone meanwhile, as the user asked, are deleted
    // already.
    const auto vist = m_viste.find(card.dato.GetOleDate());
    std::string sql = std::string("delete from %s where (") + kDatoensKort + ")";
    platform::db::Params params{m_cprNr, m_seNr, card.dato};
    if (vist != m_viste.end())
        for (long long id : vist->second)
        {
            sql += " or rowid = ?";
            params.push_back(id);
        }
    const bool slettet =
        vist != m_viste.end()
        && tabelrows::StilleTransaktion(m_tabel->GetLoenDatabase(), [&] {
               return m_tabel->ExecuteCount(m_tabel->TableSql(sql), params) != -1;
           });
    if (!slettet)
    {
        platform::ui::Warning(
            skrivning.Afvist()
                ? "Skattekortet fra " + SkaermDato(card.dato)
                      + " er ændret fra en anden arbejdsstation, siden det blev vist. Det "
                        "er ikke slettet; skattekortene er læst igen fra databasen."
                : skrivning.Tekst(kIkkeSlettet));
        Reload();
        return false;
    }
    // Every card of that date has left the table, so none stays on the page either.
    std::erase_if(m_cards, [&](const CSkattekortData& c) { return c.dato == card.dato; });
    m_viste.erase(card.dato.GetOleDate());
    if (ValidCard() < 0)
        m_kunPerioden = true;
    m_selection = 0;
    return true;
}

const CSkattekortData& CSkattekortSide::CardForPeriod() const
{
    const int valid = ValidCard();
    if (valid >= 0)
        return m_cards[static_cast<std::size_t>(valid)];
    if (m_kunPerioden || m_cards.empty())
        return m_periodCard;
    return m_cards.front();
}

void CSkattekortSide::ApplyTo(CMedarbejderData& record) const
{
    const CSkattekortData& card = CardForPeriod();
    record.skattekorttype = card.type;
    record.md_fradrag = card.md;
    record._14dage_fradrag = card._14dag;
    record.uge_fradrag = card.uge;
    record.dag_fradrag = card.dag;
    record.traekprocent = card.traekpct;
    record.frikort_rest_sidste_periode = card.frikort;
    record.grundfradrag = RoundBeloeb(Grundfradrag(
        {record.antal_md_fradrag, record.antal_14dage_fradrag, record.antal_uge_fradrag,
         record.antal_dag_fradrag},
        {card.md, card._14dag, card.uge, card.dag}));
}

const std::array<CSkattekortSide::EgenSats, 4>& CSkattekortSide::EgneSatser()
{
    using D = CMedarbejderData;
    static const std::array<EgenSats, 4> satser = {{
        {&D::egen_ferie_pct, {"Egen feriepenge pct", CFeltArt::Procent()}},
        {&D::egen_sh_pct, {"Egen søgnehelligdags% (SH)", CFeltArt::Procent()}},
        {&D::egen_inden20k, {"Egen kørselssats før 20.000 km", CFeltArt::Beloeb(0, kMaxBeloeb)}},
        {&D::egen_efter20k,
         {"Egen k&ørselssats efter 20.000 km", CFeltArt::Beloeb(0, kMaxBeloeb)}},
    }};
    return satser;
}

std::optional<SkaermFelt> CSkattekortSide::FeltFor(double CMedarbejderData::*member)
{
    if (member == &CMedarbejderData::lonindhold_pct)
        return LonindholdPctFelt();
    for (const EgenSats& egen : EgneSatser())
        if (egen.member == member)
            return egen.felt;
    return std::nullopt;
}

bool CSkattekortSide::SwitchCounts(std::array<int, 4>& counts, const std::array<int, 4>& wanted)
{
    if (counts[0] + counts[1] + counts[2] + counts[3] > 1)
        return false;
    counts = wanted;
    return true;
}

double CSkattekortSide::Grundfradrag(const std::array<int, 4>& counts,
                                     const std::array<double, 4>& amounts)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < 4; ++i)
        sum += counts[i] * amounts[i];
    return sum;
}
