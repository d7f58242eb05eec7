/*
 * Exercises the working copies behind the print settings and the PDF settings against a test
 * database. Company and general settings are edited in a CUdskriftIndstilling and reach the shared
 * CSettings only through Apply, so the tests check both sides of that call. PDF settings instead
 * go through CSettingsExtraTabel: Load fills the object, and Save compares it with a snapshot
 * taken after loading.
 */
#include "print/CPdfIndstillinger.h"
#include "print/CUdskriftIndstilling.h"

#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "platform/FileIo.h"

#include <gtest/gtest.h>

namespace
{

class UdskriftIndstillingTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        m_settings.SetDefaults();
        CVirksomhedsdataTabel tabel(&m_db);
        // Beta is written before Alfa, so the expected list order cannot come from the order of
        // insertion.
        for (const auto& [se, navn] : {std::pair{"22222222", "Beta"}, {"11111111", "Alfa"}})
        {
            CFirmaData firma;
            firma.se_nr = se;
            firma.navn = navn;
            EXPECT_EQ(tabel.Write(firma, true), 1);
        }
        // Only Beta gets a settings entry; Alfa stays without one to cover a company that exists
        // just in the table.
        auto firma = std::make_unique<CFirmaSettings>("22222222");
        firma->iBrevhoved = 40;
        m_settings.firmaer.push_back(std::move(firma));
    }

    CSettings m_settings;
};

TEST_F(UdskriftIndstillingTest, ListsEveryActiveCompanyWithAWorkingCopy)
{
    CUdskriftIndstilling ind(m_settings, &m_db);
    EXPECT_EQ(ind.GetListTexts(),
              (std::vector<std::string>{"Generelle indstillinger", "11 11 11 11  Alfa",
                                        "22 22 22 22  Beta"}));
    // Sets share their index with the list texts: 0 is the general entry, 1 Alfa and 2 Beta.
    ASSERT_EQ(ind.GetSetCount(), 3U);
    EXPECT_EQ(ind.Set(2).brevhoved, 40);
    EXPECT_FALSE(ind.IsChanged());
}

TEST_F(UdskriftIndstillingTest, ApplyWritesTheCopiesAndNewEntriesOnlyWhenChanged)
{
    CUdskriftIndstilling ind(m_settings, &m_db);
    ind.Set(2).billedfil = "logo.png";
    ind.foldestreg = 90;
    ASSERT_TRUE(ind.IsChanged());
    ind.Apply();
    EXPECT_EQ(m_settings.iFoldestreg, 90);
    EXPECT_EQ(m_settings.FindFirma("22222222")->sBilledfil, "logo.png");
    // Alfa's copy was not edited, so Apply must not create an entry for it.
    EXPECT_EQ(m_settings.FindFirma("11111111"), nullptr);

    // A second object starts from the applied values, so it reports no change until Alfa's copy is
    // edited.
    CUdskriftIndstilling igen(m_settings, &m_db);
    EXPECT_FALSE(igen.IsChanged());
    igen.Set(1).brevhoved = 25;
    igen.Apply();
    ASSERT_NE(m_settings.FindFirma("11111111"), nullptr);
    EXPECT_EQ(m_settings.FindFirma("11111111")->iBrevhoved, 25);
}

TEST_F(UdskriftIndstillingTest, FontSizeIsHeldWithinLimitsAndAPictureMustLoad)
{
    EXPECT_EQ(CUdskriftIndstilling::ClampFontSize(6), 8);
    EXPECT_EQ(CUdskriftIndstilling::ClampFontSize(36), 24);
    EXPECT_EQ(CUdskriftIndstilling::ClampFontSize(11), 11);

    // This file exists but holds plain text, while the next one is missing; both give an empty
    // path.
    const auto noPicture = m_folder.File("ikke.png");
    ASSERT_TRUE(platform::file::WriteAllReplacing(noPicture, "tekst"));
    EXPECT_EQ(CUdskriftIndstilling::ChooseBilledfil(noPicture.string()), "");
    EXPECT_EQ(CUdskriftIndstilling::ChooseBilledfil(m_folder.File("mangler.png").string()), "");
}

TEST_F(UdskriftIndstillingTest, PdfSettingsDefaultAndRoundTrip)
{
    CSettingsExtraTabel tabel(&m_db);
    CPdfIndstillinger pdf;
    // A junk value shows that Load overwrites the field with the default when no key is stored.
    pdf.fontName = "x";
    pdf.Load(tabel);
    const CPdfIndstillinger shown = pdf;
    EXPECT_EQ(pdf.fontName, "TIMES_ROMAN");
    EXPECT_DOUBLE_EQ(pdf.fontSize, 12);
    EXPECT_EQ(pdf.pdfPath, "");

    // Index 2 is COURIER; the second argument is the fallback, returned for an index such as -1.
    pdf.fontName = CPdfIndstillinger::FontName(2, pdf.fontName);
    pdf.fontSize = 10.5;
    pdf.pdfPath = "  /home/a/PDF ";
    ASSERT_TRUE(pdf.Save(tabel, shown));
    std::string value;
    // The key the user left as shown is not written.
    EXPECT_FALSE(tabel.GetValue(CSettingsExtraTabel::kPdfPathProtect, value));
    ASSERT_TRUE(tabel.GetValue(CSettingsExtraTabel::kPdfFontSize, value));
    // The size is stored with a decimal comma and two decimals, so 10.5 becomes "10,50".
    EXPECT_EQ(value, "10,50");
    ASSERT_TRUE(tabel.GetValue(CSettingsExtraTabel::kPdfPath, value));
    EXPECT_EQ(value, "/home/a/PDF");

    CPdfIndstillinger read;
    read.Load(tabel);
    EXPECT_EQ(read.fontName, "COURIER");
    EXPECT_EQ(CPdfIndstillinger::FontIndex(read.fontName), 2);
    EXPECT_DOUBLE_EQ(read.fontSize, 10.5);
    EXPECT_EQ(MakePdfSettings(tabel).fontSize, "10,50");

    // A stored size of 0 gives the default 12, not the 10.5 still held from the previous Load.
    tabel.SetValue(CSettingsExtraTabel::kPdfFontSize, "0");
    read.Load(tabel);
    EXPECT_DOUBLE_EQ(read.fontSize, 12);
    EXPECT_EQ(CPdfIndstillinger::FontName(-1, "HELVETICA"), "HELVETICA");
}

} // namespace
