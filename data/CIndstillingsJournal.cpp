#include "data/CIndstillingsJournal.h"

#include "data/CBase64.h"
#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "data/SettingsFletning.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"
#include "platform/CArchive.h"
#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"

#include <algorithm>
#include <array>

namespace
{

using R = CIndstillingsJournal::Raekke;
using Stykke = CIndstillingsJournal::Stykke;
using tabelkolonner::Long;
using tabelkolonner::Memo;
using tabelkolonner::Text;

// The values are kept as Base64 text: a company's entry is bytes of the settings file.
const tabelkolonner::Kolonne<R> kKolonner[] = {
    {Text("se_nr", 8), &R::seNr},
    {Long("art"), &R::art},
    {Long("nr"), &R::nr},
    {Memo("foer"), &R::foer},
    {Memo("efter"), &R::efter},
};
constexpr std::span<const tabelkolonner::Kolonne<R>> kSpan(kKolonner);

R Omkod(R r, bool kod)
{
    const CBase64 base64;
    for (std::string* felt : {&r.foer, &r.efter})
        *felt = kod ? base64.Encode(*felt) : base64.Decode(*felt);
    return r;
}

template <class T>
std::string Bytes(const T& entry)
{
    platform::CArchive ar;
    // Storing does not change the entry; Serialize serves both directions.
    const_cast<T&>(entry).Serialize(ar);
    return ar.Bytes();
}

std::array<double*, 5> SatsFelter(CSettings& s)
{
    return {&s.amb_pct, &s.sats_f_20_gl, &s.sats_e_20_gl, &s.feriepenge_pct, &s.sh_pct};
}

std::array<std::string*, 3> SeNrFelter(CSettings& s)
{
    return {&s.sStartSeNr, &s.sEindkomstSeNr, &s.sLetSeNr};
}

std::string FirmaVaerdi(const CFirmaSettings* firma)
{
    return firma == nullptr ? std::string() : "=" + Bytes(*firma);
}

// The value as a row compares it: an entry with nothing but its number is what start-up
// adds for every company it finds without one, and stands for none.
std::string Sammenlignet(const R& r, const std::string& vaerdi)
{
    if (static_cast<Stykke>(r.art) == Stykke::Firma
        && vaerdi == FirmaVaerdi(std::make_unique<CFirmaSettings>(r.seNr).get()))
        return {};
    return vaerdi;
}

template <class T>
std::string NavnVaerdi(const CSettingsListe<T>& liste, int nr)
{
    for (const auto& entry : liste)
        if (entry->id == nr)
            return "=" + entry->navn;
    return {};
}

template <class T>
void SaetNavn(CSettingsListe<T>& liste, int nr, const std::string& vaerdi)
{
    const auto plads = std::find_if(liste.begin(), liste.end(),
                                    [nr](const auto& entry) { return entry->id == nr; });
    if (vaerdi.empty())
    {
        if (plads != liste.end())
            liste.erase(plads);
    }
    else if (plads != liste.end())
        (*plads)->navn = vaerdi.substr(1);
    else
        liste.push_back(std::make_unique<T>(nr, vaerdi.substr(1)));
}

void Saet(CSettings& settings, const R& r, const std::string& vaerdi)
{
    CFirmaSettings* firma = settings.FindFirma(r.seNr);
    const auto hentFirma = [&]() -> CFirmaSettings& {
        if (firma == nullptr)
        {
            settings.firmaer.push_back(std::make_unique<CFirmaSettings>(r.seNr));
            firma = settings.firmaer.back().get();
        }
        return *firma;
    };
    switch (static_cast<Stykke>(r.art))
    {
    case Stykke::Afdeling:
        if (vaerdi.empty() && firma != nullptr)
            // The department's own account mappings go with it.
            std::erase_if(firma->bogfafdkntnumre,
                          [&r](const auto& m) { return m->iAfdID == r.nr; });
        if (!vaerdi.empty() || firma != nullptr)
            SaetNavn(hentFirma().afdelinger, r.nr, vaerdi);
        break;
    case Stykke::Personalegruppe:
        if (!vaerdi.empty() || firma != nullptr)
            SaetNavn(hentFirma().persgrupper, r.nr, vaerdi);
        break;
    case Stykke::Firma:
        if (vaerdi.empty())
        {
            settings.RemoveFirma(r.seNr);
            break;
        }
        {
            auto ny = std::make_unique<CFirmaSettings>(r.seNr);
            platform::CArchive ar(vaerdi.substr(1));
            ny->Serialize(ar);
            ny->sSeNr = r.seNr;
            // In the entry's place, so that the company list keeps its order.
            const auto plads = std::find_if(
                settings.firmaer.begin(), settings.firmaer.end(),
                [&r](const auto& f) { return f->sSeNr == r.seNr; });
            if (plads == settings.firmaer.end())
                settings.firmaer.push_back(std::move(ny));
            else
            {
                const CFirmaSettings* behold = ny.get();
                *plads = std::move(ny);
                std::erase_if(settings.firmaer, [&](const auto& f) {
                    return f->sSeNr == r.seNr && f.get() != behold;
                });
            }
        }
        break;
    case Stykke::Satser:
    {
        platform::CArchive ar(vaerdi.substr(1));
        for (double* v : SatsFelter(settings))
            *v = ar.ReadDouble();
        break;
    }
    case Stykke::SeNr:
        if (r.nr >= 0 && r.nr < 3)
            *SeNrFelter(settings)[static_cast<std::size_t>(r.nr)] = vaerdi.substr(1);
        break;
    }
}

} // namespace

CIndstillingsJournal::CIndstillingsJournal(CLoenDatabase* database) : CTabel(database)
{
}

int CIndstillingsJournal::CreateTable()
{
    return CreateTableWith(
        [](CTabelDefinition& definition) { tabelkolonner::AddFields(definition, kSpan); });
}

std::optional<std::vector<CIndstillingsJournal::Raekke>> CIndstillingsJournal::Ventende()
{
    std::vector<Raekke> raekker;
    if (!TableExists())
        return raekker;
    if (!tabelrows::ReadAll(*this, TableSql("select rowid, * from %s order by rowid"), {},
                            [&](CTabelRecordset& rs) {
                                Raekke r;
                                tabelkolonner::Read(r, rs, kSpan);
                                r = Omkod(std::move(r), false);
                                r.id = rs.GetFieldValue(0).AsLong();
                                raekker.push_back(std::move(r));
                            }))
        return std::nullopt;
    return raekker;
}

bool CIndstillingsJournal::Skriv(Raekke& raekke, int filPos)
{
    const platform::db::CAendring aendringsnavn("CIndstillingsJournal::Skriv", platform::db::kDel);
    // The engine gives a new row the id after the largest there is, which starts again once
    // every row is removed: the id is given here, past the ids the file holds already.
    long long id = filPos;
    if (!tabelrows::ReadAll(*this, TableSql("select max(rowid) from %s"), {},
                            [&](CTabelRecordset& rs) {
                                id = std::max<long long>(id, rs.GetFieldValue(0).AsLong());
                            }))
        return false;
    raekke.id = id + 1;
    const Raekke kodet = Omkod(raekke, true);
    return ExecuteCount(TableSql("INSERT INTO %s (rowid, se_nr, art, nr, foer, efter) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                        {raekke.id, kodet.seNr, static_cast<long>(kodet.art),
                         static_cast<long>(kodet.nr), kodet.foer, kodet.efter})
           == 1;
}

bool CIndstillingsJournal::Fjern(const std::vector<Raekke>& raekker)
{
    const platform::db::CAendring aendringsnavn("CIndstillingsJournal::Fjern", platform::db::kUdenSkaerm);
    if (raekker.empty())
        return true;
    // By id and every field: a row is only ever removed by a save that wrote it to the file.
    // A failure is told with its cause; the rows stay, and the next save takes them again.
    return tabelrows::InTransaction(m_database, kTableName, [&] {
        for (const Raekke& r : raekker)
        {
            const Raekke k = Omkod(r, true);
            if (ExecuteCount(TableSql("delete from %s where rowid = ? and Nz(se_nr, '') = ? "
                                      "and art = ? and nr = ? and Nz(foer, '') = ? "
                                      "and Nz(efter, '') = ?"),
                             {r.id, k.seNr, static_cast<long>(k.art), static_cast<long>(k.nr),
                              k.foer, k.efter})
                < 0)
                return false;
        }
        return true;
    });
}

void CIndstillingsJournal::OvertagAeldre()
{
    const platform::db::CAendring aendringsnavn("CIndstillingsJournal::OvertagAeldre", platform::db::kUdenSkaerm);
    static const std::string kAeldre = "KestrupIndstillinger";
    if (!m_database->GetDatabase().TableExists(kAeldre))
        return;
    const CBase64 base64;
    const auto vaerdi = [](const std::string& bytes) {
        return bytes.empty() ? std::string() : "=" + bytes;
    };
    // Read, written here and removed there under one write lock, so that a copy starting
    // at the same moment finds them gone. Rows that cannot be read stay where they are.
    (void)tabelrows::InTransaction(m_database, kTableName, [&] {
        std::vector<Raekke> nye;
        if (!tabelrows::ReadAll(
                *this, "select se_nr, firma, firma_foer, satser, satser_foer from " + kAeldre,
                {}, [&](CTabelRecordset& rs) {
                    const auto felt = [&](int i) {
                        return base64.Decode(rs.GetFieldValue(i).AsText());
                    };
                    const std::string seNr = rs.GetFieldValue(0).AsText();
                    nye.push_back({0, seNr, static_cast<int>(Stykke::Firma), 0,
                                   vaerdi(felt(2)), vaerdi(felt(1))});
                    if (!felt(3).empty())
                        nye.push_back({0, {}, static_cast<int>(Stykke::Satser), 0,
                                       vaerdi(felt(4)), vaerdi(felt(3))});
                }))
            return false;
        // Past the rows the program folder's file holds already.
        CSettings fil;
        const auto bytes = platform::file::ReadAll(platform::ProgramFile(CSettingsStore::kFileName));
        const int filPos = bytes && settingsfletning::Laes(*bytes, fil) ? fil.iJournalPos : 0;
        for (Raekke& r : nye)
            if (!Skriv(r, filPos))
                return false;
        return nye.empty() || ExecuteCount("delete from " + kAeldre) >= 0;
    });
}

std::string CIndstillingsJournal::Vaerdi(const CSettings& settings, const Raekke& stykke)
{
    const CFirmaSettings* firma = settings.FindFirma(stykke.seNr);
    switch (static_cast<Stykke>(stykke.art))
    {
    case Stykke::Afdeling:
        return firma != nullptr ? NavnVaerdi(firma->afdelinger, stykke.nr) : std::string();
    case Stykke::Personalegruppe:
        return firma != nullptr ? NavnVaerdi(firma->persgrupper, stykke.nr) : std::string();
    case Stykke::Firma: return FirmaVaerdi(firma);
    case Stykke::Satser:
    {
        platform::CArchive ar;
        for (double* v : SatsFelter(const_cast<CSettings&>(settings)))
            ar.WriteDouble(*v);
        return "=" + ar.Bytes();
    }
    case Stykke::SeNr:
        if (stykke.nr >= 0 && stykke.nr < 3)
            return "=" + *SeNrFelter(const_cast<CSettings&>(settings))
                              [static_cast<std::size_t>(stykke.nr)];
        break;
    }
    return {};
}

bool CIndstillingsJournal::Anvend(CSettings& settings, const Raekke& raekke)
{
    const std::string nu = Vaerdi(settings, raekke);
    // Already taken, or changed since by what came after: left as it is.
    if (nu == raekke.efter || Sammenlignet(raekke, nu) != Sammenlignet(raekke, raekke.foer))
        return false;
    try
    {
        Saet(settings, raekke, raekke.efter);
    }
    catch (const platform::CArchiveException&)
    {
        // Bytes this program did not write: the settings keep what they hold.
        return false;
    }
    return true;
}

void CIndstillingsJournal::TagInd(CSettings& settings, const std::vector<Raekke>& raekker)
{
    for (const Raekke& r : raekker)
    {
        if (r.id <= settings.iJournalPos)
            continue;
        Anvend(settings, r);
        settings.iJournalPos = static_cast<int>(r.id);
    }
}

CIndstillingsAendring::CIndstillingsAendring(CLoenDatabase* database, CSettings* memory,
                                             std::filesystem::path fil)
    : m_database(database), m_memory(memory),
      m_fil(fil.empty() ? platform::ProgramFile(CSettingsStore::kFileName) : std::move(fil))
{
}

CIndstillingsAendring::~CIndstillingsAendring() = default;

const CSettings* CIndstillingsAendring::Nu()
{
    if (m_nu)
        return m_nu.get();
    auto nu = std::make_unique<CSettings>();
    // The file is replaced whole by a rename: read without its lock, it is one save's.
    std::error_code ec;
    const auto bytes = std::filesystem::exists(m_fil, ec) ? platform::file::ReadAll(m_fil)
                                                          : std::nullopt;
    if (!bytes || !settingsfletning::Laes(*bytes, *nu))
    {
        nu = std::make_unique<CSettings>();
        if (m_memory != nullptr && !settingsfletning::Laes(Bytes(*m_memory), *nu))
            return nullptr;
    }
    m_filPos = nu->iJournalPos;
    // Rows committed by changes whose file is not yet written: read under this change's
    // write lock, so that no other change commits between them and this one.
    const auto raekker = CIndstillingsJournal(m_database).Ventende();
    if (!raekker)
        return nullptr;
    CIndstillingsJournal::TagInd(*nu, *raekker);
    m_nu = std::move(nu);
    return m_nu.get();
}

bool CIndstillingsAendring::Saet(CIndstillingsJournal::Stykke art, const std::string& seNr,
                                 int nr, std::string efter)
{
    if (Nu() == nullptr)
        return false;
    CIndstillingsJournal::Raekke r;
    r.seNr = seNr;
    r.art = static_cast<int>(art);
    r.nr = nr;
    r.foer = CIndstillingsJournal::Vaerdi(*m_nu, r);
    r.efter = std::move(efter);
    if (r.foer == r.efter)
        return true;
    if (!CIndstillingsJournal(m_database).Skriv(r, std::max(m_filPos, m_nu->iJournalPos)))
        return false;
    CIndstillingsJournal::TagInd(*m_nu, {r});
    if (m_memory != nullptr)
        m_database->GetDatabase().AfterCommit([memory = m_memory, r] {
            // The program's settings take the change as committed, whatever they held, and
            // their store lays it over what it last read too: it is no change of this copy's
            // own that a later save could lay over another copy's.
            const auto tag = [r](CSettings& s) {
                CIndstillingsJournal::Raekke fra = r;
                fra.foer = CIndstillingsJournal::Vaerdi(s, r);
                CIndstillingsJournal::Anvend(s, fra);
            };
            tag(*memory);
            memory->journalTaget.push_back(tag);
        });
    return true;
}

bool CIndstillingsAendring::SaetNavn(CIndstillingsJournal::Stykke art, const std::string& seNr,
                                     int nr, const std::optional<std::string>& navn)
{
    return Saet(art, seNr, nr, navn ? CIndstillingsJournal::Navn(*navn) : std::string());
}

bool CIndstillingsAendring::SaetFirma(const std::string& seNr, const CFirmaSettings* firma)
{
    if (firma == nullptr)
        return Saet(CIndstillingsJournal::Stykke::Firma, seNr, 0, {});
    CFirmaSettings kopi(seNr);
    platform::CArchive ind(Bytes(*firma));
    kopi.Serialize(ind);
    kopi.sSeNr = seNr;
    return Saet(CIndstillingsJournal::Stykke::Firma, seNr, 0, FirmaVaerdi(&kopi));
}

bool CIndstillingsAendring::SaetSatser(const std::vector<double>& satser)
{
    platform::CArchive ar;
    for (double v : satser)
        ar.WriteDouble(v);
    return Saet(CIndstillingsJournal::Stykke::Satser, {}, 0, "=" + ar.Bytes());
}

bool CIndstillingsAendring::FlytSeNr(const std::string& oldSeNr, const std::string& newSeNr)
{
    if (Nu() == nullptr)
        return false;
    const CFirmaSettings* gammel = m_nu->FindFirma(oldSeNr);
    std::unique_ptr<CFirmaSettings> kopi;
    if (gammel != nullptr)
    {
        kopi = std::make_unique<CFirmaSettings>(newSeNr);
        platform::CArchive ind(Bytes(*gammel));
        kopi->Serialize(ind);
    }
    // The entry moves: gone under the old number, under the new one as it was.
    if (kopi && (!SaetFirma(newSeNr, kopi.get()) || !SaetFirma(oldSeNr, nullptr)))
        return false;
    const auto felter = SeNrFelter(*m_nu);
    for (std::size_t i = 0; i < felter.size(); ++i)
        if (*felter[i] == oldSeNr
            && !Saet(CIndstillingsJournal::Stykke::SeNr, {}, static_cast<int>(i), "=" + newSeNr))
            return false;
    return true;
}
