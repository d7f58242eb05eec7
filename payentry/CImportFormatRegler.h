#pragma once

#include "data/CImportLoenSettings.h"

#include "platform/DateTime.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class CLoenDatabase;

/// What the setting controls of the import dialog show for a field of one kind.
struct FeltIndstilling
{
    /// Which settings the controls edit: -1 none, 0 date format, 1 the four type values,
    /// 2 amount format, 3 the JA and NEJ values.
    int mode = -1;
    /// The captions of the four setting rows; "" hides a caption.
    std::array<std::string, 4> overskrifter;
    /// The entries of the format list (date or amount formats); empty hides it.
    std::vector<std::string> formater;
    /// The four type-value edits.
    bool typeFelter = false;
    /// The JA and NEJ lists.
    bool jaNej = false;
    /// "Mulige værdier: ..." for choice kinds; "" hides it.
    std::string hjaelp;
    /// "Summér og gruppér på feltet" may be ticked.
    bool summer = false;
};

/// The rules of the import dialog, kept apart from its controls: the working copies of the
/// formats and the edits of the current one.
namespace importformat
{

inline constexpr const char* kNytNavn = "Nyt importformat";
inline constexpr const char* kIngenOmslut = "Ingen omslutningstegn";

/// The controls a field of the kind shows; date formats are shown as today's date.
FeltIndstilling Indstilling(int kind, const platform::CDateTime& idag);
/// The list line of field nr (from 1): "%d %s" with the kind's name.
std::string FeltLinje(int nr, int kind);

/// The JA list's entries and the position a JA text selects; any other text becomes "JA".
const std::vector<std::string>& JaValg();
const std::vector<std::string>& NejValg();
int JaPosition(std::string& ja);
int NejPosition(std::string& nej);
/// The text of a list position; the middle text for any other position.
std::string JaTekst(int position);
std::string NejTekst(int position);

/// The smallest number from 1 up that no format has.
int NytNummer(const CSettingsListe<CImportLoenSettings>& formater);
/// Appends a new format "Nyt importformat" with that number; its position.
std::size_t NytFormat(CSettingsListe<CImportLoenSettings>& formater);
/// Grows or shrinks the field list; a count below 0 or equal to the present one changes
/// nothing. New fields have no kind, enclosure 1. True when changed.
bool SetFieldCount(CImportLoenSettings& format, int antal);

/// "12 34 56 78  Navn" for each company that has not ceased, by name; a read that fails
/// keeps what was read.
std::vector<std::pair<std::string, std::string>> Firmaer(CLoenDatabase* db);

} // namespace importformat
