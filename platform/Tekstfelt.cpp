#include "platform/Tekstfelt.h"

#include "platform/Text.h"

#include <charconv>
#include <cmath>

namespace platform::text
{

std::string Felttekst(std::string_view utf8, const Feltform& form)
{
    const std::string bytes = form.tabel == TegnTabel::Dos ? ToDos(utf8).bytes
                                                           : ToCp1252(utf8).bytes;
    std::string ren;
    ren.reserve(bytes.size());
    for (char c : bytes)
    {
        if (form.forbudte.find(c) != std::string_view::npos)
        {
            if (form.forbudtSomBlank)
                ren += ' ';
        }
        else
            ren += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    }
    return ren;
}

std::string Tekstfelt(std::string_view utf8, std::size_t bredde, const Feltform& form)
{
    std::string bytes = Felttekst(utf8, form);
    if (bytes.size() >= bredde)
    {
        bytes.resize(bredde);
        return bytes;
    }
    const std::size_t fyld = bredde - bytes.size();
    if (form.hoejre)
        bytes.insert(0, fyld, form.fyld);
    else
        bytes.append(fyld, form.fyld);
    return bytes;
}

std::optional<std::string> Talfelt(double stoerrelse, bool negativ, std::size_t bredde,
                                   const Talform& form)
{
    // The digits as printf's "%.*f" writes them (to_chars is bound to the same), without
    // the decimal point; zeros in front that the width has no room for may go.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(stoerrelse),
                                         std::chars_format::fixed, form.decimaler);
    if (ec != std::errc())
        return std::nullopt;
    std::string cifre;
    for (const char* p = buffer; p != end; ++p)
        if (*p >= '0' && *p <= '9')
            cifre += *p;
        else if (*p != '.')
            return std::nullopt;
    const std::size_t foerste = cifre.find_first_not_of('0');
    cifre.erase(0, foerste == std::string::npos ? cifre.size() : foerste);
    // A field without a sign writes a negative amount whose digits are all 0 as 0 (øre
    // noise of a sum is no negative payment); any other negative one does not fit it.
    if (negativ && KunPositiv(form.fortegn) && !cifre.empty())
        return std::nullopt;
    const bool minus = negativ && !KunPositiv(form.fortegn);
    const std::size_t tegn =
        form.fortegn == Fortegn::Efter || form.fortegn == Fortegn::Plus || minus ? 1 : 0;
    if (cifre.size() + tegn > bredde)
        return std::nullopt;
    cifre.insert(0, bredde - cifre.size() - tegn, '0');
    switch (form.fortegn)
    {
    case Fortegn::Efter: return cifre + (minus ? '-' : '+');
    case Fortegn::Plus: return cifre + '+';
    case Fortegn::Foran: return minus ? "-" + cifre : cifre;
    case Fortegn::Ingen: break;
    }
    return cifre;
}

std::optional<std::string> Talfelt(double tal, std::size_t bredde, const Talform& form)
{
    return Talfelt(tal, Negativ(tal), bredde, form);
}

} // namespace platform::text
