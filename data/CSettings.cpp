/*
 * Holds the program's settings and moves them to and from an archive as a version number followed
 * by numbered items. TransferItem handles an item in both directions, so reading and writing share
 * one layout. Load fills in what an older file lacks and then lets UpgradeRates bring the rates up
 * to the built-in cut-over dates, which is why the dates must be set before it runs. The company
 * entries can also be found, copied and compared by their stored bytes.
 */
#include "data/CSettings.h"

#include "data/FeltArt.h"

#include <algorithm>
#include <cmath>

using platform::CArchive;
using platform::CArchiveException;
using platform::CDateTime;

namespace
{

// Built-in rate tables, one line per group: monthly, 14-day, weekly, and per hour.
constexpr CSatsTabel kSatserAtpA = {
    99, 66, 33, 0,
    52.20, 34.80, 17.40, 0,
    26.10, 17.40, 8.70, 0,
    0.71};
// Class B has no separate previous table: SetAtpSatser uses this one for both.
constexpr CSatsTabel kSatserAtpB = {
    32.40, 21.60, 10.80, 0,
    17.10, 11.40, 5.70, 0,
    8.55, 5.70, 2.85, 0,
    0.25};
constexpr CSatsTabel kSatserAtpC = {
    66.60, 44.40, 22.20, 0,
    35.10, 23.40, 11.70, 0,
    17.55, 11.70, 5.85, 0,
    0.47};
constexpr CSatsTabel kSatserAtpD = {
    57, 38, 19, 0,
    30, 20, 10, 0,
    15, 10, 5, 0,
    0.41};
constexpr CSatsTabel kAtpGlA = {
    94.65, 63.10, 31.55, 0,
    49.80, 33.20, 16.60, 0,
    24.90, 16.60, 8.30, 0,
    0.67};
constexpr CSatsTabel kAtpGlC = {
    62.27, 41.52, 20.75, 0,
    32.70, 21.80, 10.90, 0,
    16.35, 10.90, 5.45, 0,
    0.44};
constexpr CSatsTabel kAtpGlD = {
    52.67, 35.12, 17.55, 0,
    27.90, 18.60, 9.30, 0,
    13.95, 9.30, 4.65, 0,
    0.38};
constexpr CSatsTabel kDaBarsel = {
    97, 65, 32, 0,
    51, 34, 17, 0,
    26, 17, 9, 0,
    0.70};
constexpr CSatsTabel kDaBarselGl = {
    100, 67, 33, 0,
    53, 35, 18, 0,
    27, 18, 9, 0,
    0.72};

// Dates from which the built-in rates apply (functions: CDateTime has no constant form).
CDateTime SatserFra()
{
    // The rates that belong to this date stand as numbers in both SetDefaults and UpgradeRates, so
    // a new date means changing both places.
    return CDateTime(2025, 1, 1);
}

CDateTime AtpFra()
{
    return CDateTime(2024, 1, 1);
}

CDateTime DaBarselFra()
{
    return CDateTime(2024, 7, 1);
}

void TransferTable(CArchive& ar, CSatsTabel& table)
{
    // No count is stored; the fixed 13 amounts are the layout, and another table size would shift
    // everything that follows.
    for (double& v : table)
        ar.Transfer(v);
}

// The integer list: its count as a 4-byte integer, then the entries.
void TransferIntList(CArchive& ar, std::vector<int>& list)
{
    if (ar.IsStoring())
    {
        ar.WriteInt(static_cast<std::int32_t>(list.size()));
        for (int v : list)
            ar.WriteInt(v);
        return;
    }
    const std::int32_t count = ar.ReadInt();
    if (count < 0)
        throw CArchiveException("negative list count");
    // Read into a list of its own, so that the old list survives a read that fails halfway. No
    // room is set aside from count, which comes from the file and may be damaged.
    std::vector<int> read;
    for (std::int32_t i = 0; i < count; ++i)
        read.push_back(ar.ReadInt());
    list = std::move(read);
}

void TransferTextList(CArchive& ar, std::vector<std::string>& list)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(list.size());
        for (const auto& text : list)
            ar.WriteString(text);
        return;
    }
    // Here the old list is gone before the first read, so a failure leaves only the texts read so
    // far.
    list.clear();
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(ar.ReadString());
}

} // namespace

CSettings::CSettings()
{
}

void CSettings::SetDefaults()
{
    // The company entries and the lists of export formats, import formats and own print fields are
    // not touched here; a caller that wants them empty calls ClearLists first.
    amb_pct = 8.0;
    sats_f_20 = 3.81;
    sats_e_20 = 2.23;
    sats_EU = 0.63;
    sats_f_20_gl = 3.79;
    sats_e_20_gl = 2.23;
    sats_EU_gl = 0.62;
    feriepenge_pct = 12.5;
    sh_pct = 3.5;
    satser_fra = SatserFra();

    iXRude = 32;
    iYRude = 55;
    iTopMargin = iBottomMargin = iLeftMargin = iRightMargin = 10;
    iFoldestreg = 0;
    iBrevhoved = 0;
    sUnderskrift.clear();
    sBogvikMappe.clear();
    sStartSeNr.clear();
    sDbKodeord.clear();

    atp_fra = AtpFra();
    // Class B is left out because SetAtpSatser, called further down, sets its previous table too.
    atp_satser_gl[kAtpA] = kAtpGlA;
    atp_satser_gl[kAtpC] = kAtpGlC;
    atp_satser_gl[kAtpD] = kAtpGlD;

    bBogfVisAlle = true;
    iBogfKolonne = {290, 50, 95, 95};
    bMaksimeret = false;
    iVinduesX = iVinduesY = iVinduesBredde = iVinduesHoejde = 0;
    sFontName = "Arial";
    iFontPointSize = 12;
    bVisVaerktoejslinje = true;
    bVisStatuslinje = false;

    sReserveret1.clear();
    sReserveret2.clear();
    sLetSeNr.clear();
    bLetFlereFirmaer = false;
    iLetKolonne1 = 85;
    iLetKolonne2 = 250;
    bReserveret1 = false;
    iGenbrugMaaneder = 0;
    bAdvarEfterDisp = true;

    SetDaBarselSatser(true);
    SetAtpSatser();
    SetArkStandard();
    bOpgoerPaaEnDato = false;

    sBilledfil.clear();
    iBilledX = iBilledY = iBilledBredde = 0;
    bFjernBillede = true;
    bSpoergGem = true;
    SetBundPktStandard();
    bPensAfFritvalg = true;
    sEindkomstSeNr.clear();
    bEindkomstFlereFirmaer = false;
    bReserveret2 = false;
    daBarsel_fra = DaBarselFra();
    iJournalPos = 0;
}

CFirmaSettings* CSettings::FindFirma(const std::string& seNr)
{
    // The number must match exactly. The entry stays owned by the list; the pointer survives the
    // adding of other entries but not the removal of this one.
    for (auto& firma : firmaer)
        if (firma->sSeNr == seNr)
            return firma.get();
    return nullptr;
}

const CFirmaSettings* CSettings::FindFirma(const std::string& seNr) const
{
    // The search changes nothing, so the cast only saves a second copy of it.
    return const_cast<CSettings*>(this)->FindFirma(seNr);
}

void CSettings::RemoveFirma(const std::string& seNr)
{
    std::erase_if(firmaer, [&seNr](const auto& firma) { return firma->sSeNr == seNr; });
}

namespace
{

/// The entry's stored bytes, without its number.
std::string EntryBytes(CFirmaSettings& firma)
{
    // The number is taken out while the entry is stored and then put back, so two entries that
    // differ only in their number give equal bytes. That is why the parameter cannot be const.
    const std::string seNr = firma.sSeNr;
    firma.sSeNr.clear();
    CArchive ar;
    firma.Serialize(ar);
    firma.sSeNr = seNr;
    return ar.Bytes();
}

} // namespace

void CSettings::CopyFirma(const std::string& from, const std::string& to)
{
    CFirmaSettings* source = FindFirma(from);
    // An entry already kept under the new number is never overwritten. Copying a number to itself
    // also ends here.
    if (source == nullptr || FindFirma(to) != nullptr)
        return;
    // The copy goes through the stored form, so it holds what the file would hold and shares
    // nothing with the source. The bytes carry no number, so the new one is set afterwards.
    CArchive in(EntryBytes(*source));
    auto copy = std::make_unique<CFirmaSettings>();
    copy->Serialize(in);
    copy->sSeNr = to;
    firmaer.push_back(std::move(copy));
}

bool CSettings::DropReKeyTwins(const std::function<bool(const std::string&)>& known)
{
    // Two passes: the bytes of the known entries are collected first, then each unknown entry with
    // the same bytes is dropped. If 1 is known and 2 and 3 are not, 2 goes when its settings equal
    // those of 1, while 3 with settings of its own stays. The entries are asked about again in the
    // second pass, so known must answer the same way throughout.
    std::vector<std::string> knownEntries;
    for (auto& firma : firmaer)
        if (known(firma->sSeNr))
            knownEntries.push_back(EntryBytes(*firma));
    const auto before = firmaer.size();
    std::erase_if(firmaer, [&](auto& firma) {
        return !known(firma->sSeNr) &&
               std::find(knownEntries.begin(), knownEntries.end(), EntryBytes(*firma)) !=
                   knownEntries.end();
    });
    return firmaer.size() != before;
}

void CSettings::ClearLists()
{
    // Load starts with this, so that a list whose item an older file lacks does not keep entries
    // from before.
    firmaer.clear();
    bogfEksportFormater.clear();
    importLoenFormater.clear();
    arkFelter.clear();
    egenUdskriftFelter.clear();
}

bool CSettings::RepairRates()
{
    CSettings defaults;
    defaults.SetDefaults();
    bool repaired = false;
    // A rate outside what its field takes when typed is no rate the program stored: the
    // rates dialog takes 0 to kMaxBeloeb, the ATP and DA-Barsel dialog ±kMaxBeloeb.
    const auto repair = [&repaired](double& value, double fallback, double min) {
        // The test for a finite value is needed on its own: a NaN fails both comparisons and would
        // otherwise pass as a valid rate.
        if (!std::isfinite(value) || value < min || value > kMaxBeloeb)
        {
            value = fallback;
            repaired = true;
        }
    };
    // Pointers to members let one loop name the same rate in this object and in the defaults.
    for (double CSettings::*rate :
         {&CSettings::amb_pct, &CSettings::sats_f_20, &CSettings::sats_e_20, &CSettings::sats_EU,
          &CSettings::sats_f_20_gl, &CSettings::sats_e_20_gl, &CSettings::sats_EU_gl,
          &CSettings::feriepenge_pct, &CSettings::sh_pct})
        repair(this->*rate, defaults.*rate, 0);
    const auto repairTable = [&repair](CSatsTabel& table, const CSatsTabel& fallback) {
        // Each amount is judged alone, so one bad amount does not cost the rest of the table.
        for (std::size_t i = 0; i < table.size(); ++i)
            repair(table[i], fallback[i], -kMaxBeloeb);
    };
    repairTable(daBarsel_satser, defaults.daBarsel_satser);
    repairTable(daBarsel_satser_gl, defaults.daBarsel_satser_gl);
    for (std::size_t k = 0; k < atp_satser.size(); ++k)
    {
        repairTable(atp_satser[k], defaults.atp_satser[k]);
        repairTable(atp_satser_gl[k], defaults.atp_satser_gl[k]);
    }
    return repaired;
}

void CSettings::SetDaBarselSatser(bool gl)
{
    // UpgradeRates passes false, as it has just moved the outgoing rates into the previous table
    // and they must not be replaced.
    daBarsel_satser = kDaBarsel;
    if (gl)
        daBarsel_satser_gl = kDaBarselGl;
}

void CSettings::SetAtpSatser()
{
    // The previous tables of classes A, C and D are left as they are; the caller sets them.
    atp_satser = {kSatserAtpA, kSatserAtpB, kSatserAtpC, kSatserAtpD};
    atp_satser_gl[kAtpB] = kSatserAtpB;
}

void CSettings::SetArkStandard()
{
    arkFelter = {0, 2, 5, 18, 19, 22};
    iArkSortering = 3;
    bArkTillaegFradrag = true;
}

void CSettings::SetBundPktStandard()
{
    // The fields are matched with kAarTilDatoStandard by index alone, so the two must keep the
    // same order.
    const auto fields = AarTilDatoValg();
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = kAarTilDatoStandard[i];
}

std::array<int*, 21> CSettings::AarTilDatoValg()
{
    std::array<int*, 21> all{};
    // Places 0 to 18 come from BundPkt19 and the last two are added here, because the file keeps
    // those two in a later item. The pointers lead into this object and must not be used after it
    // is gone.
    const auto first = BundPkt19();
    std::copy(first.begin(), first.end(), all.begin());
    all[19] = &iBundPkt_fritvalg;
    all[20] = &iBundPkt_fritvalgbeskat;
    return all;
}

std::array<int*, 19> CSettings::BundPkt19()
{
    // This order is also the order in the file, so moving a field would give old files' choices to
    // the wrong fields.
    return {&iBundPkt_atp,       &iBundPkt_ferie,    &iBundPkt_feriepes, &iBundPkt_sh,
            &iBundPkt_shbeskat,  &iBundPkt_tillaeg,  &iBundPkt_fradrag,  &iBundPkt_koersel,
            &iBundPkt_km,        &iBundPkt_timer,    &iBundPkt_kapital,  &iBundPkt_amp,
            &iBundPkt_pens,      &iBundPkt_bindkomst, &iBundPkt_saerlig, &iBundPkt_ejambi,
            &iBundPkt_kostlogi,  &iBundPkt_fribil,   &iBundPkt_fritlf_multimedie};
}

void CSettings::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        Load(ar);
        return;
    }
    ar.WriteInt(kVersion);
    // Load reaches item kVersion + 6, so a new version that adds an item needs this upper limit
    // raised as well.
    for (int item = 2; item <= 19; ++item)
        TransferItem(ar, item, kVersion);
}

void CSettings::Load(CArchive& ar)
{
    ClearLists();
    SetAtpSatser();
    SetDaBarselSatser(true);
    if (ar.Bytes().empty())
    {
        // An empty file: the defaults.
        SetDefaults();
        // The default dates are already the cut-over dates, so this changes nothing as long as the
        // two agree.
        UpgradeRates();
        return;
    }
    // A file with something in it but no valid version is damaged, not empty: its
    // companies must not be replaced by defaults without the user's consent. The program
    // goes on with the defaults in memory.
    int version = 0;
    // A file too short to hold a version still leaves usable defaults behind, and the exception
    // goes on so that the caller learns of the damage.
    try
    {
        version = ar.ReadInt();
    }
    catch (const CArchiveException&)
    {
        SetDefaults();
        throw;
    }
    if (version < 1)
    {
        SetDefaults();
        throw CArchiveException("invalid settings version");
    }

    TransferItem(ar, 2, version);
    // Item 6 reads this field only from version 2 on; without the clearing, a version 1 file would
    // leave an earlier text in place.
    sDbKodeord.clear();
    for (int item = 3; item <= 7; ++item)
        TransferItem(ar, item, version);
    // Must come before the loop: each item that the file does have then overwrites the value given
    // here.
    SetOldFileValues();

    // Each later version added one item; a file newer than this program is read as far
    // as the current version reaches.
    for (int v = 2; v <= std::min(version, kVersion); ++v)
    {
        // Version 2 added item 8, so a file of version 4 goes on with items 8, 9 and 10 and stops
        // there.
        TransferItem(ar, v + 6, version);
        // The standard widths are used only when neither width is positive; with one positive,
        // both are kept as read.
        if (v == 3 && iLetKolonne1 <= 0 && iLetKolonne2 <= 0)
        {
            iLetKolonne1 = 85;
            iLetKolonne2 = 250;
        }
    }
    // Files before version 10 lack item 16 and get all 21 choices as standard. Version 10 has the
    // first 19 but not the two in item 17, which are set to 2. From version 11 on all are read.
    if (version < 10)
    {
        SetBundPktStandard();
    }
    else if (version == 10)
    {
        iBundPkt_fritvalg = 2;
        iBundPkt_fritvalgbeskat = 2;
    }
    UpgradeRates();
    // Earlier versions of the program shipped 94.67 and 63.12 as the monthly shares of
    // the previous table; the rates in force were 94.65 and 63.10. Nobody typed the
    // wrong pair, so exactly that pair is corrected and any other value kept.
    CSatsTabel& gl = atp_satser_gl[kAtpA];
    if (gl[0] == 94.67 && gl[1] == 63.12)
    {
        gl[0] = kAtpGlA[0];
        gl[1] = kAtpGlA[1];
    }
}

void CSettings::TransferItem(CArchive& ar, int item, int version)
{
    // The order of the calls within an item is the file layout. A field added to an existing item
    // would shift everything after it in files already written, so new fields belong in a new item
    // with a new version.
    switch (item)
    {
    case 2:
        SerializeList(ar, firmaer);
        break;
    case 3:
        for (double* v : {&amb_pct, &sats_f_20, &sats_e_20, &feriepenge_pct, &sh_pct})
            ar.Transfer(*v);
        break;
    case 4:
        for (int* v : {&iXRude, &iYRude, &iTopMargin, &iBottomMargin, &iLeftMargin,
                       &iRightMargin, &iFoldestreg})
            ar.Transfer(*v);
        break;
    case 5:
        ar.Transfer(sUnderskrift);
        ar.Transfer(sStartSeNr);
        break;
    case 6:
        ar.Transfer(bBogfVisAlle);
        for (int i = 0; i < 3; ++i)
            ar.Transfer(iBogfKolonne[i]);
        if (version >= 2)
        {
            // The database keeps only a hash of its password; the file keeps the field's
            // place but never the password itself.
            if (ar.IsStoring())
                ar.WriteString("");
            else
                ar.Transfer(sDbKodeord);
        }
        // The fourth width lies after the password's place and not with the other three, so the
        // four cannot be moved in one loop.
        ar.Transfer(iBogfKolonne[3]);
        ar.Transfer(bMaksimeret);
        for (int* v : {&iVinduesX, &iVinduesY, &iVinduesBredde, &iVinduesHoejde})
            ar.Transfer(*v);
        ar.Transfer(sFontName);
        ar.Transfer(iFontPointSize);
        ar.Transfer(bVisVaerktoejslinje);
        ar.Transfer(bVisStatuslinje);
        break;
    case 7:
        // Only class A is kept here. The other classes follow in item 16, and for a file without
        // it the tables that SetAtpSatser gave at the start of Load stand.
        TransferTable(ar, atp_satser[kAtpA]);
        break;
    case 8:
        ar.Transfer(sats_f_20_gl);
        ar.Transfer(sats_e_20_gl);
        ar.Transfer(satser_fra);
        ar.Transfer(sats_EU);
        ar.Transfer(sats_EU_gl);
        ar.Transfer(iBrevhoved);
        ar.Transfer(sBogvikMappe);
        break;
    case 9:
        ar.Transfer(sReserveret1);
        ar.Transfer(sReserveret2);
        ar.Transfer(sLetSeNr);
        ar.Transfer(bLetFlereFirmaer);
        ar.Transfer(iLetKolonne1);
        ar.Transfer(iLetKolonne2);
        ar.Transfer(bReserveret1);
        break;
    case 10:
        ar.Transfer(iGenbrugMaaneder);
        break;
    case 11:
        ar.Transfer(bAdvarEfterDisp);
        break;
    case 12:
        TransferTable(ar, daBarsel_satser);
        break;
    case 13:
        TransferTable(ar, atp_satser_gl[kAtpA]);
        ar.Transfer(atp_fra);
        TransferTable(ar, daBarsel_satser_gl);
        ar.Transfer(daBarsel_fra);
        TransferIntList(ar, arkFelter);
        ar.Transfer(iArkSortering);
        ar.Transfer(bArkTillaegFradrag);
        break;
    case 14:
        ar.Transfer(bOpgoerPaaEnDato);
        break;
    case 15:
        SerializeList(ar, bogfEksportFormater);
        ar.Transfer(sBilledfil);
        ar.Transfer(iBilledX);
        ar.Transfer(iBilledY);
        ar.Transfer(iBilledBredde);
        ar.Transfer(bFjernBillede);
        ar.Transfer(bSpoergGem);
        break;
    case 16:
        // Classes B, C and D of the current and the previous tables, interleaved by index.
        for (std::size_t i = 0; i < 13; ++i)
        {
            // For each index the current B, C and D come first and then the previous B, C and D,
            // six amounts at a time and 78 in all. The 19 choices follow after the last of them.
            for (int k : {kAtpB, kAtpC, kAtpD})
                ar.Transfer(atp_satser[k][i]);
            for (int k : {kAtpB, kAtpC, kAtpD})
                ar.Transfer(atp_satser_gl[k][i]);
        }
        for (int* v : BundPkt19())
            ar.Transfer(*v);
        break;
    case 17:
        SerializeList(ar, importLoenFormater);
        ar.Transfer(bPensAfFritvalg);
        ar.Transfer(iBundPkt_fritvalg);
        ar.Transfer(iBundPkt_fritvalgbeskat);
        ar.Transfer(sEindkomstSeNr);
        ar.Transfer(bEindkomstFlereFirmaer);
        ar.Transfer(bReserveret2);
        break;
    case 18:
        TransferTextList(ar, egenUdskriftFelter);
        break;
    case 19:
        ar.Transfer(iJournalPos);
        break;
    default:
        break;
    }
}

void CSettings::SetOldFileValues()
{
    // The three dates given here lie before the built-in cut-over dates, so that UpgradeRates
    // replaces the rates of a file that stores no dates of its own.
    satser_fra = CDateTime(2008, 1, 1);
    iBrevhoved = 0;
    sBogvikMappe.clear();
    sReserveret1.clear();
    sReserveret2.clear();
    sLetSeNr.clear();
    bLetFlereFirmaer = false;
    iLetKolonne1 = 85;
    iLetKolonne2 = 250;
    bReserveret1 = false;
    iGenbrugMaaneder = 0;
    bAdvarEfterDisp = true;
    atp_fra = CDateTime(1990, 1, 1);
    daBarsel_fra = CDateTime(2005, 7, 1);
    SetArkStandard();
    // Differs from SetDefaults: a file without item 14 gets true, while new settings get false.
    bOpgoerPaaEnDato = true;
    sBilledfil.clear();
    iBilledX = iBilledY = iBilledBredde = 0;
    bFjernBillede = true;
    bSpoergGem = true;
    bPensAfFritvalg = true;
    sEindkomstSeNr.clear();
    bEindkomstFlereFirmaer = false;
    bReserveret2 = false;
    iJournalPos = 0;
}

void CSettings::UpgradeRates()
{
    // Each block runs only when its date lies before the cut-over and then sets the date to it, so
    // rates already moved are not moved again at the next load. The outgoing rates are copied
    // before the new ones are written: a file with 3.79 in sats_f_20 ends with 3.79 as the
    // previous rate and 3.81 as the current one.
    if (satser_fra < SatserFra())
    {
        satser_fra = SatserFra();
        sats_f_20_gl = sats_f_20;
        sats_e_20_gl = sats_e_20;
        sats_EU_gl = sats_EU;
        sats_f_20 = 3.81;
        sats_e_20 = 2.23;
        sats_EU = 0.63;
    }
    if (atp_fra < AtpFra())
    {
        atp_fra = AtpFra();
        // Class B is missing from the list because SetAtpSatser, called next, sets its previous
        // table itself.
        for (int k : {kAtpA, kAtpC, kAtpD})
            atp_satser_gl[k] = atp_satser[k];
        SetAtpSatser();
    }
    if (daBarsel_fra < DaBarselFra())
    {
        // Copied before SetDaBarselSatser writes over the current table; in the other order the
        // outgoing amounts would be lost.
        daBarsel_satser_gl = daBarsel_satser;
        daBarsel_fra = DaBarselFra();
        SetDaBarselSatser(false);
    }
}
