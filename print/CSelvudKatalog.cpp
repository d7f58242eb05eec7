#include "print/CSelvudKatalog.h"

#include "data/CFirmaSettings.h"
#include "data/CVaerktoej.h"
#include "platform/Text.h"

#include <array>

namespace
{

using D = CMedarbejderData;
using Kilde = double (*)(const D&);

double AIndkomst(const D& m)
{
    return m.a_indkomst + m.feriepenge + m.sh_til_beskat + m.sh_ubeskat_til_beskat +
           m.fv_til_beskat + m.fv_ubeskat_til_beskat - m.mpsyg;
}

double ASkat(const D& m)
{
    return m.a_skat + m.bogf_ferie_a_skat + m.sh_beskat_a_skat + m.sh_ubeskat_a_skat +
           m.fv_beskat_a_skat + m.fv_ubeskat_a_skat;
}

double Am(const D& m)
{
    return m.ambi + m.bogf_ambi_ferie + m.sh_beskat_ambi + m.sh_ubeskat_ambi + m.fv_beskat_ambi +
           m.fv_ubeskat_ambi;
}

template <double D::*member>
double Felt(const D& m)
{
    return m.*member;
}

template <int type>
double FrivilligPension(const D& m)
{
    return CVaerktoej::GetPensionBeloeb(m, type);
}

struct KatalogFelt
{
    const char* caption;
    const char* heading; ///< null: the caption
    Kilde kilde;         ///< amount fields only
};

// Fields 0 to 21 take their value from the last row by number; 22 to 75 are totals read
// from the sum record, 76 to 133 the last row's values.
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
    {"14 dages fradrag", nullptr, &Felt<&D::_14dage_fradrag>},
    // Totals over the employee's selected rows.
    {"sum af a-conto løn", "sum a-conto løn", &Felt<&D::a_conto>},
    {"sum af A-indkomst", "sum A-indkomst", &Felt<&D::a_indkomst>},
    {"sum af A-skat", "sum A-skat", &Felt<&D::a_skat>},
    {"sum af A-skat af feriepenge", "sum A-skat af feriepenge", &Felt<&D::bogf_ferie_a_skat>},
    {"sum af A-skat af SH til opsparing", "sum A-skat af SH til opspa.",
     &Felt<&D::sh_beskat_a_skat>},
    {"sum af A-skat af SH til udbetaling", "sum A-skat af SH til udbet.",
     &Felt<&D::sh_ubeskat_a_skat>},
    {"sum af AM (arbejdsmarkedsbidrag)", "sum AM", &Felt<&D::ambi>},
    {"sum af anden pension", "sum anden pension", &Felt<&D::pens>},
    {"sum af anden pension egen andel", "sum anden pension egen del", &Felt<&D::pens_egen>},
    {"sum af anden pension frivillig", "sum anden pension frivillig", &Felt<&D::pens_firma>},
    {"sum af arbejdsmarkedspension", "sum arbejdsmarkedspension", &Felt<&D::amp>},
    {"sum af arbejdsmarkedspension egen andel", "sum arb.mar.pens egen del",
     &Felt<&D::amp_egen>},
    {"sum af arbejdsmarkedspension frivillig", "sum arb.mar.pens frivillig",
     &Felt<&D::amp_firma>},
    {"sum af arbejdstimer", "sum arbejdstimer", &Felt<&D::antal_timer>},
    {"sum af ATP", "sum ATP", &Felt<&D::atp>},
    {"sum af ATP timer", "sum ATP timer", &Felt<&D::atp_aud_timer>},
    {"sum af B-indkomst", "sum B-indkomst", &Felt<&D::b_indkomst>},
    {"sum af B-indkomst uden AM", "sum B-indkomst uden AM", &Felt<&D::b_indk_ejam>},
    {"sum af bestyrelseshonorar", "sum bestyr.honorar", &Felt<&D::bestyr>},
    {"sum af dagpenge", "sum dagpenge", &Felt<&D::dagpenge>},
    {"sum af feriepenge brutto", "sum feriepenge brutto", &Felt<&D::feriepenge>},
    {"sum af feriepenge netto", "sum feriepenge netto", &Felt<&D::bogf_ferie>},
    {"sum af afholdte feriefridage, dage", "sum feriefridage afholdt",
     &Felt<&D::feriefridageAfholdDage>},
    {"sum af udbetalte feriefridage, dage", "sum feriefridage udbetalt",
     &Felt<&D::feriefridageUdbetalDage>},
    {"sum af afholdte feriefridage, beløb", "sum feriefrid. beløb afh.",
     &Felt<&D::feriefridageAfholdSats>},
    {"sum af udbetalte feriefridage, beløb", "sum feriefrid. beløb udb.",
     &Felt<&D::feriefridageUdbetalSats>},
    {"sum af fradrag af tidligere udbetalt a-conto løn", "sum tidl. a-conto",
     &Felt<&D::fradrag_a_conto>},
    {"sum af fratrædelsesgodtgørelse", "sum fratr.godtg.", &Felt<&D::fratraed_godtg>},
    {"sum af fri bil", "sum fri bil", &Felt<&D::fribil>},
    {"sum af fri telefon m.m.", "sum fri telefon m.m.", &Felt<&D::multimedie>},
    {"sum af indkomst, hvoraf der ikke beregnes AM", "sum indkomst uden AM", &Felt<&D::ejambi>},
    {"sum af jubilæumsgratiale", "sum jubilæumsgrat.", &Felt<&D::jubigrat>},
    {"sum af pensionsordning", "sum pension", &Felt<&D::kapitalpension>},
    {"sum af pensionsordning egen andel", "sum pension egen del", &Felt<&D::kapital_egen>},
    {"sum af pensionsordning frivillig", "sum pension frivillig", &Felt<&D::kapital_firma>},
    {"sum af kost og logi", "sum kost og logi", &Felt<&D::kostlogi>},
    {"sum af kørselsgodtgørelse", "sum kørselsgodtgørelse", &Felt<&D::koersel>},
    {"sum af negativ løn", "sum negativ løn", &Felt<&D::negativ_lqn>},
    {"sum af optjent SH", "sum optjent SH", &Felt<&D::sh>},
    {"sum af SH til udbetaling", "sum udbetalt SH", &Felt<&D::sh_beskat_til_udbetaling>},
    {"sum af skattefri godtgørelse", "sum skattefri godtgørelse", &Felt<&D::rejse>},
    {"sum af Store bededag kompensation", "sum Store bededag", &Felt<&D::stBedBeloeb>},
    {"sum af sundhedsforsikring", "sum sundhedsforsikring", &Felt<&D::sundhed>},
    {"sum af særlig indkomst", "sum særlig indkomst", &Felt<&D::saerlig_indkomst>},
    {"sum af tidligere beskattet SH", "sum beskattet SH", &Felt<&D::sh_beskat>},
    {"sum af udbetalt løn", "sum udbetalt løn", &Felt<&D::udbetaling>},
    {"sum af værdi fri helårsbolig", "sum fri helårsbolig", &Felt<&D::felt50>},
    {"sum af værdi fri sommerbolig", "sum fri sommerbolig", &Felt<&D::felt51>},
    {"sum af værdi fri lystbåd", "sum fri lystbåd", &Felt<&D::felt52>},
    {"sum af værdi fri medie-/radiolicens", "sum fri medie-/radiolicens", &Felt<&D::felt53>},
    {"sum af værdi andre personalegoder", "sum andre personalegoder", &Felt<&D::felt55>},
    {"sum af optjent Fritvalg", "sum optjent Fritvalg", &Felt<&D::fv>},
    {"sum af Fritvalg til udbetaling", "sum udbetalt Fritvalg",
     &Felt<&D::fv_beskat_til_udbetaling>},
    {"sum af tidligere beskattet Fritvalg", "sum beskattet Fritvalg", &Felt<&D::fv_beskat>},
    // The last row's values.
    {"a-conto løn", nullptr, &Felt<&D::a_conto>},
    {"A-indkomst", nullptr, &AIndkomst},
    {"A-skat", nullptr, &ASkat},
    {"A-skat af feriepenge", nullptr, &Felt<&D::bogf_ferie_a_skat>},
    {"A-skat af SH til opsparing", nullptr, &Felt<&D::sh_beskat_a_skat>},
    {"A-skat af SH til udbetaling", nullptr, &Felt<&D::sh_ubeskat_a_skat>},
    {"AM (arbejdsmarkedsbidrag)", "AM", &Am},
    {"anden pension", "anden pens.", &Felt<&D::pens>},
    {"anden pension egen andel", "anden pens. egen andel", &Felt<&D::pens_egen>},
    {"anden pension frivillig", "anden pens. frivillig", &FrivilligPension<3>},
    {"arbejdsmarkedspension", "arb.mar.pens", &Felt<&D::amp>},
    {"arbejdsmarkedspension egen andel", "arb.mar.pens egen andel", &Felt<&D::amp_egen>},
    {"arbejdsmarkedspension frivillig", "arb.mar.pens frivillig", &FrivilligPension<2>},
    {"arbejdstimer", nullptr, &Felt<&D::antal_timer>},
    {"ATP", nullptr, &Felt<&D::atp>},
    {"ATP timer", nullptr, &Felt<&D::atp_aud_timer>},
    {"B-indkomst", nullptr, &Felt<&D::b_indkomst>},
    {"B-indkomst uden AM", nullptr, &Felt<&D::b_indk_ejam>},
    {"bestyrelseshonorar", "bestyr.honorar", &Felt<&D::bestyr>},
    {"dagfradrag", nullptr, &Felt<&D::dag_fradrag>},
    {"dagpenge", nullptr, &Felt<&D::dagpenge>},
    {"feriepenge brutto", nullptr, &Felt<&D::feriepenge>},
    {"feriepenge netto", nullptr, &Felt<&D::bogf_ferie>},
    {"feriefridage pr. år", nullptr, &Felt<&D::feriefridagePrAar>},
    {"feriefridage, rest dage", nullptr,
     [](const D& m) { return m.GetFeriefridageNySaldoDage(); }},
    {"feriefridage, restbeløb", nullptr,
     [](const D& m) { return m.GetFeriefridageNySaldoBeloeb(); }},
    {"fradrag af tidligere udbetalt a-conto løn", "tidl. a-conto", &Felt<&D::fradrag_a_conto>},
    {"fratrædelsesgodtgørelse", "fratr.godtg.", &Felt<&D::fratraed_godtg>},
    {"fri bil", nullptr, &Felt<&D::fribil>},
    {"fri telefon m.m.", nullptr, &Felt<&D::multimedie>},
    {"frikort restbeløb", "frikort", &Felt<&D::frikort_rest>},
    {"indkomst, hvoraf der ikke beregnes AM", "indkomst uden AM", &Felt<&D::ejambi>},
    {"jubilæumsgratiale", "jubilæumsgrat.", &Felt<&D::jubigrat>},
    {"pensionsordning", "pension", &Felt<&D::kapitalpension>},
    {"pensionsordning egen andel", "pension egen andel", &Felt<&D::kapital_egen>},
    {"pensionsordning frivillig", "pension frivillig", &FrivilligPension<1>},
    {"kost og logi", nullptr, &Felt<&D::kostlogi>},
    {"kørselsgodtgørelse", "kørselsgodtg.", &Felt<&D::koersel>},
    {"månedsfradrag", nullptr, &Felt<&D::md_fradrag>},
    {"negativ løn", nullptr, &Felt<&D::negativ_lqn>},
    {"offentlig restance", "off. restance", &Felt<&D::off_rest>},
    {"optjent SH", nullptr, &Felt<&D::sh>},
    {"SH til udbetaling", "udbetalt SH",
     [](const D& m) { return m.sh_beskat_til_udbetaling + m.sh_ubeskat_til_udbetaling; }},
    {"skattefri godtgørelse", "skattefri godtg.", &Felt<&D::rejse>},
    {"sundhedsforsikring", nullptr, &Felt<&D::sundhed>},
    {"særlig indkomst", nullptr, &Felt<&D::saerlig_indkomst>},
    {"tidligere beskattet SH", "beskattet SH", &Felt<&D::sh_beskat>},
    {"trækprocent", "træk%", &Felt<&D::traekprocent>},
    {"udbetalt løn", nullptr, &Felt<&D::udbetaling>},
    {"ugefradrag", nullptr, &Felt<&D::uge_fradrag>},
    {"værdi af fri helårsbolig", "fri helårsbolig", &Felt<&D::felt50>},
    {"værdi af fri sommerbolig", "fri sommerbolig", &Felt<&D::felt51>},
    {"værdi af fri lystbåd", "fri lystbåd", &Felt<&D::felt52>},
    {"værdi af fri medie-/radiolicens", "fri medie-/radiolicens", &Felt<&D::felt53>},
    {"værdi af andre personalegoder", "andre personalegoder", &Felt<&D::felt55>},
    {"optjent Fritvalg", nullptr, &Felt<&D::fv>},
    {"Fritvalg til udbetaling", "udbetalt Fritvalg",
     [](const D& m) { return m.fv_beskat_til_udbetaling + m.fv_ubeskat_til_udbetaling; }},
    {"tidligere beskattet Fritvalg", "beskattet Fritvalg", &Felt<&D::fv_beskat>},
}};

constexpr int kFoersteSumFelt = 22;
constexpr int kFoerstePeriodeFelt = 76;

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

struct Filter
{
    const char* text;
    bool (*test)(const D&);
};

template <double D::*member>
bool Sat(const D& m)
{
    return m.*member != 0.0;
}

const std::array<Filter, CSelvudKatalog::kFilterAntal> kFiltre = {{
    {"Alle medtages", [](const D&) { return true; }},
    {"Alle med a-conto løn", &Sat<&D::a_conto>},
    {"Alle med A-indkomst",
     [](const D& m) {
         return Any(m, {&D::a_indkomst, &D::sh_ubeskat_til_beskat, &D::sh_til_beskat,
                        &D::feriepenge, &D::fv_ubeskat_til_beskat, &D::fv_til_beskat});
     }},
    {"Alle med A-skat",
     [](const D& m) {
         return Any(m, {&D::a_skat, &D::sh_ubeskat_a_skat, &D::sh_beskat_a_skat,
                        &D::bogf_ferie_a_skat, &D::fv_ubeskat_a_skat, &D::fv_beskat_a_skat});
     }},
    {"Alle med AM (arbejdsmarkedsbidrag)",
     [](const D& m) {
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
    return dato.GetOleDate() == 0.0 ? "--------" : dato.Format("%#d/%#m-%y");
}

} // namespace

std::string CSelvudKatalog::GetCaption(int felt)
{
    return felt >= 0 && felt < kFeltAntal ? kFelter[static_cast<std::size_t>(felt)].caption : "";
}

std::string CSelvudKatalog::GetColumnHeading(int felt)
{
    if (felt < 0 || felt >= kFeltAntal)
    {
        return {};
    }
    const KatalogFelt& f = kFelter[static_cast<std::size_t>(felt)];
    return f.heading != nullptr ? f.heading : f.caption;
}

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
    default: return SelvudBredde::Share;
    }
}

std::string CSelvudKatalog::GetWidthSample(SelvudBredde bredde)
{
    switch (bredde)
    {
    case SelvudBredde::Cpr: return "12 34 56-7890 ";
    case SelvudBredde::LangtNavn: return "Hanne Berg Lund Jensen ";
    case SelvudBredde::SeNr: return "12 34 56 78 ";
    case SelvudBredde::Antal: return "12 ";
    case SelvudBredde::Dato: return "10/10-04 ";
    case SelvudBredde::Share: break;
    }
    return {};
}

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
        if (caption == gammel)
        {
            return ny;
        }
    }
    return caption;
}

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

bool CSelvudKatalog::PassesFilter(int filter, const CMedarbejderData& row)
{
    return filter <= 0 || filter >= kFilterAntal ||
           kFiltre[static_cast<std::size_t>(filter)].test(row);
}

void CSelvudKatalog::AddToSums(const CMedarbejderData& row, CMedarbejderData& sum)
{
    for (double D::*member : kSummeret)
    {
        sum.*member += row.*member;
    }
    sum.ambi += Am(row);
    sum.a_skat += ASkat(row);
    sum.a_indkomst += AIndkomst(row);
    sum.sh_beskat_til_udbetaling += row.sh_beskat_til_udbetaling + row.sh_ubeskat_til_udbetaling;
    sum.fv_beskat_til_udbetaling += row.fv_beskat_til_udbetaling + row.fv_ubeskat_til_udbetaling;
    sum.kapital_firma += CVaerktoej::GetPensionBeloeb(row, 1);
    sum.amp_firma += CVaerktoej::GetPensionBeloeb(row, 2);
    sum.pens_firma += CVaerktoej::GetPensionBeloeb(row, 3);
    sum.feriefridageAfholdSats +=
        RoundBeloeb(row.feriefridageAfholdDage * row.feriefridageAfholdSats);
    sum.feriefridageUdbetalSats +=
        RoundBeloeb(row.feriefridageUdbetalDage * row.feriefridageUdbetalSats);
}

void CSelvudKatalog::UpdateSumDates(const CMedarbejderData& row, CMedarbejderData& sum)
{
    if (sum.startdato.GetOleDate() == 0.0 || sum.startdato > row.startdato)
    {
        sum.startdato = row.startdato;
    }
    if (sum.slutdato.GetOleDate() == 0.0 || sum.slutdato < row.slutdato)
    {
        sum.slutdato = row.slutdato;
    }
}

void CSelvudKatalog::SetFirma(const std::string& firmanavn, const CFirmaSettings* firmaSettings)
{
    m_firmanavn = firmanavn;
    m_firmaSettings = firmaSettings;
}

std::string CSelvudKatalog::GetColumnValue(int felt, const CMedarbejderData& last,
                                           const CMedarbejderData& sum)
{
    if (felt < 0 || felt >= kFeltAntal)
    {
        return {};
    }
    if (felt < kFoersteTotalFelt)
    {
        return GetTextValue(felt, last, sum);
    }
    const Kilde kilde = kFelter[static_cast<std::size_t>(felt)].kilde;
    const bool fraSum = felt >= kFoersteSumFelt && felt < kFoerstePeriodeFelt;
    return m_beloebFormat.Format(kilde(fraSum ? sum : last));
}

std::string CSelvudKatalog::GetTextValue(int felt, const CMedarbejderData& last,
                                         const CMedarbejderData& sum)
{
    static const char* const kPerioder[] = {"måned", "14 dage", "uge", "løsarb."};
    static const char* const kFormer[] = {"fast", "time", "akkord", "direktør"};
    switch (felt)
    {
    case 0: return CVaerktoej::GetCprFoedselsdato(last.cpr_nr);
    case 1: return last.medarbnr;
    case 2: return last.navn;
    case 3: return CVaerktoej::FormatSeNr(last.se_nr);
    case 4: return m_firmanavn;
    case 5: return platform::text::Format("%d", m_rowCount);
    case 6: return sum.startdato.Format("%#d/%#m-%y");
    case 7: return sum.slutdato.Format("%#d/%#m-%y");
    case 8: return DatoEllerStreger(last.ansatdato);
    case 9: return DatoEllerStreger(last.ophoerdato);
    case 10: return DatoEllerStreger(last.foedsel);
    case 11: return last.tlf;
    case 12: return last.mailadr;
    case 13: return m_firmaSettings != nullptr ? m_firmaSettings->GetAfdelingNavn(last.afdeling)
                                               : "";
    case 14: return last.adresse1;
    case 15: return last.adresse2;
    case 16: return last.postnr_by;
    case 17: return last.reg_nr;
    case 18: return last.bankkonti;
    case 19:
        return last.afloen_periode >= 0 && last.afloen_periode <= 3
                   ? kPerioder[last.afloen_periode]
                   : "";
    case 20:
        return last.afloen_form >= 0 && last.afloen_form <= 3 ? kFormer[last.afloen_form] : "";
    default: return {};
    }
}
