/*
 * Ties one libharu document, its error handler and its loaded fonts to a single heap State. New
 * gives libharu that State's address, and Dispatch gets it back with an error and forwards to
 * whichever handler is set then. LoadTrueType measures a font file before libharu loads it and
 * keeps an open descriptor with the length needed; FontNotWhole later compares that length with
 * the file's current size.
 */
#include "print/CPdfDokument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{

/// The length a TrueType file needs for every table its directory lists; 0 when the
/// directory cannot be read.
std::uint64_t TableEnd(int fd)
{
    // A TrueType file starts with 12 bytes, the table count big-endian in bytes 4 and 5, then one
    // 16-byte record per table.
    unsigned char header[12];
    if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
        return 0;
    const unsigned tables = header[4] << 8 | header[5];
    std::vector<unsigned char> directory(tables * 16u);
    if (tables == 0
        || ::pread(fd, directory.data(), directory.size(), sizeof header)
               != static_cast<ssize_t>(directory.size()))
        return 0;
    const auto u32 = [](const unsigned char* p) {
        return std::uint64_t{p[0]} << 24 | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 8
               | p[3];
    };
    std::uint64_t end = sizeof header + directory.size();
    for (unsigned i = 0; i < tables; ++i)
    {
        const unsigned char* record = directory.data() + i * 16u;
        // A record holds the table's offset at byte 8 and its length at byte 12; the 64-bit sum
        // cannot wrap. With 10 tables the directory ends at 12 + 160 = 172, and a table at 300 of
        // length 50 raises the end to 350.
        end = std::max(end, u32(record + 8) + u32(record + 12));
    }
    return end;
}

// Length 0, TableEnd's failure value, is never whole and is tested first, so an unopened file's
// descriptor is not queried.
bool Whole(int fd, std::uint64_t length)
{
    struct stat st;
    return length > 0 && ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) >= length;
}

} // namespace

CPdfDokument CPdfDokument::New()
{
    CPdfDokument result;
    result.m_state.reset(new State);
    result.m_state->doc = HPDF_New(&CPdfDokument::Dispatch, result.m_state.get());
    if (result.m_state->doc == nullptr)
        result.m_state.reset();
    return result;
}

bool CPdfDokument::Renew()
{
    if (!m_state)
        return false;
    if (HPDF_NewDoc(m_state->doc) != HPDF_OK)
    {
        // Drops the remembered font names and open descriptors along with the document.
        m_state.reset();
        return false;
    }
    return true;
}

void CPdfDokument::SetErrorHandler(ErrorHandler handler, void* user)
{
    if (!m_state)
        return;
    m_state->handler = handler;
    m_state->user = user;
}

std::string CPdfDokument::LoadTrueType(const std::string& file)
{
    if (!m_state)
        return {};
    const auto known = m_state->trueType.find(file);
    if (known != m_state->trueType.end())
        return known->second;
    std::string name;
    std::error_code error;
    // Held open as long as libharu holds the file, so that a later check sees what its
    // saves read.
    platform::file::CUniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    const std::uint64_t length = fd.IsOpen() ? TableEnd(fd.Get()) : 0;
    if (std::filesystem::is_regular_file(file, error) && Whole(fd.Get(), length))
    {
        // A font that cannot be read is no error of the document: the caller takes
        // another. Its errors are not passed on.
        const ErrorHandler handler = m_state->handler;
        m_state->handler = nullptr;
        if (!m_state->utf8)
            m_state->utf8 = HPDF_UseUTFEncodings(m_state->doc) == HPDF_OK;
        const char* loaded =
            m_state->utf8 ? HPDF_LoadTTFontFromFile(m_state->doc, file.c_str(), HPDF_TRUE)
                          : nullptr;
        // A font libharu took while it met an error is not trusted either.
        if (loaded != nullptr && HPDF_GetError(m_state->doc) == HPDF_OK)
        {
            name = loaded;
            m_state->loaded.push_back({std::move(fd), length, file});
        }
        else
            HPDF_ResetError(m_state->doc);
        m_state->handler = handler;
    }
    // Failures are remembered too, as an empty name, so the same path is not tried again while
    // this State lives.
    m_state->trueType.emplace(file, name);
    return name;
}

bool CPdfDokument::FontsWhole() const
{
    return FontNotWhole().empty();
}

std::string CPdfDokument::FontNotWhole() const
{
    if (!m_state)
        return {};
    for (const State::LoadedFont& f : m_state->loaded)
        if (!Whole(f.fd.Get(), f.length))
            return f.file;
    return {};
}

void CPdfDokument::Dispatch(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* state)
{
    auto* s = static_cast<State*>(state);
    if (s->handler != nullptr)
        s->handler(errorNo, detailNo, s->user);
}

void CPdfDokument::Free::operator()(State* state) const
{
    // The document goes before the State, whose address libharu still holds.
    if (state->doc != nullptr)
        HPDF_Free(state->doc);
    delete state;
}
