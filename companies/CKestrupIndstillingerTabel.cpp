#include "companies/CKestrupIndstillingerTabel.h"

#include "data/CBase64.h"
#include "data/CSettings.h"
#include "data/SettingsFletning.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"
#include "platform/CArchive.h"
#include "platform/db/Aendring.h"

#include <array>
#include <memory>
#include <vector>

namespace
{

using R = KestrupIndstilling;
using tabelkolonner::Memo;
using tabelkolonner::Text;

// The byte fields are kept as Base64 text.
const tabelkolonner::Kolonne<R> kKolonner[] = {
    {Text("se_nr", 8), &R::seNr},
    {Memo("firma"), &R::firma},
    {Memo("firma_foer"), &R::firmaFoer},
    {Memo("satser"), &R::satser},
    {Memo("satser_foer"), &R::satserFoer},
};
constexpr std::span<const tabelkolonner::Kolonne<R>> kSpan(kKolonner);

/// The row with each byte field turned to (kod) or from its stored text.
R Omkod(R r, bool kod)
{
    const CBase64 base64;
    for (std::string* felt : {&r.firma, &r.firmaFoer, &r.satser, &r.satserFoer})
        *felt = kod ? base64.Encode(*felt) : base64.Decode(*felt);
    return r;
}

/// The five rates the import takes, in the order of their bytes.
std::array<double*, 5> SatsFelter(CSettings& s)
{
    return {&s.amb_pct, &s.sats_f_20_gl, &s.sats_e_20_gl, &s.feriepenge_pct, &s.sh_pct};
}

/// Takes the row into the settings where they are as the row found them; true when it did.
/// An entry that holds only its SE number, as a start adds for a company the database
/// holds, stands for none.
bool Tag(const R& r, CSettings& settings)
{
    bool taget = false;
    const CFirmaSettings* nu = settings.FindFirma(r.seNr);
    const bool ingen =
        nu == nullptr || (r.firmaFoer.empty() && settingsfletning::ErPladsholder(*nu));
    if ((ingen ? std::string() : CKestrupIndstillingerTabel::Bytes(*nu)) == r.firmaFoer)
    {
        auto firma = std::make_unique<CFirmaSettings>(r.seNr);
        platform::CArchive ar(r.firma);
        firma->Serialize(ar);
        settings.RemoveFirma(r.seNr);
        settings.firmaer.push_back(std::move(firma));
        taget = true;
    }
    if (!r.satser.empty()
        && CKestrupIndstillingerTabel::SatsBytes(CKestrupIndstillingerTabel::SatserAf(settings))
               == r.satserFoer)
    {
        platform::CArchive ar(r.satser);
        for (double* v : SatsFelter(settings))
            *v = ar.ReadDouble();
        taget = true;
    }
    return taget;
}

} // namespace

CKestrupIndstillingerTabel::CKestrupIndstillingerTabel(CLoenDatabase* database)
    : CTabel(database)
{
}

int CKestrupIndstillingerTabel::CreateTable()
{
    return CreateTableWith(
        [](CTabelDefinition& definition) { tabelkolonner::AddFields(definition, kSpan); });
}

std::string CKestrupIndstillingerTabel::Bytes(const CFirmaSettings& firma)
{
    platform::CArchive ar;
    // Storing does not change the entry; Serialize serves both directions.
    const_cast<CFirmaSettings&>(firma).Serialize(ar);
    return ar.Bytes();
}

CKestrupIndstillingerTabel::Satser CKestrupIndstillingerTabel::SatserAf(const CSettings& settings)
{
    Satser satser{};
    const auto felter = SatsFelter(const_cast<CSettings&>(settings));
    for (std::size_t i = 0; i < satser.size(); ++i)
        satser[i] = *felter[i];
    return satser;
}

std::string CKestrupIndstillingerTabel::SatsBytes(const Satser& satser)
{
    platform::CArchive ar;
    for (double v : satser)
        ar.WriteDouble(v);
    return ar.Bytes();
}

bool CKestrupIndstillingerTabel::Skriv(const KestrupIndstilling& raekke)
{
    const platform::db::CAendring aendringsnavn("CKestrupIndstillingerTabel::Skriv");
    const R kodet = Omkod(raekke, true);
    return tabelrows::Save(*this, true, TableSql("select * from %s where se_nr = ?"),
                           {raekke.seNr}, [&](CTabelRecordset& rs) {
                               tabelkolonner::Write(kodet, rs, kSpan);
                               return true;
                           });
}

bool CKestrupIndstillingerTabel::Fuldfoer(CSettings& settings, const std::function<bool()>& gem)
{
    const platform::db::CAendring aendringsnavn("CKestrupIndstillingerTabel::Fuldfoer");
    if (!TableExists())
        return false;
    // Each row with its id, as stored: only the rows read here go, so that a row another
    // copy's import commits meanwhile stays for the start that finds it.
    std::vector<std::pair<long long, R>> raekker;
    // A row that cannot be read stays for the next start.
    if (!tabelrows::ReadAll(*this, TableSql("select rowid, * from %s"), {},
                            [&](CTabelRecordset& rs) {
                                R r;
                                tabelkolonner::Read(r, rs, kSpan);
                                raekker.emplace_back(rs.GetFieldValue(0).AsLong(), std::move(r));
                            }))
        return false;
    if (raekker.empty())
        return false;
    bool taget = false;
    try
    {
        for (const auto& [id, r] : raekker)
            taget = Tag(Omkod(r, false), settings) || taget;
    }
    catch (const platform::CArchiveException&)
    {
        // Bytes this program did not write: the settings keep what they hold.
    }
    // The rows go once the file holds what they carried; a failed save (told by the store)
    // leaves them for the next start. Each goes by its id and every field, in one
    // transaction.
    if (taget && !gem())
        return taget;
    (void)tabelrows::InTransaction(m_database, kTableName, [&] {
        for (const auto& [id, r] : raekker)
            if (ExecuteCount(TableSql("delete from %s where rowid = ? and Nz(se_nr, '') = ? and "
                                      "Nz(firma, '') = ? and Nz(firma_foer, '') = ? and "
                                      "Nz(satser, '') = ? and Nz(satser_foer, '') = ?"),
                             {id, r.seNr, r.firma, r.firmaFoer, r.satser, r.satserFoer})
                < 0)
                return false;
        return true;
    });
    return taget;
}
