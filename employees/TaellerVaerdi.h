#pragma once

#include <string>
#include <vector>

/// The values of counters summed from addition/deduction lines (type 1) and of formula
/// counters (type 2).
namespace taeller
{

/// True when the line text begins with (beting 0) or contains (beting 1) txt, ignoring
/// case.
bool TaellerTekstMatcher(const std::string& linjeTekst, int beting, const std::string& txt);

/// A counter's value from one addition/deduction line (counter type 1).
template <class TLinje, class TTaeller>
double GetTaellerTfVaerdi(const TLinje& linje, const TTaeller& taeller)
{
    if (taeller.type != 1 || taeller.tfkode != linje.kode || taeller.txt.empty() ||
        !TaellerTekstMatcher(linje.text, taeller.beting, taeller.txt))
        return 0.0;
    return taeller.felt == 0 ? linje.antal : taeller.felt == 1 ? linje.total : 0.0;
}

/// The formula of a counter named egetNavn, evaluated; 0 when a bracketed name is left
/// (unknown, or the counter itself) or the formula divides by zero.
double EvaluateFormel(const std::string& formel, const std::string& egetNavn,
                      const std::vector<std::string>& navne, const std::vector<double>& vaerdier,
                      bool* gyldig = nullptr);

/// A formula counter's value (counter type 2), with [name] replaced by the named values;
/// gyldig is set false when the formula divides by zero.
template <class TTaeller>
double EvaluateTaellerFormel(const TTaeller& taeller, const std::vector<std::string>& navne,
                             const std::vector<double>& vaerdier, bool* gyldig = nullptr)
{
    if (gyldig)
        *gyldig = true;
    if (taeller.type != 2)
        return 0.0;
    return EvaluateFormel(taeller.txt, taeller.navn, navne, vaerdier, gyldig);
}

} // namespace taeller
