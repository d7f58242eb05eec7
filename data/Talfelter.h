#pragma once

#include "platform/Tekstfelt.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The amounts of one fixed-width file, each into its number field or refused: the first
/// amount that does not fit is kept with its holder, and the file is then not made. Every
/// amount a fixed-width writer puts into a record comes from here.
class CTalfelter
{
public:
    /// What a number field holds, as its refusal names it.
    enum class Indhold
    {
        Beloeb,
        Procentsats,
        Antal,
    };

    /// `tal` (the amount as the field counts it: øre, kroner, hundredths of an hour) as a
    /// field of `bredde` characters by `platform::text::Talfelt`, with the sign of `kroner`
    /// when `tal` rounded it to 0. When it does not fit the
    /// refusal names `hvem`, `kroner` (the value as the user typed it) and why: a negative
    /// value in a field without a sign, or the field's width; the field is then zeros, so
    /// that the record keeps its length until the file is dropped.
    /// `navn`, when given, is the field's name in the refusal.
    std::string Felt(double tal, std::size_t bredde, const platform::text::Talform& form,
                     double kroner, std::string_view hvem, Indhold indhold = Indhold::Beloeb,
                     std::string_view navn = {});
    /// A field a writer formatted itself (none when it did not fit `bredde`), refused as above.
    std::string Felt(const std::optional<std::string>& felt, std::size_t bredde, double kroner,
                     std::string_view hvem, Indhold indhold = Indhold::Beloeb,
                     std::string_view navn = {});
    /// Kroner as whole øre (kroner × 100 without decimals, '-' inside the width).
    std::string Oere(double kroner, std::size_t bredde, std::string_view hvem,
                     std::string_view navn = {});

    /// The first refusal; empty when every amount fitted.
    const std::string& Fejl() const { return m_fejl; }

private:
    void Afvis(Indhold indhold, double kroner, std::string_view hvem, std::string_view navn,
               const std::string& aarsag);

    std::string m_fejl;
};
