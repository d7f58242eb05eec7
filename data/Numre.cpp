/*
 * Converts CPR, SE and bank numbers between plain, grouped and zero-padded forms, and reads birth
 * date, gender and check digit from a CPR number. The grouping functions cut at fixed positions
 * and look only at the length, not at whether the characters are digits. The functions that build
 * numbers for a file do check the digits, and give no result rather than a shortened number.
 */
#include "data/Numre.h"

#include "data/Tekster.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace text = platform::text;

namespace numre
{

std::string FormatCprNr(const std::string& cpr)
{
    // A number that is already grouped has 13 characters and so passes through unchanged.
    if (text::Length(cpr) != 10)
        return cpr;
    return text::Mid(cpr, 0, 2) + " " + text::Mid(cpr, 2, 2) + " " + text::Mid(cpr, 4, 2) +
           "-" + text::Mid(cpr, 6, 4);
}

std::string UnformatCprNr(const std::string& display)
{
    if (text::Length(display) != 13)
        return display;
    return text::Mid(display, 0, 2) + text::Mid(display, 3, 2) + text::Mid(display, 6, 2) +
           text::Mid(display, 9, 4);
}

std::string GetCprFoedselsdato(const std::string& cpr)
{
    if (text::Length(cpr) != 10)
        return cpr;
    return text::Mid(cpr, 0, 2) + "." + text::Mid(cpr, 2, 2) + "." + text::Mid(cpr, 4, 2);
}

int GetKoenFraCpr(const std::string& cpr)
{
    // A text of fewer than ten characters gives 2, just as an even digit does.
    return cpr.size() >= 10 && std::string_view("13579").find(cpr[9]) != std::string_view::npos
               ? 1
               : 2;
}

int CprAarhundrede(int yy, int syvendeCiffer)
{
    // The CPR office's table: the seventh digit and the year digits give the century.
    switch (syvendeCiffer)
    {
    case 4:
    // With seventh digit 4, year 36 gives 2036 and year 37 gives 1937.
    case 9: return (yy <= 36 ? 2000 : 1900) + yy;
    case 5:
    case 6:
    case 7:
    // With seventh digit 5, year 57 gives 2057 and year 58 gives 1858.
    case 8: return (yy <= 57 ? 2000 : 1800) + yy;
    default: return 1900 + yy;
    }
}

platform::CDateTime GetFoedselFraCpr(const std::string& cpr)
{
    // The position is tested first because substr throws when it starts past the end. A missing
    // pair counts as 0, as does one that atoi cannot read.
    const auto twoDigits = [&cpr](std::size_t pos) {
        return pos < cpr.size() ? std::atoi(cpr.substr(pos, 2).c_str()) : 0;
    };
    const int yy = twoDigits(4);
    int year = 0;
    // Without a seventh digit the century is judged from today's date: in 2025, year 24 becomes
    // 2024 while 25 becomes 1925.
    if (cpr.size() >= 7 && cpr[6] >= '0' && cpr[6] <= '9')
        year = CprAarhundrede(yy, cpr[6] - '0');
    else
        year = yy < platform::clock::Today().GetYear() % 100 ? 2000 + yy : 1900 + yy;
    platform::CDateTime foedsel;
    // Digits that form no date give no date rather than an invalid one; the user sets it on
    // the master data.
    if (!foedsel.SetDate(year, twoDigits(2), twoDigits(0)))
        return platform::CDateTime();
    return foedsel;
}

bool CheckCprModulus11(const std::string& cpr)
{
    if (cpr.size() < 10 || !tekster::IsDigits(cpr.substr(0, 10)))
        return false;
    // Tested after the digit check, so these numbers too need ten digits to pass.
    if (cpr.compare(0, 4, "0101") == 0)
        return true;
    static const int weights[10] = {4, 3, 2, 7, 6, 5, 4, 3, 2, 1};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += weights[i] * (cpr[static_cast<std::size_t>(i)] - '0');
    // The weighted sum must divide by 11: ten ones add up to 37, which leaves 4, so that number
    // fails.
    return sum % 11 == 0;
}

std::string FormatSeNr(const std::string& se)
{
    if (text::Length(se) <= 7)
        return {};
    return text::Mid(se, 0, 2) + " " + text::Mid(se, 2, 2) + " " + text::Mid(se, 4, 2) + " " +
           text::Right(se, 2);
}

std::string FormatSeNrIf8(const std::string& se)
{
    return text::Length(se) == 8 ? FormatSeNr(se) : se;
}

std::string UnformatSeNr(const std::string& display)
{
    return text::Mid(display, 0, 2) + text::Mid(display, 3, 2) + text::Mid(display, 6, 2) +
           text::Mid(display, 9, 2);
}

std::string PadRegNr(const std::string& s)
{
    return text::Left(text::PadLeft(text::Trim(s), 4, '0'), 4);
}

std::string PadKontoNr(const std::string& s)
{
    return text::Left(text::PadLeft(text::Trim(s), 10, '0'), 10);
}

std::optional<std::string> NummerIFelt(const std::string& tal, std::size_t bredde)
{
    std::string cifre = tal;
    std::erase(cifre, ' ');
    // The width test also keeps the unsigned subtraction below from wrapping around. "12 345" in a
    // field of 10 becomes "0000012345".
    if (cifre.size() > bredde || !tekster::IsDigits(cifre))
        return std::nullopt;
    return std::string(bredde - cifre.size(), '0') + cifre;
}

std::optional<std::string> JoinRegKontoNr(const std::string& regNr, const std::string& kontoNr,
                                          std::size_t bredde)
{
    auto utenNuller = [](const std::string& s) -> std::optional<std::string> {
        std::string t = text::Trim(s);
        if (!tekster::IsDigits(t))
            return std::nullopt;
        // For a text of zeros alone the search gives npos, which min turns into the full length,
        // so "0000" becomes empty and takes up no width.
        t.erase(0, std::min(t.find_first_not_of('0'), t.size()));
        return t;
    };
    const auto reg = utenNuller(regNr);
    const auto konto = utenNuller(kontoNr);
    if (!reg || !konto || reg->size() + konto->size() > bredde)
        return std::nullopt;
    // The padding goes between the two parts: "0400" and "0001234567" at width 11 give "400", one
    // zero and "1234567", that is "40001234567".
    return *reg + std::string(bredde - reg->size() - konto->size(), '0') + *konto;
}

} // namespace numre
