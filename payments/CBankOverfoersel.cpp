/*
 * Turns a company's pay rows into bank transfer lines and writes such lines to a file. Saml drives
 * the collecting: it checks the debit account and the company, has LaesRaekker read the rows of
 * the marked dates and SamlBankLinjer judge their amounts, and tells the user what is left out or
 * why nothing is made. SkrivBankFil writes the lines it is given in the chosen format. LaesDatoer
 * supplies the dates to choose from, while BankValgAf, RetBankValg and GemBankValg carry the
 * screen's choices from and to the company record.
 */
#include "payments/CBankOverfoersel.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/FilBesked.h"
#include "data/Fletning.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "data/Tekster.h"
#include "payments/BetalingsRaekker.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace text = platform::text;
namespace ui = platform::ui;
using platform::CDateTime;

namespace
{

/// Digits only once outer blanks are gone, at most `hoejst` of them.
bool KunCifre(const std::string& s, std::size_t hoejst)
{
    // Trimmed for the test only: " 1234 " passes with a limit of 4, but the caller's string keeps
    // its blanks.
    const std::string t = text::Trim(s);
    return t.size() <= hoejst && tekster::IsDigits(t);
}

// The pay row's period and what SamlBankLinjer uses of it.
const std::vector<std::string> kBankKolonner = {
    "startdato",      "slutdato",       "dispdato",       "navn",
    "reg_nr",         "bankkonti",      "udbetaling",     "kapitalpension",
    "kapital_reg_nr", "kapital_bankkonti", "pens",        "pens_reg_nr",
    "pens_bankkonti", "amp",            "amp_reg_nr",     "amp_bankkonti"};

std::string Beloeb(double x)
{
    CBeloebFormat f;
    return f.Format(x);
}

} // namespace

std::string BankIndsamling::Advarsel() const
{
    return UdeladtAdvarsel(kUdeladtOverskrift, udeladt, udenKonto);
}

bool HarKonto(const std::string& konto)
{
    return konto.find_first_of("123456789") != std::string::npos;
}

Overfoersel VurderBeloeb(double beloeb)
{
    // Rounded to whole øre before the sign is judged, so 0.004 is Intet and not a payment of 0,00,
    // and -0.004 is not listed as negative.
    const long long oere = std::llround(RoundBeloeb(beloeb) * 100.0);
    return oere == 0 ? Overfoersel::Intet : oere < 0 ? Overfoersel::Negativ : Overfoersel::Betales;
}

Overfoersel VurderPension(double beloeb, const std::string& konto)
{
    // The amount is judged before the account, so a missing account counts only when there is
    // money to send: 0 without an account stays Intet, and -50 stays Negativ.
    const Overfoersel udfald = VurderBeloeb(beloeb);
    return udfald == Overfoersel::Betales && !HarKonto(konto) ? Overfoersel::UdenKonto : udfald;
}

std::string UdeladtPost(const std::string& navn, double beloeb)
{
    return text::ControlToBlank(navn) + ": " + Beloeb(beloeb);
}

std::string UdeladtAdvarsel(const std::string& overskrift,
                            const std::vector<std::string>& udeladt,
                            const std::vector<std::string>& udenKonto)
{
    std::string s;
    const auto liste = [&s](const std::string& hvad, const std::vector<std::string>& poster) {
        if (poster.empty())
            return;
        // Both lists write to the same s, so the blank line between them comes only when the first
        // list had entries.
        s += (s.empty() ? "" : "\n\n") + hvad + "\n";
        for (const auto& p : poster)
            s += "\n" + p;
    };
    liste(overskrift, udeladt);
    liste("Følgende pensionsbeløb har intet kontonummer og kommer ikke med i overførslen:",
          udenKonto);
    return s;
}

std::string KontrolKonto(const std::string& regNr, const std::string& konto,
                         const std::string& hvis)
{
    // The first number that fails ends the check, so the user is told of one at a time. hvis
    // follows the number and says which account is meant, such as "til at hæve fra" from Saml.
    if (!KunCifre(regNr, 4))
        return text::Format("Reg.nr. %s %s skal bestå af højst 4 cifre.", regNr.c_str(),
                            hvis.c_str());
    if (!KunCifre(konto, 10))
        return text::Format("Kontonummeret %s %s skal bestå af højst 10 cifre.", konto.c_str(),
                            hvis.c_str());
    return {};
}

bool KontoErGyldig(const std::string& regNr, const std::string& konto)
{
    // The reg.nr. has its own test for being empty. The account has none, because SamlBankLinjer
    // asks only about accounts in which HarKonto has found a digit.
    return !text::Trim(regNr).empty() && KunCifre(regNr, 4) && KunCifre(konto, 10);
}

std::string KontoFejl(const std::vector<std::string>& medarbejdere)
{
    // An empty text means no refusal, which is how Saml reads it.
    if (medarbejdere.empty())
        return {};
    std::string s = "Der er ikke dannet nogen overførsel. Reg.nr. skal bestå af 1-4 cifre og "
                    "kontonummeret af højst 10 cifre, men det gælder ikke for:\n";
    for (const std::string& m : medarbejdere)
        s += "\n" + m;
    return s;
}

std::string KontoLinje(const std::string& navn, const std::string& regNr,
                       const std::string& konto)
{
    // The quotes make an empty number or stray blanks visible to the user, and control characters
    // become blanks so that an entry stays on one line.
    return text::ControlToBlank(navn) + ": reg.nr. \"" + text::ControlToBlank(regNr)
           + "\", konto \"" + text::ControlToBlank(konto) + "\"";
}

BankIndsamling SamlBankLinjer(const std::vector<CMedarbejderData>& raekker,
                              const CBankdage& bankdage, bool medPension)
{
    BankIndsamling ud;
    std::vector<std::string> forkerte;
    // The rows of a run share few disposition dates: the bank day is looked up per date.
    CDateTime dispdato;
    CDateTime overfoersel;
    bool kendt = false;
    for (const auto& r : raekker)
    {
        // Only the latest date is remembered, so rows should come sorted by date, as LaesRaekker
        // gives them: 31-01, 31-01, 28-02 makes two lookups. kendt forces the first one, and the
        // status is compared too, so that equal numbers with different status are not taken for
        // the same date.
        if (!kendt || r.dispdato.GetOleDate() != dispdato.GetOleDate()
            || r.dispdato.GetStatus() != dispdato.GetStatus())
        {
            dispdato = r.dispdato;
            overfoersel = bankdage.GetTransferDay(r.dispdato);
            kendt = true;
        }
        const auto linje = [&](CBankLinje::Slags slags, const std::string& reg,
                               const std::string& konto, double beloeb) {
            // A line with a refused account is still added. Saml counts the lines before it looks
            // at fejl, so the user hears of the wrong account and not that there is nothing to
            // pay. A caller must therefore check fejl before using linjer.
            if (!KontoErGyldig(reg, konto))
                forkerte.push_back(KontoLinje(r.navn, reg, konto));
            ud.linjer.push_back({slags, r.navn, r.cpr_nr, reg, konto, overfoersel, r.dispdato,
                                 beloeb});
        };
        // Net pay of 0 or less, or net pay without an account (paid another way), is simply
        // nothing to transfer.
        if (r.udbetaling > 0.0 && HarKonto(r.bankkonti))
            linje(CBankLinje::Slags::Loen, r.reg_nr, r.bankkonti, r.udbetaling);
        // Without medPension the pension amounts are not judged at all, so negative ones and those
        // without an account are not listed either.
        if (!medPension)
            continue;
        // Refers to the row's own strings, so it must not outlive this turn of the loop. Its order
        // is the order of the pension lines after the net pay.
        const struct
        {
            double beloeb;
            const std::string& reg;
            const std::string& konto;
        } pensioner[] = {{r.kapitalpension, r.kapital_reg_nr, r.kapital_bankkonti},
                         {r.pens, r.pens_reg_nr, r.pens_bankkonti},
                         {r.amp, r.amp_reg_nr, r.amp_bankkonti}};
        for (const auto& p : pensioner)
            switch (VurderPension(p.beloeb, p.konto))
            {
            case Overfoersel::Intet:
                break;
            case Overfoersel::Negativ:
                ud.udeladt.push_back(UdeladtPost(r.navn, p.beloeb));
                break;
            case Overfoersel::UdenKonto:
                ud.udenKonto.push_back(UdeladtPost(r.navn, p.beloeb));
                break;
            case Overfoersel::Betales:
                linje(CBankLinje::Slags::Pension, p.reg, p.konto, p.beloeb);
                break;
            }
    }
    // An employee with several refused accounts is listed once for each of them.
    ud.fejl = KontoFejl(forkerte);
    return ud;
}

std::vector<DateretBetaling> DateredeBetalinger(const std::vector<CBankLinje>& linjer)
{
    std::vector<DateretBetaling> betalinger;
    betalinger.reserve(linjer.size());
    // The transfer day is used and not the disposition date: a disposition date of today can have
    // a transfer day that is already past.
    for (const CBankLinje& l : linjer)
        betalinger.push_back({betalingsraekker::Navn(l.cprNr, l.navn), l.overfoersel});
    return betalinger;
}

BankValg BankValgAf(const CFirmaData& firma)
{
    // A stored number that names no format is shown as the letter, so the screen still has a
    // choice to mark.
    const bankfiler::Beskrivelse* lagret = bankfiler::FindLagret(firma.bankeksport);
    return {firma.regnr,    firma.konto,
            firma.underskrift, firma.bankpens,
            lagret != nullptr ? lagret->format : bankfiler::Format::Brev, firma.bankansitegn};
}

void RetBankValg(const BankValg& vist, const BankValg& valg, CFirmaData& rettet)
{
    // Each choice is compared with what was shown, not with rettet, so a field the user left alone
    // keeps the value rettet holds, even if that differs from the screen.
    if (valg.regnr != vist.regnr)
        rettet.regnr = numre::PadRegNr(valg.regnr);
    if (valg.konto != vist.konto)
        rettet.konto = numre::PadKontoNr(valg.konto);
    if (valg.underskrift != vist.underskrift)
        rettet.underskrift = text::Left(valg.underskrift, 70);
    if (valg.medPension != vist.medPension)
        rettet.bankpens = valg.medPension;
    // When BankValgAf showed Brev for an unknown stored number and the user leaves it so, the two
    // agree and the stored number stays untouched.
    if (valg.format != vist.format)
        rettet.bankeksport = static_cast<std::int32_t>(valg.format);
    if (valg.ansi != vist.ansi)
        rettet.bankansitegn = valg.ansi;
}

BankGemning GemBankValg(CLoenDatabase* db, VistFirma& vistFirma, const CFirmaData& laest,
                        const BankValg& vist, const BankValg& valg, CFirmaData& firma)
{
    // Under the look the tab read the company under.
    const platform::db::CAendring aendringsnavn("GemBankValg", vistFirma.stand);
    firma = laest;
    // The changes are given as a function of the row, not made in firma beforehand, so that they
    // can be laid over the row GemRettet passes in.
    return CVirksomhedsdataTabel(db).GemRettet(
        vistFirma, firma, [&](CFirmaData& rettet) { RetBankValg(vist, valg, rettet); },
        {"Bankoplysningerne kunne ikke gemmes i databasen.", lagring::kVinduetLukkes,
         "De gemte værdier vises nu."});
}

std::optional<std::vector<CBankOverfoersel::Dato>>
CBankOverfoersel::LaesDatoer(const std::string& seNr)
{
    // Only the columns the list uses; a current row is recalculated when read, so its
    // pension amounts come from the row read whole.
    CMedarbejdereTabel tabel(m_db);
    std::vector<CMedarbejderData> raekker;
    if (!tabel.ReadColumnsAll({"dispdato", "kapitalpension", "pens", "amp"},
                              "where se_nr = ? order by dispdato desc", {seNr}, raekker))
        return std::nullopt;
    std::vector<Dato> datoer;
    std::map<double, double> pension;
    for (const CMedarbejderData& r : raekker)
    {
        const CDateTime& dispdato = r.dispdato;
        // 0.0 marks a row without a usable date, which is skipped. The time of day is cut off, so
        // that rows from the same day share one key.
        const double d = dispdato.IsValid() ? dispdato.DateOnly().GetOleDate() : 0.0;
        if (d == 0.0)
            continue;
        // In rows without nyeste each amount is rounded before adding, so that fractions below
        // half an øre cannot add up to a pension: three amounts of 0.004 give 0, not 0.012.
        const double beloeb = r.nyeste ? r.kapitalpension + r.pens + r.amp
                                       : RoundBeloeb(r.kapitalpension) + RoundBeloeb(r.pens)
                                             + RoundBeloeb(r.amp);
        // Must be asked before pension[d] below creates the entry. Each date is added at its first
        // row, so the list keeps the statement's order.
        if (pension.find(d) == pension.end())
            datoer.push_back({dispdato.DateOnly(), false});
        pension[d] += beloeb;
    }
    // Waits until all rows are added, since a later row can bring a date back to 0: 500 and -500
    // give false.
    for (auto& d : datoer)
        d.harPension = pension[d.dato.GetOleDate()] > 0.0;
    return datoer;
}

const std::vector<std::string>& CBankOverfoersel::Kolonner()
{
    return kBankKolonner;
}

std::optional<std::vector<CMedarbejderData>>
CBankOverfoersel::LaesRaekker(const std::string& seNr, const std::vector<CDateTime>& datoer,
                              std::string* ikkeMed)
{
    std::vector<CMedarbejderData> raekker;
    // Without dates the condition below would end in "and ()", which is not valid SQL.
    if (datoer.empty())
        return raekker;
    std::string sql = "where se_nr = ? and (";
    // The values must stand in the order of the question marks: the company first, then two for
    // each date.
    platform::db::Params params = {seNr};
    for (std::size_t i = 0; i < datoer.size(); ++i)
    {
        sql += i ? " or " : "";
        // From midnight up to, but not including, the next midnight, so a stored time of day still
        // matches: day 45000 takes 45000.0 to just below 45001.0.
        sql += "(dispdato >= ? and dispdato < ?)";
        params.push_back(datoer[i].DateOnly().GetOleDate());
        params.push_back(datoer[i].DateOnly().GetOleDate() + 1.0);
    }
    sql += ") order by dispdato";
    CMedarbejdereTabel tabel(m_db);
    using Kind = CMedarbejdereTabel::ColumnRowKind;
    // Part of the rows would pay part of the staff unseen: a read error of the rows gives
    // nothing. A current row is read whole and recalculated just before it is handed over,
    // so a read that failed in between is that employee's: they are left out and named.
    laesefejl::CKoersel koersel(m_db->GetDatabase());
    // One mark for each place in raekker, since rows are not taken out while the table is still
    // filling the list.
    std::vector<bool> ulaest;
    // The rows are held once, in the table's own list sized from the row count; those
    // left out are taken out of it in place.
    if (!tabel.ReadColumnsAll(kBankKolonner, sql, params, raekker,
                              [&](std::size_t index, Kind kind) {
                                  if (index >= ulaest.size())
                                      ulaest.resize(index + 1);
                                  // Here the row has already been read, so Fejlet must be asked
                                  // before NaesteMedarbejder moves on to the next employee. In the
                                  // opposite order a failure would not be tied to the row it
                                  // belongs to.
                                  ulaest[index] = kind != Kind::Columns && koersel.Fejlet();
                                  koersel.NaesteMedarbejder();
                              }))
    {
        // The causes are added to the text here, while the normal end below replaces it, so a
        // caller should pass an empty string.
        if (ikkeMed != nullptr)
            for (const std::string& aarsag : koersel.Aarsager())
                *ikkeMed += "\n\nÅrsag:\n" + aarsag;
        return std::nullopt;
    }
    // beholdt is the next free place and never passes i, so the order is kept. With rows A, B, C
    // and B unread, C moves from place 2 to 1, and the resize to 2 drops what is left.
    std::size_t beholdt = 0;
    for (std::size_t i = 0; i < raekker.size(); ++i)
    {
        if (i < ulaest.size() && ulaest[i])
        {
            koersel.IkkeGjort(betalingsraekker::Navn(raekker[i]));
            continue;
        }
        // Avoids moving a row onto itself, which could leave its strings with unspecified
        // contents.
        if (beholdt != i)
            raekker[beholdt] = std::move(raekker[i]);
        ++beholdt;
    }
    raekker.resize(beholdt);
    // A caller that passes no text could not learn that someone is missing, so it gets no list at
    // all instead of a shortened one.
    if (ikkeMed != nullptr)
        *ikkeMed = koersel.Rapport("Ikke med, fordi deres oplysninger ikke kunne læses (de "
                                   "skal betales på anden måde)");
    else if (!koersel.IkkeGjorte().empty())
        return std::nullopt;
    return raekker;
}

bool CBankOverfoersel::Saml(const Anmodning& anmodning, const CBankdage& bankdage,
                            const std::string& ikkeDannet, BankIndsamling& ud)
{
    // Cleared first, so that an early refusal leaves no lines from a previous run. Later refusals
    // can leave lines in ud, so they may be used only when the result is true.
    ud = {};
    // Shows a text if there is one and answers whether it did, so an empty text lets the run go
    // on.
    const auto afvist = [](const std::string& besked) {
        if (besked.empty())
            return false;
        ui::Message(besked, ui::Buttons::Ok, ui::Icon::Warning, "Fejl");
        return true;
    };
    if (afvist(KontrolKonto(anmodning.regNr, anmodning.konto, "til at hæve fra")))
        return false;
    // The number the screen shows may have gone to another company meanwhile: its pay rows
    // are never paid from this one's tab.
    CFirmaData firma;
    bool firmaFejlet = false;
    if (anmodning.firma
        && !CVirksomhedsdataTabel(m_db).ReadVist(*anmodning.firma, &firma, &firmaFejlet))
    {
        // Two failures are kept apart: a company that is gone or renumbered is told here, while a
        // failed read ends the run without a message from this method.
        if (!firmaFejlet)
            ui::Warning(std::string(lagring::kFirmaVaek) + " " + ikkeDannet);
        return false;
    }
    std::string ikkeLaest;
    const auto raekker = LaesRaekker(anmodning.seNr, anmodning.datoer, &ikkeLaest);
    if (!raekker)
    {
        ui::Message(CMedarbejdereTabel::kLaesefejl + ikkeLaest, ui::Buttons::Ok,
                    ui::Icon::Error, "Fejl");
        return false;
    }
    ud = SamlBankLinjer(*raekker, bankdage, anmodning.medPension);
    // Set after the assignment above, which replaces the whole of ud. NogetLaest is asked before
    // FandtNoget, so that failed reads are given as the cause and not dates without payments.
    ud.ikkeLaest = ikkeLaest;
    // Nothing to pay is told before anything else: a letter or file without a payment
    // would ask the bank for nothing.
    if (!betalingsraekker::NogetLaest(ud.linjer.size(), ikkeLaest, ikkeDannet)
        || !FandtNoget(ud.linjer.size(),
                       "Der er ingen betalinger på de markerede dispositionsdatoer.",
                       ikkeDannet))
        return false;
    if (afvist(ud.fejl))
        return false;
    // Comes after the checks that stop the run, so it is shown only when a transfer can be made.
    // It does not stop anything itself.
    if (const std::string advarsel = ud.Advarsel(); !advarsel.empty())
        ui::Message(advarsel, ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
    return true;
}

std::string BankFilFejl(bankfiler::Format format, const std::filesystem::path& path)
{
    return skrivefejl::MedFilAarsag(bankfiler::Beskriv(format).fejl, path);
}

bool SkrivBankFil(bankfiler::Format format, const std::vector<CBankLinje>& linjer,
                  const bankfiler::Afsender& afsender, const std::filesystem::path& path,
                  std::string* afvist)
{
    namespace file = platform::file;
    const bankfiler::Beskrivelse& beskrivelse = bankfiler::Beskriv(format);
    // The letter is printed, never written.
    if (beskrivelse.skriv == nullptr)
        return false;
    // def is empty for a format with a single file, and the writing below goes by that.
    const auto [data, def] = bankfiler::Filnavne(beskrivelse, path);
    const bankfiler::Filer filer = beskrivelse.skriv(linjer, afsender);
    // The whole content is made and judged before anything is written, so a refused number leaves
    // files already at the path as they were.
    if (!filer.fejl.empty())
    {
        if (afvist != nullptr)
            *afvist = filer.fejl;
        return false;
    }
    if (!file::WriteAllReplacing(data, filer.data))
        return false;
    if (def.empty() || file::WriteAllReplacing(def, filer.def))
        return true;
    // Both files or neither: a data file without its definitions cannot be imported.
    std::error_code ec;
    // This form of remove reports through ec and does not throw for a file system error, so the
    // caller still gets false if the data file cannot be removed.
    std::filesystem::remove(data, ec);
    return false;
}
