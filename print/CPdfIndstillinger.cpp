#include "print/CPdfIndstillinger.h"

#include "data/Blik.h"
#include "data/CSettingsExtraTabel.h"
#include "data/CBeloebFormat.h"
#include "data/Laesefejl.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

namespace
{

/// Runs read, which reads keys of the table; a key that could not be read (rather than one
/// that is missing) is told with its cause, and read has left its default in place.
template <class Read>
void LaesNoegler(CSettingsExtraTabel& tabel, const Read& read)
{
    const platform::db::CDaoDatabase& database = tabel.GetLoenDatabase()->GetDatabase();
    const unsigned long fejlFoer = database.FailureCount();
    read();
    if (database.FailureCount() != fejlFoer)
        laesefejl::Meld(database, tabel.GetTableName());
}

} // namespace

void CPdfIndstillinger::Load(CSettingsExtraTabel& tabel)
{
    blik = blik::Laes(tabel.GetLoenDatabase()->GetDatabase());
    LaesNoegler(tabel, [&] {
        if (!tabel.GetValue(CSettingsExtraTabel::kPdfFontName, fontName))
            fontName = "TIMES_ROMAN";
        std::string size;
        if (!tabel.GetValue(CSettingsExtraTabel::kPdfFontSize, size))
            size = "12";
        fontSize = CBeloebFormat().Parse(size);
        if (fontSize <= 0)
            fontSize = 12;
        pdfPath = tabel.GetPdfPath();
        pdfPathProtect = tabel.GetPdfPathProtect();
    });
}

bool CPdfIndstillinger::Save(CSettingsExtraTabel& tabel, const CPdfIndstillinger& shown) const
{
    // Each key as stored, from these settings and from those shown.
    const auto noegler = [](const CPdfIndstillinger& s) {
        return std::vector<std::pair<std::string, std::string>>{
            {CSettingsExtraTabel::kPdfFontName, s.fontName},
            {CSettingsExtraTabel::kPdfFontSize, CBeloebFormat().Format(s.fontSize)},
            {CSettingsExtraTabel::kPdfPath, platform::text::Trim(s.pdfPath)},
            {CSettingsExtraTabel::kPdfPathProtect, platform::text::Trim(s.pdfPathProtect)},
        };
    };
    const auto nye = noegler(*this);
    const auto viste = noegler(shown);
    std::vector<std::pair<std::string, std::string>> aendrede;
    for (std::size_t i = 0; i < nye.size(); ++i)
        if (nye[i].second != viste[i].second)
            aendrede.push_back(nye[i]);
    return tabel.SetValues(aendrede, shown.blik);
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
    LaesNoegler(tabel, [&] {
        // Missing or unreadable (told just after), a key is "": the PDF writer's default.
        (void)tabel.GetValue(CSettingsExtraTabel::kPdfFontName, pdf.fontName);
        (void)tabel.GetValue(CSettingsExtraTabel::kPdfFontSize, pdf.fontSize);
    });
    return pdf;
}
