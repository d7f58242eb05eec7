#pragma once

#include "data/Fletning.h"
#include "employees/CTillaegFradragData.h"

#include <span>
#include <string>
#include <vector>

/// How a screen's change of an addition/deduction line is laid over the line as it stands
/// when the screen stores it (the pay lines page, the pay-entry sheet): the fields its user
/// changed take the user's values, every other field keeps what is stored now, and a field
/// that the user and another workstation both changed since the screen's look is refused
/// and named by the screen's label.
namespace tflinjefletning
{

using Linje = CTillaegFradragData;

/// The screen whose labels name the fields.
enum class Skaerm
{
    /// The additions and deductions page of the pay view.
    Side,
    /// The pay-entry sheet.
    Ark
};

/// The merged fields: the kind, the text, the quantity, rate, amount and "kun beløb" as one
/// (the amount follows quantity and rate), and each flag alone. The keys and the period's
/// dates find the line and keep what is stored.
std::span<const fletning::Gruppe<Linje>> Grupper(Skaerm skaerm);

/// A line as a message names it: its kind and its text ("Tillæg før skat «Bonus»").
std::string Navn(const Linje& linje);

/// The line to write over nu (the line as stored now, read again in the write
/// transaction), with laest the line as the screen read it and rettet as its user left it;
/// refused, with every field both changed, when another workstation changed such a field
/// too (a column of it among andreFelter: platform::db::AndreFelter under the screen's look).
/// A field refused names the amount the typed quantity and rate give.
struct Resultat
{
    Linje raekke;
    std::vector<fletning::Modstrid> modstrider;
};
Resultat Flet(Skaerm skaerm, const Linje& laest, const Linje& rettet, const Linje& nu,
              std::span<const std::string> andreFelter);

/// rettet laid over nu as a store by this workstation alone would lay it (nothing
/// refused): what a screen keeps showing after a refusal, to be stored over nu next time.
Linje LagtOver(const Linje& laest, const Linje& rettet, const Linje& nu);

/// A line a store was refused for.
struct Afvisning
{
    /// Navn of the line as the screen showed it.
    std::string linje;
    enum class Art
    {
        /// Fields the user changed were changed elsewhere too (felter names them).
        Aendret,
        /// The user deleted it; another workstation changed it since.
        AendretSlettet,
        /// Gone since the screen read it: the user's change of it cannot be stored.
        Borte
    } art = Art::Aendret;
    /// Whether another workstation made the change (else this workstation's own screen).
    bool anden = true;
    std::vector<fletning::Modstrid> felter;
};

/// What a refused store of lines tells: which lines were changed or deleted elsewhere, and
/// for each field both changed what the user typed and what is stored now; then derefter,
/// by default that the typing stays on the screen (lines gone excepted) to be stored again
/// over what is stored.
std::string Tekst(std::span<const Afvisning> afvisninger,
                  const std::string& derefter = fletning::kBevaret);

} // namespace tflinjefletning
