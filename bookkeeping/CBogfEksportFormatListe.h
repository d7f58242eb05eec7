#pragma once

#include "data/CBogfEksportSettings.h"

#include <string>
#include <vector>

/// The rules of the export-format dialog over its working copies of the formats: adding,
/// deleting, the field count and the fields' values.
class CBogfEksportFormatListe
{
public:
    explicit CBogfEksportFormatListe(std::vector<CBogfEksportSettings>& formats)
        : m_formats(formats)
    {
    }

    /// The position of the format with that number, else -1.
    int FindFormat(int nr) const;
    /// Appends "Nyt eksportformat" with the first number from 1 no format has; its position.
    int NewFormat();
    /// Removes the format; the position to select next (the first, or -1 when none is left).
    int DeleteFormat(int index);

    /// Deletes fields from the end or appends empty fixed texts; a negative count or the
    /// current one changes nothing. False when nothing changed.
    static bool SetFieldCount(CBogfEksportSettings& format, int count);
    /// "%d Ingen værdi" for an empty fixed text, else "%d %s" with the text or value name.
    static std::string FieldLabel(const CBogfEksportFeltSettings& felt, int number);
    /// A value name (case ignored) makes the field that value, anything else a fixed text.
    static void SetFieldValue(CBogfEksportFeltSettings& felt, const std::string& text);

private:
    std::vector<CBogfEksportSettings>& m_formats;
};
