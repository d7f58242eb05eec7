#include "payments/NetsOverfoersel.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/FilBesked.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/Talfelter.h"
#include "payments/BetalingsRaekker.h"
#include "payments/CBankOverfoersel.h"
#include "platform/MessageHook.h"
#include "platform/Tekstfelt.h"
#include "platform/Text.h"

#include <cctype>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <set>

namespace text = platform::text;
namespace ui = platform::ui;
using platform::CDateTime;

namespace
{

std::string Nul(long v, int w)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", w, v);
    return buf;
}

/// An amount in whole øre, rounded as amounts are: what a record says and what the totals
/// add up, so that they always agree.
long long OereTal(double beloeb)
{
    return std::llround(RoundBeloeb(beloeb) * 100.0);
}

/// A ten-character CPR field.
std::string Cpr(const CMedarbejderData& r)
{
    return text::Tekstfelt(r.cpr_nr, 10);
}

/// "%Y%m%d", or eight zeros for no date, so that the record keeps its length.
std::string D8(const CDateTime& d)
{
    return d.GetOleDate() > 0 ? d.Format("%Y%m%d") : "00000000";
}

bool Begynder(const std::string& s, const char* prefix)
{
    const std::string p = prefix;
    return s.size() >= p.size() && text::ToLower(s.substr(0, p.size())) == p;
}

bool ErCifre(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

struct Ordning
{
    const char* liste;
    double beloeb;
    const std::string& bank;
    /// The report format chosen for the scheme (1 PensionDanmark).
    int format;
    const std::string& reg;
    const std::string& konto;
};

constexpr int kPensionDanmark = 1;

/// One pass over the rows: sections per company and disposition date.
class CBygger
{
public:
    CBygger(const std::map<std::string, CFirmaData>& firmaer, const NetsValg& valg,
            NetsLeverance& ud)
        : m_firmaer(firmaer), m_valg(valg), m_ud(ud)
    {
    }

    enum class Pass
    {
        Loen,
        Pension,
        PenSam,
        Pka,
        PensionDanmark
    };

    void Koer(Pass pass, const std::vector<CMedarbejderData>& raekker)
    {
        m_pass = pass;
        m_aaben = false;
        const CMedarbejderData* forrige = nullptr;
        for (const auto& r : raekker)
        {
            if (!forrige || forrige->se_nr != r.se_nr || !(forrige->dispdato == r.dispdato))
            {
                if (m_aaben)
                    Slut(*forrige);
                const auto it = m_firmaer.find(r.se_nr);
                m_firma = it != m_firmaer.end() ? it->second : CFirmaData();
            }
            forrige = &r;
            if (m_valg.firmaer.count(r.se_nr))
                Raekke(r);
        }
        if (m_aaben)
            Slut(*forrige);
    }

    long antal = 0;
    /// In øre.
    long long total = 0;
    /// The amounts of the file, each whole in its field or refused.
    CTalfelter tal;

    /// An amount of øre as a field of w characters: digits alone (a negative amount is
    /// refused), or with the sign after them.
    std::string Oere(long long oere, std::size_t w, const std::string& hvem,
                     text::Fortegn fortegn = text::Fortegn::Ingen)
    {
        return tal.Felt(static_cast<double>(oere), w, {.fortegn = fortegn},
                        static_cast<double>(oere) / 100.0, hvem);
    }
    /// Employees and companies whose account cannot go into the file.
    std::vector<std::string> forkerte;

private:
    /// A registration and account number as the record carries them, each whole in its
    /// field of 4 and 10 digits. One that cannot go into the file is listed with its holder
    /// (and the file is then not made); with tomTilladt an empty number stands (it is
    /// written as zeros where only the other one counts).
    std::string Numre(const std::string& navn, const std::string& reg, const std::string& konto,
                      bool tomTilladt = false)
    {
        const auto r = numre::NummerIFelt(reg, 4);
        const auto k = numre::NummerIFelt(konto, 10);
        const bool gyldig = r && k
                            && (tomTilladt ? ::KontrolKonto(reg, konto, "").empty()
                                           : KontoErGyldig(reg, konto));
        const std::string linje = KontoLinje(navn, reg, konto);
        if (!gyldig
            && std::find(forkerte.begin(), forkerte.end(), linje) == forkerte.end())
            forkerte.push_back(linje);
        return r.value_or("0000") + k.value_or(std::string(10, '0'));
    }

    std::string Oere(double beloeb, std::size_t w, const CMedarbejderData& r,
                     text::Fortegn fortegn = text::Fortegn::Ingen)
    {
        // The amount itself goes with the øre, so that one that rounds to 0 keeps its sign.
        return tal.Felt(static_cast<double>(OereTal(beloeb)), w, {.fortegn = fortegn}, beloeb,
                        betalingsraekker::Navn(r));
    }
    /// A pension amount of 12 digits with its sign after them.
    std::string OereMedFortegn(double beloeb, const CMedarbejderData& r)
    {
        return Oere(beloeb, 13, r, text::Fortegn::Efter);
    }
    /// A percentage in hundredths as a field of w digits without sign (12,5 % as 1250).
    std::string Procent(double pct, std::size_t w, const CMedarbejderData& r)
    {
        return tal.Felt(static_cast<double>(OereTal(pct)), w, {.fortegn = text::Fortegn::Ingen},
                        pct, betalingsraekker::Navn(r), CTalfelter::Indhold::Procentsats);
    }

    bool Info() const { return m_pass != Pass::Loen && m_pass != Pass::Pension; }

    /// The company's account, paid from.
    std::string Firmakonto() { return Numre(m_firma.navn, m_firma.regnr, m_firma.konto, true); }

    /// A record of fields already in the file's code page, each at its width.
    void Skriv(const std::string& record) { m_ud.fil += record + "\r\n"; }

    /// The company's SE number as its field holds it; one that is not 8 digits stops the file.
    std::string Se(const std::string& se)
    {
        if (m_ud.fejl.empty() && (se.size() != 8 || !ErCifre(se)))
            m_ud.fejl = "SE-nummeret \"" + se + "\" har ikke 8 cifre. Der dannes ingen fil.";
        return text::Tekstfelt(se, 8);
    }

    void Start(const CMedarbejderData& r)
    {
        const std::string hale = r.dispdato.Format("%d%m%y") + Firmakonto() +
                                 m_valg.leverandoer + Se(r.se_nr) + std::string(13, '0');
        if (Info())
            Skriv("OSA601500" + std::string(22, '0') + hale);
        else
            Skriv(std::string("OS2") + (m_pass == Pass::Loen ? "10" : "90") +
                  std::string(26, '0') + hale);
        m_aaben = true;
        m_sektionAntal = 0;
        m_sektionTotal = 0;
        m_nr = 0;
    }

    void Slut(const CMedarbejderData& r)
    {
        const std::string hale = Nul(m_sektionAntal, 10) +
                                 Oere(m_sektionTotal, 12, "virksomheden " + m_firma.navn) +
                                 r.dispdato.Format("%d%m%y") + Firmakonto() +
                                 m_valg.leverandoer + Se(r.se_nr) + std::string(13, '0');
        if (Info())
            Skriv("OST601500" + hale);
        else
            Skriv(std::string("OS8") + (m_pass == Pass::Loen ? "10" : "90") + "0000" + hale);
        m_aaben = false;
    }

    void Taelle(long long oere)
    {
        ++m_sektionAntal;
        m_sektionTotal += oere;
        ++antal;
        total += oere;
    }

    /// True when an amount goes into the file as VurderBeloeb (or, paid to an account,
    /// VurderPension) judges it: above 0,00. One below (a correction) is left out and named
    /// in udeladt, a payment to no account in udenKonto.
    bool Medtag(const CMedarbejderData& r, Overfoersel udfald, double beloeb)
    {
        if (udfald == Overfoersel::Negativ)
            m_ud.udeladt.push_back(UdeladtPost(r.navn, beloeb));
        else if (udfald == Overfoersel::UdenKonto)
            m_ud.udenKonto.push_back(UdeladtPost(r.navn, beloeb));
        return udfald == Overfoersel::Betales;
    }

    bool Medtag(const CMedarbejderData& r, double beloeb)
    {
        return Medtag(r, VurderBeloeb(beloeb), beloeb);
    }

    void Liste(const CMedarbejderData& r, const std::string& type, double beloeb)
    {
        CBeloebFormat f;
        m_ud.liste.push_back(numre::FormatSeNr(r.se_nr) + "\t" +
                             numre::FormatCprNr(r.cpr_nr) + "\t" +
                             text::ControlToBlank(r.navn) + "\t" +
                             r.dispdato.Format("%#d.%#m") + "\t" + type + "\t" + f.Format(beloeb));
        m_ud.listeTotal += beloeb;
    }

    void Betaling(const CMedarbejderData& r, bool pension, const std::string& reg,
                  const std::string& konto, double beloeb, const char* listeType)
    {
        const std::string reference =
            text::ControlToBlank(r.medarbnr.empty() ? r.cpr_nr : r.medarbnr);
        const std::string modtager = Numre(r.navn, reg, konto);
        if (text::Length(reference) > 13 && m_ud.fejl.empty())
            m_ud.fejl = "Referencen \"" + reference + "\" for " + r.navn +
                        " er længere end 13 tegn. Der dannes ingen fil.";
        Skriv(std::string(pension ? "OS590" : "OS510") + modtager + Oere(beloeb, 12, r) +
              r.dispdato.Format("%d%m%y") + Firmakonto() +
              text::Tekstfelt(pension ? "Pension" : "Løn", 8) + text::Tekstfelt(reference, 13) +
              "00000000");
        m_ud.betalinger.push_back({betalingsraekker::Navn(r), r.dispdato});
        Liste(r, listeType, beloeb);
    }

    void Raekke(const CMedarbejderData& r)
    {
        const Ordning ordninger[] = {
            {"AM-Pension", r.amp, r.amp_bank, r.amp_indberet_format, r.amp_reg_nr,
             r.amp_bankkonti},
            {"Anden pension", r.pens, r.pens_bank, r.pens_indberet_format, r.pens_reg_nr,
             r.pens_bankkonti},
            {"Pensionsordning", r.kapitalpension, r.kapital_bank, r.kapital_indberet_format,
             r.kapital_reg_nr, r.kapital_bankkonti}};
        switch (m_pass)
        {
        case Pass::Loen:
            // Only what the bank can pay: a positive amount to an account with a digit 1-9;
            // net pay without an account is paid another way.
            if (OereTal(r.udbetaling) <= 0 || !HarKonto(r.bankkonti))
                return;
            Aabn(r);
            Betaling(r, false, r.reg_nr, r.bankkonti, r.udbetaling, "Løn");
            Taelle(OereTal(r.udbetaling));
            return;
        case Pass::Pension:
        {
            // Pensionsordning, Arbejdsmarkedspension, Anden pension, as the bank letter, and
            // judged as it judges them.
            const Ordning* raekkefoelge[] = {&ordninger[2], &ordninger[0], &ordninger[1]};
            long long sum = 0;
            bool nogen = false;
            for (const Ordning* o : raekkefoelge)
            {
                if (!Medtag(r, VurderPension(o->beloeb, o->konto), o->beloeb))
                    continue;
                Aabn(r);
                Betaling(r, true, o->reg, o->konto, o->beloeb, o->liste);
                sum += OereTal(o->beloeb);
                nogen = true;
            }
            if (nogen)
                Taelle(sum);
            return;
        }
        case Pass::PenSam:
        {
            const std::string kode = PenSamKode(r.amp_bank);
            if (kode.empty() || !Medtag(r, r.amp))
                return;
            Aabn(r);
            ++m_nr;
            Skriv("OSI6015000" + Nul(m_nr, 7) + "0300700460" + kode + "     4  " +
                  Cpr(r) + std::string(30, ' ') + OereMedFortegn(r.amp, r) +
                  D8(r.startdato) + D8(r.slutdato) + "     " +
                  std::string(12, '0') + "  ");
            Skriv("OSI6015001" + Nul(m_nr, 7) + "20090101" + std::string(35, ' ') +
                  "00000000000000200000000" +
                  D8(r.ophoerdato) +
                  std::string(37, ' '));
            Skriv("OSI6015002" + Nul(m_nr, 7) + std::string(70, '0') +
                  Procent(r.amp_egen_pct + r.amp_firma_pct, 4, r) + std::string(12, '0') +
                  "     " + std::string(20, '0'));
            Liste(r, "PenSam " + kode, r.amp);
            Taelle(OereTal(r.amp));
            return;
        }
        case Pass::Pka:
            // The first scheme to PKA with an amount to tell.
            for (const auto& o : ordninger)
            {
                if (!Begynder(o.bank, "pka") || !Medtag(r, o.beloeb))
                    continue;
                Aabn(r);
                ++m_nr;
                Skriv("OSI6015000" + Nul(m_nr, 7) + "0101151525" + std::string(13, ' ') +
                      Cpr(r) + std::string(30, ' ') + OereMedFortegn(o.beloeb, r) +
                      D8(r.startdato) + D8(r.slutdato) + "     " + std::string(12, '0') + "  ");
                Liste(r, "PKA pension", o.beloeb);
                Taelle(OereTal(o.beloeb));
                return;
            }
            return;
        case Pass::PensionDanmark:
        {
            // The last scheme whose report format is PensionDanmark with an amount to tell:
            // one without (0,00) does not hide one paid. The format chosen decides, never
            // the company's name.
            const Ordning* valgt = nullptr;
            for (const auto& o : ordninger)
                if (o.format == kPensionDanmark && Medtag(r, o.beloeb))
                    valgt = &o;
            if (!valgt)
                return;
            Aabn(r);
            ++m_nr;
            const std::string konto = Numre(r.navn, valgt->reg, valgt->konto, true);
            Skriv("OSI6015000" + Nul(m_nr, 7) + "0101865900" + std::string(13, ' ') +
                  Cpr(r) + Cpr(r) + std::string(20, ' ') +
                  OereMedFortegn(valgt->beloeb, r) + r.startdato.Format("%Y%m%d") +
                  r.slutdato.Format("%Y%m%d") + konto.substr(konto.size() - 5) +
                  std::string(12, '0') + "  ");
            Liste(r, "PensionDanmark", valgt->beloeb);
            Taelle(OereTal(valgt->beloeb));
            return;
        }
        }
    }

    void Aabn(const CMedarbejderData& r)
    {
        if (!m_aaben)
            Start(r);
    }

    const std::map<std::string, CFirmaData>& m_firmaer;
    const NetsValg& m_valg;
    NetsLeverance& m_ud;
    Pass m_pass = Pass::Loen;
    CFirmaData m_firma;
    bool m_aaben = false;
    long m_sektionAntal = 0;
    long long m_sektionTotal = 0;
    long m_nr = 0;
};

} // namespace

std::string PenSamKode(const std::string& selskab)
{
    if (!Begynder(selskab, "pensam"))
        return {};
    if (selskab.size() >= 11 && ErCifre(selskab.substr(6, 5)))
        return selskab.substr(6, 5);
    return "20115";
}

NetsLeverance BygNetsLeverance(const std::vector<CMedarbejderData>& raekker,
                               const std::map<std::string, CFirmaData>& firmaer,
                               const NetsValg& valg)
{
    NetsLeverance ud;
    if (valg.leverandoer.size() != 8 || !ErCifre(valg.leverandoer))
    {
        ud.fejl = "Dataleverandørens SE-nummer skal have 8 cifre. Der dannes ingen fil.";
        return ud;
    }
    CBygger b(firmaer, valg, ud);
    ud.fil = "OS121" + text::Tekstfelt("PBS-OVERFØRSEL", 14) + "000000000" +
             valg.fra.Format("%d.%m.%y") + " - " + valg.til.Format("%d.%m.%y") + " 000" +
             valg.leverandoer + std::string(21, '0') + "\r\n";
    using Pass = CBygger::Pass;
    if (valg.penSam)
        b.Koer(Pass::PenSam, raekker);
    else if (valg.pka)
        b.Koer(Pass::Pka, raekker);
    else if (valg.pensionDanmark)
        b.Koer(Pass::PensionDanmark, raekker);
    else
    {
        b.Koer(Pass::Loen, raekker);
        if (valg.medPension)
            b.Koer(Pass::Pension, raekker);
    }
    ud.antal = b.antal;
    ud.fil += "OS9290000" + Nul(b.antal, 10) + b.Oere(b.total, 12, "hele leverancen") + "000000" +
              std::string(14, '9') + valg.leverandoer + std::string(21, '0') + "\r\n";
    if (ud.fejl.empty())
        ud.fejl = b.tal.Fejl();
    if (ud.fejl.empty())
        ud.fejl = KontoFejl(b.forkerte);
    return ud;
}

bool LaesNetsRaekker(CLoenDatabase* db, const platform::CDateTime& fra,
                     const platform::CDateTime& til, std::vector<CMedarbejderData>& raekker,
                     std::map<std::string, CFirmaData>& firmaer, laesefejl::CKoersel& koersel)
{
    if (!betalingsraekker::LaesHver(db,
                                    "select * from %s where dispdato >= ? and dispdato < ? "
                                    "order by se_nr, dispdato",
                                    {fra.DateOnly().GetOleDate(), til.DateOnly().GetOleDate() + 1.0},
                                    raekker, koersel))
        return false;
    // A company whose record could not be read has no account to pay from: its employees
    // are left out. One without a record pays from none, as the file's check then says.
    CVirksomhedsdataTabel firmaTabel(db);
    std::set<std::string> ulaeste;
    for (const auto& row : raekker)
        if (!firmaer.count(row.se_nr) && !ulaeste.count(row.se_nr))
        {
            koersel.NaesteMedarbejder();
            if (!firmaTabel.ReadBySeNr(row.se_nr, &firmaer[row.se_nr]) && koersel.Fejlet())
            {
                firmaer.erase(row.se_nr);
                ulaeste.insert(row.se_nr);
            }
        }
    if (ulaeste.empty())
        return true;
    std::vector<CMedarbejderData> med;
    for (CMedarbejderData& r : raekker)
        if (ulaeste.count(r.se_nr))
            koersel.IkkeGjort(betalingsraekker::Navn(r));
        else
            med.push_back(std::move(r));
    raekker = std::move(med);
    return true;
}

NetsLeverance DanNetsLeverance(CLoenDatabase* db, const NetsValg& valg)
{
    laesefejl::CKoersel koersel(db->GetDatabase());
    std::vector<CMedarbejderData> raekker;
    std::map<std::string, CFirmaData> firmaer;
    if (!LaesNetsRaekker(db, valg.fra, valg.til, raekker, firmaer, koersel))
    {
        NetsLeverance ud;
        ud.fejl = CMedarbejdereTabel::kLaesefejlIngenFil;
        for (const std::string& aarsag : koersel.Aarsager())
            ud.fejl += "\n\n" + aarsag;
        return ud;
    }
    NetsLeverance ud = BygNetsLeverance(raekker, firmaer, valg);
    ud.ikkeMed = koersel.Rapport("Ikke med i filen, fordi deres oplysninger ikke kunne læses "
                                 "(de skal betales på anden måde)");
    return ud;
}

std::optional<NetsLeverance> SamlNetsLeverance(CLoenDatabase* db, const NetsValg& valg,
                                               const std::string& ikkeDannet)
{
    NetsLeverance ud = DanNetsLeverance(db, valg);
    if (!ud.fejl.empty())
    {
        ui::Message(ud.fejl, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return std::nullopt;
    }
    // A delivery of pension information holds no payment, only its records: it is made
    // whenever it holds any.
    const bool oplysninger = valg.penSam || valg.pka || valg.pensionDanmark;
    const auto antal = static_cast<std::size_t>(ud.antal);
    if (!betalingsraekker::NogetLaest(antal, ud.ikkeMed, ikkeDannet)
        || !FandtNoget(antal,
                       oplysninger ? "Der er ingen pensionsoplysninger i perioden for de "
                                     "medtagne virksomheder."
                                   : "Der er ingen betalinger i perioden for de medtagne "
                                     "virksomheder.",
                       ikkeDannet))
        return std::nullopt;
    const std::string advarsel =
        UdeladtAdvarsel(oplysninger ? "Følgende pensionsbeløb er negative og kommer ikke med i "
                                      "oplysningerne til pensionsselskabet:"
                                    : kUdeladtOverskrift,
                        ud.udeladt, ud.udenKonto);
    if (!advarsel.empty())
        ui::Message(advarsel, ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
    return ud;
}
