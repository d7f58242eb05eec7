#pragma once

#include "data/CBase64.h"
#include "data/CTabel.h"
#include "data/Fletning.h"
#include "print/CMailData.h"

/// The table "SMTPSettings", which holds the mail-server settings as its one row. The
/// password is stored sealed with the installation's key (platform/Secret.h), in the
/// stored Base64 form.
class CSmtpSettingsTabel : public CTabel
{
public:
    /// The longest password Save stores, in characters.
    static constexpr std::size_t kMaxKodeord = 74;

    explicit CSmtpSettingsTabel(CLoenDatabase* database);

    std::string GetTableName() const override;
    int CreateTable() override;

    /// Reads the row into data; false, with data unchanged, when there is none or the
    /// database fails.
    [[nodiscard]] bool Load(CMailData& data);
    /// The same for a screen that stores the row back (GemIndstillinger): the row with the
    /// look it was read under.
    [[nodiscard]] bool Load(fletning::Laest<CMailData>& laest);
    /// Makes data the table's one row. False, with the table as it was, when the
    /// database refuses it, the password is longer than kMaxKodeord or cannot be sealed.
    [[nodiscard]] bool Save(const CMailData& data);
    /// The mail settings window's store: what the user changed in data since laest (the
    /// row as the window read it, with its look) laid over the row as it stands now, in one
    /// transaction (fletning::GemFlettet); the server's address, port, login and password
    /// and whether it may go unencrypted are one value. Gemt: laest and data become the row
    /// as stored. Modstrid (that value changed here and by another workstation too; told):
    /// nothing written, laest and data become the row as it stands. Fejlet: nothing written,
    /// told once with its cause.
    [[nodiscard]] fletning::Udfald GemIndstillinger(fletning::Laest<CMailData>& laest,
                                                    CMailData& data);

private:
    void ReadRow(CMailData& data);
    void WriteRow(const CMailData& data, const std::string& sealed);
};
