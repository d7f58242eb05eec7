#pragma once

#include <string_view>
#include <wx/string.h>

/// The program's UTF-8 text as a wx string (the implicit conversion would lose æ, ø, å).
inline wxString U(std::string_view text)
{
    return wxString::FromUTF8(text.data(), text.size());
}
