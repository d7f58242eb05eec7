#include "app/CLoenAppCore.h"

#include "app/Maker.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <new>

namespace
{

namespace jet = platform::db::jet;

/// What one pass of opening the database found.
struct OpenOutcome
{
    bool fileFound = true;
    bool inUse = false;
    bool failed = false;
    bool wrongFormat = false;
    bool wrongPassword = false;
};

} // namespace

CLoenAppCore::CLoenAppCore() = default;

CLoenAppCore::~CLoenAppCore()
{
    Close();
}

void CLoenAppCore::ReadCommandLine(const std::string& arguments)
{
    m_commandLine = ::ReadCommandLine(arguments);
}

void CLoenAppCore::LoadSettings()
{
    // The store takes the program folder as it is now: tests point it elsewhere first.
    m_store = std::make_unique<CSettingsStore>();
    m_store->Load(m_settings);
}

void CLoenAppCore::SaveSettings()
{
    if (!m_store)
        m_store = std::make_unique<CSettingsStore>();
    m_store->Save(m_settings);
}

bool CLoenAppCore::OpenDatabase(IStartupDialogs& dialogs)
{
    // SQLite is the one engine, so the choice between two engine versions and its marker
    // file fall away; the messages follow the newer engine's.
    const std::string path = platform::ProgramFile(kDatabaseName).string();
    m_database = std::make_unique<CLoenDatabase>();
    bool askPassword = false;
    OpenOutcome outcome;
    for (;;)
    {
        outcome = {};
        std::string typed;
        if (!m_settings.sDbKodeord.empty() || askPassword)
        {
            if (!dialogs.AskPassword(typed))
                return false;
            askPassword = false;
        }
        try
        {
            m_database->Open(path, false, typed);
            if (typed != m_settings.sDbKodeord)
            {
                m_settings.sDbKodeord = typed;
                SaveSettings();
            }
        }
        catch (const platform::db::CDaoException& e)
        {
            outcome.failed = true;
            switch (e.GetJetError())
            {
            case jet::kFileNotFound: outcome.fileFound = false; break;
            case jet::kOpenedExclusively: outcome.inUse = true; break;
            case jet::kUnrecognisedFormat: outcome.wrongFormat = true; break;
            case jet::kWrongPassword:
                if (typed.empty())
                    askPassword = true;
                else
                    outcome.wrongPassword = true;
                break;
            default:
                dialogs.ShowStartupError(platform::text::Format(
                    "Fejl ved opstart! %d: %s", e.GetJetError(), e.what()));
                break;
            }
        }
        catch (const std::bad_alloc&)
        {
            dialogs.ShowStartupError(
                "Programmet kunne ikke starte på grund af hukommelsesproblemer");
            return false;
        }
        catch (const std::exception&)
        {
            outcome.failed = true;
        }
        if (!(outcome.failed && askPassword))
            break;
    }
    if (outcome.inUse)
    {
        dialogs.ShowStartupError(
            "Programmet kan ikke startes da databasen LOENDB.MDB allerede bruges!");
        return false;
    }
    if (!outcome.failed)
        return true;
    if (outcome.wrongFormat)
    {
        dialogs.ShowStartupError(
            std::string("Programmet kan ikke starte p.gr.a. forkert databaseversion. Prøv evt. "
                        "at starte uden Jet 4.0 support. Eller kontakt Mirvand på tlf. ") +
            maker::kSupportPhone + " eller " + maker::kSupportEmail);
        return false;
    }
    if (outcome.wrongPassword)
    {
        dialogs.ShowStartupError(
            "Kodeordet er forkert. Prøv igen ved at starte Mirvandtal igen.");
        return false;
    }
    if (outcome.fileFound)
    {
        dialogs.ShowStartupError("Programmet kan ikke startes!");
        return false;
    }
    try
    {
        m_database->Create(path);
    }
    catch (const std::exception&)
    {
        dialogs.ShowStartupError(
            "Programmet kunne ikke starte da løndatabasen ikke kunne dannes.");
        return false;
    }
    return true;
}

void CLoenAppCore::Close()
{
    if (m_database)
        m_database->CloseAll();
    m_database.reset();
}
