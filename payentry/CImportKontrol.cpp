// The whole-file check of the pay-data import: every bad line is found before anything is
// written, and all of them are reported in one message.
#include "payentry/ImportTabeller.h"

#include "data/CBeloebFormat.h"
#include "data/CImportLoenSettings.h"
#include "data/Tekster.h"
#include "employees/CprIndtastning.h"
#include "payentry/ImportStamdata.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ui = platform::ui;
using platform::text::Format;

namespace
{
constexpr double kBeloebGraense = 1000000.0;
/// A message box holds this many of the file's errors; the rest are counted.
constexpr std::size_t kMaxFejlVist = 40;

std::string Felt(int kind)
{
    return "\"" + importfil::VaerdiNavn(kind) + "\"";
}

/// The most digits of a reg.nr. (4) or an account number (10) field; 0 for other fields.
std::size_t BankCifre(int kind)
{
    switch (kind)
    {
    case 30: case 65: case 69: case 73: return 4;
    case 31: case 66: case 70: case 74: return 10;
    default: return 0;
    }
}

/// Why a text value cannot be taken; "" when it can.
std::string TekstFejl(int kind, const std::string& tekst)
{
    if (platform::text::HasControlChar(tekst))
        return Format("Teksten i feltet %s indeholder et linjeskift eller et andet styretegn.",
                      Felt(kind).c_str());
    const std::size_t cifre = BankCifre(kind);
    const std::string trimmet = platform::text::Trim(tekst);
    if (cifre != 0 && (trimmet.size() > cifre || !tekster::IsDigits(trimmet)))
        return Format("\"%s\" i feltet %s skal bestå af højst %d cifre og intet andet.",
                      tekst.c_str(), Felt(kind).c_str(), static_cast<int>(cifre));
    // The column would refuse it when the run writes, after the questions. It counts code
    // points: the text is stored composed (TekstVaerdi), and a mark no letter holds counts.
    if (const long laengde = importstamdata::TekstLaengde(kind);
        laengde > 0 && platform::text::CodePointCount(tekst) > static_cast<std::size_t>(laengde))
        return Format("Teksten i feltet %s er for lang (højst %ld tegn)%s", Felt(kind).c_str(),
                      laengde,
                      platform::text::Length(tekst) <= static_cast<std::size_t>(laengde)
                          ? ". Et accenttegn, der ikke findes sammen med sit bogstav som ét "
                            "tegn, tæller som et tegn for sig."
                          : ".");
    return {};
}

/// What a value refused by the line rule (importlinje::Beregn) is told as; foersteNr is the
/// number of the line's first file line.
std::string AfvistTekst(const importlinje::Afvisning& a, const std::string& vaerdi,
                        int foersteNr, const importlinje::Resultat& linje, bool medKode)
{
    CBeloebFormat tal;
    switch (a.aarsag)
    {
    case importlinje::Aarsag::NegativMedKode:
        return Format("\"%s\" i feltet %s er negativt. En linje med opslagskode tager kun et "
                      "antal eller beløb over 0 fra filen; ellers gælder det faste tillæg eller "
                      "fradrag.",
                      vaerdi.c_str(), Felt(a.kind).c_str());
    case importlinje::Aarsag::Negativ:
        return Format("\"%s\" i feltet %s gør %s for linjen fra linie %d negativt. Et fradrag "
                      "skrives som et beløb over 0 med fradragets type.",
                      vaerdi.c_str(), Felt(a.kind).c_str(),
                      a.kind == 9 ? "antallet" : "beløbet", foersteNr);
    case importlinje::Aarsag::Udeladt:
        if (a.kind == 10)
            return Format("\"%s\" i feltet %s kommer ikke med: linjen fra linie %d har satsen "
                          "%s%s.",
                          vaerdi.c_str(), Felt(a.kind).c_str(), foersteNr,
                          tal.FormatNoZeroDecimals(linje.sats).c_str(),
                          medKode ? " fra det faste tillæg eller fradrag"
                                  : ", og en linje, der lægges til den, giver kun antal og "
                                    "beløb");
        return Format("\"%s\" i feltet %s kommer ikke med: beløbet for linjen fra linie %d er "
                      "sats × antal, %s × %s = %s. Giv linjen enten et beløb eller antal og "
                      "sats.",
                      vaerdi.c_str(), Felt(a.kind).c_str(), foersteNr,
                      tal.FormatNoZeroDecimals(linje.sats).c_str(),
                      tal.FormatNoZeroDecimals(linje.antal).c_str(),
                      tal.Format(linje.total).c_str());
    }
    return {};
}
} // namespace

bool CImportKoersel::Kontroller(CImportLoenSettings& format)
{
    std::vector<std::pair<int, std::string>> fejl;
    const auto tilfoej = [&fejl](int linjeNr, const std::string& tekst) {
        fejl.emplace_back(linjeNr, tekst);
    };
    const bool harKode = importfil::FindFelt(format, 6) != -1;
    std::map<Noegle, int> personalegrupper;
    for (std::size_t i = 0; i < m_linjer.size(); ++i)
    {
        const ImportLinie& linje = m_linjer[i];
        const auto& [seNr, cprNr] = m_noegler[i];
        const Firma& firma = m_firmaer[seNr];
        const int nr = linje.linjeNr;
        if (seNr.empty())
            tilfoej(nr, "SE-nummeret mangler.");
        else if (!firma.findes)
            tilfoej(nr, Format("Der findes ingen virksomhed med SE-nr %s.", seNr.c_str()));
        else if (firma.ophoert)
            tilfoej(nr, Format("Virksomheden med SE-nr %s er ophørt.", seNr.c_str()));
        if (m_harCpr && cprNr.empty())
            tilfoej(nr, "CPR-nummeret mangler.");
        else if (!m_harCpr && cprNr.empty())
            tilfoej(nr, Format("Medarbejderen med medarbejdernummer %s og SE-nr %s findes ikke.",
                               importfil::TekstVaerdi(linje, format, 2).c_str(), seNr.c_str()));
        else if (const auto lukket = firma.kunAfsluttede.find(cprNr);
                 lukket != firma.kunAfsluttede.end())
            tilfoej(nr, Format("Medarbejderen %s med CPR-nr %s har kun afsluttede lønperioder "
                               "i virksomheden med SE-nr %s og kan ikke oprettes som ny "
                               "medarbejder.",
                               lukket->second.c_str(), cprNr.c_str(), seNr.c_str()));
        else if (m_harCpr && firma.findes && firma.ansatte.count(cprNr) == 0)
        {
            // A new employee is made only from a real CPR number: a mistyped key must not
            // become a foreign employee. A foreign employee is added in the employee list.
            const auto v = cprindtastning::VurderCprNummer(cprNr);
            if (v.fejl == cprindtastning::CprFejl::IkkeTiCifre
                || v.fejl == cprindtastning::CprFejl::UgyldigDato)
                tilfoej(nr, Format("\"%s\" er ikke et gyldigt CPR-nummer (%s), og der er ingen "
                                   "medarbejder med det nummer.",
                                   importfil::TekstVaerdi(linje, format, 1).c_str(),
                                   v.fejl == cprindtastning::CprFejl::IkkeTiCifre
                                       ? "ikke 10 cifre"
                                       : "ingen gyldig fødselsdato"));
        }

        for (const auto& felt : format.felter)
        {
            const int kind = felt->iVaerdi;
            switch (importfil::Klasse(kind))
            {
            case ImportKlasse::Beloeb:
            {
                const std::string tekst = importfil::TekstVaerdi(linje, format, kind);
                const double vaerdi = importfil::RaatBeloeb(linje, format, kind).value_or(0.0);
                if (!importfil::ErBeloeb(tekst, felt->iFormat))
                    tilfoej(nr, Format("\"%s\" i feltet %s er ikke et beløb.", tekst.c_str(),
                                       Felt(kind).c_str()));
                else if (importfil::Decimaler(tekst, felt->iFormat)
                         > static_cast<std::size_t>(CBeloebFormat::kTastedeDecimaler))
                    // The run would round it without a word, as no typed field would.
                    tilfoej(nr, Format("\"%s\" i feltet %s har mere end to decimaler.",
                                       tekst.c_str(), Felt(kind).c_str()));
                else if (vaerdi < -kBeloebGraense || vaerdi > kBeloebGraense)
                    tilfoej(nr, Format("Beløbet \"%s\" i feltet %s ligger uden for "
                                       "±1.000.000.",
                                       tekst.c_str(), Felt(kind).c_str()));
                else if (kind >= 78 && kind <= 81 && std::trunc(vaerdi) != vaerdi)
                    // A count is whole: the run would cut the fraction without a word.
                    tilfoej(nr, Format("Antallet \"%s\" i feltet %s skal være et helt tal.",
                                       tekst.c_str(), Felt(kind).c_str()));
                else if (kind >= 78 && kind <= 81
                         && (std::trunc(vaerdi) < 0.0 || std::trunc(vaerdi) > 255.0))
                    tilfoej(nr, Format("Antallet \"%s\" i feltet %s skal ligge mellem 0 og 255.",
                                       tekst.c_str(), Felt(kind).c_str()));
                else if (vaerdi < 0.0 && !felt->bSummer && !importfil::ErLinjeFelt(kind))
                    // Gathered as the largest value from 0, it would never be taken.
                    tilfoej(nr, Format("Beløbet \"%s\" i feltet %s er negativt. Et felt uden "
                                       "\"Summér og gruppér på feltet\" tager det største "
                                       "beløb fra 0, så et negativt beløb kommer aldrig med.",
                                       tekst.c_str(), Felt(kind).c_str()));
                break;
            }
            case ImportKlasse::Dato:
            {
                const std::string tekst = importfil::TekstVaerdi(linje, format, kind);
                const platform::CDateTime dato = importfil::DatoVaerdi(linje, format, kind);
                if (!platform::text::Trim(tekst).empty()
                    && (!dato.IsValid() || dato.GetOleDate() == 0.0))
                    tilfoej(nr, Format("\"%s\" i feltet %s er ikke en gyldig dato.",
                                       tekst.c_str(), Felt(kind).c_str()));
                break;
            }
            case ImportKlasse::Tekst:
            case ImportKlasse::TrimmetTekst:
                if (const std::string f = TekstFejl(kind, importfil::TekstVaerdi(linje, format,
                                                                                 kind));
                    !f.empty())
                    tilfoej(nr, f);
                break;
            default: break;
            }
        }

        if (!harKode || !firma.findes || cprNr.empty())
            continue;
        const std::string key = importfil::TekstVaerdi(linje, format, 6);
        if (key.empty())
            continue;
        // Found once per employee: it looks through the employee's lines.
        auto gruppe = personalegrupper.find(m_noegler[i]);
        if (gruppe == personalegrupper.end())
            gruppe = personalegrupper
                         .emplace(m_noegler[i], Personalegruppe(format, m_noegler[i]))
                         .first;
        const int persgrp = gruppe->second;
        const CTfStockData* standard = nullptr;
        if (!FindStandardLinje(key, persgrp, seNr, standard))
        {
            FejlIDatabasen();
            return false;
        }
        if (standard == nullptr)
            tilfoej(nr, Format("Opslagskoden \"%s\" findes ikke blandt de faste tillæg og "
                               "fradrag for SE-nr %s og personalegruppen.",
                               key.c_str(), seNr.c_str()));
    }
    // A line with an error of its own is told by that error alone.
    std::set<int> medFejl;
    for (const auto& f : fejl)
        medFejl.insert(f.first);
    for (const auto& ansat : m_ansatLinjer)
        if (!KontrollerLinjer(format, ansat.first, medFejl, fejl))
        {
            FejlIDatabasen();
            return false;
        }
    if (fejl.empty())
        return true;

    std::stable_sort(fejl.begin(), fejl.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string tekst = "Der er fejl i importfilen, og intet er importeret:\n";
    for (std::size_t i = 0; i < fejl.size() && i < kMaxFejlVist; ++i)
        tekst += "\n" + Format("Linie %d: ", fejl[i].first) + fejl[i].second;
    if (fejl.size() > kMaxFejlVist)
        tekst += Format("\n... og %d fejl mere.", static_cast<int>(fejl.size() - kMaxFejlVist));
    ui::Message(tekst, ui::Buttons::Ok, ui::Icon::Error, "Fejl - importen afbrydes");
    return false;
}

bool CImportKoersel::KontrollerLinjer(CImportLoenSettings& format, const Noegle& noegle,
                                      const std::set<int>& medFejl,
                                      std::vector<std::pair<int, std::string>>& fejl)
{
    const std::vector<std::size_t> linjer = AnsatLinjer(noegle);
    std::set<std::size_t> brugte;
    std::optional<int> persgrp;
    for (const EgenLinje& egen : GrupperLinjer(format, linjer))
    {
        brugte.insert(egen.linjer.begin(), egen.linjer.end());
        // A value of a line with an error of its own may be misread: its group is judged
        // once that line is right.
        if (std::any_of(egen.linjer.begin(), egen.linjer.end(), [&](std::size_t i) {
                return medFejl.count(m_linjer[i].linjeNr) != 0;
            }))
            continue;
        if (!egen.kode.empty() && !persgrp)
            persgrp = Personalegruppe(format, noegle);
        const CTfStockData* standard = nullptr;
        importlinje::Resultat beregnet;
        if (!BeregnLinje(egen, persgrp.value_or(0), noegle.first, standard, beregnet))
            return false;
        const int foersteNr = m_linjer[egen.linjer.front()].linjeNr;
        for (const importlinje::Afvisning& a : beregnet.afvist)
        {
            const ImportLinie& linje = m_linjer[egen.linjer[a.linje]];
            const std::string vaerdi = importfil::TekstVaerdi(linje, format, a.kind);
            fejl.emplace_back(linje.linjeNr,
                              AfvistTekst(a, vaerdi, foersteNr, beregnet, !egen.kode.empty()));
        }
    }
    for (std::size_t i : linjer)
    {
        const ImportLinie& linje = m_linjer[i];
        if (brugte.count(i) != 0 || medFejl.count(linje.linjeNr) != 0)
            continue;
        // Without a lookup code a line is written only as GiverLinje has it: a beløb or an
        // antal it carries would be dropped (a rate alone is no amount), and a negative
        // antal or sats beside a beløb would turn its amount around. A negative value is
        // named first, being the likelier mistake.
        const double antal = importfil::TalVaerdi(linje, format, 9);
        const double beloeb = importfil::TalVaerdi(linje, format, 11);
        if (antal == 0.0 && beloeb == 0.0)
            continue;
        int felt = beloeb != 0.0 ? 11 : 9;
        for (int kind : {11, 9, 10})
            if (importfil::TalVaerdi(linje, format, kind) < 0.0)
            {
                felt = kind;
                break;
            }
        fejl.emplace_back(linje.linjeNr,
                          Format("\"%s\" i feltet %s giver ingen linje. Et tillæg eller "
                                 "fradrag uden opslagskode skal have et beløb over 0 eller "
                                 "både antal og sats over 0 (beløbet er da sats × antal), og "
                                 "intet negativt antal, sats eller beløb; et fradrag skrives "
                                 "som et beløb over 0 med fradragets type.",
                                 importfil::TekstVaerdi(linje, format, felt).c_str(),
                                 Felt(felt).c_str()));
    }
    return true;
}
