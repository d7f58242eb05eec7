/*
 * Turns an employee's stored records into the values of the master-data controls and back again.
 * Load comes before Save: it remembers the numbers behind the list positions, the holiday-pay
 * scheme code and the mail password, and Save needs them to make sense of the positions it is
 * given. Save goes on after a refused field, so false means that some field kept its stored value,
 * not that nothing was changed. The texts at the end are tied by their order to the numbers used
 * in Load, Save and FradragAntal.
 */
#include "employees/CStamdataRegler.h"

#include "data/FeltArt.h"

#include "data/CFirmaSettings.h"
#include "data/CLandeListe.h"
#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "companies/CPostnrTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "data/Tekster.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

namespace text = platform::text;
namespace ui = platform::ui;

namespace
{

// The position in this array is the choice in kodeordValg and must follow the first three texts of
// Kodeord(); the fourth there is kEgetKodeord.
constexpr const char* kCprModes[] = {"CPRNR", "CPRNR6", "CPRNR4"};

// An invalid date and date 0 both count as no date.
bool IsZero(const platform::CDateTime& date)
{
    return !date.IsValid() || date.GetOleDate() == 0.0;
}

// The "none" text takes position 0, so entry i of the list stands at i + 1. An empty list gives
// its own single text instead.
template <class Liste>
std::vector<std::string> Names(const Liste& liste, const char* none, const char* empty)
{
    if (liste.empty())
        return {empty};
    std::vector<std::string> names{none};
    for (const auto& entry : liste)
        names.push_back(entry->navn);
    return names;
}

// The reverse of Names: position 1 is the first entry. Position 0 and anything outside the list
// give -1, the number for "none".
template <class Liste>
int GroupId(const Liste& liste, int index)
{
    if (index <= 0 || index > static_cast<int>(liste.size()))
        return -1;
    return liste[static_cast<std::size_t>(index - 1)]->id;
}

/// The choices of a department or staff group list for an employee carrying nr, with the
/// number of each in numre and the position of nr's; a number the list lacks is added under
/// its own name (ukendt followed by the number), so that it stays chosen.
template <class Liste>
std::vector<std::string> Choices(const Liste* liste, int nr, const char* none, const char* empty,
                                 const char* ukendt, std::vector<int>& numre, int& valgt)
{
    // names and numre grow in step, so that a position means the same in both. Entries with ids 3
    // and 5 give {-1, 3, 5}, and nr 5 is at position 2; nr 7 is added at position 3.
    numre = {-1};
    valgt = 0;
    std::vector<std::string> names{liste == nullptr || liste->empty() ? empty : none};
    if (liste != nullptr)
        for (const auto& entry : *liste)
        {
            // Taken before the name is added, when the size is still the position the entry is
            // about to get.
            if (entry->id == nr)
                valgt = static_cast<int>(names.size());
            names.push_back(entry->navn);
            numre.push_back(entry->id);
        }
    // -1 means no group and rightly stays at position 0; any other number still at 0 was not found
    // in the list.
    if (nr != -1 && valgt == 0)
    {
        // Only the "there are none" text is listed so far. With a real choice following, position
        // 0 has to read as "none".
        if (names.size() == 1)
            names[0] = none;
        valgt = static_cast<int>(names.size());
        names.push_back(std::string(ukendt) + " " + std::to_string(nr));
        numre.push_back(nr);
    }
    return names;
}

// Turns a position from Choices back into its number; position 0 and positions outside the list
// give -1.
int Number(const std::vector<int>& numre, int index)
{
    return index > 0 && index < static_cast<int>(numre.size())
               ? numre[static_cast<std::size_t>(index)]
               : -1;
}

} // namespace

bool PadBankNumber(const std::string& typed, std::size_t digits, const char* message,
                   std::string& stored)
{
    const std::string trimmed = text::Trim(typed);
    // Tested without the outer blanks, so "1234 " passes as a reg. number while "12345" is
    // refused.
    if (text::Length(trimmed) > digits || !tekster::IsDigits(trimmed))
    {
        ui::Message(message, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    // The number of digits also picks the padding: 4 means a reg. number, any other value an
    // account number.
    stored = digits == 4 ? numre::PadRegNr(typed) : numre::PadKontoNr(typed);
    return true;
}

CStamdataRegler::CStamdataRegler(const DataArkKontekst& kontekst)
    : m_kontekst(kontekst), m_postnr(std::make_unique<CPostnrTabel>(kontekst.database))
{
    // Opened once here for all lookups. Without a database, or when the open does not return 1,
    // LookupBy answers with no town.
    m_postnrOpen = kontekst.database != nullptr && m_postnr->OpenTable() == 1;
}

CStamdataRegler::~CStamdataRegler() = default;

void CStamdataRegler::SetFirma(const CFirmaSettings* firma)
{
    // Only the pointer is kept, so the settings must outlive their use here. The numbers listed by
    // the last load are not touched, and Save goes on using them.
    m_firma = firma;
}

std::vector<std::string> CStamdataRegler::GetAfdelingListe() const
{
    if (m_firma == nullptr)
        return {"Ingen afdelinger"};
    return Names(m_firma->afdelinger, "Ingen afdeling", "Ingen afdelinger");
}

std::vector<std::string> CStamdataRegler::GetPersgrpListe() const
{
    if (m_firma == nullptr)
        return {"Ingen personalegrupper"};
    return Names(m_firma->persgrupper, "Ingen personalegruppe", "Ingen personalegrupper");
}

StamdataFelter CStamdataRegler::Load(const CMedarbejderData& r, const CMedarbejdereExtraData& x,
                                     bool editable)
{
    StamdataFelter f;
    f.editable = editable;
    // Kept for Save, which gets only a position for the scheme and no stored password from the
    // controls.
    m_loadedOrdning = x.feriepengeUdbetaler;
    m_loadedKodeord = x.mailKodeord;

    f.cprNr = numre::FormatCprNr(r.cpr_nr);
    // The departments and staff groups as stored now: another workstation may have made
    // the one the employee was put in since this one read the settings.
    if (m_kontekst.settings != nullptr)
    {
        // Done before FindFirma, so that the lists below are built from the refreshed settings.
        // The result is not used: the load goes on with the settings as they are.
        if (m_lager != nullptr)
            (void)m_lager->Opdater(*m_kontekst.settings);
        // A company the settings do not hold leaves m_firma as it was.
        if (const CFirmaSettings* firma = m_kontekst.settings->FindFirma(r.se_nr))
            m_firma = firma;
    }
    f.afdelinger = Choices(m_firma != nullptr ? &m_firma->afdelinger : nullptr, r.afdeling,
                           "Ingen afdeling", "Ingen afdelinger", "Afdeling", m_afdelingNumre,
                           f.afdeling);
    f.persgrupper = Choices(m_firma != nullptr ? &m_firma->persgrupper : nullptr, r.persgrp,
                            "Ingen personalegruppe", "Ingen personalegrupper",
                            "Personalegruppe", m_persgrpNumre, f.persgrp);
    // More than one number means there is something to choose besides "none".
    f.afdelingEnabled = m_afdelingNumre.size() > 1 && editable;
    f.persgrpEnabled = m_persgrpNumre.size() > 1 && editable;

    f.navn = r.navn;
    f.adresse1 = r.adresse1;
    f.adresse2 = r.adresse2;
    tekster::SplitPostnrBy(r.postnr_by, f.postnr, f.by);
    f.afloenPeriode = r.afloen_periode;
    f.afloenForm = r.afloen_form;
    f.land = m_kontekst.lande != nullptr ? m_kontekst.lande->FindKode(r.landkode) : -1;
    // Stored 1 and 2 are positions 0 and 1, everything else is "Ukendt". Save writes that position
    // as 3, so a stored 0 comes back as 3.
    f.koen = r.koen == 1 ? 0 : r.koen == 2 ? 1 : 2;
    f.koenEnabled = editable && r.udland;
    f.tin = x.tin;
    // The same rule as ShowTin, but on the stored code, so that an empty one hides the field.
    f.tinShown = !r.landkode.empty() && r.landkode != "DK";
    f.foedsel = IsZero(r.foedsel) ? std::string() : SkaermDato(r.foedsel);
    f.medarbnr = r.medarbnr;
    f.stilling = r.stilling;
    f.tlf = r.tlf;
    f.mailadr = r.mailadr;

    // Stored format and list position differ: 2 is position 0, reached through the default, and 1,
    // 3 and 4 are positions 1, 2 and 3. A stored 0 leaves the choice to mailrentekst; Save does
    // not write 0.
    switch (x.mailFormat)
    {
    case 1: f.mailFormat = 1; break;
    case 3: f.mailFormat = 2; break;
    case 4: f.mailFormat = 3; break;
    case 0: f.mailFormat = r.mailrentekst ? 1 : 0; break;
    default: f.mailFormat = 0; break;
    }
    f.kodeordShown = f.mailFormat == 3;
    // Any text is first taken as an own password, and the loop then corrects it when it is one of
    // the CPR rules: "CPRNR6" ends as choice 1.
    f.kodeordValg = x.mailKodeord.empty() ? -1 : kEgetKodeord;
    for (int i = 0; i < 3; ++i)
        if (x.mailKodeord == kCprModes[i])
            f.kodeordValg = i;
    f.harEgetKodeord = f.kodeordValg == kEgetKodeord;

    f.brugSidsteDato = r.brug_sidste_dato;
    // A number without a text in Indkomsttyper() is shown as the first type; Save applies the same
    // limits.
    f.indkomsttype = r.indkomsttype >= 0 && r.indkomsttype <= 3 ? r.indkomsttype : 0;
    f.forudBagud = r.brugdisp ? 0 : 1;

    f.ordninger = m_fonde.ComboEntries(m_loadedOrdning);
    // A read-only period whose extra record has no CPR number takes its position from feriekort.
    // Otherwise the scheme code decides, and a negative position is raised to 0.
    if (x.cpr_nr.empty() && !editable)
        f.ordning = r.feriekort ? 1 : 0;
    else
        f.ordning = std::max(0, m_fonde.PositionOf(m_loadedOrdning, m_loadedOrdning));
    f.visFerieregnskab = r.ferieregnskab_paa_loenafr;
    f.ansatdato = r.ansatdato;
    f.ophoerdato = r.ophoerdato;
    f.regNr = r.reg_nr;
    f.kontoNr = r.bankkonti;
    f.storeBededag = x.storeBededag;
    // Pay form 0 is "Fastlønnet" in AfloenFormer(), the only form CStoreBededagBeregner computes a
    // supplement for.
    f.storeBededagShown = r.afloen_form == 0;
    f.fratraedelseEnabled = editable && !IsZero(r.slutdato) && r.afloen_form == 0;
    return f;
}

bool CStamdataRegler::Save(const StamdataFelter& f, CMedarbejderData& r,
                           CMedarbejdereExtraData& x)
{
    // A line break or other control character would split the records of the files the
    // texts go into, and U+FFFE or U+FFFF makes a workbook unreadable: a text the file
    // writers would have to blank is refused and the stored one kept, as for bank numbers.
    bool ok = true;
    // Stores a text cut to its column width, or refuses it whole when blanking control characters
    // would change it. A refusal only clears ok, so the fields after it are still stored and may
    // give messages of their own.
    const auto tekst = [&ok](const std::string& typed, std::size_t laengde, const char* felt,
                             std::string& stored) {
        if (text::ControlToBlank(typed) == typed)
        {
            // A text that is too long is cut without a message: of a name with 60 characters the
            // first 50 are stored.
            stored = text::Left(typed, laengde);
            return;
        }
        ui::Message(CFeltArt::StyretegnTekst(felt) + "\nDet gemte indhold er ikke ændret.",
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        ok = false;
    };
    // The number of the choice as the last load listed it: what the user saw and chose.
    if (!m_afdelingNumre.empty())
        r.afdeling = Number(m_afdelingNumre, f.afdeling);
    else
        r.afdeling = m_firma != nullptr ? GroupId(m_firma->afdelinger, f.afdeling) : -1;
    // After a load the list holds at least the -1 for "none". It is empty only before the first
    // load, and the position then counts in the company's own list.
    if (!m_persgrpNumre.empty())
        r.persgrp = Number(m_persgrpNumre, f.persgrp);
    else
        r.persgrp = m_firma != nullptr ? GroupId(m_firma->persgrupper, f.persgrp) : -1;
    // An employee always has a name: a field left empty keeps the stored one.
    if (!text::Trim(f.navn).empty())
        tekst(f.navn, 50, "Navn", r.navn);
    tekst(f.adresse1, 50, "Adresse", r.adresse1);
    tekst(f.adresse2, 50, "Adresse 2", r.adresse2);
    // Joins what Load split. Without a post code the town stands alone, with no blank in front,
    // and the width of 50 applies to both together.
    tekst(f.postnr.empty() ? f.by : f.postnr + " " + f.by, 50, "Postnr. og by", r.postnr_by);
    r.afloen_periode = f.afloenPeriode;
    r.afloen_form = f.afloenForm;
    r.landkode = LandKode(f.land);
    r.koen = f.koen == 0 ? 1 : f.koen == 1 ? 2 : 3;
    tekst(f.tin, 27, "TIN", x.tin);
    tekst(f.medarbnr, 10, "Medarb.nr.", r.medarbnr);
    tekst(f.stilling, 50, "Stilling", r.stilling);
    tekst(f.tlf, 50, "Telefon", r.tlf);
    tekst(f.mailadr, 100, "E-mail", r.mailadr);

    // Kept in step with the format, because Load falls back on it when the stored format is 0.
    r.mailrentekst = f.mailFormat == 1;
    // The reverse of the switch in Load, indexed by list position: position 2, "vedhæft PDF", is
    // stored as 3. A position outside the list is stored as 2, HTML.
    constexpr int kFormat[] = {2, 1, 3, 4};
    x.mailFormat = f.mailFormat >= 0 && f.mailFormat <= 3 ? kFormat[f.mailFormat] : 2;
    // Cleared first, so that every format but 4 drops the password. The stored one is therefore
    // taken from m_loadedKodeord below and not from x.
    x.mailKodeord.clear();
    if (x.mailFormat == 4)
    {
        if (f.kodeordValg >= 0 && f.kodeordValg < 3)
            x.mailKodeord = kCprModes[f.kodeordValg];
        else if (f.kodeordValg == kEgetKodeord)
        {
            // A stored own password is never shown back: an empty field keeps it.
            const std::string typed = text::Trim(f.egetKodeord);
            if (!typed.empty())
                x.mailKodeord = typed;
            else if (f.harEgetKodeord)
                x.mailKodeord = m_loadedKodeord;
        }
    }

    r.brug_sidste_dato = f.brugSidsteDato;
    r.indkomsttype = f.indkomsttype >= 0 && f.indkomsttype <= 3 ? f.indkomsttype : 0;
    r.brugdisp = f.forudBagud == 0;
    // Given the loaded code, as ComboEntries was in Load, so that the position is looked up on the
    // same basis as the list shown.
    x.feriepengeUdbetaler = m_fonde.KodeAt(f.ordning, m_loadedOrdning);
    // Derived from the code just set, so it has to come after it: false for no code and for this
    // one code, true for all others.
    r.feriekort = !x.feriepengeUdbetaler.empty() && x.feriepengeUdbetaler != "33088566";
    r.ferieregnskab_paa_loenafr = f.visFerieregnskab;
    if (!f.ansatdatoUlaeselig)
        r.ansatdato = f.ansatdato;
    if (!f.ophoerdatoUlaeselig)
        r.ophoerdato = f.ophoerdato;
    x.storeBededag = f.storeBededag;

    // The call stands before "&& ok" on purpose: the other way round, an earlier refusal would
    // skip it and the typed number would not be stored.
    ok = PadBankNumber(f.regNr, 4,
                       "Reg.nr. må højst have 4 cifre og intet andet.\n"
                       "Det gemte reg.nr. er ikke ændret.",
                       r.reg_nr) &&
         ok;
    ok = PadBankNumber(f.kontoNr, 10,
                       "Kontonummeret må højst have 10 cifre og intet andet.\n"
                       "Det gemte kontonummer er ikke ændret.",
                       r.bankkonti) &&
         ok;
    return ok;
}

std::optional<std::string> CStamdataRegler::LookupBy(const std::string& postnrTekst)
{
    if (!m_postnrOpen)
        return std::nullopt;
    return m_postnr->LookupBy(postnrTekst);
}

// No choice, a position outside the list and a missing country list all count as Denmark, so Save
// stores "DK" for them.
std::string CStamdataRegler::LandKode(int landIndex) const
{
    if (m_kontekst.lande == nullptr || landIndex < 0 || landIndex >= m_kontekst.lande->GetCount())
        return "DK";
    return m_kontekst.lande->GetLand(landIndex).GetKode();
}

bool CStamdataRegler::ShowTin(int landIndex) const
{
    const std::string kode = LandKode(landIndex);
    return !kode.empty() && kode != "DK";
}

// The cases are positions in AfloenPerioder(): 1, "14 dage", gives {0, 1, 0, 0}. FradragBesked has
// the same cases and must change along with these.
std::optional<std::array<int, 4>> CStamdataRegler::FradragAntal(int afloenPeriode)
{
    switch (afloenPeriode)
    {
    case 0: return std::array<int, 4>{1, 0, 0, 0};
    case 1: return std::array<int, 4>{0, 1, 0, 0};
    case 2: return std::array<int, 4>{0, 0, 1, 0};
    default: return std::nullopt;
    }
}

std::string CStamdataRegler::FradragBesked(int afloenPeriode)
{
    switch (afloenPeriode)
    {
    case 0: return "Under Skattekort-fanebladet benyttes nu et månedsfradrag";
    case 1: return "Under Skattekort-fanebladet benyttes nu et 14-dages fradrag";
    case 2: return "Under Skattekort-fanebladet benyttes nu et ugefradrag";
    default: return {};
    }
}

// The position itself is stored as afloen_periode, so a new order would give stored employees
// another pay period.
const std::vector<std::string>& CStamdataRegler::AfloenPerioder()
{
    static const std::vector<std::string> list{"Måned", "14 dage", "Uge", "Løsarbejder"};
    return list;
}

const std::vector<std::string>& CStamdataRegler::AfloenFormer()
{
    static const std::vector<std::string> list{"Fastlønnet", "Timelønnet", "Akkordlønnet",
                                               "Direktør el.lign (uden ferie)"};
    return list;
}

// The limit 0 to 3 in Load and Save follows the length of this list.
const std::vector<std::string>& CStamdataRegler::Indkomsttyper()
{
    static const std::vector<std::string> list{
        "Almindelig lønmodtager", "A-skattefri (f.eks. bosat i udlandet)", "AM-bidragsfri",
        "AM-bidrags- og A-skattefri (det samme som punkt 2: A-skattefri)"};
    return list;
}

// Position 0 stands for brugdisp set, position 1 for not set.
const std::vector<std::string>& CStamdataRegler::ForudBagud()
{
    static const std::vector<std::string> list{
        "Bagudlønnet - Alle beløb henregnes til dispositionsdatoens måned",
        "Forudlønnet - Alle beløb henregnes til startdatoens måned"};
    return list;
}

// These positions are not the stored numbers; a change here also concerns the switch in Load and
// kFormat in Save.
const std::vector<std::string>& CStamdataRegler::MailFormater()
{
    static const std::vector<std::string> list{"HTML", "ren tekst", "vedhæft PDF",
                                               "vedhæft PDF med kodeord"};
    return list;
}

const std::vector<std::string>& CStamdataRegler::Kodeord()
{
    static const std::vector<std::string> list{"CPR-nummeret", "Første 6 cifre af CPR-nummer",
                                               "Sidste 4 cifre af CPR-nummer", "Eget kodeord"};
    return list;
}

const std::vector<std::string>& CStamdataRegler::Koen()
{
    static const std::vector<std::string> list{"Mand", "Kvinde", "Ukendt"};
    return list;
}

// Stored by position. The third choice, position 2, is the one ComputeBase looks for.
const std::vector<std::string>& CStamdataRegler::StoreBededag()
{
    static const std::vector<std::string> list{"Der udbetales ingen kompensation",
                                               "Udbetaling hver periode",
                                               "Udbetaling i maj og august"};
    return list;
}
