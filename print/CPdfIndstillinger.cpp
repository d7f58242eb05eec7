#include "print/CPdfIndstillinger.h"

#include "data/CSettingsExtraTabel.h"
#include "data/CBeloebFormat.h"
#include "platform/Text.h"

void CPdfIndstillinger::Load(CSettingsExtraTabel& tabel)
{
    if (!tabel.GetValue(CSettingsExtraTabel::kPdfFontName, fontName))
    {
        fontName = "TIMES_ROMAN";
    }
    std::string size;
    if (!tabel.GetValue(CSettingsExtraTabel::kPdfFontSize, size))
    {
        size = "12";
    }
    fontSize = CBeloebFormat().Parse(size);
    if (fontSize <= 0)
    {
        fontSize = 12;
    }
    tabel.GetValue(CSettingsExtraTabel::kPdfPath, pdfPath);
    tabel.GetValue(CSettingsExtraTabel::kPdfPathProtect, pdfPathProtect);
}

void CPdfIndstillinger::Save(CSettingsExtraTabel& tabel) const
{
    tabel.SetValue(CSettingsExtraTabel::kPdfFontName, fontName);
    tabel.SetValue(CSettingsExtraTabel::kPdfFontSize, CBeloebFormat().Format(fontSize));
    tabel.SetValue(CSettingsExtraTabel::kPdfPath, platform::text::Trim(pdfPath));
    tabel.SetValue(CSettingsExtraTabel::kPdfPathProtect, platform::text::Trim(pdfPathProtect));
}

int CPdfIndstillinger::FontIndex(const std::string& name)
{
    return name == "HELVETICA" ? 1 : name == "COURIER" ? 2 : 0;
}

std::string CPdfIndstillinger::FontName(int index, const std::string& current)
{
    static const char* const kNames[] = {"TIMES_ROMAN", "HELVETICA", "COURIER"};
    return index >= 0 && index <= 2 ? kNames[index] : current;
}

PdfSettings MakePdfSettings(CSettingsExtraTabel& tabel)
{
    PdfSettings pdf;
    tabel.GetValue(CSettingsExtraTabel::kPdfFontName, pdf.fontName);
    tabel.GetValue(CSettingsExtraTabel::kPdfFontSize, pdf.fontSize);
    return pdf;
}
