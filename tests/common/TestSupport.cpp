#include "common/TestSupport.h"

#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport
{

namespace
{

fs::path MakeTempFolder()
{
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
    m_expected.push_back({textPart, answer});
}

platform::ui::Answer CScriptedMessages::Show(const std::string& text, const std::string&,
                                             platform::ui::Buttons buttons,
                                             platform::ui::Icon)
{
    m_shown.push_back(text);
    if (m_expected.empty() || text.find(m_expected.front().textPart) == std::string::npos)
    {
        ADD_FAILURE() << "Unexpected message: " << text;
        return buttons == platform::ui::Buttons::Ok ? platform::ui::Answer::Ok
                                                    : platform::ui::Answer::Cancel;
    }
    const auto answer = m_expected.front().answer;
    m_expected.pop_front();
    return answer;
}

void ProgramFolderTest::TearDown()
{
    EXPECT_TRUE(m_messages.AllShown()) << "An expected message was never shown";
    platform::clock::Reset();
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
    if (status != nullptr)
        *status = WEXITSTATUS(rc);
    return out;
}

} // namespace testsupport
