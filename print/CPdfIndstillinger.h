#pragma once

#include "print/CPdfUdskrift.h"

#include "platform/db/Stand.h"

#include <string>

class CSettingsExtraTabel;

/// The PDF settings as the PDF settings dialog edits them: the font of every PDF and
/// the two folders payslip PDFs are filed in, kept as four "SettingsExtra" keys.
struct CPdfIndstillinger
{
    /// "TIMES_ROMAN", "HELVETICA" or "COURIER".
    std::string fontName = "TIMES_ROMAN";
    double fontSize = 12;
    std::string pdfPath;
    std::string pdfPathProtect;
    /// The look the keys were read under.
    platform::db::Stand blik;

    /// Reads the keys; a missing name is "TIMES_ROMAN", a missing size or one of 0 or
    /// less 12, missing folders empty.
    void Load(CSettingsExtraTabel& tabel);
    /// Stores the keys whose value differs from shown (the settings as the dialog read
    /// them), in one transaction: the size as amount text, the folders trimmed. The other
    /// keys keep what any workstation stored. False, with the failure told once and
    /// nothing stored, when they could not be written.
    [[nodiscard]] bool Save(CSettingsExtraTabel& tabel, const CPdfIndstillinger& shown) const;

    /// The list entry of a font name: 1 "HELVETICA", 2 "COURIER", otherwise 0.
    static int FontIndex(const std::string& name);
    /// The font name of a list entry; an entry outside 0..2 keeps current.
    static std::string FontName(int index, const std::string& current);
};

/// The font settings the PDF writer reads, as stored.
PdfSettings MakePdfSettings(CSettingsExtraTabel& tabel);
