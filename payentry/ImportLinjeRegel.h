#pragma once

#include <cstddef>
#include <optional>
#include <vector>

/// How the pay-data import makes one addition/deduction line of an employee's file lines:
/// the check and the writer both ask here, so that a file the check lets through is
/// written as checked.
namespace importlinje
{

/// One file line's antal, sats and beløb; 0 for a field the format lacks.
struct Tal
{
    double antal = 0.0;
    double sats = 0.0;
    double beloeb = 0.0;
};

/// The amount a line is written with: sats × antal when both are set, else the beløb.
double LinjeBeloeb(double antal, double sats, double beloeb);

/// Whether a line without a lookup code makes a line of its own: its amount (LinjeBeloeb)
/// is above 0 and none of its antal, sats and beløb is negative, which would turn the
/// amount around or be dropped.
bool GiverLinje(const Tal& tal);

/// Why a value of the file does not end in the line as written.
enum class Aarsag
{
    /// A negative antal or beløb on a line with a lookup code: the predefined one stands.
    NegativMedKode,
    /// A beløb other than its file line's share (sats × its antal) of a line whose amount
    /// is sats × antal, or a sats other than the line's where it would multiply a count:
    /// not used.
    Udeladt,
    /// The line's antal, or its beløb, turned below 0 by this line.
    Negativ,
};

/// A value that is refused: the position of its file line in the group (0 the first),
/// its value kind (9 antal, 10 sats, 11 beløb) and why.
struct Afvisning
{
    std::size_t linje;
    int kind;
    Aarsag aarsag;
};

/// The line as written, and the values of the file it cannot hold.
struct Resultat
{
    double antal = 0.0;
    double sats = 0.0;
    /// Rounded to øre.
    double total = 0.0;
    std::vector<Afvisning> afvist;
};

/// The line made of linjer (the first file line, then those joining it, in file order):
/// with a lookup code, the predefined line's antal, sats and amount (in beloeb), of which
/// the first line's antal and beløb above 0 take the place; without one, the first line's
/// values. Each joining line adds its antal and beløb. When antal and sats are both set the
/// amount is sats × antal, else the beløb. Refused: a beløb beside sats × antal that is not
/// its own file line's sats × antal (the first line's antal being the line's before any
/// joined), a sats other than the line's on a file line with a count or where the amount is
/// sats × antal, and the line that last took the antal, or the amount given as beløb,
/// below 0.
Resultat Beregn(const std::optional<Tal>& standard, const std::vector<Tal>& linjer);

} // namespace importlinje
