/*
 * Carries three pension schemes between an employee record and the texts of an entry page. A table
 * of member pointers names each scheme's columns, so one loop serves them all, and Load and Save
 * walk it in the same order. Load turns the amounts into text; Save reads them back by the kinds
 * that Arter gives. Reformat judges a single field by those same kinds, so a text it accepts is
 * also one that Save stores.
 */
#include "payments/CPensionRegler.h"

#include "data/CMedarbejderData.h"
#include "employees/CStamdataRegler.h"
#include "platform/Text.h"

namespace
{

using D = CMedarbejderData;

/// The record's columns of one scheme.
struct Kolonner
{
    std::string D::*selskab;
    int D::*format;
    bool D::*visNavn;
    std::string D::*regNr;
    std::string D::*kontoNr;
    double D::*egetBeloeb;
    double D::*egenPct;
    double D::*firmaBeloeb;
    double D::*firmaPct;
};

// Row i belongs to ordninger[i] of the page: kapital, then amp, then pens. Load and Save pair them
// by index alone, so a row moved here without the page would put one scheme's account into
// another's columns.
constexpr std::array<Kolonner, 3> kKolonner = {{
    {&D::kapital_bank, &D::kapital_indberet_format, &D::vis_kapitalnavn, &D::kapital_reg_nr,
     &D::kapital_bankkonti, &D::kapital_eget_beloeb, &D::kapital_egen_pct,
     &D::kapital_firma_beloeb, &D::kapital_firma_pct},
    {&D::amp_bank, &D::amp_indberet_format, &D::vis_ampnavn, &D::amp_reg_nr, &D::amp_bankkonti,
     &D::amp_eget_beloeb, &D::amp_egen_pct, &D::amp_firma_beloeb, &D::amp_firma_pct},
    {&D::pens_bank, &D::pens_indberet_format, &D::vis_andennavn, &D::pens_reg_nr,
     &D::pens_bankkonti, &D::pens_eget_beloeb, &D::pens_egen_pct, &D::pens_firma_beloeb,
     &D::pens_firma_pct},
}};

} // namespace

const std::vector<std::string>& CPensionRegler::Formater()
{
    static const std::vector<std::string> formater{
        "Intet", "PensionDanmark", "Danica Pension", "Industriens Pension",
        "Nordea Liv & Pension"};
    return formater;
}

PensionFelter CPensionRegler::Load(const CMedarbejderData& record)
{
    PensionFelter f;
    for (std::size_t i = 0; i < kKolonner.size(); ++i)
    {
        const Kolonner& k = kKolonner[i];
        PensionOrdningFelter& o = f.ordninger[i];
        o.selskab = record.*k.selskab;
        const int format = record.*k.format;
        // A stored code outside 0 to 4 is shown as 0, so it is a valid index into the five entries
        // of Formater: 4 stays 4, while 7 becomes 0.
        o.format = format >= 0 && format <= 4 ? format : 0;
        o.visNavn = record.*k.visNavn;
        o.regNr = record.*k.regNr;
        o.kontoNr = record.*k.kontoNr;
        o.egetBeloeb = m_format.Format(record.*k.egetBeloeb);
        o.egenPct = m_format.Format(record.*k.egenPct);
        o.firmaBeloeb = m_format.Format(record.*k.firmaBeloeb);
        o.firmaPct = m_format.Format(record.*k.firmaPct);
    }
    f.ampPlusEgen = record.bampplusegen;
    return f;
}

// False does not mean that nothing was stored: the loop goes on after a refused number, and the
// other fields are already in the record by then.
bool CPensionRegler::Save(const PensionFelter& felter, CMedarbejderData& record)
{
    bool ok = true;
    for (std::size_t i = 0; i < kKolonner.size(); ++i)
    {
        const Kolonner& k = kKolonner[i];
        const PensionOrdningFelter& o = felter.ordninger[i];
        record.*k.selskab = platform::text::Left(o.selskab, 49);
        record.*k.format = o.format >= 0 && o.format <= 4 ? o.format : 0;
        record.*k.visNavn = o.visNavn;
        // A number that does not fit would pay a wrong account if cut: it is refused.
        ok = PadBankNumber(o.regNr, 4,
                           "Reg.nr. må højst have 4 cifre og intet andet.\n"
                           "Det gemte reg.nr. er ikke ændret.",
                           record.*k.regNr) &&
             ok;
        // The call stands before "&& ok" on purpose: with ok first, an earlier refusal would
        // short-circuit and this number would be neither checked nor stored.
        ok = PadBankNumber(o.kontoNr, 10,
                           "Kontonummeret må højst have 10 cifre og intet andet.\n"
                           "Det gemte kontonummer er ikke ændret.",
                           record.*k.kontoNr) &&
             ok;
        // A text that does not fit its kind was refused where it was typed; the record
        // keeps its value.
        const std::string* tekster[] = {&o.egetBeloeb, &o.egenPct, &o.firmaBeloeb, &o.firmaPct};
        // Same order as tekster and Arter (amount, percent, amount, percent); index f ties the
        // three together.
        double D::*kolonner[] = {k.egetBeloeb, k.egenPct, k.firmaBeloeb, k.firmaPct};
        for (std::size_t f = 0; f < 4; ++f)
            if (const auto tal = Arter()[f].Tal(*tekster[f]))
                record.*kolonner[f] = *tal;
    }
    record.bampplusegen = felter.ampPlusEgen;
    return ok;
}

const std::array<CFeltArt, 4>& CPensionRegler::Arter()
{
    static const std::array<CFeltArt, 4> arter = {CFeltArt::Beloeb(), CFeltArt::Procent(),
                                                  CFeltArt::Beloeb(), CFeltArt::Procent()};
    return arter;
}

std::optional<std::string> CPensionRegler::Reformat(std::size_t felt, const std::string& text)
{
    // at() throws std::out_of_range for a felt of 4 or more.
    const auto tal = Arter().at(felt).Tal(text);
    if (!tal)
        return std::nullopt;
    return m_format.Format(*tal);
}
