#pragma once

#include "platform/MessageHook.h"

struct sqlite3;

#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::db
{
class CDaoDatabase;
}

namespace testsupport
{

/// Makes every later statement of the kind (event "INSERT", "UPDATE" or "DELETE") on the
/// table fail, as a locked table would.
void FailOn(platform::db::CDaoDatabase& db, const std::string& table, const char* event);

/// The engine's full check of the open file: "ok", or what it found.
std::string IntegrityCheck(platform::db::CDaoDatabase& db);

/// Points MIRVANDTAL_DIR at a fresh temporary folder for the object's lifetime.
class CTempProgramFolder
{
public:
    CTempProgramFolder();
    ~CTempProgramFolder();
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path File(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
    std::string m_oldValue;
    bool m_hadOld = false;
};

/// Points XDG_RUNTIME_DIR (where the running copy leaves its lock) at a fresh temporary
/// folder for the object's lifetime.
class CTempRuntimeFolder
{
public:
    CTempRuntimeFolder();
    ~CTempRuntimeFolder();

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::string m_old;
    bool m_hadOld = false;
};

/// Message hook with scripted answers. Each expected message names a part of its text
/// and the answer; any message not expected fails the test.
class CScriptedMessages : public platform::ui::IMessageHook
{
public:
    CScriptedMessages();
    ~CScriptedMessages() override;

    /// Expects a message containing textPart, answered with answer.
    void Expect(const std::string& textPart,
                platform::ui::Answer answer = platform::ui::Answer::Ok);
    /// The same, and while the message is shown (before it is answered) runs meanwhile:
    /// what another copy of the program does while the user reads the question.
    void Expect(const std::string& textPart, platform::ui::Answer answer,
                std::function<void()> meanwhile);
    /// Messages shown so far.
    const std::vector<std::string>& Shown() const { return m_shown; }
    /// True when every expected message has been shown.
    bool AllShown() const { return m_expected.empty(); }
    /// The questions shown so far with "Nej" as the button Enter presses.
    const std::vector<std::string>& ShownDefaultNo() const { return m_defaultNo; }

    platform::ui::Answer Show(const std::string& text, const std::string& caption,
                              platform::ui::Buttons buttons, platform::ui::Icon icon) override;
    platform::ui::Answer ShowDefaultNo(const std::string& text, const std::string& caption,
                                       platform::ui::Buttons buttons,
                                       platform::ui::Icon icon) override;

private:
    struct Expected
    {
        std::string textPart;
        platform::ui::Answer answer;
        std::function<void()> meanwhile;
    };
    std::deque<Expected> m_expected;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_defaultNo;
    platform::ui::IMessageHook* m_previous;
};

/// The letters of a text: what word-wrapping neither adds nor drops (it breaks at blanks
/// and newlines, and breaks a word with a hyphen), so a wrapped text can be compared with
/// the text it came from.
std::string WrappedLetters(const std::string& text);

/// The text of a PDF file as poppler's pdftotext gives it (with -layout when asked),
/// opened with a user password when one is given; status gets the tool's exit status.
std::string PdfToText(const std::filesystem::path& file, const std::string& password = {},
                      bool layout = false, int* status = nullptr);

/// A full disk for the object's lifetime: no file of the process may grow past bytes
/// (RLIMIT_FSIZE, with SIGXFSZ ignored), so a write past it fails with EFBIG.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(unsigned long bytes);
    ~CFileSizeLimit();
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    unsigned long m_oldSoft;
    void (*m_oldHandler)(int);
};

/// While it lives, the nth run (from 1) of a statement whose text holds `part` fails in
/// the engine as a lost connection or lock would; the runs before and after it work.
class CFejlendeSql
{
public:
    CFejlendeSql(sqlite3* db, std::string part, int nth = 1);
    ~CFejlendeSql();
    CFejlendeSql(const CFejlendeSql&) = delete;
    CFejlendeSql& operator=(const CFejlendeSql&) = delete;
    /// Runs of matching statements seen so far.
    int Seen() const { return m_seen; }

private:
    static int Trace(unsigned type, void* self, void* stmt, void* sql);
    static int Progress(void* self);

    sqlite3* m_db;
    std::string m_part;
    int m_nth;
    int m_seen = 0;
    bool m_fail = false;
};

/// Fixture: a fresh program folder and scripted messages for every test.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void TearDown() override;
    CTempProgramFolder m_folder;
    CScriptedMessages m_messages;
};

} // namespace testsupport
