/*
 * Writes voucher lines as a comma-separated text file in Bogvik's folder. Export builds the whole
 * content in memory with FormatLine and writes it in one go to the path from GetFilSti, so a
 * refused line leaves an earlier file untouched. Each outcome past the empty check is told to the
 * user in a message, and the return value repeats it.
 */
#include "bookkeeping/CBogvikFil.h"

#include "data/FilBesked.h"
#include "data/SkriveFejl.h"
#include "data/CBeloebFormat.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Tekstfelt.h"
#include "platform/Text.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

// Strips every trailing slash or backslash before adding the fixed part: "X/BOG//" gives
// "X/BOG/DATA/LON/mirvand.lon".
fs::path CBogvikFil::GetFilSti(const std::string& folder)
{
    std::string base = folder;
    while (!base.empty() && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    return fs::path(base + "/DATA/LON/mirvand.lon");
}

std::string CBogvikFil::FormatLine(const CBogfLinie& line, const platform::CDateTime& date)
{
    // Bogvik reads the label between double quotes (one inside would end it, also one the
    // code page writes as an ASCII one) and one post a line (a line end inside would split it).
    std::string label = platform::text::Felttekst(line.label);
    // Must come after Felttekst, since that conversion can itself produce a double quote.
    std::replace(label.begin(), label.end(), '"', '\'');
    CBeloebFormat beloeb;
    // The amount is quoted because its decimal comma would otherwise read as a field separator.
    // The date has six digits: 5 March 2024 becomes 050324.
    return platform::text::Format("\"%s\",%s,%s,\"%s\",%s\r\n", label.c_str(),
                                  platform::text::Felttekst(line.account).c_str(),
                                  line.debit ? "D" : "K",
                                  beloeb.Format(line.amount).c_str(),
                                  date.Format("%d%m%y").c_str());
}

bool CBogvikFil::Export(const std::string& folder, const std::vector<CBogfLinie>& lines,
                        const platform::CDateTime& date)
{
    // With no lines the export ends before the folder or the file is touched.
    if (!FandtNoget(lines.size(), "Der er ingen beløb at eksportere."))
        return false;
    const fs::path file = GetFilSti(folder);
    std::error_code ec;
    // An error from creating the folder is not reported here; if the folder is still missing, the
    // write below fails and gives the message.
    if (!fs::is_directory(file.parent_path(), ec))
        fs::create_directory(file.parent_path(), ec);
    std::string bytes;
    // The account is tested in the same converted form that FormatLine writes, so a character that
    // turns into a quote in the conversion is caught too.
    for (const CBogfLinie& line : lines)
    {
        // The account stands unquoted between commas: a comma or a double quote in it
        // would shift or join the fields of the line.
        if (platform::text::Felttekst(line.account).find_first_of(",\"") != std::string::npos)
        {
            platform::ui::Message(
                platform::text::Format(
                    "Linien \"%s\" kan ikke eksporteres til Bogvik, da kontonummeret \"%s\" "
                    "indeholder komma eller anførselstegn. Ret kontonummeret, og prøv igen. "
                    "Der er ikke dannet nogen fil.",
                    line.label.c_str(), line.account.c_str()),
                platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
            return false;
        }
        bytes += FormatLine(line, date);
    }
    // The call returns an error text or nothing, so entering this branch means the file was not
    // written.
    if (const auto fejl = skrivefejl::SkrivFil(file, bytes,
                                               "Der opstod en fejl under eksporten!\nEr det "
                                               "rigtige Bogvik-katalog valgt ?"))
    {
        platform::ui::Message(*fejl, platform::ui::Buttons::Ok, platform::ui::Icon::Error,
                              "Fejl");
        return false;
    }
    platform::ui::Message("Eksporten er foretaget. Bogføringsposterne kan nu læses ind i Bogvik!",
                          platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                          "Meddelelse");
    return true;
}
