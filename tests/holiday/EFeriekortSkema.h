#pragma once

#include <libxml/xmlschemas.h>

#include <string>

/// True when the file is valid against the eFeriekort schema kept with the tests:
/// "maaned" (the monthly report) or "kort" (rest and annual cards).
inline bool ValidatesAgainstSchema(const std::string& file, const char* schema = "maaned")
{
    const std::string xsd =
        std::string(MV_TEST_SOURCE_DIR) + "/holiday/data/eferiekort-" + schema + ".xsd";
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsd.c_str());
    xmlSchemaPtr parsed = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (parsed == nullptr)
        return false;
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(parsed);
    const int rc = xmlSchemaValidateFile(valid, file.c_str(), 0);
    xmlSchemaFreeValidCtxt(valid);
    xmlSchemaFree(parsed);
    return rc == 0;
}
