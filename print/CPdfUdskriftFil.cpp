// Password protection and saving of the PDF writer's document.
#include "print/CPdfUdskrift.h"

#include "data/CVaerktoej.h"
#include "platform/MessageHook.h"
#include "platform/Secret.h"
#include "platform/Text.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char* const kNoCprNumber =
    "PDF-filen kan ikke beskyttes med en adgangskode ud fra CPR-nummeret, da der ikke er et "
    "gyldigt CPR-nummer. PDF-filen er ikke gemt.";

} // namespace

bool CPdfUdskrift::SetPassword(const std::string& mode, const std::string& cprNumber)
{
    if (m_doc == nullptr)
        return false;
    // No password text: the document stays unprotected.
    if (mode.empty())
        return true;
    std::string user = mode;
    if (mode == "CPRNR" || mode == "CPRNR6" || mode == "CPRNR4")
    {
        // A password made from a CPR number that is not there would be guessable.
        if (cprNumber.size() != 10 || !CVaerktoej::IsDigits(cprNumber))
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
    if (owner.empty() || HPDF_SetPassword(m_doc, owner.c_str(), userBytes.c_str()) != HPDF_OK
        || HPDF_SetEncryptionMode(m_doc, HPDF_ENCRYPT_R3, 16) != HPDF_OK)
    {
        // Never let the document out unprotected when protection was asked for.
        m_refused = true;
        return false;
    }
    return true;
}

bool CPdfUdskrift::SaveToFile(const std::filesystem::path& path)
{
    if (m_doc == nullptr || m_refused)
        return false;
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // The finished file gets the permissions of any new file, not mkstemp's private ones.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);

    bool ok = HPDF_SaveToFile(m_doc, temporary.c_str()) == HPDF_OK;
    std::error_code error;
    if (ok)
    {
        std::filesystem::rename(temporary, path, error);
        ok = !error;
    }
    if (!ok)
        std::filesystem::remove(temporary, error);
    return ok;
}
