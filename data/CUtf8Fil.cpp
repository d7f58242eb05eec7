/*
 * Writes a text file under a temporary name that Close replaces with the real one, or reads an
 * existing file line by line. m_file and m_writing decide what is possible: without a stream, or
 * in the other mode, reading and writing return false. m_failed stays set until the next Create or
 * OpenRead and keeps Close from renaming.
 */
#include "data/CUtf8Fil.h"

#include "platform/CUniqueFd.h"
#include "platform/FileIo.h"

#include <cstdlib>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

CUtf8Fil::~CUtf8Fil()
{
    Discard();
}

bool CUtf8Fil::Create(const std::filesystem::path& path)
{
    Discard();
    m_path = path;
    m_failed = false;
    std::string temp;
    // A new file is the user's own, as every file of pay data; a replaced one keeps its mode.
    platform::file::CUniqueFd fd(platform::file::CreateTemporaryFor(path, temp, 0600));
    if (!fd.IsOpen())
        return false;
    m_file = ::fdopen(fd.Get(), "wb+");
    if (!m_file)
    {
        fd.Reset();
        // Discard acts only on an open stream, so the temporary file has to be removed here.
        std::filesystem::remove(temp);
        return false;
    }
    fd.Release();   // the stream has it now
    m_tempPath = temp;
    m_writing = true;
    return true;
}

bool CUtf8Fil::OpenRead(const std::filesystem::path& path)
{
    Discard();
    m_path = path;
    m_failed = false;
    m_file = std::fopen(path.c_str(), "rb");
    m_writing = false;
    return m_file != nullptr;
}

bool CUtf8Fil::WriteString(const std::string& text)
{
    if (!m_file || !m_writing || m_failed)
        return false;
    // The text is the program's UTF-8 already; only the line ends change.
    std::string out;
    out.reserve(text.size() + 16);
    for (const char c : text)
    {
        // A text that already holds CR LF would come out as CR CR LF, so callers pass a bare "\n".
        if (c == '\n')
            out += '\r';
        out += c;
    }
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), m_file) != out.size())
        m_failed = true;
    return !m_failed;
}

bool CUtf8Fil::WriteBom()
{
    if (!m_file || !m_writing || m_failed)
        return false;
    static const char bom[] = {'\xEF', '\xBB', '\xBF'};
    if (std::fseek(m_file, 0, SEEK_SET) != 0 || std::fwrite(bom, 1, 3, m_file) != 3)
        m_failed = true;
    return !m_failed;
}

bool CUtf8Fil::ReadString(std::string& line)
{
    line.clear();
    if (!m_file || m_writing)
        return false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(m_file)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    // A CR is dropped only before an LF. A last line without a line end is still returned:
    // "a\r\nb" gives "a", "b", then false.
    if (c == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    if (std::ferror(m_file))
        m_failed = true;
    return any;
}

bool CUtf8Fil::Close()
{
    if (!m_file)
        return false;
    if (!m_writing)
    {
        std::fclose(m_file);
        m_file = nullptr;
        return !m_failed;
    }
    // The order matters: the buffer goes to the system, then to the disk, and only then may the
    // rename replace the target.
    bool ok = !m_failed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    // Renamed while still open, so that the file keeps its writer's lock until then.
    ok = ok && platform::file::RenameOver(m_tempPath, m_path);
    std::fclose(m_file);
    m_file = nullptr;
    if (!ok)
    {
        std::error_code ec;
        std::filesystem::remove(m_tempPath, ec);
    }
    m_tempPath.clear();
    m_writing = false;
    return ok;
}

void CUtf8Fil::Discard()
{
    if (!m_file)
        return;
    std::fclose(m_file);
    m_file = nullptr;
    if (m_writing)
    {
        // The error_code form does not throw, which matters as the destructor comes through here.
        std::error_code ec;
        std::filesystem::remove(m_tempPath, ec);
        m_tempPath.clear();
        m_writing = false;
    }
}
