/*
 * Maintains the list of export formats and the fields inside each one. Formats are identified by
 * iFormatNr but handled by index, and FindFormat translates from one to the other. SetFieldValue
 * and FieldLabel rely on the value numbers of CBogfEksportFormat, where -1 means constant text.
 */
#include "bookkeeping/CBogfEksportFormatListe.h"

#include "bookkeeping/CBogfEksportFormat.h"
#include "platform/Text.h"

#include <memory>

int CBogfEksportFormatListe::FindFormat(int nr) const
{
    for (std::size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i].iFormatNr == nr)
            return static_cast<int>(i);
    return -1;
}

// Takes the lowest free number, so 1, 2 and 4 in use gives 3, and a deleted format's number is
// used again. The format is added last and its index, not its number, is returned.
int CBogfEksportFormatListe::NewFormat()
{
    int nr = 1;
    while (FindFormat(nr) != -1)
        ++nr;
    m_formats.emplace_back();
    m_formats.back().iFormatNr = nr;
    m_formats.back().sFormatNavn = "Nyt eksportformat";
    return static_cast<int>(m_formats.size()) - 1;
}

// Returns the index to select next: the first format, or -1 when none are left. An index out of
// range deletes nothing.
int CBogfEksportFormatListe::DeleteFormat(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_formats.size())
        m_formats.erase(m_formats.begin() + index);
    return m_formats.empty() ? -1 : 0;
}

bool CBogfEksportFormatListe::SetFieldCount(CBogfEksportSettings& format, int count)
{
    const int current = static_cast<int>(format.felter.size());
    if (count < 0 || count == current)
        return false;
    // Shrinking drops fields from the end along with their settings.
    if (count < current)
        format.felter.resize(static_cast<std::size_t>(count));
    while (static_cast<int>(format.felter.size()) < count)
        format.felter.push_back(std::make_unique<CBogfEksportFeltSettings>());
    return true;
}

std::string CBogfEksportFormatListe::FieldLabel(const CBogfEksportFeltSettings& felt, int number)
{
    const auto& names = CBogfEksportFormat::GetVaerdiNavne();
    if (felt.iVaerdi >= 0 && static_cast<std::size_t>(felt.iVaerdi) < names.size())
        return platform::text::Format("%d %s", number, names[felt.iVaerdi].c_str());
    if (felt.sTekst.empty())
        return platform::text::Format("%d Ingen værdi", number);
    return platform::text::Format("%d %s", number, felt.sTekst.c_str());
}

void CBogfEksportFormatListe::SetFieldValue(CBogfEksportFeltSettings& felt,
                                            const std::string& text)
{
    const int vaerdi = CBogfEksportFormat::FindVaerdi(text);
    if (vaerdi == -1)
    {
        felt.iVaerdi = -1;
        felt.sTekst = text;
        return;
    }
    felt.iVaerdi = vaerdi;
    // The old constant is cleared, since FieldText ignores it for a known value.
    felt.sTekst.clear();
    // A date field starts with the first date format.
    if (vaerdi == 2 && felt.sDatoFormat.empty())
        felt.sDatoFormat = "%d%m%y";
}
