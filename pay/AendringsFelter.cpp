/*
 * Lays down which fields of two pay rows are compared, in what order, and how the value of one
 * field is read from one side of the comparison. Opstil gathers the list from two sources, the
 * table kEgneFelter and the pay row's columns whose change role takes them in, and sorts them by
 * one shared scale of places. Felter builds that list once and hands out a view of it. Felt::Laes
 * then reads either through the field's own function or through the column's member pointer, so a
 * caller treats both sorts of field alike.
 */
#include "pay/AendringsFelter.h"

#include "data/Pensionsselskab.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace aendringsfelter
{
namespace
{
using D = CMedarbejderData;
using K = CAendringsliste::Kilde;

// The value of a member of the pay row, as the kind of comparison it takes.
template <auto Member>
Vaerdi M(const K& k)
{
    using T = std::remove_cvref_t<decltype(k.m.*Member)>;
    // The four types that Vaerdi holds besides int pass through as they are. What remains, such as
    // an enum or another integer type, is turned into int, the variant's one integer alternative,
    // so the kind Kode can fetch it with std::get<int>.
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double>
                  || std::is_same_v<T, std::string> || std::is_same_v<T, platform::CDateTime>)
        return k.m.*Member;
    else
        return static_cast<int>(k.m.*Member);
}

template <auto Member>
Vaerdi Selskab(const K& k)
{
    // The stored value is turned into a name before the comparison, so a change is judged and
    // shown by the name: two values with the same name give no row.
    return pension::GetPensionsselskabNavn(k.m.*Member);
}

template <auto Member>
Vaerdi Pensionstype(const K& k)
{
    return pension::GetPensionstypeNavn(k.m.*Member);
}

Vaerdi Feriepengeordning(const K& k)
{
    // Built at the first call and kept, since the function runs for both sides of each comparison.
    static const CFeriefondListe fonde;
    return fonde.GetOrdningTekst(k.extra.feriepengeUdbetaler);
}

Vaerdi BetalteFerieDage(const K& k)
{
    return k.extra.betalteFerieDage;
}

constexpr Art Da = Art::Dato;
constexpr Art Te = Art::Tekst;
constexpr Art Fl = Art::Flag;
constexpr Art Ko = Art::Kode;
constexpr Art Be = Art::Beloeb;

// The list's own fields at their places; the columns say theirs in the column table.
struct EgetFelt
{
    // The sort key, on the same scale as the columns' rolle.plads. It is used by Opstil alone; the
    // finished list keeps the order but not the number.
    int plads;
    Felt felt;
};

// The kind must fit what the reader returns: Te a string, Fl a bool, Ko an int and Be a double,
// because CompareFields fetches the value with std::get and a mismatch throws. Members left out
// take their defaults, so kolonne is null and Felt::Laes calls the reader. Place 101 sets
// kraeverExtra and is skipped unless both extra rows were read; place 102 also reads the extra row
// but is compared either way.
const EgetFelt kEgneFelter[] = {
    {11, {"Pensionsordning indberetningsformat", Te, Selskab<&D::kapital_indberet_format>}},
    {20, {"AMP indberetningsformat", Te, Selskab<&D::amp_indberet_format>}},
    {30, {"Anden pensions indberetningsformat", Te, Selskab<&D::pens_indberet_format>}},
    {101, {"Feriepenge-ordning", Te, Feriepengeordning, true}},
    {102, {"Betalte feriedage", Be, BetalteFerieDage}},
    {122, {"Beregn feriepenge af fri telefon m.m.", Fl, M<&D::ferie_af_fritelefon>}},
    {123, {"Beregn SH af fri telefon m.m.", Fl, M<&D::sh_af_fritelefon>}},
    {124, {"Beregn FritValg af fri telefon m.m.", Fl, M<&D::fv_af_fritelefon>}},
    {125, {"Beregn pension af fri telefon m.m.", Fl, M<&D::pension_af_fritelefon>}},
    {126, {"Beregn feriepenge af sundhedsforsikring", Fl, M<&D::ferie_af_sundhed>}},
    {127, {"Beregn SH af sundhedsforsikring", Fl, M<&D::sh_af_sundhed>}},
    {128, {"Beregn FritValg af sundhedsforsikring", Fl, M<&D::fv_af_sundhed>}},
    {129, {"Beregn pension af sundhedsforsikring", Fl, M<&D::pension_af_sundhed>}},
    {130, {"Beregn feriepenge af kost og logi", Fl, M<&D::ferie_af_kostlogi>}},
    {131, {"Beregn SH af kost og logi", Fl, M<&D::sh_af_kostlogi>}},
    {132, {"Beregn FritValg af kost og logi", Fl, M<&D::fv_af_kostlogi>}},
    {133, {"Beregn pension af kost og logi", Fl, M<&D::pension_af_kostlogi>}},
    {134, {"Beregn feriepenge af værdi af fri bil", Fl, M<&D::ferie_af_fribil>}},
    {135, {"Beregn SH af værdi af fri bil", Fl, M<&D::sh_af_fribil>}},
    {136, {"Beregn FritValg af værdi af fri bil", Fl, M<&D::fv_af_fribil>}},
    {137, {"Beregn pension af værdi af fri bil", Fl, M<&D::pension_af_fribil>}},
    {138, {"FritValg til pension, pct af løbende optjening", Be, M<&D::fv_til_pens_pct>}},
    {139, {"FritValg til pension, beløb", Be, M<&D::fv_saldo_til_pens_beloeb>}},
    {140, {"FritValg til pension, pensionsordning", Te, Pensionstype<&D::fv_til_pens_ordning>}},
    {141, {"SH til pension, pct af løbende optjening", Be, M<&D::sh_til_pens_pct>}},
    {142, {"SH til pension, beløb", Be, M<&D::sh_saldo_til_pens_beloeb>}},
    {143, {"SH til pension, pensionsordning", Te, Pensionstype<&D::sh_til_pens_ordning>}},
    {144, {"Indkomsttype", Ko, M<&D::indkomsttype>}},
    {145, {"Feriefridage, opsparingsprocent", Be, M<&D::feriefridageOpsparPct>}},
    {146, {"Feriefridage, dage pr. år", Be, M<&D::feriefridagePrAar>}},
    {147, {"Feriefridage, opskriv dage", Be, M<&D::feriefridageOpskrivDage>}},
    {148, {"Feriefridage, opskriv beløb", Be, M<&D::feriefridageOpskrivBeloeb>}},
    {149, {"Feriefridage, afhold dage", Be, M<&D::feriefridageAfholdDage>}},
    {150, {"Feriefridage, afhold, sats", Be, M<&D::feriefridageAfholdSats>}},
    {151, {"Feriefridage, udbetal dage", Be, M<&D::feriefridageUdbetalDage>}},
    {152, {"Feriefridage, udbetal, sats", Be, M<&D::feriefridageUdbetalSats>}},
};

std::vector<Felt> Opstil()
{
    // The place travels beside the field only until the sort is done.
    std::vector<std::pair<int, Felt>> pladser;
    for (const EgetFelt& eget : kEgneFelter)
        pladser.emplace_back(eget.plads, eget.felt);
    for (const tabelkolonner::Kolonne<CMedarbejderData>& kolonne : medarbejdere::kColumns)
    {
        const tabelkolonner::AendringsRolle& rolle = kolonne.roller.aendring;
        // A column's field gets no reader of its own but a pointer to its column, which Felt::Laes
        // uses both for the member and for the way the value is shown.
        if (rolle.optagelse == tabelkolonner::Optagelse::Med)
            pladser.emplace_back(rolle.plads, Felt{rolle.caption, rolle.art, nullptr, false,
                                                   &kolonne});
    }
    // std::sort does not keep the order of equal keys, so a place shared by two fields would leave
    // their order open. With columns at places 10 and 12, the own field at 11 lands between them.
    std::sort(pladser.begin(), pladser.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Felt> felter;
    for (const auto& [plads, felt] : pladser)
        felter.push_back(felt);
    return felter;
}
} // namespace

std::span<const Felt> Felter()
{
    // Built at the first call and unchanged afterwards, so the returned span stays valid between
    // calls and an index means the same field each time. CompareFields relies on that when it
    // splits the list at kSkattekortEfter.
    static const std::vector<Felt> felter = Opstil();
    return felter;
}

Vaerdi Felt::Laes(const CAendringsliste::Kilde& kilde) const
{
    // No column means one of the list's own fields, and its reader must then be set.
    if (kolonne == nullptr)
        return laes(kilde);
    // The column holds its member pointer in a variant; the visit finds the member's type and
    // reads it by the same conversion rule as M above.
    const Vaerdi vaerdi = std::visit(
        [&](auto member) -> Vaerdi {
            using P = decltype(member);
            // A column without a member reads as an empty text on both sides and so shows no
            // change. Its kind must be Tekst, since the value is a string.
            if constexpr (std::is_same_v<P, std::monostate>)
                return std::string();
            else
            {
                using T = std::remove_cvref_t<decltype(kilde.m.*member)>;
                if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double>
                              || std::is_same_v<T, std::string>
                              || std::is_same_v<T, platform::CDateTime>)
                    return kilde.m.*member;
                else
                    return static_cast<int>(kilde.m.*member);
            }
        },
        kolonne->member);
    switch (kolonne->roller.aendring.visning)
    {
    // The flag is shown the other way round: a stored true is compared and shown as false. The
    // member must be a bool, otherwise std::get throws.
    case tabelkolonner::AendringsVisning::Modsat: return !std::get<bool>(vaerdi);
    case tabelkolonner::AendringsVisning::Land:
    {
        // An empty country counts as DK, so going from empty to "DK" is no change, while going
        // from empty to "SE" is shown as DK to SE.
        const std::string& land = std::get<std::string>(vaerdi);
        return land.empty() ? std::string("DK") : land;
    }
    case tabelkolonner::AendringsVisning::Vaerdi: break;
    }
    return vaerdi;
}

} // namespace aendringsfelter
