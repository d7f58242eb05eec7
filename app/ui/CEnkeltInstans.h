#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class wxSingleInstanceChecker;
class wxTCPServer;

/// Keeps the program to one running copy per user. The first copy holds a lock and
/// listens on a local socket in the user's private runtime folder; a later copy asks it
/// to bring its main window to the front and ends.
class CEnkeltInstans
{
public:
    CEnkeltInstans();
    virtual ~CEnkeltInstans();

    /// True in the first copy. In a later copy: asks the first copy to come forward and
    /// returns false.
    bool Init();
    /// "loen Class": the name of the lock and the socket.
    const std::string& GetClassName() const { return m_className; }
    /// What the first copy does when a later copy asks it to come forward.
    void SetRaiseHandler(std::function<void()> handler);

    /// The folder of the lock and the socket: the user's runtime folder when there is one,
    /// else the home folder, each with a private subfolder.
    static std::filesystem::path Folder();

private:
    std::string m_className;
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    std::unique_ptr<wxTCPServer> m_server;
    std::function<void()> m_raise;
};
