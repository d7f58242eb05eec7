#pragma once

#include "data/CSettings.h"
#include "common/DbTest.h"
#include "companies/CFirmaData.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "payslips/CLoensedelUdskrift.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport
{

/// Runs of blanks made one blank, line by line, so that tests read a text payslip's
/// fields without counting its padding.
std::string Squash(const std::string& text);

/// The replies of an SMTP server that takes one mail (the data answered with dataReply).
std::vector<std::string> SmtpSvar(const char* dataReply = "250 queued\r\n");

/// Fixture: a database, default settings, a company and the payslip tables.
class LoensedelTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A salaried employee of the company in March 2023, paid 25.000,00.
    CMedarbejderData Row() const;
    LoensedelKilder Kilder();
    /// The payslip as text, blanks squashed.
    std::string Tekst(const CMedarbejderData& m, const CMedarbejdereExtraData* extra = nullptr,
                      int width = 80);
    /// Mails through the SMTP server on the port of 127.0.0.1, unencrypted, with login.
    void UseSmtp(int port);
    /// Stores an addition/deduction line of the record's period.
    void AddLine(const CMedarbejderData& m, int kode, const std::string& text, double antal,
                 double sats, double total, bool kunTotal = false);

    static constexpr const char* kSe = "12345678";
    static constexpr const char* kCpr = "0101801235";
    CSettings m_settings;
    CFirmaData m_firma;
    std::unique_ptr<LoensedelTabeller> m_tabeller;
};

} // namespace testsupport
