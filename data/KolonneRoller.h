#pragma once

/// What a column is in the lists built from a table's columns: the change list, the web
/// export, the printout catalogue and the pay period's roll-over. Only the pay record's
/// columns say it; a column of another table leaves every role unstated.
namespace tabelkolonner
{

/// Whether a column is in one of the lists. A column of the pay record says it for every
/// list; one that says nothing is a fault the column test finds.
enum class Optagelse
{
    Uoplyst,
    /// In the list, as the role says.
    Med,
    /// Left out of the list on purpose.
    Udenfor,
    /// A packed column: the list takes the members it holds, each in its own entry.
    Pakket,
    /// The list writes the column itself, by its name (a value made of more than the
    /// member, or elements around it).
    Egen
};

/// How a compared value is shown in the change list.
enum class AendringsArt
{
    Dato,
    Tekst,
    Flag,
    Kode,
    Beloeb
};

/// How the change list reads the column's value.
enum class AendringsVisning
{
    Vaerdi,
    /// A flag shown the other way round.
    Modsat,
    /// An empty country code is Denmark.
    Land
};

/// The column's place in the change list: the row's number (from 0), caption and kind.
struct AendringsRolle
{
    Optagelse optagelse = Optagelse::Uoplyst;
    int plads = -1;
    const char* caption = nullptr;
    AendringsArt art = AendringsArt::Tekst;
    AendringsVisning visning = AendringsVisning::Vaerdi;
};

/// The column's element in the web export; the kind of value follows the member. A
/// year-to-date column is preceded by the running sum it was rolled from (tilDato).
template <class R>
struct WebRolle
{
    Optagelse optagelse = Optagelse::Uoplyst;
    const char* navn = nullptr;
    double R::*tilDato = nullptr;
};

/// The fields of the user-defined printout that show the column: the sum over the chosen
/// rows and the last row's value (-1 for none).
struct KatalogRolle
{
    Optagelse optagelse = Optagelse::Uoplyst;
    int sumFelt = -1;
    int felt = -1;
};

/// What becomes of the column when a pay period is rolled over into the next.
enum class Overfoersel
{
    Uoplyst,
    /// Kept as it is (the new period's calculation sets what it computes).
    Beholdes,
    /// Cleared.
    Nulstilles,
    /// Takes the running sum, which then adds the period's amount (sum, beloeb).
    Summeres,
    /// Set by the roll-over by a rule of its own, found by the column's name.
    Egen,
    /// Set by the step that starts or closes the period, around the roll-over.
    Periodetrin
};

template <class R>
struct OverfoerRolle
{
    Overfoersel regel = Overfoersel::Uoplyst;
    double R::*sum = nullptr;
    double R::*beloeb = nullptr;
};

/// What a column is in each list built from its table's columns.
template <class R>
struct Roller
{
    AendringsRolle aendring;
    WebRolle<R> web;
    KatalogRolle katalog;
    OverfoerRolle<R> overfoer;
};

} // namespace tabelkolonner
