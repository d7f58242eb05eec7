#pragma once

// Another workstation's exchange of two companies' SE numbers, as Firma oplysninger makes it
// one company at a time: each company's row takes the other's number, and its employees go
// with it. A screen that read one of them by number finds the other under that number now.
#include "app/Aendringer.h"

#include <string>

namespace omnummerering
{

inline const std::string kBageren = "11111111";
inline const std::string kSlagteren = "22222222";

/// Bageren and Slagteren, each under its own number, written through A.
inline void ToFirmaer(aendringer::CToStationer& to)
{
    aendringer::Firma(to, kBageren, "Bageren");
    aendringer::Firma(to, kSlagteren, "Slagteren");
}

/// A column of the company of that name.
inline std::string Felt(CLoenDatabase& db, const std::string& navn, const std::string& felt)
{
    return aendringer::Vaerdi(db, "select " + felt + " from Virksomhedsdata where navn = ?",
                              {navn});
}

/// B's exchange of the two companies' numbers.
inline void Byt(aendringer::CToStationer& to)
{
    const std::string ledig = "99999999";
    for (const char* tabel : {"Virksomhedsdata", "Medarbejdere"})
    {
        const std::string sql = std::string("update ") + tabel + " set se_nr = ? where se_nr = ?";
        aendringer::Koer(to.B(), sql, {ledig, kBageren});
        aendringer::Koer(to.B(), sql, {kBageren, kSlagteren});
        aendringer::Koer(to.B(), sql, {kSlagteren, ledig});
    }
}

} // namespace omnummerering
