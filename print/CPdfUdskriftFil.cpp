// Password protection and saving of the PDF writer's document.
#include "print/CPdfUdskrift.h"

#include "data/Tekster.h"
#include "platform/MessageHook.h"
#include "platform/Secret.h"
#include "platform/Text.h"

#include "platform/FileIo.h"

namespace
{

const char* const kNoCprNumber =
    "PDF-filen kan ikke beskyttes med en adgangskode ud fra CPR-nummeret, da der ikke er et "
    "gyldigt CPR-nummer. PDF-filen er ikke gemt.";

} // namespace

bool CPdfUdskrift::SetPassword(const std::string& mode, const std::string& cprNumber)
{
    if (Doc() == nullptr)
        return false;
    // No password text: the document stays unprotected.
    if (mode.empty())
        return true;
    std::string user = mode;
    if (mode == "CPRNR" || mode == "CPRNR6" || mode == "CPRNR4")
    {
        // A password made from a CPR number that is not there would be guessable.
        if (cprNumber.size() != 10 || !tekster::IsDigits(cprNumber))
        {
            m_refused = true;
            platform::ui::Message(kNoCprNumber, platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Error);
            return false;
        }
        user = mode == "CPRNR6" ? cprNumber.substr(0, 6)
               : mode == "CPRNR4" ? cprNumber.substr(6)
                                  : cprNumber;
    }
    // A fixed owner password would open every employee's file; a random one per document
    // opens none.
    const std::string owner = m_ownerPassword.empty()
                                  ? platform::secret::RandomPassword()
                                  : platform::text::ToCp1252(m_ownerPassword).bytes;
    const std::string userBytes = platform::text::ToCp1252(user).bytes;
    if (owner.empty() || HPDF_SetPassword(Doc(), owner.c_str(), userBytes.c_str()) != HPDF_OK
        || HPDF_SetEncryptionMode(Doc(), HPDF_ENCRYPT_R3, 16) != HPDF_OK)
    {
        // Never let the document out unprotected when protection was asked for.
        m_refused = true;
        return false;
    }
    return true;
}

bool CPdfUdskrift::SaveToFile(const std::filesystem::path& path)
{
    m_saveFejl.clear();
    if (Doc() == nullptr || m_refused)
        return false;
    // The document is made in memory and written by us: a write error (a full disk) then
    // fails the save, and an existing file keeps its bytes.
    const int errors = m_errors;
    if (HPDF_SaveToStream(Doc()) != HPDF_OK || m_errors != errors)
        return false;
    // The save read the embedded fonts' files: one cut meanwhile left its font out. The
    // font is named: the drive and the path of the PDF are not the cause.
    if (const std::string font = m_document.FontNotWhole(); !font.empty())
    {
        m_saveFejl = platform::text::Format("Skrifttypen %s kan ikke længere læses helt, så "
                                            "PDF-filen ville mangle den.",
                                            font.c_str());
        return false;
    }
    std::string bytes(HPDF_GetStreamSize(Doc()), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    if (size == 0 || HPDF_ResetStream(Doc()) != HPDF_OK ||
        HPDF_ReadFromStream(Doc(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size) != HPDF_OK ||
        size != bytes.size() || m_errors != errors)
        return false;
    // A new file is the user's own, as every file of pay data; a replaced one keeps its mode.
    return platform::file::WriteAllReplacing(path, bytes);
}
