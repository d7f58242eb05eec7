#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

/// Text file in UTF-8 with CR LF line ends, optionally with a byte-order mark. A written
/// file gets its name only when Close() succeeds; one not closed is discarded.
class CUtf8Fil final
{
public:
    CUtf8Fil() = default;
    ~CUtf8Fil();
    CUtf8Fil(const CUtf8Fil&) = delete;
    CUtf8Fil& operator=(const CUtf8Fil&) = delete;

    /// Starts writing a new file (under a temporary name beside it).
    bool Create(const std::filesystem::path& path);
    /// Opens an existing file for reading.
    [[nodiscard]] bool OpenRead(const std::filesystem::path& path);

    /// Writes the text; every "\n" becomes CR LF. False once a write has failed.
    bool WriteString(const std::string& text);
    /// Moves to the start of the file and writes EF BB BF; call it before any text.
    bool WriteBom();

    /// Reads the next line without its line end (LF or CR LF); false at the end of the
    /// file. The byte-order mark is not skipped.
    [[nodiscard]] bool ReadString(std::string& line);

    /// Finishes the file: a written file is flushed and renamed into place. False when
    /// anything failed; the target is then left as it was.
    bool Close();

    const std::filesystem::path& GetFilePath() const { return m_path; }
    bool HasFailed() const { return m_failed; }

private:
    void Discard();

    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    std::filesystem::path m_tempPath;
    bool m_writing = false;
    bool m_failed = false;
};
