/*
 * Gives tests a controlled surrounding and failures on demand. The objects change state of the
 * process or of a database connection in the constructor and undo it in the destructor, so two of
 * a kind must end in the reverse order of their creation. An expected message goes from Expect
 * into a queue, Show takes it out when the text fits, and the fixture's TearDown fails the test if
 * one is left.
 */
#include "common/TestSupport.h"

#include "platform/Clock.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport
{

// The trigger belongs to the schema, so it also stops other connections to the file. It fires per
// row: an UPDATE or DELETE that matches no row still succeeds. Table and event make up its name,
// so a second call with the same pair fails the assertion.
void FailOn(platform::db::CDaoDatabase& db, const std::string& table, const char* event)
{
    const platform::db::CAendring aendringsnavn("testsupport::FailOn", platform::db::kUdenSkaerm);
    const std::string sql = "CREATE TRIGGER fail_" + table + "_" + event + " BEFORE " + event
                            + " ON " + table + " BEGIN SELECT RAISE(ABORT, 'låst'); END";
    ASSERT_EQ(sqlite3_exec(db.Handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
}

std::string IntegrityCheck(platform::db::CDaoDatabase& db)
{
    std::string found;
    // Each finding is a row, appended without a separator. The result code is dropped: a check
    // that fails before its first row gives an empty text, not "ok".
    sqlite3_exec(
        db.Handle(), "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &found, nullptr);
    return found;
}

namespace
{

fs::path MakeTempFolder()
{
    // mkdtemp writes the final name over the X's, so it needs a writable string that is then the
    // path.
    std::string templ = (fs::temp_directory_path() / "mirvandtal-test-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    return templ;
}

} // namespace

CTempProgramFolder::CTempProgramFolder() : m_path(MakeTempFolder())
{
    if (const char* old = std::getenv("MIRVANDTAL_DIR"))
    {
        // Tells a variable that was unset from one set to an empty text, so that the destructor
        // restores exactly what was there.
        m_hadOld = true;
        m_oldValue = old;
    }
    setenv("MIRVANDTAL_DIR", m_path.c_str(), 1);
}

CTempProgramFolder::~CTempProgramFolder()
{
    if (m_hadOld)
        setenv("MIRVANDTAL_DIR", m_oldValue.c_str(), 1);
    else
        unsetenv("MIRVANDTAL_DIR");
    // With an error code the removal does not throw, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

CTempRuntimeFolder::CTempRuntimeFolder() : m_path(MakeTempFolder())
{
    if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
    {
        m_hadOld = true;
        m_old = old;
    }
    setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
}

CTempRuntimeFolder::~CTempRuntimeFolder()
{
    if (m_hadOld)
        setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

CScriptedMessages::CScriptedMessages() : m_previous(platform::ui::GetMessageHook())
{
    platform::ui::SetMessageHook(this);
}

CScriptedMessages::~CScriptedMessages()
{
    platform::ui::SetMessageHook(m_previous);
}

void CScriptedMessages::Expect(const std::string& textPart, platform::ui::Answer answer)
{
    m_expected.push_back({textPart, answer, {}});
}

void CScriptedMessages::Expect(const std::string& textPart, platform::ui::Answer answer,
                               std::function<void()> meanwhile)
{
    m_expected.push_back({textPart, answer, std::move(meanwhile)});
}

platform::ui::Answer CScriptedMessages::Show(const std::string& text, const std::string&,
                                             platform::ui::Buttons buttons,
                                             platform::ui::Icon)
{
    m_shown.push_back(text);
    // Only the front of the queue is compared, so messages must come in the order expected. An
    // unexpected one leaves the queue as it was.
    if (m_expected.empty() || text.find(m_expected.front().textPart) == std::string::npos)
    {
        ADD_FAILURE() << "Unexpected message: " << text;
        return buttons == platform::ui::Buttons::Ok ? platform::ui::Answer::Ok
                                                    : platform::ui::Answer::Cancel;
    }
    // Taken out before meanwhile runs, so that a message shown from inside it meets the next
    // expectation.
    const Expected expected = std::move(m_expected.front());
    m_expected.pop_front();
    if (expected.meanwhile)
        expected.meanwhile();
    return expected.answer;
}

platform::ui::Answer CScriptedMessages::ShowDefaultNo(const std::string& text,
                                                      const std::string& caption,
                                                      platform::ui::Buttons buttons,
                                                      platform::ui::Icon icon)
{
    m_defaultNo.push_back(text);
    return Show(text, caption, buttons, icon);
}

// A fixture that overrides this must call it, or messages never shown go unnoticed.
void ProgramFolderTest::TearDown()
{
    EXPECT_TRUE(m_messages.AllShown()) << "An expected message was never shown";
    platform::clock::Reset();
}

// Hyphens of the text itself go too ("AM-bidrag" becomes "AMbidrag"), so both texts compared must
// pass through here.
std::string WrappedLetters(const std::string& text)
{
    std::string letters;
    for (char c : text)
        if (c != ' ' && c != '-' && c != '\n')
            letters += c;
    return letters;
}

std::string PdfToText(const std::filesystem::path& file, const std::string& password,
                      bool layout, int* status)
{
    std::string command = "pdftotext";
    if (layout)
        command += " -layout";
    if (!password.empty())
        command += " -upw '" + password + "'";
    command += " '" + file.string() + "' - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int rc = pclose(pipe);
    // Not set when the pipe could not be opened; 127 means that the shell did not find the tool.
    if (status != nullptr)
        *status = WEXITSTATUS(rc);
    return out;
}

CFileSizeLimit::CFileSizeLimit(unsigned long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_oldSoft = limit.rlim_cur;
    // Ignored before the limit is lowered, since the signal's default action ends the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again.
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

CFileSizeLimit::~CFileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_oldSoft;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

// Trace picks the run and Progress, called at every instruction of the engine, interrupts it. A
// connection has one hook of each kind, so a second object on it would replace the first.
CFejlendeSql::CFejlendeSql(sqlite3* db, std::string part, int nth)
    : m_db(db), m_part(std::move(part)), m_nth(nth)
{
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &CFejlendeSql::Trace, this);
    sqlite3_progress_handler(m_db, 1, &CFejlendeSql::Progress, this);
}

CFejlendeSql::~CFejlendeSql()
{
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int CFejlendeSql::Trace(unsigned type, void* self, void*, void* sql)
{
    auto* me = static_cast<CFejlendeSql*>(self);
    // The match is by substring: "Medarbejdere" also counts statements on "MedarbejdereExtra".
    // With nth 2 the first match makes m_seen 1, the second makes it 2 and sets m_fail, and the
    // third passes.
    const char* text = static_cast<const char*>(sql);
    // A statement's first step; "--" marks the statements of triggers.
    if (type == SQLITE_TRACE_STMT && text != nullptr && std::strncmp(text, "--", 2) != 0
        && std::strstr(text, me->m_part.c_str()) != nullptr && ++me->m_seen == me->m_nth)
        me->m_fail = true;
    return 0;
}

int CFejlendeSql::Progress(void* self)
{
    auto* me = static_cast<CFejlendeSql*>(self);
    if (!me->m_fail)
        return 0;
    // Cleared first, so that just this one run is interrupted.
    me->m_fail = false;
    return 1;
}

} // namespace testsupport
