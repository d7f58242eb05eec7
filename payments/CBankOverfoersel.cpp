#include "payments/CBankOverfoersel.h"

#include "companies/CFirmaData.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "platform/FileIo.h"
#include "platform/Text.h"

#include <algorithm>
#include <map>

namespace text = platform::text;
using platform::CDateTime;

namespace
{

bool HarCiffer1Til9(const std::string& s)
{
    return s.find_first_of("123456789") != std::string::npos;
}

std::size_t Cifre(const std::string& s)
{
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return c != ' '; }));
}

std::string Beloeb(double x)
{
    CBeloebFormat f;
    return f.Format(x);
}

} // namespace

std::string BankIndsamling::Advarsel() const
{
    if (udeladt.empty())
        return {};
    std::string s = "Følgende beløb er 0 eller negative og kommer ikke med i overførslen:\n";
    for (const auto& u : udeladt)
        s += "\n" + u;
    return s;
}

std::string KontrolKonto(const std::string& regNr, const std::string& konto,
                         const std::string& hvis)
{
    if (Cifre(regNr) > 4)
        return text::Format("Reg.nr. %s %s har mere end 4 cifre.", regNr.c_str(),
                            hvis.c_str());
    if (Cifre(konto) > 10)
        return text::Format("Kontonummeret %s %s har mere end 10 cifre.", konto.c_str(),
                            hvis.c_str());
    return {};
}

BankIndsamling SamlBankLinjer(const std::vector<CMedarbejderData>& raekker,
                              const CBankdage& bankdage, bool medPension)
{
    BankIndsamling ud;
    for (const auto& r : raekker)
    {
        const CDateTime overfoersel = bankdage.GetPreviousBankDay(r.dispdato);
        const auto linje = [&](CBankLinje::Slags slags, const std::string& reg,
                               const std::string& konto, double beloeb) {
            if (!HarCiffer1Til9(konto))
                return;
            if (beloeb <= 0.0)
            {
                ud.udeladt.push_back(r.navn + ": " + Beloeb(beloeb));
                return;
            }
            if (ud.fejl.empty())
                ud.fejl = KontrolKonto(reg, konto, "for " + r.navn);
            ud.linjer.push_back({slags, r.navn, r.cpr_nr, reg, konto, overfoersel, r.dispdato,
                                 beloeb});
        };
        // Net pay of 0 or less is simply nothing to pay.
        if (r.udbetaling > 0.0)
            linje(CBankLinje::Slags::Loen, r.reg_nr, r.bankkonti, r.udbetaling);
        if (!medPension)
            continue;
        const struct
        {
            double beloeb;
            const std::string& reg;
            const std::string& konto;
        } pensioner[] = {{r.kapitalpension, r.kapital_reg_nr, r.kapital_bankkonti},
                         {r.pens, r.pens_reg_nr, r.pens_bankkonti},
                         {r.amp, r.amp_reg_nr, r.amp_bankkonti}};
        for (const auto& p : pensioner)
            if (p.beloeb != 0.0)
                linje(CBankLinje::Slags::Pension, p.reg, p.konto, p.beloeb);
    }
    return ud;
}

bool OverfoerBankValg(const BankValg& valg, CFirmaData& firma)
{
    CFirmaData ny = firma;
    ny.regnr = CVaerktoej::PadRegNr(valg.regnr);
    ny.konto = CVaerktoej::PadKontoNr(valg.konto);
    ny.underskrift = text::Left(valg.underskrift, 70);
    ny.bankpens = valg.medPension;
    ny.bankeksport = static_cast<std::int32_t>(valg.format);
    ny.bankansitegn = valg.ansi;
    const bool changed = ny.regnr != firma.regnr || ny.konto != firma.konto ||
                         ny.underskrift != firma.underskrift || ny.bankpens != firma.bankpens ||
                         ny.bankeksport != firma.bankeksport ||
                         ny.bankansitegn != firma.bankansitegn;
    firma = ny;
    return changed;
}

std::optional<std::vector<CBankOverfoersel::Dato>>
CBankOverfoersel::LaesDatoer(const std::string& seNr)
{
    CMedarbejdereTabel tabel(m_db);
    if (tabel.OpenSql(tabel.TableSql("select * from %s where se_nr = ? order by dispdato desc"),
                      {seNr}, true) == -1)
        return std::nullopt;
    std::vector<Dato> datoer;
    std::map<double, double> pension;
    CMedarbejderData r;
    while (tabel.HasRows() && tabel.ReadNext(r))
    {
        const double d = r.dispdato.DateOnly().GetOleDate();
        if (d == 0.0)
            continue;
        if (pension.find(d) == pension.end())
            datoer.push_back({r.dispdato.DateOnly(), false});
        pension[d] += r.kapitalpension + r.pens + r.amp;
    }
    tabel.Close();
    for (auto& d : datoer)
        d.harPension = pension[d.dato.GetOleDate()] > 0.0;
    return datoer;
}

std::vector<CMedarbejderData>
CBankOverfoersel::LaesRaekker(const std::string& seNr, const std::vector<CDateTime>& datoer)
{
    std::vector<CMedarbejderData> raekker;
    if (datoer.empty())
        return raekker;
    std::string sql = "select * from %s where se_nr = ? and (";
    platform::db::Params params = {seNr};
    for (std::size_t i = 0; i < datoer.size(); ++i)
    {
        sql += i ? " or " : "";
        sql += "(dispdato >= ? and dispdato < ?)";
        params.push_back(datoer[i].DateOnly().GetOleDate());
        params.push_back(datoer[i].DateOnly().GetOleDate() + 1.0);
    }
    sql += ") order by dispdato";
    CMedarbejdereTabel tabel(m_db);
    if (tabel.OpenSql(tabel.TableSql(sql), params, true) == -1)
        return raekker;
    CMedarbejderData r;
    // A database error ends the reading; the rows read so far stand.
    while (tabel.HasRows() && tabel.ReadNext(r))
        raekker.push_back(r);
    tabel.Close();
    return raekker;
}

bool SkrivBankFil(bankfiler::Format format, const std::vector<CBankLinje>& linjer,
                  const bankfiler::Afsender& afsender, const std::filesystem::path& path)
{
    namespace file = platform::file;
    if (format != bankfiler::Format::JyskeNetbank)
        return file::WriteAllReplacing(path, bankfiler::Skriv(format, linjer, afsender));
    const auto [data, def] = bankfiler::JyskeFilnavne(path);
    const bankfiler::JyskeFiler filer = bankfiler::SkrivJyske(linjer, afsender);
    if (!file::WriteAllReplacing(data, filer.data))
        return false;
    if (file::WriteAllReplacing(def, filer.def))
        return true;
    // Both files or neither: a data file without its definition cannot be imported.
    std::error_code ec;
    std::filesystem::remove(data, ec);
    return false;
}
