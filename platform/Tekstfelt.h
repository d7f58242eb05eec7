#pragma once

#include "platform/TekstFil.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text
{

/// How a field of a file is written.
struct Feltform
{
    /// What fills the field up to its width.
    char fyld = ' ';
    /// Right-aligned: the fill goes in front of the text instead of after it.
    bool hoejre = false;
    /// The file's code page.
    TegnTabel tabel = TegnTabel::Windows1252;
    /// The characters the file's format does not allow in the field. Each is taken out of
    /// the field's bytes after the conversion, which writes some forms the code page lacks
    /// as these very characters (＂ and ‟ as ", ﹔ as ;, ＜ as <).
    std::string_view forbudte = {};
    /// Each forbidden character becomes a blank instead of being taken out.
    bool forbudtSomBlank = false;
};

/// A text as a field of a file holds it, not fitted to a width: converted to the file's
/// code page first (one byte a character however it was typed, a leading combining mark
/// included), then cleaned: each control character a blank, so that the field never breaks
/// its record, and each character of `forbudte` taken out or blanked. The one order for
/// every text of every file, so that no conversion brings back what the cleaning took out.
std::string Felttekst(std::string_view utf8, const Feltform& form = {});

/// One field of a fixed-width record: the `Felttekst`, then cut to its first `bredde` bytes
/// or filled up to them, so the field is always exactly `bredde` bytes; the record is put
/// together from such fields and never converted again.
std::string Tekstfelt(std::string_view utf8, std::size_t bredde, const Feltform& form = {});

/// Where a number field of a fixed-width record writes the amount's sign.
enum class Fortegn
{
    /// A negative amount takes a '-' in front, inside the width (as printf's "%0*.*f").
    Foran,
    /// The field's last position, after the digits: '+', or '-' for a negative amount.
    Efter,
    /// The field has no place for a sign: a negative amount does not fit and is refused.
    Ingen,
    /// The field's last position is always '+': the format holds no negative amount, and
    /// one is refused as without a sign.
    Plus,
};

/// Whether a value is below 0 as a field's sign tells it: by more than the noise of a sum
/// of amounts (a sum that is 0 may come out as -1e-14). A value that rounds to 0 in its
/// field keeps its minus all the same (-0,004 is written as a negative 0).
constexpr bool Negativ(double tal)
{
    return tal < -1e-9;
}

/// The field holds no negative amount (`Ingen`, `Plus`).
constexpr bool KunPositiv(Fortegn fortegn)
{
    return fortegn == Fortegn::Ingen || fortegn == Fortegn::Plus;
}

/// How an amount is written in a number field of a fixed-width record.
struct Talform
{
    /// Implied decimals: 2 writes 12,34 as 1234.
    int decimaler = 0;
    Fortegn fortegn = Fortegn::Foran;
};

/// An amount as a number field of exactly `bredde` characters (its sign position
/// included): rounded to its decimals as printf rounds, zeros in front, its sign where
/// `form` puts it; nothing when its digits and sign do not fit, or it is no number. The
/// sign is the amount's own (`Negativ`): a negative amount whose digits round to 0 keeps its
/// '-' where the field has a sign, and is written as 0 where the field has none. A record never
/// grows, a number is never cut and a negative amount never loses its sign: the writer
/// refuses the file. A field's sign is written here, never added by its writer.
std::optional<std::string> Talfelt(double tal, std::size_t bredde, const Talform& form = {});

/// The field of an amount its file rounds by a rule of its own first: `stoerrelse` is the
/// rounded size of the amount (0 or more), `negativ` whether the amount itself is below 0,
/// so that an amount rounded to 0 keeps its sign.
std::optional<std::string> Talfelt(double stoerrelse, bool negativ, std::size_t bredde,
                                   const Talform& form);

} // namespace platform::text
