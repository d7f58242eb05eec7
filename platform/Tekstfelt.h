#pragma once

#include "platform/TekstFil.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text
{

/// How a field of a fixed-width record is filled.
struct Feltform
{
    /// What fills the field up to its width.
    char fyld = ' ';
    /// Right-aligned: the fill goes in front of the text instead of after it.
    bool hoejre = false;
    /// The file's code page.
    TegnTabel tabel = TegnTabel::Windows1252;
};

/// One field of a fixed-width record, as the file holds it: the text in the file's code
/// page (each control character a blank, one byte a character however it was typed, a
/// leading combining mark included), then cut to its first `bredde` bytes or filled up to
/// them. Converted before it is fitted, so the field is always exactly `bredde` bytes; the
/// record is put together from such fields and never converted again.
std::string Tekstfelt(std::string_view utf8, std::size_t bredde, const Feltform& form = {});

} // namespace platform::text
