/*
 * These tests cover the program folder and its reference files, the hook that message boxes go
 * through, and the rules for adding a file extension. The folder is steered by an environment
 * variable and the hook is global, so the tests work on shared process state. Scripted messages
 * answer the questions in place of a user and turn an unplanned message into a test failure.
 */
#include "common/TestSupport.h"

#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"

#include <fstream>
#include <gtest/gtest-spi.h>

using namespace platform::ui;

TEST(ProgramFolder, OverrideAndReferenceFiles)
{
    testsupport::CTempProgramFolder folder;
    EXPECT_EQ(platform::ProgramFolder(), folder.Path());
    EXPECT_EQ(platform::ProgramFile("loendb.mdb"), folder.Path() / "loendb.mdb");

    // A file already there is never overwritten.
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reference files are looked for.
        std::ofstream(folder.File("postnr.txt")) << "egen";
    }
    EXPECT_TRUE(platform::EnsureReferenceFiles());
    std::ifstream in(folder.File("postnr.txt"));
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "egen");
    EXPECT_TRUE(std::filesystem::exists(folder.File("DISCO08.csv")));
}

TEST(ProgramFolder, CreatedWhenMissing)
{
    testsupport::CTempProgramFolder folder;
    // Neither "a" nor "b" exists, so the whole chain of folders has to be made, and asking for the
    // folder is what makes it.
    const auto nested = folder.Path() / "a" / "b";
    setenv("MIRVANDTAL_DIR", nested.c_str(), 1);
    EXPECT_EQ(platform::ProgramFolder(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    namespace fs = std::filesystem;
    // A folder made by the program is private; one that exists keeps the user's mode.
    EXPECT_EQ(fs::status(nested).permissions() & fs::perms::all, fs::perms::owner_all);
    // Group access is added by hand, and the second call must leave it alone. A call that set the
    // mode each time would take it back to the owner only.
    fs::permissions(nested, fs::perms::owner_all | fs::perms::group_all);
    platform::ProgramFolder();
    EXPECT_EQ(fs::status(nested).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_all);
}

TEST(MessageHook, ScriptedAnswers)
{
    testsupport::CScriptedMessages messages;
    // Each expectation is a piece of the message text, not all of it, with the answer to give; the
    // warning needs no answer.
    messages.Expect("gemmes", Answer::Yes);
    messages.Expect("låst");
    EXPECT_TRUE(AskYesNo("Skal ændringerne for Søren gemmes ?"));
    Warning("Tabellen Medarbejdere er låst!");
    EXPECT_TRUE(messages.AllShown());
    ASSERT_EQ(messages.Shown().size(), 2u);
}

TEST(MessageHook, UnexpectedMessageFailsTheTest)
{
    // The macro wants exactly one non-fatal failure with this text, so the scripted messages are
    // created and destroyed inside it.
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::CScriptedMessages messages;
            Warning("Uventet");
        },
        "Unexpected message: Uventet");
}

TEST(MessageHook, DefaultCaptionAndSilentDefault)
{
    struct CCapture : IMessageHook
    {
        std::string caption;
        Answer Show(const std::string&, const std::string& c, Buttons, Icon) override
        {
            caption = c;
            return Answer::Ok;
        }
    } capture;
    SetMessageHook(&capture);
    Message("x");
    EXPECT_EQ(capture.caption, "Mirvandtal");
    // The hook points at a local object, so it is removed before that object goes away. With no
    // hook the question counts as answered no.
    SetMessageHook(nullptr);
    EXPECT_FALSE(AskYesNo("Uden hook?"));
}

TEST(FileIo, ExtensionIsAddedOnlyWhenMissing)
{
    struct Case
    {
        const char* in;
        const char* want;
    };
    // The extension is compared without regard to case and kept as typed. A name that is only
    // ".csv" has no extension by the rules of std::filesystem, and a dot in a folder's name does
    // not count.
    const Case cases[] = {{"/t/x", "/t/x.csv"},         {"/t/x.csv", "/t/x.csv"},
                          {"/t/x.CSV", "/t/x.CSV"},     {"/t/x.txt", "/t/x.txt.csv"},
                          {"/t/.csv", "/t/.csv.csv"},   {"/t/a.csv/x", "/t/a.csv/x.csv"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(platform::file::WithExtension(c.in, ".csv").string(), c.want);
    }
}

TEST(FileIo, ANameTheUserGaveKeepsItsOwnExtension)
{
    // A dot alone does not make an extension: "12" is only digits, "S" a single letter, "b c"
    // holds a blank, and "fil." has nothing after the dot. "7z" counts, as it mixes a digit and a
    // letter.
    const std::pair<const char*, bool> cases[] = {
        {"rapport.txt", true}, {"Lønposter.xlsx", true}, {"x.7z", true},
        {"Løn 01.12", false},  {"A.S", false},           {"navn", false},
        {".bashrc", false},    {"a.b c", false},         {"fil.", false}};
    for (const auto& [name, own] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::file::HasOwnExtension(name), own);
        // The default is appended, never put in place of what follows the last dot: "Løn 01.12"
        // becomes "Løn 01.12.xml".
        const std::string want = own ? name : std::string(name) + ".xml";
        EXPECT_EQ(platform::file::WithDefaultExtension(name, ".xml").string(), want);
    }
}
