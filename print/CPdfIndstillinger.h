#pragma once

#include "print/CPdfUdskrift.h"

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

    /// Reads the keys; a missing name is "TIMES_ROMAN", a missing size or one of 0 or
    /// less 12, missing folders empty.
    void Load(CSettingsExtraTabel& tabel);
    /// Stores the four keys: the size as amount text, the folders trimmed.
    void Save(CSettingsExtraTabel& tabel) const;

    /// The list entry of a font name: 1 "HELVETICA", 2 "COURIER", otherwise 0.
    static int FontIndex(const std::string& name);
    /// The font name of a list entry; an entry outside 0..2 keeps current.
    static std::string FontName(int index, const std::string& current);
};

/// The font settings the PDF writer reads, as stored.
PdfSettings MakePdfSettings(CSettingsExtraTabel& tabel);
