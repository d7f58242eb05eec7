#include "ui/WxTesting.h"

#include "data/CSettingsExtraTabel.h"
#include "app/ui/AppFixture.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/ui/AnsatKommandoer.h"

#include <algorithm>
#include <filesystem>

namespace
{

using platform::CDateTime;

class LoensedelKommandoerTest : public AppFixture
{
protected:
    /// An employee between periods: a current row without dates and a closed March period.
    void ClosedEmployee(const std::string& cpr, const std::string& navn, double udbetaling)
    {
        CMedarbejdereTabel tabel(m_app.GetDatabase());
        CMedarbejderData m = MarchRow(kSe, cpr, navn, udbetaling);
        ASSERT_TRUE(tabel.Save(m, true));
        CMedarbejderData current = m;
        current.nyeste = true;
        current.startdato = current.slutdato = current.dispdato = CDateTime();
        ASSERT_TRUE(tabel.Save(current, false));
    }

    static constexpr const char* kSe = "12345678";
};

TEST_F(LoensedelKommandoerTest, NewestPayslipsOfTwoEmployeesAsPdfFiles)
{
    AddCompany(kSe, "Smedien ApS");
    ClosedEmployee("0101801111", "Anna Andersen", 12345.67);
    ClosedEmployee("0101802222", "Bo Berg", 23456.78);
    const std::filesystem::path folder = m_folder.File("pdf");
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue("EXTRA_PDF_PATH", folder.string());

    const SkaermKontekst kontekst = m_app.Kontekst();
    AnsatValg valg(kontekst, nullptr, kSe);
    valg.cprNumre = {"0101801111", "0101802222"};
    valg.flereValgt = true;
    m_messages.Expect("2 af 2 mulige PDF'er blev gemt i den mappe, der er valgt under "
                      "Opsætning - PDF.");
    RunAnsatKommando(AnsatKommando::GemPdfNye, valg);

    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        EXPECT_EQ(entry.path().parent_path(), folder / kSe / "28_03_2024");
        texts.push_back(testsupport::PdfToText(entry.path()));
    }
    ASSERT_EQ(texts.size(), 2u);
    std::sort(texts.begin(), texts.end());
    EXPECT_NE(texts[0].find("LØNAFREGNING"), std::string::npos);
    EXPECT_NE(texts[0].find("Anna Andersen"), std::string::npos);
    EXPECT_NE(texts[0].find("12.345,67"), std::string::npos);
    EXPECT_NE(texts[1].find("Bo Berg"), std::string::npos);
    EXPECT_NE(texts[1].find("23.456,78"), std::string::npos);
}

} // namespace
