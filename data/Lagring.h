#pragma once

/// What a screen keeps is stored through one call that says what the store came to; a close
/// of the screen and every command that runs on the stored values decide from that outcome
/// alone, so that nothing runs on other values than those shown and nothing typed is lost.
namespace lagring
{

/// What a store came to.
enum class Udfald
{
    /// Stored, or nothing left to store (unchanged, let go as the user answered).
    Gemt,
    /// A field refused its text, or something is to be filled in first: nothing stored,
    /// told once.
    Afvist,
    /// The write failed: nothing stored, told once with the cause.
    Fejlet,
    /// "Annuller": nothing stored.
    Annulleret
};

/// Whether the screen can stay with its edits when its store leaves them unstored: a close
/// the user may call off, and every command that runs on the stored values, can; the end of
/// a program that must end cannot. Its question then has no "Annuller", and what can be
/// stored is stored.
enum class Lukning
{
    KanBlive,
    Tvungen
};

/// Whether a close goes on after its store: always where it cannot be refused, else only
/// when everything was stored. The one rule every screen's close goes by.
constexpr bool Lukker(Udfald udfald, Lukning lukning)
{
    return lukning == Lukning::Tvungen || udfald == Udfald::Gemt;
}

/// Gemt when the store went through, else Fejlet: for a store that refuses nothing and
/// asks nothing, only writes (and tells its own failure).
constexpr Udfald Skrevet(bool ok)
{
    return ok ? Udfald::Gemt : Udfald::Fejlet;
}

/// What a store on a company deleted, or given another SE number, by another workstation is
/// told.
inline constexpr const char* kFirmaVaek =
    "Virksomheden findes ikke længere i databasen (slettet fra en anden arbejdsstation, hvor "
    "SE-nummeret også kan være ændret).";
/// What follows kFirmaVaek from a screen that closes on it.
inline constexpr const char* kVinduetLukkes = "Intet er gemt, og vinduet lukkes.";

} // namespace lagring
