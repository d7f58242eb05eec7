#include "payments/BankFiler.h"

#include "data/CBeloebFormat.h"
#include "data/Numre.h"
#include "data/Talfelter.h"
#include "platform/FileIo.h"
#include "platform/Tekstfelt.h"
#include "platform/Text.h"

#include <cstdio>
#include <iterator>
#include <string_view>

namespace bankfiler
{

namespace text = platform::text;

namespace
{

constexpr const char* kCrLf = "\r\n";

/// The program's text in the file's code page: DOS (850) or Windows (1252).
std::string Kode(const std::string& utf8, bool oem)
{
    return oem ? text::ToDos(utf8).bytes : text::ToCp1252(utf8).bytes;
}

std::string Q(const std::string& s)
{
    return "\"" + s + "\"";
}

std::string Blanke(std::size_t n)
{
    return std::string(n, ' ');
}

/// A text field of a fixed-width record in the file's code page, cut or filled with blanks
/// to its width.
std::string Felt(const std::string& utf8, std::size_t width, bool oem)
{
    return text::Tekstfelt(utf8, width,
                           {.tabel = oem ? text::TegnTabel::Dos : text::TegnTabel::Windows1252});
}

std::string Nul(long value, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", width, value);
    return buf;
}

std::string Punktum(double beloeb)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", beloeb);
    return buf;
}

std::string Komma(double beloeb)
{
    std::string s = Punktum(beloeb);
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

/// The registration and account numbers of one file, each whole in its field of 4 and 10
/// digits: the first that does not fit is told, and the file is not made. Every number a
/// writer puts into a record comes from here.
class CNumre
{
public:
    explicit CNumre(const Afsender& a) : m_afsender(a) {}

    std::string Reg(const CBankLinje& l) { return Felt(l.regNr, 4, "Reg.nr.", l.navn); }
    std::string Konto(const CBankLinje& l) { return Felt(l.konto, 10, "Kontonummeret", l.navn); }
    /// The account paid from.
    std::string FraReg() { return Felt(m_afsender.regnr, 4, "Reg.nr.", {}); }
    std::string FraKonto() { return Felt(m_afsender.konto, 10, "Kontonummeret", {}); }

    /// An amount as whole øre in a field of `bredde` digits (with "+" after it when
    /// `plus`); one that does not fit, or is negative, is refused with its holder.
    std::string Oere(double beloeb, int bredde, const std::string& hvem, bool plus = false)
    {
        return m_tal.Felt(beloeb, static_cast<std::size_t>(bredde + (plus ? 1 : 0)),
                          {.decimaler = 2,
                           .fortegn = plus ? text::Fortegn::Plus : text::Fortegn::Ingen},
                          beloeb, hvem);
    }
    /// An amount the writer formatted itself, refused when it is longer than `bredde`.
    std::string Beloeb(const std::string& felt, std::size_t bredde, double beloeb,
                       const std::string& hvem)
    {
        return m_tal.Felt(felt.size() <= bredde ? std::optional(felt) : std::nullopt, bredde,
                          beloeb, hvem);
    }

    /// The first refusal; empty when every number fitted.
    const std::string& Fejl() const { return m_fejl.empty() ? m_tal.Fejl() : m_fejl; }
    void Afvis(const std::string& fejl)
    {
        if (m_fejl.empty())
            m_fejl = fejl;
    }

private:
    std::string Felt(const std::string& tal, std::size_t bredde, const char* hvad,
                     const std::string& navn)
    {
        if (auto felt = numre::NummerIFelt(tal, bredde))
            return *felt;
        const std::string hvis = navn.empty() ? std::string("på kontoen, der hæves fra,")
                                              : "for " + text::ControlToBlank(navn);
        Afvis(text::Format("%s \"%s\" %s kan ikke skrives i filen: feltet har plads til %zu "
                           "cifre. Der er ikke dannet nogen fil.",
                           hvad, text::ControlToBlank(tal).c_str(), hvis.c_str(), bredde));
        return std::string(bredde, '0');
    }

    const Afsender& m_afsender;
    std::string m_fejl;
    CTalfelter m_tal;
};

bool ErPension(const CBankLinje& l)
{
    return l.slags == CBankLinje::Slags::Pension;
}

/// Fields joined by commas into one record with its line end.
std::string Post(const std::vector<std::string>& felter)
{
    std::size_t size = felter.size() + 2;
    for (const std::string& felt : felter)
        size += felt.size();
    std::string s;
    s.reserve(size);
    for (std::size_t i = 0; i < felter.size(); ++i)
    {
        if (i)
            s += ',';
        s += felter[i];
    }
    return s += kCrLf;
}

/// Quote characters (and commas) would end or split a quoted field of a name: they become
/// blanks, in the file's code page.
constexpr std::string_view kCitat = "\"'";
constexpr std::string_view kCitatOgKomma = "\"',";

/// A name for a quoted field in the file's code page.
std::string RensNavn(const std::string& tekst, bool ogsaaKomma, bool oem)
{
    return text::Felttekst(tekst, {.tabel = oem ? text::TegnTabel::Dos
                                                : text::TegnTabel::Windows1252,
                                   .forbudte = ogsaaKomma ? kCitatOgKomma : kCitat,
                                   .forbudtSomBlank = true});
}

/// A date in one format, formatted once for a run of lines with the same date.
class CDatoTekst
{
public:
    explicit CDatoTekst(const char* format) : m_format(format) {}
    const std::string& operator()(const platform::CDateTime& dato)
    {
        if (!m_kendt || dato.GetOleDate() != m_dato.GetOleDate()
            || dato.GetStatus() != m_dato.GetStatus())
        {
            m_dato = dato;
            m_tekst = dato.Format(m_format);
            m_kendt = true;
        }
        return m_tekst;
    }

private:
    const char* m_format;
    platform::CDateTime m_dato;
    std::string m_tekst;
    bool m_kendt = false;
};

/// A record of quoted fields, joined by commas as it is built.
class CCitatPost
{
public:
    CCitatPost& Felt(std::string_view v)
    {
        if (!m_s.empty())
            m_s += ',';
        m_s += '"';
        m_s += v;
        m_s += '"';
        return *this;
    }
    CCitatPost& Tomme(int antal)
    {
        for (int i = 0; i < antal; ++i)
            Felt({});
        return *this;
    }
    /// The record with its line end; the post is empty again afterwards.
    std::string Afslut()
    {
        m_s += kCrLf;
        std::string s;
        s.swap(m_s);
        return s;
    }

private:
    std::string m_s;
};

std::string DanskeBank(const std::vector<CBankLinje>& linjer, const Afsender& a, CNumre& nr)
{
    // 72 fields; those not named here are empty. The records are put into the file's code
    // page together.
    std::string out;
    CCitatPost post;
    const std::string fra = nr.FraReg() + nr.FraKonto();
    CDatoTekst dato("%d%m%Y");
    for (const auto& l : linjer)
    {
        post.Felt("CMBO").Felt(fra).Felt(nr.Reg(l) + nr.Konto(l)).Felt(Komma(l.beloeb));
        post.Felt(dato(l.overfoersel)).Felt("DKK").Tomme(13);
        post.Felt(ErPension(l) ? "Overført pension" : "Overført løn").Tomme(1);
        post.Felt(ErPension(l) ? "" : "Løn").Tomme(50);
        out += post.Afslut();
    }
    return Kode(out, a.oem);
}

std::string UnitelGammel(const std::vector<CBankLinje>& linjer, const Afsender& a, CNumre& nr)
{
    std::string out;
    for (const auto& l : linjer)
    {
        // Positions 1-94; "" marks a quoted empty field, the rest are bare.
        std::vector<std::string> f(94, Q(""));
        const auto bar = [&f](int from, int to) {
            for (int i = from; i <= to; ++i)
                f[i - 1].clear();
        };
        bar(3, 11);
        bar(27, 27);
        bar(32, 32);
        bar(35, 35);
        bar(39, 39);
        bar(43, 43);
        bar(45, 48);
        f[0] = "0";
        f[1] = "9";
        f[11] = "\"" + RensNavn(l.navn, true, a.oem) + "\"";
        f[15] = nr.Reg(l);
        f[16] = nr.Konto(l);
        f[32] = Punktum(l.beloeb);
        f[33] = l.overfoersel.Format("%Y%m%d");
        f[35] = Q(nr.FraReg());
        f[36] = Q(nr.FraKonto());
        f[50] = ErPension(l) ? "156" : "099";
        f[51] = "001";
        // Only the name is in the chosen code page; the rest is ASCII.
        out += Post(f);
    }
    return out;
}

std::string Unitel(const std::vector<CBankLinje>& linjer, const Afsender& a, CNumre& nr)
{
    std::string out;
    for (const auto& l : linjer)
    {
        std::vector<std::string> f(93, Q(""));
        f[0] = Q("0");
        f[1] = Q("45");
        f[11] = "\"" + RensNavn(l.navn, true, a.oem) + "\"";
        f[16] = Q(nr.Reg(l) + nr.Konto(l));
        f[30] = Q("DKK");
        f[32] = Q(Punktum(l.beloeb));
        f[33] = Q(l.overfoersel.Format("%Y%m%d"));
        f[36] = Q(nr.FraReg() + nr.FraKonto());
        f[50] = Q(ErPension(l) ? "156" : "099");
        f[51] = Q("001");
        f[90] = Q("0");
        out += Post(f);
    }
    return out;
}

std::string Bec(const std::vector<CBankLinje>& linjer, const Afsender&, CNumre& nr)
{
    CBeloebFormat format;
    std::string out;
    for (const auto& l : linjer)
    {
        const std::vector<std::string> f = {
            Q("ERH356"), Q(nr.FraReg() + nr.FraKonto()), "", Q(nr.Reg(l) + nr.Konto(l)),
            "", "", "", "",
            Q(format.FormatPlain(l.beloeb)), Q(l.overfoersel.Format("%d%m%y")),
            Q(ErPension(l) ? "Pension" : "Løn")};
        // Always the Windows code page, whatever is chosen.
        out += Kode(Post(f), false);
    }
    return out;
}

std::string ErhvervsGiro(const std::vector<CBankLinje>& linjer, const Afsender& a, CNumre& nr)
{
    // Records of fields at their widths, the text fields in the file's code page.
    std::string out;
    const auto post = [&out](const std::string& record) { out += record + kCrLf; };
    post("000000010" + Blanke(1) + nr.FraReg() + "0" + nr.FraKonto() + Blanke(5) +
         a.idag.Format("%y%m%d") + Blanke(4) + "00" + Blanke(32) + "DKK" + Blanke(48));
    long n = 0;
    double total = 0.0;
    for (const auto& l : linjer)
    {
        ++n;
        total += l.beloeb;
        post(Nul(n, 7) + "30" + Blanke(1) + (ErPension(l) ? "411000000" : "605000000") +
             Felt(l.cprNr, 10, a.oem) + "00" + Blanke(2) + nr.Reg(l) + "00000" + nr.Konto(l) +
             Blanke(4) + "00" + nr.Oere(l.beloeb, 12, l.navn) + l.overfoersel.Format("%y%m%d") +
             "0000000000" +
             Blanke(17) + (ErPension(l) ? "Pension" : Blanke(7)) + Blanke(15));
    }
    post("999999999" + Blanke(1) + nr.FraReg() + "0" + nr.FraKonto() + Nul(n + 2, 10) +
         "0000000000" +
         Nul(n, 10) + std::string(14, '0') + nr.Oere(total, 14, "hele filen") + Blanke(32) +
         "00" + Blanke(8));
    return out;
}

std::string Sdc(const std::vector<CBankLinje>& linjer, const Afsender&, CNumre& nr)
{
    std::string out;
    for (const auto& l : linjer)
    {
        char beloeb[64];
        std::snprintf(beloeb, sizeof beloeb, "%15.2f", l.beloeb);
        const bool p = ErPension(l);
        // Always the Windows code page.
        out += "3" + nr.FraReg() + nr.FraKonto() + l.overfoersel.Format("%d%m%y") +
               nr.Beloeb(beloeb, 15, l.beloeb, l.navn) + "N" +
               Felt(p ? "Overført pension" : "Overført løn", 20, false) + nr.Reg(l) +
               nr.Konto(l) + (p ? "0248" : "0027") + Felt(p ? "Pension" : "Løn", 20, false) +
               kCrLf;
    }
    return out;
}

std::string Bankdata(const std::vector<CBankLinje>& linjer, const Afsender& a, CNumre& nr)
{
    const std::string start =
        (linjer.empty() ? a.idag : linjer.front().overfoersel).Format("%Y%m%d");
    std::string out = Post({Q("IB000000000000"), Q(start), Q(Blanke(90)), Q(Blanke(255)),
                            Q(Blanke(255)), Q(Blanke(255))});
    long grupper = 0;
    double total = 0.0;
    for (std::size_t i = 0; i < linjer.size();)
    {
        // One group per transfer date: lines of one date follow each other.
        const platform::CDateTime dato = linjer[i].overfoersel.DateOnly();
        std::size_t j = i;
        double sum = 0.0;
        while (j < linjer.size() && linjer[j].overfoersel.DateOnly() == dato)
            sum += linjer[j++].beloeb;
        ++grupper;
        total += sum;
        const std::string d = dato.Format("%Y%m%d");
        // The payments first, so that an amount too large is told with its employee before
        // the group's sum.
        std::string poster;
        const long antal = static_cast<long>(j - i);
        for (; i < j; ++i)
        {
            const CBankLinje& l = linjer[i];
            const std::string navn =
                text::Tekstfelt(l.navn, 26, {.forbudte = kCitat, .forbudtSomBlank = true});
            poster += Post({Q("IB030205000004"), Q("0002"), Q(d), Q("0000000000000+"), Q("0"),
                            Q("000000000000000"), Q("000000"), Q(l.cprNr), Q(nr.Reg(l)),
                            Q(nr.Konto(l)), Q(nr.Oere(l.beloeb, 13, l.navn, true)),
                            Q(Blanke(2)), "\"" + navn + "\"", Q(Blanke(7)), Q("0"),
                            Q(Blanke(35)), Q(Blanke(35)), Q(Blanke(159)), Q(Blanke(255)),
                            Q(Blanke(215))});
        }
        const std::string hvem = "overførslerne den " + dato.Format("%d.%m.%Y");
        out += Post({Q("IB030205000004"), Q("0001"), Q(d), Q(nr.Oere(sum, 13, hvem, true)),
                     Q("2"), Q("0" + nr.FraReg() + nr.FraKonto()), Q(Nul(antal, 6)),
                     Q("0000000000"), Q("0000"), Q("0000000000"), Q("0000000000000+"),
                     Q(Blanke(2)), Q(Blanke(26)), Q(Blanke(7)), Q("0"), Q(Blanke(35)),
                     Q(Blanke(35)), Q(Blanke(159)), Q(Blanke(255)), Q(Blanke(215))});
        out += poster;
    }
    out += Post({Q("IB999999999999"), Q(start), Q(Nul(grupper, 6)),
                 Q(nr.Oere(total, 13, "hele filen", true)), Q(Blanke(64)), Q(Blanke(255)),
                 Q(Blanke(255)), Q(Blanke(255))});
    return out;
}

/// Jyske Netbank Erhverv: the data file and the field-definition file.
Filer Jyske(const std::vector<CBankLinje>& linjer, const Afsender& a, CNumre& nr)
{
    Filer filer;
    // The account paid from is one field of 11 digits without the leading zeros: a longer
    // number would make the bank draw from another account.
    const auto fra = numre::JoinRegKontoNr(nr.FraReg(), nr.FraKonto());
    if (!fra)
        nr.Afvis(text::Format(
            "Kontoen, der hæves fra (reg.nr. %s, konto %s), passer ikke til formatet Jyske "
            "Netbank Erhverv (gl. format): reg.nr. og kontonummer må højst have 11 cifre "
            "tilsammen uden foranstillede nuller. Vælg i stedet formatet til Sydbank, "
            "NordJyske, Bankdata, Jyske Netbank Erhverv Plus. Der er ikke dannet nogen fil.",
            text::ControlToBlank(a.regnr).c_str(), text::ControlToBlank(a.konto).c_str()));
    for (const auto& l : linjer)
        filer.data += Kode(Post({Q(ErPension(l) ? "8" : "3"), Q(nr.Reg(l) + nr.Konto(l)),
                                 Q(l.overfoersel.Format("%d %m %Y")), Q(Punktum(l.beloeb)),
                                 Q(fra.value_or(""))}),
                           a.oem);
    for (const char* linje :
         {"Ordretype 3", "TilKontoNr 20", "Betalingsdato 10", "Beloeb 15", "FraKontoNr 11"})
        filer.def += std::string(linje) + kCrLf;
    return filer;
}

template <std::string (*skriv)(const std::vector<CBankLinje>&, const Afsender&, CNumre&)>
Filer EnFil(const std::vector<CBankLinje>& linjer, const Afsender& a, CNumre& nr)
{
    return {skriv(linjer, a, nr), {}, {}};
}

/// The files of a format, or none and why: a number that does not fit its field refuses
/// the whole file.
template <Filer (*skriv)(const std::vector<CBankLinje>&, const Afsender&, CNumre&)>
Filer Hel(const std::vector<CBankLinje>& linjer, const Afsender& a)
{
    CNumre nr(a);
    Filer filer = skriv(linjer, a, nr);
    if (nr.Fejl().empty())
        return filer;
    return {{}, {}, nr.Fejl()};
}

constexpr const char* kUnitelFilter = "Unitel fil (*.utf)|*.utf|Alle filer (*.*)|*.*";

// The outputs in the order of their stored numbers; the view offers them in this order.
constexpr Beskrivelse kFormater[] = {
    {.format = Format::Brev, .navn = "brev", .id = 1186, .valg = "Ud&skriv brev til banken"},
    {.format = Format::ErhvervsGiro,
     .navn = "erhvervsgiro",
     .id = 1187,
     .valg = "&Dan fil til Danske Bank (ErhvervsGiro Udbetaling)",
     .skriv = Hel<EnFil<ErhvervsGiro>>,
     .endelse = ".txt",
     .filter = "ErhvervsGiro Udbetaling fil (*.txt)|*.txt|Alle filer (*.*)|*.*"},
    {.format = Format::BusinessOnline,
     .navn = "danskebank",
     .id = 1192,
     .valg = "&Dan fil til Danske Bank (Business Online)",
     .skriv = Hel<EnFil<DanskeBank>>,
     .endelse = ".csv",
     .filter = "Danske Bank fil (*.csv)|*.csv|Alle filer (*.*)|*.*"},
    {.format = Format::UnitelGammel,
     .navn = "unitel-gammel",
     .id = 1188,
     .valg = "D&an fil til Nordea Bank (ældre Unitel format)",
     .skriv = Hel<EnFil<UnitelGammel>>,
     .endelse = ".utf",
     .filter = kUnitelFilter},
    {.format = Format::JyskeNetbank,
     .navn = "jyske",
     .id = 1189,
     .valg = "D&an fil til Jyske Netbank Erhverv (gl. format)",
     .skriv = Hel<Jyske>,
     .filter = "Jyske Netbank Erhverv fil (*.dat)|*.dat|Alle filer (*.*)|*.*",
     .dataEndelse = ".dat",
     .defEndelse = ".def",
     .dannet = "Filerne er dannet.\nVed importen i Jyske Netbank Erhverv skal datoformatet "
               "DD MM ÅÅÅÅ benyttes.\nAntal decimaler skal sættes til 2.",
     .fejl = "Der opstod en fejl ved dannelse af filerne!"},
    {.format = Format::Sdc,
     .navn = "sdc",
     .id = 1190,
     .valg = "D&an fil til sparekassen (SDC-format)",
     .skriv = Hel<EnFil<Sdc>>},
    {.format = Format::Bankdata,
     .navn = "bankdata",
     .id = 1191,
     .valg = "D&an fil til Sydbank, NordJyske, Bankdata, Jyske Netbank Erhverv Plus",
     .skriv = Hel<EnFil<Bankdata>>},
    {.format = Format::Unitel,
     .navn = "unitel",
     .id = 1193,
     .valg = "D&an fil til Nordea Bank (fra Unitel 4.20 / Corporate Netbank)",
     .skriv = Hel<EnFil<Unitel>>,
     .endelse = ".utf",
     .filter = kUnitelFilter},
    {.format = Format::Bec,
     .navn = "bec",
     .id = 1194,
     .valg = "D&an fil til Nykredit, ERH Bankens Erhvervsformat (BEC-format)",
     .skriv = Hel<EnFil<Bec>>},
};

constexpr bool StoredOrder()
{
    for (std::size_t i = 0; i < std::size(kFormater); ++i)
        if (static_cast<std::size_t>(kFormater[i].format) != i)
            return false;
    return true;
}
static_assert(StoredOrder(), "kFormater is indexed by the stored number");

} // namespace

std::span<const Beskrivelse> Formater()
{
    return kFormater;
}

const Beskrivelse& Beskriv(Format format)
{
    return kFormater[static_cast<std::size_t>(format)];
}

const Beskrivelse* FindLagret(int bankeksport)
{
    return bankeksport >= 0 && static_cast<std::size_t>(bankeksport) < std::size(kFormater)
               ? &kFormater[static_cast<std::size_t>(bankeksport)]
               : nullptr;
}

std::string Skriv(Format format, const std::vector<CBankLinje>& linjer, const Afsender& afsender)
{
    const Skriver skriv = Beskriv(format).skriv;
    return skriv ? skriv(linjer, afsender).data : std::string();
}

std::pair<std::filesystem::path, std::filesystem::path>
Filnavne(const Beskrivelse& format, const std::filesystem::path& valgt)
{
    if (format.defEndelse == nullptr)
        return {valgt, {}};
    const std::filesystem::path data =
        platform::file::WithDefaultExtension(valgt, format.dataEndelse);
    std::filesystem::path def = data;
    def.replace_extension(format.defEndelse);
    return {data, def};
}

} // namespace bankfiler
