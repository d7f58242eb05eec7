#pragma once

#include "bookkeeping/CBogfBilag.h"
#include "bookkeeping/COekonomiskTabel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

/// Where and how the program reaches the e-conomic gateway, from the configuration file
/// "economic.conf" installed with the program.
struct EconomicOpsaetning
{
    /// The built-in endpoint (HTTPS).
    std::string endpoint;
    /// The HTTPS address of the file whose first line may replace the endpoint.
    std::string overrideUrl;
    /// The hosts an override may name.
    std::vector<std::string> vaerter;
    /// The service's namespace URI; SOAPAction is it followed by the operation's name.
    std::string navnerum;
    /// e-conomic's page where the integration is granted access.
    std::string adgangsside;
    /// The integration's public app token.
    std::string appToken;
    /// A PEM file of the authorities to trust instead of the system's; "" for the system's.
    std::string caFil;
    long connectMs = 2000;
    long opslagSekunder = 120;
    long kaldSekunder = 300;

    /// "key=value" lines; '#' starts a comment line.
    static EconomicOpsaetning Fortolk(const std::string& text);
    /// The program folder's copy of the file.
    static EconomicOpsaetning Laes();
    /// The address the user opens to grant the integration access.
    std::string AdgangsAdresse() const;
};

/// The client of the gateway to e-conomic: SOAP 1.1 over HTTPS. Every value it sends,
/// except the journal number and the date, travels in the stored Base64 form.
class CEconomicKlient
{
public:
    explicit CEconomicKlient(EconomicOpsaetning opsaetning);
    virtual ~CEconomicKlient();
    CEconomicKlient(const CEconomicKlient&) = delete;
    CEconomicKlient& operator=(const CEconomicKlient&) = delete;

    void SetConnection(int aftalenr, const std::string& brugerid, const std::string& kodeord,
                       const std::string& token, int mirvagr, const std::string& kundenr);
    /// The connection values of the row: "mirvagr" is the customer's agreement number for
    /// type 2, "mirvnum" the customer number for type 3.
    void SetConnection(const COekonomiskData& data);
    /// The built-in endpoint, or the override file's first line when it is fetched with
    /// status 200 and names an https:// address on a listed host.
    std::string GetEndpoint();

    /// "Kladder2" (true) or "HentKontoplan2": the reply's result element, or null with the
    /// error text set ("Ingen forbindelse", "Fejlede på trin 4", the fault's text, or ""
    /// when the reply could not be read). The element lives until the next call.
    const xmlNode* FetchList(bool kladder, std::string& error);
    /// The numbers and names of a list reply; false when it does not have that shape.
    bool ParseList(const xmlNode* result, std::vector<int>& numbers,
                   std::vector<std::string>& names);
    /// "Poster2" of the lines with an account, a label and an amount: the service's answer
    /// ("succes"), or the client's error text.
    std::string CreatePosteringer(int kladde, const platform::CDateTime& dato,
                                  const std::vector<CBogfLinie>& lines);

private:
    struct DocFri
    {
        void operator()(xmlDoc* doc) const;
    };

    /// Writes the envelope of an operation; fill adds the elements after the six common.
    std::string Request(const char* operation, const std::function<void(xmlNode*)>& fill);
    void WriteParameters(xmlNode* operation);
    /// Sends the request; the result element (body, first child, its first child) or null
    /// with error set; step4 is the text for a missing element.
    const xmlNode* Call(const char* operation, const std::string& request, std::string& error,
                        const std::string& step4);

    EconomicOpsaetning m_opsaetning;
    std::string m_endpoint;
    int m_aftalenr = 0;
    std::string m_brugerid;
    std::string m_kodeord;
    int m_mirvagr = 0;
    std::string m_kundenr;
    std::string m_token;
    std::unique_ptr<xmlDoc, DocFri> m_svar;
};
