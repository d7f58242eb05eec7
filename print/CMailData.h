#pragma once

#include <string>

/// The installation's mail-server settings: a row of "SMTPSettings". Members are named as
/// the columns; the password is plain in memory only.
class CMailData
{
public:
    /// Sends through the own SMTP server; false: through the computer's mail program.
    bool bruges = false;
    /// Sender address; also the recipient of the test mail.
    std::string frommail;
    /// Blind-copy recipient of every mail; may be empty.
    std::string bcc;
    std::string hostaddress;
    int hostport = 25;
    /// Login name; also what the client greets the server with.
    std::string brugernavn;
    std::string kodeord;
    /// The login may cross the network unencrypted when the server offers no STARTTLS.
    bool tilladUkrypteret = false;
};
