/*
 * Turns the pay-period rows of one employee into the texts of a printout's columns, driven by two
 * fixed tables indexed by field number and filter number. Rows are folded into a sum record by
 * AddToSums and UpdateSumDates; GetColumnValue then picks the last row or that sum record by the
 * field's number range and formats the value. SetFirma and SetRowCount supply what neither record
 * holds, so they must be called before the values are read. An amount comes from a function in the
 * field table or, failing that, from the member the employee column table assigns to the field.
 */
#include "print/CSelvudKatalog.h"

#include "data/CFirmaSettings.h"
#include "data/MedarbejdereColumns.h"
#include "data/Numre.h"
#include "platform/Text.h"
#include "print/PensionBeloeb.h"

#include <array>
#include <variant>

namespace
{

using D = CMedarbejderData;
using Kilde = double (*)(const D&);

// The A-income of one row: all parts are added except mpsyg, which is subtracted. With a_indkomst
// 20000, feriepenge 1000 and mpsyg 500 the result is 20500. Meant for a single row; the sum record
// already has this result in a_indkomst.
double AIndkomst(const D& m)
{
    return m.a_indkomst + m.feriepenge + m.sh_til_beskat + m.sh_ubeskat_til_beskat +
           m.fv_til_beskat + m.fv_ubeskat_til_beskat - m.mpsyg;
}

// Adds the tax parts of one row. Don't call it on the sum record: AddToSums has put the composite
// in a_skat there and has also summed some of the parts on their own, so those would count twice.
double ASkat(const D& m)
{
    return m.a_skat + m.bogf_ferie_a_skat + m.sh_beskat_a_skat + m.sh_ubeskat_a_skat +
           m.fv_beskat_a_skat + m.fv_ubeskat_a_skat;
}

// AddToSums stores this composite in the sum record's ambi, which is why the total field needs no
// function of its own while the last row's field does.
double Am(const D& m)
{
    return m.ambi + m.bogf_ambi_ferie + m.sh_beskat_ambi + m.sh_ubeskat_ambi + m.fv_beskat_ambi +
           m.fv_ubeskat_ambi;
}

// Makes a plain function out of a member pointer. The member has to be a template argument,
// because a Kilde is a bare function pointer and can't carry a captured value.
template <double D::*member>
double Felt(const D& m)
{
    return m.*member;
}

// The type chooses the scheme: 1 is pensionsordning, 2 arbejdsmarkedspension and 3 anden pension.
// AddToSums uses the same numbers, so the last row's fields and the totals must be changed
// together.
template <int type>
double FrivilligPension(const D& m)
{
    return pension::GetPensionBeloeb(m, type);
}

// One row of the field table. The position in the table is the field number, so inserting or
// moving an entry shifts the later numbers and breaks the range limits and switches that rely on
// them.
struct KatalogFelt
{
    // Also the key FindCaption searches by; a renamed caption needs an entry in MapOldCaption if
    // stored captions are still to be found.
    const char* caption;
    const char* heading; ///< null: the caption
    Kilde kilde; ///< amount fields not of one column; the others' column says
};

// Fields 0 to 21 take their value from the last row by number; 22 to 75 are totals read
// from the sum record, 76 to 133 the last row's values. An amount field of one column is
// read from the column that names the field in the column table.
const std::array<KatalogFelt, CSelvudKatalog::kFeltAntal> kFelter = {{
    {"CPR-nr", nullptr, nullptr},
    {"medarbejdernummer", "medarb.nr", nullptr},
    {"navn", nullptr, nullptr},
    {"SE-nr", nullptr, nullptr},
    {"firmanavn", nullptr, nullptr},
    {"antal lønperioder", nullptr, nullptr},
    {"startdato for 1. lønperiode", "startdato 1. løn", nullptr},
    {"slutdato for sidste lønperiode", "slutdato sidste løn", nullptr},
    {"ansættelsesdato", nullptr, nullptr},
    {"ophørsdato", nullptr, nullptr},
    {"fødselsdato", nullptr, nullptr},
    {"telefon / mobil", nullptr, nullptr},
    {"e-mail adresse", "e-mail", nullptr},
    {"afdeling", nullptr, nullptr},
    {"adresse", nullptr, nullptr},
    {"adresse 2. linie", "adresse2", nullptr},
    {"postnr og by", "by", nullptr},
    {"reg.nr", nullptr, nullptr},
    {"kontonr", nullptr, nullptr},
    {"aflønningsperiode (måned,14-dages osv.)", "afl.periode", nullptr},
    {"aflønningsform", "afl.form", nullptr},
    {"14 dages fradrag", nullptr, nullptr},
    // Totals over the employee's selected rows.
    {"sum af a-conto løn", "sum a-conto løn", nullptr},
    {"sum af A-indkomst", "sum A-indkomst", nullptr},
    {"sum af A-skat", "sum A-skat", nullptr},
    {"sum af A-skat af feriepenge", "sum A-skat af feriepenge", nullptr},
    {"sum af A-skat af SH til opsparing", "sum A-skat af SH til opspa.",
     nullptr},
    {"sum af A-skat af SH til udbetaling", "sum A-skat af SH til udbet.",
     nullptr},
    {"sum af AM (arbejdsmarkedsbidrag)", "sum AM", nullptr},
    {"sum af anden pension", "sum anden pension", nullptr},
    {"sum af anden pension egen andel", "sum anden pension egen del", nullptr},
    {"sum af anden pension frivillig", "sum anden pension frivillig", nullptr},
    {"sum af arbejdsmarkedspension", "sum arbejdsmarkedspension", nullptr},
    {"sum af arbejdsmarkedspension egen andel", "sum arb.mar.pens egen del",
     nullptr},
    {"sum af arbejdsmarkedspension frivillig", "sum arb.mar.pens frivillig",
     nullptr},
    {"sum af arbejdstimer", "sum arbejdstimer", nullptr},
    {"sum af ATP", "sum ATP", nullptr},
    {"sum af ATP timer", "sum ATP timer", nullptr},
    {"sum af B-indkomst", "sum B-indkomst", nullptr},
    {"sum af B-indkomst uden AM", "sum B-indkomst uden AM", nullptr},
    {"sum af bestyrelseshonorar", "sum bestyr.honorar", nullptr},
    {"sum af dagpenge", "sum dagpenge", nullptr},
    {"sum af feriepenge brutto", "sum feriepenge brutto", nullptr},
    {"sum af feriepenge netto", "sum feriepenge netto", nullptr},
    {"sum af afholdte feriefridage, dage", "sum feriefridage afholdt",
     &Felt<&D::feriefridageAfholdDage>},
    {"sum af udbetalte feriefridage, dage", "sum feriefridage udbetalt",
     &Felt<&D::feriefridageUdbetalDage>},
    {"sum af afholdte feriefridage, beløb", "sum feriefrid. beløb afh.",
     &Felt<&D::feriefridageAfholdSats>},
    {"sum af udbetalte feriefridage, beløb", "sum feriefrid. beløb udb.",
     &Felt<&D::feriefridageUdbetalSats>},
    {"sum af fradrag af tidligere udbetalt a-conto løn", "sum tidl. a-conto",
     nullptr},
    {"sum af fratrædelsesgodtgørelse", "sum fratr.godtg.", nullptr},
    {"sum af fri bil", "sum fri bil", nullptr},
    {"sum af fri telefon m.m.", "sum fri telefon m.m.", nullptr},
    {"sum af indkomst, hvoraf der ikke beregnes AM", "sum indkomst uden AM", nullptr},
    {"sum af jubilæumsgratiale", "sum jubilæumsgrat.", nullptr},
    {"sum af pensionsordning", "sum pension", nullptr},
    {"sum af pensionsordning egen andel", "sum pension egen del", nullptr},
    {"sum af pensionsordning frivillig", "sum pension frivillig", nullptr},
    {"sum af kost og logi", "sum kost og logi", nullptr},
    {"sum af kørselsgodtgørelse", "sum kørselsgodtgørelse", nullptr},
    {"sum af negativ løn", "sum negativ løn", nullptr},
    {"sum af optjent SH", "sum optjent SH", nullptr},
    {"sum af SH til udbetaling", "sum udbetalt SH", nullptr},
    {"sum af skattefri godtgørelse", "sum skattefri godtgørelse", nullptr},
    {"sum af Store bededag kompensation", "sum Store bededag", nullptr},
    {"sum af sundhedsforsikring", "sum sundhedsforsikring", nullptr},
    {"sum af særlig indkomst", "sum særlig indkomst", nullptr},
    {"sum af tidligere beskattet SH", "sum beskattet SH", nullptr},
    {"sum af udbetalt løn", "sum udbetalt løn", nullptr},
    {"sum af værdi fri helårsbolig", "sum fri helårsbolig", nullptr},
    {"sum af værdi fri sommerbolig", "sum fri sommerbolig", nullptr},
    {"sum af værdi fri lystbåd", "sum fri lystbåd", nullptr},
    {"sum af værdi fri medie-/radiolicens", "sum fri medie-/radiolicens", nullptr},
    {"sum af værdi andre personalegoder", "sum andre personalegoder", nullptr},
    {"sum af optjent Fritvalg", "sum optjent Fritvalg", nullptr},
    {"sum af Fritvalg til udbetaling", "sum udbetalt Fritvalg",
     nullptr},
    {"sum af tidligere beskattet Fritvalg", "sum beskattet Fritvalg", nullptr},
    // The last row's values.
    {"a-conto løn", nullptr, nullptr},
    {"A-indkomst", nullptr, &AIndkomst},
    {"A-skat", nullptr, &ASkat},
    {"A-skat af feriepenge", nullptr, nullptr},
    {"A-skat af SH til opsparing", nullptr, nullptr},
    {"A-skat af SH til udbetaling", nullptr, nullptr},
    {"AM (arbejdsmarkedsbidrag)", "AM", &Am},
    {"anden pension", "anden pens.", nullptr},
    {"anden pension egen andel", "anden pens. egen andel", nullptr},
    {"anden pension frivillig", "anden pens. frivillig", &FrivilligPension<3>},
    {"arbejdsmarkedspension", "arb.mar.pens", nullptr},
    {"arbejdsmarkedspension egen andel", "arb.mar.pens egen andel", nullptr},
    {"arbejdsmarkedspension frivillig", "arb.mar.pens frivillig", &FrivilligPension<2>},
    {"arbejdstimer", nullptr, nullptr},
    {"ATP", nullptr, nullptr},
    {"ATP timer", nullptr, nullptr},
    {"B-indkomst", nullptr, nullptr},
    {"B-indkomst uden AM", nullptr, nullptr},
    {"bestyrelseshonorar", "bestyr.honorar", nullptr},
    {"dagfradrag", nullptr, nullptr},
    {"dagpenge", nullptr, nullptr},
    {"feriepenge brutto", nullptr, nullptr},
    {"feriepenge netto", nullptr, nullptr},
    {"feriefridage pr. år", nullptr, &Felt<&D::feriefridagePrAar>},
    {"feriefridage, rest dage", nullptr,
     [](const D& m) { return m.GetFeriefridageNySaldoDage(); }},
    {"feriefridage, restbeløb", nullptr,
     [](const D& m) { return m.GetFeriefridageNySaldoBeloeb(); }},
    {"fradrag af tidligere udbetalt a-conto løn", "tidl. a-conto", nullptr},
    {"fratrædelsesgodtgørelse", "fratr.godtg.", nullptr},
    {"fri bil", nullptr, nullptr},
    {"fri telefon m.m.", nullptr, nullptr},
    {"frikort restbeløb", "frikort", nullptr},
    {"indkomst, hvoraf der ikke beregnes AM", "indkomst uden AM", nullptr},
    {"jubilæumsgratiale", "jubilæumsgrat.", nullptr},
    {"pensionsordning", "pension", nullptr},
    {"pensionsordning egen andel", "pension egen andel", nullptr},
    {"pensionsordning frivillig", "pension frivillig", &FrivilligPension<1>},
    {"kost og logi", nullptr, nullptr},
    {"kørselsgodtgørelse", "kørselsgodtg.", nullptr},
    {"månedsfradrag", nullptr, nullptr},
    {"negativ løn", nullptr, nullptr},
    {"offentlig restance", "off. restance", nullptr},
    {"optjent SH", nullptr, nullptr},
    {"SH til udbetaling", "udbetalt SH",
     [](const D& m) { return m.sh_beskat_til_udbetaling + m.sh_ubeskat_til_udbetaling; }},
    {"skattefri godtgørelse", "skattefri godtg.", nullptr},
    {"sundhedsforsikring", nullptr, nullptr},
    {"særlig indkomst", nullptr, nullptr},
    {"tidligere beskattet SH", "beskattet SH", nullptr},
    {"trækprocent", "træk%", nullptr},
    {"udbetalt løn", nullptr, nullptr},
    {"ugefradrag", nullptr, nullptr},
    {"værdi af fri helårsbolig", "fri helårsbolig", nullptr},
    {"værdi af fri sommerbolig", "fri sommerbolig", nullptr},
    {"værdi af fri lystbåd", "fri lystbåd", nullptr},
    {"værdi af fri medie-/radiolicens", "fri medie-/radiolicens", nullptr},
    {"værdi af andre personalegoder", "andre personalegoder", nullptr},
    {"optjent Fritvalg", nullptr, nullptr},
    {"Fritvalg til udbetaling", "udbetalt Fritvalg",
     [](const D& m) { return m.fv_beskat_til_udbetaling + m.fv_ubeskat_til_udbetaling; }},
    {"tidligere beskattet Fritvalg", "beskattet Fritvalg", nullptr},
}};

// One above kFoersteTotalFelt: field 21 is an amount and is totalled, but its value comes from the
// last row, not from the sum record.
constexpr int kFoersteSumFelt = 22;

/// The amount member each field shows, from the columns' catalogue fields.
const std::array<double D::*, CSelvudKatalog::kFeltAntal>& KolonneFelter()
{
    // Built once, on the first call, and shared by all catalogues afterwards. Fields that no
    // column claims keep the null pointer from the value initialisation.
    static const auto felter = [] {
        std::array<double D::*, CSelvudKatalog::kFeltAntal> f{};
        for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
        {
            // Null when the column's member is not a double, so text and date columns drop out
            // here.
            const auto* member = std::get_if<double D::*>(&column.member);
            const tabelkolonner::KatalogRolle& rolle = column.roller.katalog;
            if (member == nullptr || rolle.optagelse != tabelkolonner::Optagelse::Med)
                continue;
            // One column can serve two fields with the same member: sumFelt shows it from the sum
            // record, felt from the last row. Numbers below 21 are left out, since GetTextValue
            // handles those fields. There is no upper check, so the column table must keep its
            // numbers below kFeltAntal.
            for (int felt : {rolle.sumFelt, rolle.felt})
                if (felt >= CSelvudKatalog::kFoersteTotalFelt)
                    f[static_cast<std::size_t>(felt)] = *member;
        }
        return f;
    }();
    return felter;
}
// Ends the range read from the sum record: 75 is the last total, and from 76 on the last row is
// read again.
constexpr int kFoerstePeriodeFelt = 76;

// Tests the members one by one instead of their sum, so amounts that cancel out still count: 500
// and -500 give true.
bool Any(const D& m, std::initializer_list<double D::*> members)
{
    for (double D::*member : members)
    {
        if (m.*member != 0.0)
        {
            return true;
        }
    }
    return false;
}

// One row of the filter table; its position is the filter number.
struct Filter
{
    const char* text;
    // Looks at one row only, so a filter sees a single pay period and not the employee's totals.
    bool (*test)(const D&);
};

// The single-member form of Any. Negative amounts pass too, as only exactly zero counts as absent.
template <double D::*member>
bool Sat(const D& m)
{
    return m.*member != 0.0;
}

// The order is the numbering that GetFilterText and PassesFilter share. Entry 0 lets every row
// through. The size is fixed by kFilterAntal, so a new filter needs that constant raised as well;
// a constant raised without an entry leaves a null test that PassesFilter would call.
const std::array<Filter, CSelvudKatalog::kFilterAntal> kFiltre = {{
    {"Alle medtages", [](const D&) { return true; }},
    {"Alle med a-conto løn", &Sat<&D::a_conto>},
    {"Alle med A-indkomst",
     [](const D& m) {
         // The parts AIndkomst adds, without the mpsyg it subtracts. A row whose A-income comes
         // out as zero can therefore still pass.
         return Any(m, {&D::a_indkomst, &D::sh_ubeskat_til_beskat, &D::sh_til_beskat,
                        &D::feriepenge, &D::fv_ubeskat_til_beskat, &D::fv_til_beskat});
     }},
    {"Alle med A-skat",
     [](const D& m) {
         // The same six members as in ASkat; a part added there belongs here too, or rows having
         // only that part would be filtered out.
         return Any(m, {&D::a_skat, &D::sh_ubeskat_a_skat, &D::sh_beskat_a_skat,
                        &D::bogf_ferie_a_skat, &D::fv_ubeskat_a_skat, &D::fv_beskat_a_skat});
     }},
    {"Alle med AM (arbejdsmarkedsbidrag)",
     [](const D& m) {
         // The same six members as in Am, and to be kept in step with it.
         return Any(m, {&D::ambi, &D::sh_ubeskat_ambi, &D::sh_beskat_ambi, &D::bogf_ambi_ferie,
                        &D::fv_ubeskat_ambi, &D::fv_beskat_ambi});
     }},
    {"Alle med anden pension", &Sat<&D::pens>},
    {"Alle med arbejdsmarkedspension", &Sat<&D::amp>},
    {"Alle med arbejdstimer", &Sat<&D::antal_timer>},
    {"Alle med ATP", &Sat<&D::atp>},
    {"Alle med B-indkomst", &Sat<&D::b_indkomst>},
    {"Alle med B-indkomst uden AM", &Sat<&D::b_indk_ejam>},
    {"Alle med bestyrelseshonorar", &Sat<&D::bestyr>},
    {"Alle med dagpenge", &Sat<&D::dagpenge>},
    {"Alle med e-mail adresse", [](const D& m) { return !m.mailadr.empty(); }},
    {"Alle med feriepenge brutto", &Sat<&D::feriepenge>},
    {"Alle med feriepenge netto", &Sat<&D::bogf_ferie>},
    {"Alle med fradrag af tidligere udbetalt a-conto løn", &Sat<&D::fradrag_a_conto>},
    {"Alle med fratrædelsesgodtgørelse", &Sat<&D::fratraed_godtg>},
    {"Alle med fri bil", &Sat<&D::fribil>},
    {"Alle med fri telefon m.m.", &Sat<&D::multimedie>},
    {"Alle med frikort", &Sat<&D::frikort_rest>},
    {"Alle med indkomst, hvoraf der ikke beregnes AM", &Sat<&D::ejambi>},
    {"Alle med jubilæumsgratiale", &Sat<&D::jubigrat>},
    {"Alle med pensionsordning", &Sat<&D::kapitalpension>},
    {"Alle med kost og logi", &Sat<&D::kostlogi>},
    {"Alle med kørselsgodtgørelse", &Sat<&D::koersel>},
    {"Alle med negativ løn", &Sat<&D::negativ_lqn>},
    {"Alle med optjent SH", &Sat<&D::sh>},
    {"Alle med SH til udbetaling",
     [](const D& m) { return Any(m, {&D::sh_beskat_til_udbetaling, &D::sh_ubeskat_til_udbetaling}); }},
    {"Alle med skattefri godtgørelse", &Sat<&D::rejse>},
    {"Alle med særlig indkomst", &Sat<&D::saerlig_indkomst>},
    {"Alle med tidligere beskattet SH", &Sat<&D::sh_beskat>},
    {"Alle med udbetalt løn", &Sat<&D::udbetaling>},
}};

// The members summed as they are.
constexpr double D::*kSummeret[] = {
    &D::udbetaling,       &D::sh_ubeskat_a_skat, &D::sh_beskat_a_skat,
    &D::bogf_ferie_a_skat, &D::antal_timer,      &D::atp_aud_timer,
    &D::atp,              &D::ejambi,            &D::b_indkomst,
    &D::b_indk_ejam,      &D::feriepenge,        &D::bogf_ferie,
    &D::sh,               &D::sh_beskat,         &D::koersel,
    &D::rejse,            &D::kapitalpension,    &D::kapital_egen,
    &D::amp,              &D::amp_egen,          &D::pens,
    &D::pens_egen,        &D::jubigrat,          &D::fratraed_godtg,
    &D::saerlig_indkomst, &D::kostlogi,          &D::bestyr,
    &D::dagpenge,         &D::negativ_lqn,       &D::a_conto,
    &D::fradrag_a_conto,  &D::fribil,            &D::fv,
    &D::fv_beskat,        &D::multimedie,        &D::felt50,
    &D::felt51,           &D::felt52,            &D::felt53,
    &D::felt55,           &D::sundhed,           &D::stBedBeloeb,
    &D::feriefridageAfholdDage, &D::feriefridageUdbetalDage,
};

/// "--------" for a date that is not set.
std::string DatoEllerStreger(const platform::CDateTime& dato)
{
    // An OLE date of zero stands for no date. The # flags drop leading zeros, so 5 March 2004
    // becomes 5/3-04.
    return dato.GetOleDate() == 0.0 ? "--------" : dato.Format("%#d/%#m-%y");
}

} // namespace

std::string CSelvudKatalog::GetCaption(int felt)
{
    // The range check has to come before the cast: a negative number would turn into a huge index.
    return felt >= 0 && felt < kFeltAntal ? kFelter[static_cast<std::size_t>(felt)].caption : "";
}

// Many captions are too long for a column, so the table may give a shorter heading. Field 1 gives
// "medarb.nr", while field 2 has none and falls back to its caption "navn".
std::string CSelvudKatalog::GetColumnHeading(int felt)
{
    if (felt < 0 || felt >= kFeltAntal)
    {
        return {};
    }
    const KatalogFelt& f = kFelter[static_cast<std::size_t>(felt)];
    return f.heading != nullptr ? f.heading : f.caption;
}

// Only fields 0 and 2 to 9 have a fixed class. The field numbers are written out here, so they
// must follow the order of the field table.
SelvudBredde CSelvudKatalog::GetWidthClass(int felt)
{
    switch (felt)
    {
    case 0: return SelvudBredde::Cpr;
    case 2:
    case 4: return SelvudBredde::LangtNavn;
    case 3: return SelvudBredde::SeNr;
    case 5: return SelvudBredde::Antal;
    case 6:
    case 7:
    case 8:
    case 9: return SelvudBredde::Dato;
    // This includes field 1 and the birth date in field 10, although the latter is a date like
    // fields 6 to 9.
    default: return SelvudBredde::Share;
    }
}

// The trailing blank in each sample is part of the measured text and keeps neighbouring columns
// apart.
std::string CSelvudKatalog::GetWidthSample(SelvudBredde bredde)
{
    switch (bredde)
    {
    case SelvudBredde::Cpr: return "12 34 56-7890 ";
    case SelvudBredde::LangtNavn: return "Hanne Berg Lund Jensen ";
    case SelvudBredde::SeNr: return "12 34 56 78 ";
    case SelvudBredde::Antal: return "12 ";
    case SelvudBredde::Dato: return "10/10-04 ";
    // There is no default label, so a compiler that checks enum switches can point out a class
    // added without a sample.
    case SelvudBredde::Share: break;
    }
    return {};
}

// To be applied before FindCaption, which knows the present captions only: "kapitalpension" would
// give -1 there, but maps to "pensionsordning", which is found.
std::string CSelvudKatalog::MapOldCaption(const std::string& caption)
{
    static const std::pair<const char*, const char*> kGamle[] = {
        {"multimedie", "fri telefon m.m."},
        {"sum af multimedie", "sum af fri telefon m.m."},
        {"sum af kapitalpension", "sum af pensionsordning"},
        {"sum af kapitalpension egen andel", "sum af pensionsordning egen andel"},
        {"sum af kapitalpension frivillig", "sum af pensionsordning frivillig"},
        {"kapitalpension", "pensionsordning"},
        {"kapitalpension egen andel", "pensionsordning egen andel"},
        {"kapitalpension frivillig", "pensionsordning frivillig"},
    };
    for (const auto& [gammel, ny] : kGamle)
    {
        // Compares the whole caption and its case, unlike FindCaption, so "Multimedie" comes back
        // unchanged.
        if (caption == gammel)
        {
            return ny;
        }
    }
    return caption;
}

// Searches captions and not headings: "medarbejdernummer" gives 1, but its heading "medarb.nr"
// gives -1.
int CSelvudKatalog::FindCaption(const std::string& caption)
{
    for (int i = 0; i < kFeltAntal; ++i)
    {
        if (platform::text::EqualsNoCase(kFelter[static_cast<std::size_t>(i)].caption, caption))
        {
            return i;
        }
    }
    return -1;
}

std::string CSelvudKatalog::GetFilterText(int filter)
{
    return filter >= 0 && filter < kFilterAntal ? kFiltre[static_cast<std::size_t>(filter)].text
                                                : "";
}

// Numbers outside the table behave like filter 0 and let the row through, so an unset or unknown
// choice hides nobody.
bool CSelvudKatalog::PassesFilter(int filter, const CMedarbejderData& row)
{
    return filter <= 0 || filter >= kFilterAntal ||
           kFiltre[static_cast<std::size_t>(filter)].test(row);
}

// Needs a sum record that starts at zero for each employee, and each row added just once. In the
// sum record some members mean something else than in a row: they carry the composites and
// products that the total fields read directly.
void CSelvudKatalog::AddToSums(const CMedarbejderData& row, CMedarbejderData& sum)
{
    // a_indkomst, a_skat and ambi are not in this list, because the lines below add them as
    // composites; listing them as well would count them twice.
    for (double D::*member : kSummeret)
    {
        sum.*member += row.*member;
    }
    // With ambi 800 and bogf_ambi_ferie 80 in the row, 880 goes into the sum's ambi.
    sum.ambi += Am(row);
    sum.a_skat += ASkat(row);
    sum.a_indkomst += AIndkomst(row);
    // Both payout parts are gathered in the one member the total field reads; the sum record's
    // sh_ubeskat_til_udbetaling is left alone. The next line does the same for fv.
    sum.sh_beskat_til_udbetaling += row.sh_beskat_til_udbetaling + row.sh_ubeskat_til_udbetaling;
    sum.fv_beskat_til_udbetaling += row.fv_beskat_til_udbetaling + row.fv_ubeskat_til_udbetaling;
    // The three _firma members of the sum record receive the voluntary pension amounts from
    // GetPensionBeloeb, not a plain sum of the rows' members of the same names.
    sum.kapital_firma += pension::GetPensionBeloeb(row, 1);
    sum.amp_firma += pension::GetPensionBeloeb(row, 2);
    sum.pens_firma += pension::GetPensionBeloeb(row, 3);
    // In a row this member is a rate per day, in the sum record an amount. Days and rate must be
    // multiplied row by row, as the rate can change: 2 days at 500 and 1 day at 600 give 1600.
    // Rounding each product first makes the total agree with the rounded rows.
    sum.feriefridageAfholdSats +=
        RoundBeloeb(row.feriefridageAfholdDage * row.feriefridageAfholdSats);
    // Same product for the paid-out days. The day counts themselves are summed through kSummeret.
    sum.feriefridageUdbetalSats +=
        RoundBeloeb(row.feriefridageUdbetalDage * row.feriefridageUdbetalSats);
}

void CSelvudKatalog::UpdateSumDates(const CMedarbejderData& row, CMedarbejderData& sum)
{
    // A zero date in the sum record means no row has been taken in yet. Without this test the
    // start date would stay at zero, since no real pay period lies before it.
    if (sum.startdato.GetOleDate() == 0.0 || sum.startdato > row.startdato)
    {
        sum.startdato = row.startdato;
    }
    // Start and end are compared separately, so the two dates may come from different rows and the
    // rows may arrive in any order.
    if (sum.slutdato.GetOleDate() == 0.0 || sum.slutdato < row.slutdato)
    {
        sum.slutdato = row.slutdato;
    }
}

void CSelvudKatalog::SetFirma(const std::string& firmanavn, const CFirmaSettings* firmaSettings)
{
    m_firmanavn = firmanavn;
    // Only the pointer is kept: the settings must outlive their use here. Null is allowed and
    // leaves the department column empty.
    m_firmaSettings = firmaSettings;
}

// Expects last and sum to belong to the same employee, with the folding finished; nothing is added
// up here.
std::string CSelvudKatalog::GetColumnValue(int felt, const CMedarbejderData& last,
                                           const CMedarbejderData& sum)
{
    if (felt < 0 || felt >= kFeltAntal)
    {
        return {};
    }
    // Fields 0 to 20 need a formatting of their own; from 21 on everything is an amount and goes
    // through m_beloebFormat.
    if (felt < kFoersteTotalFelt)
    {
        return GetTextValue(felt, last, sum);
    }
    const Kilde kilde = kFelter[static_cast<std::size_t>(felt)].kilde;
    // True for 22 to 75. Field 24 thus reads A-skat from the sum record and field 78 the A-skat of
    // the last row.
    const bool fraSum = felt >= kFoersteSumFelt && felt < kFoerstePeriodeFelt;
    const D& kildePost = fraSum ? sum : last;
    // The function is tried before the column table, so a field with a composite is never shown as
    // one bare member.
    if (kilde != nullptr)
        return m_beloebFormat.Format(kilde(kildePost));
    const double D::*member = KolonneFelter()[static_cast<std::size_t>(felt)];
    // A field with neither function nor column gives an empty text instead of a zero amount, which
    // would look like a real value.
    return member != nullptr ? m_beloebFormat.Format(kildePost.*member) : std::string();
}

// Handles fields 0 to 20. Most come from the last row, so they show the employee's details as they
// stand there; the period dates come from the sum record, and the company name and row count from
// this object.
std::string CSelvudKatalog::GetTextValue(int felt, const CMedarbejderData& last,
                                         const CMedarbejderData& sum)
{
    // Indexed by afloen_periode, so the order follows the stored codes: 0 gives "måned" and 3
    // gives "løsarb.".
    static const char* const kPerioder[] = {"måned", "14 dage", "uge", "løsarb."};
    static const char* const kFormer[] = {"fast", "time", "akkord", "direktør"};
    switch (felt)
    {
    case 0: return numre::GetCprFoedselsdato(last.cpr_nr);
    case 1: return last.medarbnr;
    case 2: return last.navn;
    case 3: return numre::FormatSeNr(last.se_nr);
    case 4: return m_firmanavn;
    // The count set by SetRowCount; AddToSums is static and doesn't count the rows itself.
    case 5: return platform::text::Format("%d", m_rowCount);
    // The earliest start over the folded rows, and below it the latest end. UpdateSumDates must
    // have run first, since these two have no dashes for a date that is not set.
    case 6: return sum.startdato.Format("%#d/%#m-%y");
    case 7: return sum.slutdato.Format("%#d/%#m-%y");
    case 8: return DatoEllerStreger(last.ansatdato);
    case 9: return DatoEllerStreger(last.ophoerdato);
    case 10: return DatoEllerStreger(last.foedsel);
    case 11: return last.tlf;
    case 12: return last.mailadr;
    // The row holds only the department's key; the name is looked up in the company settings.
    case 13: return m_firmaSettings != nullptr ? m_firmaSettings->GetAfdelingNavn(last.afdeling)
                                               : "";
    case 14: return last.adresse1;
    case 15: return last.adresse2;
    case 16: return last.postnr_by;
    case 17: return last.reg_nr;
    case 18: return last.bankkonti;
    case 19:
        // Both ends are checked, as the code comes from the data and is used as an index; other
        // codes give an empty text. Field 20 does the same with afloen_form.
        return last.afloen_periode >= 0 && last.afloen_periode <= 3
                   ? kPerioder[last.afloen_periode]
                   : "";
    case 20:
        return last.afloen_form >= 0 && last.afloen_form <= 3 ? kFormer[last.afloen_form] : "";
    default: return {};
    }
}
