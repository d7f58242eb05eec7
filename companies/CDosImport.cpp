#include "companies/CDosImport.h"

#include "data/CIndstillingsJournal.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/MedarbejdereColumns.h"
#include "data/Numre.h"
#include "data/SatsTilfoejelse.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "platform/Clock.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <variant>

namespace fs = std::filesystem;

namespace
{

using kestrup::CFil;
using kestrup::IsDigits;
using kestrup::Open;

/// Sets the employee record's member of that column, converting a number to its type.
void Set(CMedarbejderData& record, const char* kolonne, double value)
{
    for (const auto& c : medarbejdere::kColumns)
    {
        if (std::strcmp(c.field.name, kolonne) != 0)
            continue;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, double CMedarbejderData::*>)
                    record.*member = value;
                else if constexpr (std::is_same_v<M, bool CMedarbejderData::*>)
                    record.*member = value != 0;
                else if constexpr (std::is_same_v<M, int CMedarbejderData::*>
                                   || std::is_same_v<M, std::uint8_t CMedarbejderData::*>)
                    record.*member = static_cast<std::remove_reference_t<
                        decltype(record.*member)>>(value);
            },
            c.member);
        return;
    }
}

/// What the column takes when typed: percentages, hours and kilometres, else an amount.
CFeltArt ArtFor(std::string_view kolonne)
{
    // The tax card's withholding rate is typed in whole percentages.
    if (kolonne == "traekprocent")
        return CFeltArt::Procent(0, 100, true);
    if (kolonne.ends_with("_pct"))
        return kestrup::art::Procent();
    for (const char* antal : {"antal_timer", "kilometer", "atp_aud_timer", "sygeatp_timer",
                              "timer_til_dato_sidste_periode",
                              "kilometer_til_dato_sidste_periode"})
        if (kolonne == antal)
            return kestrup::art::Antal();
    return kestrup::art::Beloeb();
}

/// The Danish names of the numbers an employee's file holds, as the pay record's pages and
/// the payslip call them; a year-to-date value is named after its period's value.
std::string Label(std::string_view kolonne)
{
    static const std::pair<std::string_view, const char*> kLabels[] = {
        {"ferie_lon", "Ferieberettiget løn"},
        {"atp", "ATP"},
        {"glAtp", "Overført ATP"},
        {"rejse", "Anden skattefri godtgørelse (rejse)"},
        {"kapitalpension", "Pensionsordning i alt"},
        {"kapital_egen", "Pensionsordning, eget bidrag"},
        {"kapital_firma", "Pensionsordning, firmabidrag"},
        {"kapital_eget_beloeb", "Pensionsordning, eget beløb"},
        {"kapital_firma_beloeb", "Pensionsordning, firmabeløb"},
        {"kapital_egen_pct", "Pensionsordning, egen procent"},
        {"kapital_firma_pct", "Pensionsordning, firmaprocent"},
        {"pens", "Anden pension i alt"},
        {"pens_egen", "Anden pension, eget bidrag"},
        {"pens_firma", "Anden pension, firmabidrag"},
        {"pens_eget_beloeb", "Anden pension, eget beløb"},
        {"pens_firma_beloeb", "Anden pension, firmabeløb"},
        {"pens_egen_pct", "Anden pension, egen procent"},
        {"pens_firma_pct", "Anden pension, firmaprocent"},
        {"amp", "Arbejdsmarkedspension i alt"},
        {"amp_egen", "Arbejdsmarkedspension, eget bidrag"},
        {"amp_firma", "Arbejdsmarkedspension, firmabidrag"},
        {"amp_eget_beloeb", "Arbejdsmarkedspension, eget beløb"},
        {"amp_firma_beloeb", "Arbejdsmarkedspension, firmabeløb"},
        {"amp_egen_pct", "Arbejdsmarkedspension, egen procent"},
        {"amp_firma_pct", "Arbejdsmarkedspension, firmaprocent"},
        {"a_skat", "A-skat"},
        {"grundfradrag", "Skattefradrag i perioden"},
        {"md_fradrag", "Månedsfradrag"},
        {"_14dage_fradrag", "14-dagesfradrag"},
        {"uge_fradrag", "Ugefradrag"},
        {"dag_fradrag", "Dagfradrag"},
        {"traekgrundlag", "Trækgrundlag"},
        {"traekprocent", "Trækprocent"},
        {"koersel", "Kørselsgodtgørelse"},
        {"kilometer", "Kørte kilometer"},
        {"a_indkomst", "A-indkomst"},
        {"b_indkomst", "B-indkomst"},
        {"udbetaling", "Udbetaling"},
        {"feriepenge", "Feriepenge"},
        {"feriepes", "Bogførte feriepenge"},
        {"sh", "Søgnehelligdagsbetaling (SH)"},
        {"sh_ubeskat_til_beskat", "Optjent SH til beskatning og udbetaling"},
        {"sh_ubeskat_ambi", "AM-bidrag af optjent SH"},
        {"sh_ubeskat_a_skat", "A-skat af optjent SH"},
        {"sh_ubeskat_til_udbetaling", "Optjent SH til udbetaling"},
        {"sh_til_beskat", "Optjent SH til beskatning og opsparing"},
        {"sh_beskat_ambi", "AM-bidrag af beskattet SH"},
        {"sh_beskat_a_skat", "A-skat af beskattet SH"},
        {"sh_beskat", "Beskattet SH"},
        {"sh_beskat_til_udbetaling", "Tidligere beskattet SH til udbetaling"},
        {"tillaeg_efter_skat", "Tillæg efter skat"},
        {"fradrag_efter_skat", "Fradrag efter skat"},
        {"timer", "Løntimer"},
        {"a_conto", "A-conto løn"},
        {"fradrag_a_conto", "Fradrag af tidl. udbetalt a-conto løn"},
        {"fast_lon", "Fast løn"},
        {"time_lon", "Timeløn"},
        {"time_sats", "Timesats"},
        {"antal_timer", "Antal timer"},
        {"akkord_lon", "Akkordløn"},
        {"atp_aud_timer", "ATP-timer"},
        {"frikort_rest", "Rest af frikort"},
        {"frikort_rest_sidste_periode", "Rest af frikort fra forrige periode"},
        {"ferie_grundfradrag", "Skattefradrag i feriepenge"},
        {"jubigrat", "Jubilæumsgratiale"},
        {"fratraed_godtg", "Fratrædelsesgodtgørelse"},
        {"ambi", "AM-bidrag"},
        {"saerlig_indkomst", "Særlig indkomst"},
        {"kostlogi", "Kost og logi"},
        {"bestyr", "Bestyrelseshonorar"},
        {"bogf_optj_ferie", "Optjente feriepenge (bogføring)"},
        {"bogf_ferie_a_skat", "A-skat af feriepenge (bogføring)"},
        {"bogf_ferie", "Feriepenge (bogføring)"},
        {"bogf_ambi_ferie", "AM-bidrag af feriepenge (bogføring)"},
        {"negativ_lqn", "Negativ løn"},
        {"ejambi", "Indkomst uden AM-bidrag"},
        {"dagpenge", "Dagpenge"},
        {"sygeatp", "ATP under sygdom"},
        {"sygeatp_timer", "ATP-timer under sygdom"},
        {"sh_ubeskat_mp", "SP-bidrag af optjent SH"},
        {"sh_beskat_mp", "SP-bidrag af beskattet SH"},
        {"mp", "SP-bidrag"},
        {"mpf", "SP-bidrag (mpf)"},
        {"mpsyg", "SP-bidrag under sygdom"},
        {"egen_sh_pct", "Egen søgnehelligdagsprocent (SH)"},
        {"afloen_periode", "Lønperiode"},
        {"afloen_form", "Aflønningsform"},
    };
    constexpr std::string_view kTilDato = "_til_dato_sidste_periode";
    const bool tilDato = kolonne.ends_with(kTilDato);
    const std::string_view navn =
        tilDato ? kolonne.substr(0, kolonne.size() - kTilDato.size()) : kolonne;
    for (const auto& [k, label] : kLabels)
        if (k == navn)
            return std::string(label) + (tilDato ? " til dato (forrige periode)" : "");
    return std::string(kolonne);
}

/// A double of the file for the named column, checked against what the column takes.
double Tal(const CFil& fil, std::size_t offset, const char* kolonne)
{
    return fil.Double(offset, Label(kolonne), ArtFor(kolonne));
}

/// Reads a block of doubles into the named columns; nullptr marks a value not kept.
void ReadBlock(const CFil& fil, std::size_t offset, std::initializer_list<const char*> navne,
               CMedarbejderData& record)
{
    for (const char* navn : navne)
    {
        if (navn != nullptr)
            Set(record, navn, Tal(fil, offset, navn));
        offset += 8;
    }
}

constexpr const char* kKontoFelter[60] = {
    "fast_lon", "time_lon", "akkord_lon", "a_skat", "b_indkomst", "kapital_egen", "pens_egen",
    "amp_egen", "a_conto", "fradrag_a_conto", "jubigrat", "fratraed_godtg", "saerlig_indkomst",
    "kostlogi_debet", "kostlogi_kredit", "bestyr", "atp", "dagpenge", "koersel", "ambi",
    "sh_ubeskat_til_beskat", "sh_til_beskat", "sh_beskat", "sh_beskat_til_udbetaling",
    "bogf_negativ_lqn", "negativ_lqn", "udbetaling", nullptr, nullptr, nullptr,
    "bogf_optj_ferie", nullptr, nullptr, "bogf_ferie", "mp+mpf", "mpsyg"};

/// "Virksomheden 11 11 11 11 Bager" or, before its file is read, "Virksomheden 11111111".
std::string FirmaNavn(const std::string& seNr, const std::string& navn)
{
    return navn.empty() ? "Virksomheden " + seNr
                        : "Virksomheden " + numre::FormatSeNrIf8(seNr) + " " + navn;
}

std::string MedarbejderNavn(const CMedarbejderData& m)
{
    return platform::text::Format("medarbejderen %s (CPR-nr %s)", m.navn.c_str(),
                                  numre::FormatCprNr(m.cpr_nr).c_str());
}


/// A period of Kestrup without a disposition date would be "Bagudlønnet" without the date
/// that dates it, and no month's income report would take it. It is paid out on its end
/// date, as the first period's proposal has it. One without an end date either is
/// "Forudlønnet": it ends as every period of its kind of pay period does from its start
/// date, is paid out on its start date and reported in its start's month; a kind of pay
/// period that gives no end keeps the company out, as a value its field does not take does.
/// Nothing is done when the period has its disposition date, or no dates at all (the
/// employee is between periods).
void DaterUdenDispdato(CDosImport::Medarbejder& medarbejder)
{
    CMedarbejderData& r = medarbejder.data;
    if (r.dispdato.GetOleDate() != 0 || r.startdato.GetOleDate() == 0)
        return;
    const std::string hvem =
        platform::text::Format("Medarbejder %s i virksomhed %s, perioden %s - %s: ",
                               r.cpr_nr.c_str(), r.se_nr.c_str(),
                               r.startdato.Format("%d-%m-%Y").c_str(),
                               r.slutdato.GetOleDate() != 0
                                   ? r.slutdato.Format("%d-%m-%Y").c_str()
                                   : "(ingen slutdato)");
    if (r.slutdato.GetOleDate() != 0)
    {
        r.dispdato = r.slutdato;
        medarbejder.dateret = hvem + "slutdatoen er brugt som dispositionsdato";
        return;
    }
    static constexpr const char* kLoenperioder[] = {"Måned", "14 dage", "Uge", "Løsarbejder"};
    const std::optional<platform::CDateTime> slut =
        datoer::GetPeriodeSlut(r.startdato, r.afloen_periode);
    if (!slut)
    {
        if (!medarbejder.fejl)
            medarbejder.fejl = platform::text::Format(
                "perioden %s - (ingen slutdato) for medarbejder %s har ingen slutdato, og "
                "lønperioden %d er ingen, programmet kender",
                r.startdato.Format("%d-%m-%Y").c_str(), r.cpr_nr.c_str(), r.afloen_periode);
        return;
    }
    r.slutdato = *slut;
    r.dispdato = r.startdato;
    r.brugdisp = false;
    medarbejder.dateret =
        hvem + platform::text::Format(
                   "\"Forudlønnet\", slutdato %s efter lønperioden (%s), startdatoen er brugt "
                   "som dispositionsdato",
                   r.slutdato.Format("%d-%m-%Y").c_str(),
                   kLoenperioder[static_cast<std::size_t>(r.afloen_periode)]);
}

/// The bank numbers of an employee's file. The file's fields are one character wider than
/// the columns: a number with more digits than its column, or not a number, is left out
/// (stored as none) and named in afvist, never cut.
void LaesBanker(const CFil& fil, CMedarbejderData& r, std::vector<std::string>& afvist)
{
    const auto nummer = [&](std::string& kolonne, std::size_t pos, std::size_t bredde,
                            const char* felt) {
        const std::string tekst = platform::text::Trim(fil.Ansi(pos, bredde + 1));
        const std::string cifre = tekst.substr(std::min(tekst.find_first_not_of('0'), tekst.size()));
        const std::optional<std::string> tal = numre::NummerIFelt(cifre, bredde);
        kolonne = tal.value_or(std::string(bredde, '0'));
        if (!tal)
            afvist.push_back(platform::text::Format(
                "Medarbejder %s i virksomhed %s: %s \"%s\" er ikke et tal med højst %d "
                "cifre",
                r.cpr_nr.c_str(), r.se_nr.c_str(), felt, tekst.c_str(), static_cast<int>(bredde)));
    };
    nummer(r.reg_nr, 348, 4, "Reg.nr.");
    nummer(r.bankkonti, 353, 10, "Kontonr.");
    r.pens_bank = fil.Oem(364, 31);
    nummer(r.pens_reg_nr, 395, 4, "Pension reg.nr.");
    nummer(r.pens_bankkonti, 400, 10, "Pension kontonr.");
    r.kapital_bank = fil.Oem(411, 31);
    nummer(r.kapital_reg_nr, 442, 4, "Kapitalpension reg.nr.");
    nummer(r.kapital_bankkonti, 447, 10, "Kapitalpension kontonr.");
    r.amp_bank = fil.Oem(458, 31);
    nummer(r.amp_reg_nr, 489, 4, "AMP reg.nr.");
    nummer(r.amp_bankkonti, 494, 10, "AMP kontonr.");
}

/// The named line slots of an employee's file as the lines to store: kode 1, 3, 2 and 4 for
/// the groups of 14, whose last seven carry a total only; dated with the employee's period
/// when the total is not 0.
std::vector<CDosImport::Linje> LaesLinjer(const CFil& fil, const CMedarbejderData& r)
{
    std::vector<CDosImport::Linje> pladser(56);
    for (std::size_t n = 0; n < 56; ++n)
        pladser[n].navn = fil.Oem(573 + 29 * n, 29);
    // Full slots 0-6, 28-34, 14-20, 42-48, then the totals of 7-13, 35-41, 21-27, 49-55.
    constexpr std::size_t kGrupper[4] = {0, 28, 14, 42};
    // Only a named slot is stored, so only its amounts must be numbers the line takes.
    const auto tal = [&](const CDosImport::Linje& l, std::size_t pos, const char* hvad,
                         const CFeltArt& art) {
        return l.navn.empty() ? 0.0
                              : fil.Double(pos,
                                           platform::text::Format("%s på linjen \"%s\"", hvad,
                                                                  l.navn.c_str()),
                                           art);
    };
    for (std::size_t g = 0; g < 4; ++g)
    {
        for (std::size_t i = 0; i < 7; ++i)
        {
            CDosImport::Linje& fuld = pladser[kGrupper[g] + i];
            const std::size_t pos = 2845 + 24 * (7 * g + i);
            fuld.antal = tal(fuld, pos, "antal", kestrup::art::Antal());
            fuld.sats = tal(fuld, pos + 8, "sats", kestrup::art::Beloeb());
            fuld.total = tal(fuld, pos + 16, "beløb", kestrup::art::Beloeb());
            CDosImport::Linje& kunTotal = pladser[kGrupper[g] + 7 + i];
            kunTotal.total = tal(kunTotal, 3517 + 8 * (7 * g + i), "beløb",
                                 kestrup::art::Beloeb());
        }
    }
    for (std::size_t n = 0; n < 14; ++n)
    {
        pladser[n].bFerie = fil.Byte(4109 + n) != 0;
        pladser[n].bSH = fil.Byte(4123 + n) != 0;
        const unsigned kode = fil.Byte(4137 + n);
        pladser[n].bAmbi = kode == 1 || kode == 17;
        pladser[n].bPens = kode != 16 && kode != 17;
    }
    const bool periode = r.startdato.GetOleDate() != 0 && r.slutdato.GetOleDate() != 0;
    std::vector<CDosImport::Linje> linjer;
    for (std::size_t n = 0; n < 56; ++n)
    {
        CDosImport::Linje& l = pladser[n];
        if (l.navn.empty())
            continue;
        static constexpr int kKode[4] = {1, 3, 2, 4};
        l.kode = kKode[n / 14];
        l.kunTotal = n % 14 >= 7;
        if (l.kunTotal)
            l.antal = l.sats = 0;
        l.dateret = l.total != 0 && periode;
        linjer.push_back(std::move(l));
    }
    return linjer;
}

} // namespace

CDosImport::CDosImport(CLoenDatabase* database, CSettings* settings,
                       std::function<void()> gemIndstillinger)
    : m_database(database), m_settings(settings), m_gemIndstillinger(std::move(gemIndstillinger))
{
}

bool CDosImport::Run(const fs::path& folder)
{
    m_laeser.ClearSprunget();
    m_afvist.clear();
    m_dateret.clear();
    m_ikkeGemt.clear();
    m_udenFil.clear();
    m_fejl.clear();
    m_importeret.clear();
    m_ikkeForsoegt.clear();
    m_satserOvertaget = false;
    if (!ReadFirmaer(folder) || !ReadAtpAud(folder))
    {
        // A rate the program would not take typed refuses the whole run, named.
        if (const auto& fejl = m_laeser.GetFejl())
            m_fejl.push_back("Intet er importeret, da " + *fejl + ".");
        return false;
    }
    if (const auto& udenNoegle = m_laeser.GetUdenNoegle())
        m_udenFil.push_back(*udenNoegle);
    ImportFirmaer(folder);
    return true;
}

bool CDosImport::HasFirmaer(const fs::path& folder)
{
    return kestrup::HasFirmaer(folder);
}

bool CDosImport::ReadFirmaer(const fs::path& folder)
{
    return m_laeser.ReadFirmaer(folder);
}

bool CDosImport::ReadAtpAud(const fs::path& folder)
{
    return m_laeser.ReadAtpAud(folder);
}

void CDosImport::ImportFirmaer(const fs::path& folder)
{
    // Every company is read first: the ATP amounts the first one takes hold from the
    // earliest period of the folder.
    std::vector<std::pair<std::string, std::optional<Firma>>> firmaer;
    for (const std::string& seNr : m_laeser.GetFirmaNoegler())
        firmaer.emplace_back(seNr, LaesFirma(folder, seNr));
    SetAtpFra(firmaer);
    bool afbrudt = false;
    for (auto& [seNr, firma] : firmaer)
    {
        if (afbrudt)
        {
            m_ikkeForsoegt.push_back(seNr);
            continue;
        }
        if (firma && firma->fejl)
        {
            m_fejl.push_back(platform::text::Format(
                "%s blev ikke importeret, da %s. Intet er ændret for virksomheden.",
                FirmaNavn(seNr, firma->data.navn).c_str(), firma->fejl->c_str()));
            continue;
        }
        // A failure that meets every write (a full disk, a lock, a disk error) would meet
        // each company after it: the run stops there.
        if (firma && !ImportFirma(*firma)
            && m_database->GetDatabase().GetWriteBlock()
                   != platform::db::CDaoDatabase::WriteBlock::None)
            afbrudt = true;
    }
    // One write of the settings file for the run: the database keeps what it must hold
    // until then.
    if (!m_importeret.empty() && m_gemIndstillinger)
        m_gemIndstillinger();
}

void CDosImport::SetAtpFra(
    const std::vector<std::pair<std::string, std::optional<Firma>>>& firmaer)
{
    // Kestrup's amounts are those of its current periods' year: the set holds from
    // 1 January of the year the earliest current period of the companies to import starts
    // in, so that it never writes over a set of a later year (the user's own).
    int aar = 0;
    for (const auto& [seNr, firma] : firmaer)
    {
        if (!firma || firma->fejl)
            continue;
        for (const Medarbejder& m : firma->medarbejdere)
            if (m.data.startdato.GetOleDate() != 0
                && (aar == 0 || m.data.startdato.GetYear() < aar))
                aar = m.data.startdato.GetYear();
    }
    m_atpFra = platform::CDateTime(aar != 0 ? aar : platform::clock::Now().GetYear(), 1, 1);
}

DateretSats CDosImport::AtpSats() const
{
    return {0, kSatsAtpA, m_atpFra, m_atpFra.GetYear(), m_laeser.GetSatser().atp,
            "Overtaget fra Kestrup " + platform::clock::Now().Format("%d-%m-%Y")};
}

std::optional<CDosImport::Firma> CDosImport::LaesFirma(const fs::path& folder,
                                                      const std::string& seNr)
{
    if (!IsDigits(seNr, 8, 8))
        return std::nullopt;
    const fs::path mappe = folder / (seNr + ".VIR");
    const auto info = Open(mappe / "firminfo.dat");
    // A company without its whole master-data file is left out, untouched.
    if (!info || !info->Has(0, 4792))
    {
        m_udenFil.push_back("Virksomhed " + seNr + " (firminfo.dat)");
        return std::nullopt;
    }

    Firma firma;
    CFirmaData& data = firma.data;
    data.navn = info->Oem(0, 51);
    data.adresse1 = info->Oem(51, 31);
    data.adresse2 = info->Oem(82, 31);
    data.postnr_by = info->Oem(113, 31);
    data.telefon = info->Ansi(144, 9);
    data.feriekundenr = info->Ansi(4786, 6);
    data.se_nr = seNr;
    ReadRegKonto(mappe, data.regnr, data.konto);

    firma.indstillinger = std::make_unique<CFirmaSettings>(seNr);
    for (std::size_t pos = 0; pos < 60; ++pos)
    {
        if (kKontoFelter[pos] != nullptr)
            firma.indstillinger->bogfkntnumre.push_back(std::make_unique<CBogfSettings>(
                0, "", kKontoFelter[pos], info->Ansi(4366 + 7 * pos, 7), -1));
    }
    ReadAfdelinger(mappe, *firma.indstillinger);
    ReadTilFra(mappe, *firma.indstillinger);

    const std::size_t antal = std::min<std::size_t>(info->Uint16(4362), 100);
    for (std::size_t i = 0; i < antal; ++i)
    {
        // The key names the employee's folder: anything but a CPR number is left out.
        const std::string cprNr = info->Ansi(162 + 42 * i + 31, 11);
        if (!IsDigits(cprNr, 1, 10))
            firma.sprunget.push_back("Medarbejder " + cprNr + " i virksomhed " + seNr);
        else if (auto medarbejder = LaesMedarbejder(mappe, cprNr, seNr))
        {
            // One employee's value out of its field's range keeps the whole company out.
            if (medarbejder->fejl && !firma.fejl)
                firma.fejl = medarbejder->fejl;
            firma.medarbejdere.push_back(std::move(*medarbejder));
        }
        else
            firma.udenFil.push_back("Medarbejder " + cprNr + " i virksomhed " + seNr
                                    + " (LQNOPL.DAT)");
    }
    return firma;
}

bool CDosImport::ImportFirma(Firma& firma)
{
    const platform::db::CAendring aendringsnavn("CDosImport::ImportFirma",
                                                platform::db::kUdenSkaerm);
    const std::string seNr = firma.data.se_nr;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    // The step under way, named when it fails (the first: another workstation's lock or a
    // failing disk meets the transaction's begin); and the employees refused on the way.
    std::string trin = "databasen ikke kunne låses til skrivning";
    std::vector<std::string> ikkeGemt;
    // The company's old rows go and its new rows come in one transaction; the old settings
    // entry goes with its commit (CSletVirksomhedTabeller).
    const bool gjort = tabelrows::StilleTransaktion(m_database, [&] {
        trin = "dens hidtidige data ikke kunne slettes";
        if (!CSletVirksomhedTabeller(m_database, m_settings).DeleteVirksomhed(seNr))
            return false;
        trin = "virksomhedens oplysninger ikke kunne gemmes";
        if (CVirksomhedsdataTabel(m_database).Write(firma.data, true) != 1)
            return false;
        for (const Medarbejder& medarbejder : firma.medarbejdere)
        {
            std::string tekst;
            switch (ImportMedarbejder(medarbejder, tekst))
            {
            case Skrevet::Gjort: break;
            case Skrevet::Afvist: ikkeGemt.push_back(std::move(tekst)); break;
            case Skrevet::Fejlet: trin = std::move(tekst); return false;
            }
        }
        // With the first company the folder's ATP amounts become a dated set of the rate
        // register, as the rates dialog stores one, in this transaction.
        const bool foerste = !m_satserOvertaget;
        trin = "ATP-beløbene ikke kunne gemmes";
        if (foerste && !satsregister::TilfoejSats(*m_database, *m_settings, AtpSats()))
            return false;
        // The settings that change with this commit are recorded by it too, and the
        // program's settings take them with it: the settings file is written from them at
        // the end of the run, or by the next save, at the latest the next start's.
        CIndstillingsAendring indstillinger(m_database, m_settings);
        const Satser& s = m_laeser.GetSatser();
        trin = "virksomhedens indstillinger ikke kunne gemmes";
        if (!indstillinger.SaetFirma(seNr, firma.indstillinger.get())
            || (foerste
                && !indstillinger.SaetSatser({s.amb_pct, s.sats_f_20_gl, s.sats_e_20_gl,
                                              s.feriepenge_pct, s.sh_pct})))
            return false;
        if (foerste)
            m_database->GetDatabase().AfterCommit([this] { m_satserOvertaget = true; });
        trin = "importen ikke kunne gemmes i databasen";
        return true;
    });
    if (!gjort)
    {
        m_fejl.push_back(skrivning.Tekst(platform::text::Format(
            "%s blev ikke importeret, da %s. Intet er ændret for virksomheden.",
            FirmaNavn(seNr, firma.data.navn).c_str(), trin.c_str())));
        return false;
    }
    m_importeret.push_back(seNr + " " + firma.data.navn);
    for (std::string& linje : firma.sprunget)
        m_laeser.AddSprunget(std::move(linje));
    m_udenFil.insert(m_udenFil.end(), firma.udenFil.begin(), firma.udenFil.end());
    for (const Medarbejder& medarbejder : firma.medarbejdere)
    {
        m_afvist.insert(m_afvist.end(), medarbejder.afvist.begin(), medarbejder.afvist.end());
        if (medarbejder.dateret)
            m_dateret.push_back(*medarbejder.dateret);
    }
    m_ikkeGemt.insert(m_ikkeGemt.end(), ikkeGemt.begin(), ikkeGemt.end());
    return true;
}

CDosImport::Afslutning CDosImport::GetAfslutning() const
{
    Afslutning afslutning;
    std::string& besked = afslutning.tekst;
    const auto liste = [&](const char* overskrift, const std::vector<std::string>& linjer) {
        if (linjer.empty())
            return;
        besked += std::string("\n\n") + overskrift;
        for (const std::string& linje : linjer)
            besked += "\n" + linje;
    };
    // Done only when every company and employee of the folder went in.
    const bool udeladt = !m_fejl.empty() || !m_ikkeForsoegt.empty() || !m_udenFil.empty()
                         || !GetSprunget().empty() || !m_ikkeGemt.empty();
    afslutning.fejl = udeladt || m_importeret.empty();
    if (!afslutning.fejl)
        besked = "Importen af Kestrup til DOS er nu foretaget!";
    else
    {
        besked = m_importeret.empty() ? "Importen af Kestrup til DOS mislykkedes!"
                                      : "Importen af Kestrup til DOS er kun delvist foretaget.";
        for (const std::string& fejl : m_fejl)
            besked += "\n\n" + fejl;
        if (!udeladt)
            besked += "\n\nFIRMAER.DAT nævner ingen virksomhed.";
        liste("Følgende virksomheder er importeret:", m_importeret);
        liste("Følgende virksomheder er ikke forsøgt importeret, da importen blev afbrudt:",
              m_ikkeForsoegt);
    }
    besked += m_satserOvertaget
                  ? platform::text::Format(
                        "\n\nSatserne fra Kestrup er overtaget: AM-bidrag, SH- og "
                        "feriepengeprocent, de tidligere kørselssatser og ATP-beløbene (ATP-"
                        "satserne for klasse A fra %s).",
                        m_atpFra.Format("%d-%m-%Y").c_str())
                  : std::string("\n\nProgrammets satser er ikke ændret, da ingen virksomhed "
                                "blev importeret.");
    liste("Følgende blev sprunget over, da nøglen ikke er et gyldigt nummer:", GetSprunget());
    liste("Følgende blev sprunget over, da filen mangler eller er for kort:", m_udenFil);
    liste("Følgende blev ikke overført, da det ikke passer i feltet:", m_afvist);
    liste("Følgende perioder havde ingen dispositionsdato i Kestrup. De er dateret som "
          "angivet, så de kommer med i indberetningen til eIndkomst:",
          m_dateret);
    liste("Følgende medarbejdere kunne ikke gemmes:", m_ikkeGemt);
    return afslutning;
}

void CDosImport::ReadRegKonto(const fs::path& firmaMappe, std::string& regnr, std::string& konto)
{
    kestrup::ReadRegKonto(firmaMappe, regnr, konto);
}

void CDosImport::ReadAfdelinger(const fs::path& firmaMappe, CFirmaSettings& firma)
{
    kestrup::ReadAfdelinger(firmaMappe, firma);
}

void CDosImport::ReadTilFra(const fs::path& firmaMappe, CFirmaSettings& firma)
{
    kestrup::ReadTilFra(firmaMappe, firma);
}

std::optional<CDosImport::Medarbejder> CDosImport::LaesMedarbejder(const fs::path& firmaMappe,
                                                                   const std::string& cprNr,
                                                                   const std::string& seNr) const
{
    if (!IsDigits(cprNr, 1, 10))
        return std::nullopt;
    // "0101011234" lies in the 8.3 folder "01010112.34".
    const std::string mappe = cprNr.size() > 8 ? cprNr.substr(0, 8) + "." + cprNr.substr(8) : cprNr;
    const auto fil = Open(firmaMappe / mappe / "LQNOPL.DAT");
    // A missing or short file would give a row of zeros: the employee is left out.
    if (!fil || !fil->Has(0, 4714))
        return std::nullopt;

    Medarbejder medarbejder;
    CMedarbejderData& r = medarbejder.data;
    r.cpr_nr = cprNr;
    r.se_nr = seNr;
    r.nyeste = true;
    r.afdeling = -1;
    r.persgrp = -1;
    r.mp_beret = 1;
    r.egen_sh_pct = 0;

    r.ansatdato = fil->Dato(20);
    r.ophoerdato = fil->Dato(33);
    r.foedsel = fil->Dato(46);
    r.navn = fil->Oem(100, 31);
    r.adresse1 = fil->Oem(131, 31);
    r.adresse2 = fil->Oem(162, 31);
    r.postnr_by = fil->Oem(193, 31);
    r.stilling = fil->Oem(224, 31);
    LaesBanker(*fil, r, medarbejder.afvist);
    // The kind of pay period (month, 14 days, week, casual) and of pay (fixed, hourly,
    // piece work) are choices: any other number is no kind the calculation knows.
    r.afloen_periode =
        static_cast<int>(fil->Uint16(505, Label("afloen_periode"), CFeltArt::Heltal(0, 3)));
    r.afloen_form =
        static_cast<int>(fil->Uint16(507, Label("afloen_form"), CFeltArt::Heltal(0, 2)));
    r.brug_sidste_dato = fil->Byte(509) != 0;
    r.startdato = fil->Dato(519);
    r.slutdato = fil->Dato(540);
    r.dispdato = fil->Dato(561);
    DaterUdenDispdato(medarbejder);

    ReadBlock(*fil, 2197,
              {"ferie_lon", "atp", "rejse", "kapitalpension", "kapital_egen", "kapital_firma",
               "kapital_eget_beloeb", "kapital_firma_beloeb", "kapital_egen_pct",
               "kapital_firma_pct", "pens", "pens_egen", "pens_firma", "pens_eget_beloeb",
               "pens_firma_beloeb", "pens_egen_pct", "pens_firma_pct", "a_skat", "grundfradrag",
               "md_fradrag", "_14dage_fradrag", "uge_fradrag", "dag_fradrag", "traekgrundlag",
               "traekprocent", "koersel", "kilometer", "a_indkomst", "b_indkomst", "udbetaling",
               nullptr, "udbetaling_til_dato_sidste_periode", nullptr,
               "ferie_lon_til_dato_sidste_periode", nullptr,
               "a_indkomst_til_dato_sidste_periode", nullptr, "a_skat_til_dato_sidste_periode",
               nullptr, "b_indkomst_til_dato_sidste_periode", nullptr,
               "atp_til_dato_sidste_periode", nullptr},
              r);
    const bool flagL = fil->Byte(4170) != 0;
    const double atpV = flagL ? 0 : Tal(*fil, 2541, "glAtp");
    ReadBlock(*fil, 2597,
              {"feriepenge", nullptr, "feriepenge_til_dato_sidste_periode", "sh", nullptr,
               "sh_til_dato_sidste_periode", "sh_ubeskat_til_beskat", "sh_ubeskat_ambi",
               "sh_ubeskat_a_skat", "sh_ubeskat_til_udbetaling", "sh_til_beskat",
               "sh_beskat_ambi", "sh_beskat_a_skat", "sh_beskat", nullptr,
               "sh_beskat_til_dato_sidste_periode"},
              r);
    ReadBlock(*fil, 2725,
              {"sh_beskat_til_udbetaling", nullptr,
               "tillaeg_efter_skat_til_dato_sidste_periode", nullptr,
               "koersel_til_dato_sidste_periode", nullptr, "kilometer_til_dato_sidste_periode",
               nullptr, "fradrag_efter_skat_til_dato_sidste_periode", nullptr,
               "kapitalpension_til_dato_sidste_periode", nullptr,
               "pens_til_dato_sidste_periode", nullptr, "timer_til_dato_sidste_periode"},
              r);

    ReadBlock(*fil, 3741,
              {"tillaeg_efter_skat", "fradrag_efter_skat", "a_conto", "fradrag_a_conto",
               "fast_lon", "time_lon", "time_sats", "antal_timer", "akkord_lon",
               "atp_aud_timer", "frikort_rest", "frikort_rest_sidste_periode"},
              r);
    ReadBlock(*fil, 3845,
              {"ferie_grundfradrag", "jubigrat", nullptr, "jubigrat_til_dato_sidste_periode",
               "fratraed_godtg", nullptr, "fratraed_godtg_til_dato_sidste_periode", "ambi",
               nullptr, "ambi_til_dato_sidste_periode", "amp", "amp_egen", "amp_firma",
               "amp_eget_beloeb", "amp_firma_beloeb", "amp_egen_pct", "amp_firma_pct", nullptr,
               "amp_til_dato_sidste_periode", "saerlig_indkomst", nullptr,
               "saerlig_indkomst_til_dato_sidste_periode", "kostlogi", nullptr,
               "kostlogi_til_dato_sidste_periode", "bestyr", nullptr,
               "bestyr_til_dato_sidste_periode", "bogf_optj_ferie", "bogf_ferie_a_skat",
               "bogf_ferie", "bogf_ambi_ferie", "negativ_lqn"},
              r);
    const char* const kFlag[] = {"ferie_af_fast", "ferie_af_time", "ferie_af_akkord",
                                 "sh_af_fast",    "sh_af_time",    "sh_af_akkord"};
    for (std::size_t i = 0; i < 6; ++i)
        Set(r, kFlag[i], fil->Byte(4151 + i) != 0 ? 1.0 : 0.0);
    const char* const kAntal[] = {"antal_md_fradrag", "antal_14dage_fradrag", "antal_uge_fradrag",
                                  "antal_dag_fradrag"};
    for (std::size_t i = 0; i < 4; ++i)
        Set(r, kAntal[i], fil->Byte(4166 + i));
    Set(r, "atp_beret", fil->Byte(4172) != 0 ? 1.0 : 0.0);
    const bool flagP = fil->Byte(4173) != 0;
    Set(r, "ejambi", Tal(*fil, 4174, "ejambi"));
    Set(r, "ejambi_til_dato_sidste_periode", Tal(*fil, 4190, "ejambi_til_dato_sidste_periode"));
    std::string besked;
    for (std::size_t i = 0; i < 5; ++i)
    {
        const std::string linje = fil->Raw(4198 + 71 * i, 71);
        if (linje.empty())
            continue;
        besked += (besked.empty() ? "" : "\r\n") + linje;
    }
    r.besked = platform::text::FromDos(besked);
    Set(r, "dagpenge", Tal(*fil, 4553, "dagpenge"));
    r.ndagp_til_dato = static_cast<int>(fil->Uint16(4561));
    r.ndagp = static_cast<int>(fil->Uint16(4563));
    r.dagptxt = fil->Oem(4565, 29);
    ReadBlock(*fil, 4594,
              {"sygeatp", "sygeatp_timer", nullptr, "feriepes_til_dato_sidste_periode",
               "sh_ubeskat_mp", "sh_beskat_mp", "mp", nullptr, "mp_til_dato_sidste_periode",
               "mpf", nullptr, "mpf_til_dato_sidste_periode", "mpsyg", nullptr,
               "mpsyg_til_dato_sidste_periode"},
              r);
    if (fil->Has(4714, 2))
        r.mp_beret = static_cast<int>(fil->Uint16(4714));
    if (fil->Has(4724, 2))
        r.afdeling = static_cast<int16_t>(fil->Uint16(4724));
    if (fil->Has(4726, 4))
        r.egen_sh_pct = fil->Float(4726, Label("egen_sh_pct"), kestrup::art::Procent());

    // Flag L: no ATP carried over, and no holiday-pay carry-over either unless flag P.
    r.glAtp = flagL ? -1 : atpV;
    r.glFeriepes = flagL && !flagP ? -1 : r.feriepes_til_dato_sidste_periode;
    for (const char* nul :
         {"egen_ferie_pct", "egen_inden20k", "egen_efter20k", "fribil",
          "fribil_til_dato_sidste_periode", "lonindhold", "lonindhold_til_dato_sidste_periode",
          "lonindhold_pct", "b_indk_ejam", "b_indk_ejam_til_dato",
          "b_indk_ejam_til_dato_sidste_periode", "fritlf", "fritlf_til_dato_sidste_periode"})
        Set(r, nul, 0.0);

    medarbejder.linjer = LaesLinjer(*fil, r);
    if (const auto& fejl = fil->Fejl())
        medarbejder.fejl = *fejl + " (medarbejder " + cprNr + ")";
    return medarbejder;
}

CDosImport::Skrevet CDosImport::ImportMedarbejder(const Medarbejder& medarbejder,
                                                  std::string& tekst)
{
    const platform::db::CAendring aendringsnavn("CDosImport::ImportMedarbejder", platform::db::kDel);
    const CMedarbejderData& r = medarbejder.data;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    // The engine's failures since here; a row a unique index refused is not one of them.
    const laesefejl::CFejlTaeller motorfejl(m_database->GetDatabase());
    CMedarbejdereTabel tabel(m_database);
    if (!tabel.Save(r, true))
    {
        // Refused for a reason of its own (the company lists the number twice), nothing of
        // the employee is written; the engine's failure fails the company.
        if (motorfejl.Fejlet())
        {
            tekst = MedarbejderNavn(r) + " ikke kunne gemmes";
            return Skrevet::Fejlet;
        }
        tekst = "Medarbejder " + r.cpr_nr + " i virksomhed " + r.se_nr + ": "
                + tabel.GetSaveError();
        return Skrevet::Afvist;
    }

    CNavngivetTabel linjeTabel(m_database, "Tillaeg_fradrag");
    if (!linjeTabel.TableExists())
        return Skrevet::Gjort;
    // Lines of the open period carry 1 January 1950 in the table.
    const platform::CDateTime aaben(1950, 1, 1);
    for (const Linje& l : medarbejder.linjer)
    {
        if (linjeTabel.ExecuteSql(
                linjeTabel.TableSql(
                    "insert into %s (kode, cpr_nr, se_nr, startdato, slutdato, text, antal, "
                    "sats, total, bKunTotal, bFerie, bSH, bPens, bAmbi, bFast, bSygedagp, "
                    "bATP, bFritvalg, bFerieberettiget) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {l.kode, r.cpr_nr, r.se_nr, l.dateret ? r.startdato : aaben,
                 l.dateret ? r.slutdato : aaben, l.navn, l.antal, l.sats, l.total, l.kunTotal,
                 l.bFerie, l.bSH, l.bPens, l.bAmbi, false, l.kode == 1 && !l.bAmbi, false,
                 false, false})
            != 1)
        {
            tekst = "et tillæg/fradrag til " + MedarbejderNavn(r) + " ikke kunne gemmes";
            return Skrevet::Fejlet;
        }
    }
    return Skrevet::Gjort;
}
