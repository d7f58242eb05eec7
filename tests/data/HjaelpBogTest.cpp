/*
 * Parses the help book with libxml2 and checks that its links, help contexts and project file
 * agree. ReadBook turns the book's files into a map from file name to the links and anchors found
 * there, and Resolves looks a link up in that map. ProjectFiles supplies the separate list of
 * files that the pages are compared with. The last test needs no parsing: it checks the mapping
 * from screens and dialogs to pages.
 */
#include "data/Hjaelp.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct Page
{
    std::vector<std::string> links;
    std::set<std::string> anchors;
};

// xmlGetProp hands over a copy that the caller must free, so the text is moved into a string
// first. A missing attribute and an empty one both come back as empty text.
std::string Attr(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Siblings are taken by the loop and children by recursion, so the call depth follows the nesting
// of the page. A null node, such as the root of an empty document, adds nothing.
void Walk(xmlNode* node, Page& page)
{
    for (; node; node = node->next)
    {
        if (node->type == XML_ELEMENT_NODE)
        {
            const std::string tag(reinterpret_cast<const char*>(node->name));
            if (tag == "a" && !Attr(node, "href").empty())
                page.links.push_back(Attr(node, "href"));
            // The contents file names its pages in <param name="Local" value="...">.
            if (tag == "param" && Attr(node, "name") == "Local")
                page.links.push_back(Attr(node, "value"));
            // An anchor may be given by id or by name. On param and meta a name is a key, not a
            // place: without the exception, each contents entry would add a false anchor "Local".
            for (const char* key : {"id", "name"})
                if (!Attr(node, key).empty() && tag != "param" && tag != "meta")
                    page.anchors.insert(Attr(node, key));
        }
        Walk(node->children, page);
    }
}

// A file that cannot be parsed fails the running test but still yields an empty Page, so the
// remaining files are checked too.
Page Read(const fs::path& file)
{
    Page page;
    htmlDocPtr doc = htmlReadFile(file.c_str(), "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    EXPECT_NE(doc, nullptr) << file;
    if (doc)
    {
        Walk(xmlDocGetRootElement(doc), page);
        xmlFreeDoc(doc);
    }
    return page;
}

// Subfolders are not searched, and the key is the bare file name, the form in which links name
// their targets.
std::map<std::string, Page> ReadBook()
{
    std::map<std::string, Page> book;
    for (const auto& entry : fs::directory_iterator(hjaelp::BookFolder()))
    {
        const std::string ext = entry.path().extension().string();
        if (ext == ".html" || ext == ".hhc" || ext == ".hhk")
            book[entry.path().filename().string()] = Read(entry.path());
    }
    return book;
}

/// True when "page.html#anchor" names a page of the book and, with an anchor, a place in it;
/// "#anchor" alone is a place in the page from.
bool Resolves(const std::map<std::string, Page>& book, const std::string& link,
              const std::string& from = {})
{
    // In "ferie.html#eferiekort" the hash is at 10, giving the file "ferie.html" and the anchor
    // "eferiekort". Without a hash, substr takes the whole link as the file.
    const std::size_t hash = link.find('#');
    const std::string file = hash == 0 ? from : link.substr(0, hash);
    const auto page = book.find(file);
    // The contents and index files are in the map as sources of links, but they do not count as
    // pages to land on.
    if (page == book.end() || file.find(".html") == std::string::npos)
        return false;
    return hash == std::string::npos || page->second.anchors.count(link.substr(hash + 1)) != 0;
}

std::vector<std::string> ProjectFiles()
{
    std::ifstream in(hjaelp::ProjectFile());
    std::vector<std::string> files;
    std::string line;
    bool inFiles = false;
    while (std::getline(in, line))
    {
        // getline leaves the carriage return of a Windows line ending, and with it "[FILES]" would
        // not match.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Any line starting with a bracket opens a section, so the next heading also ends the file
        // list.
        if (line.rfind("[", 0) == 0)
            inFiles = line == "[FILES]";
        else if (inFiles && !line.empty())
            files.push_back(line);
    }
    return files;
}

} // namespace

TEST(HjaelpBog, EveryLinkOfTheBookAndEveryHelpContextReachesAPage)
{
    const std::map<std::string, Page> book = ReadBook();
    ASSERT_TRUE(book.count("index.html"));
    ASSERT_TRUE(book.count("indhold.hhc"));
    ASSERT_TRUE(book.count("indeks.hhk"));
    int links = 0;
    for (const auto& [file, page] : book)
        for (const std::string& link : page.links)
        {
            SCOPED_TRACE(file + " -> " + link);
            // The book stands alone: no page leads out of it.
            EXPECT_EQ(link.find(':'), std::string::npos);
            EXPECT_TRUE(Resolves(book, link, file));
            ++links;
        }
    // Guards against a parse that finds no links, which would let the loop above pass without
    // checking anything.
    EXPECT_GT(links, 0);
    for (const std::string& page : hjaelp::AllPages())
    {
        SCOPED_TRACE(page);
        EXPECT_TRUE(Resolves(book, page));
    }
    // The help window finds the pages the project file lists, and every page is listed.
    std::set<std::string> listed;
    for (const std::string& file : ProjectFiles())
    {
        EXPECT_TRUE(book.count(file)) << file;
        listed.insert(file);
    }
    for (const auto& [file, page] : book)
    {
        if (file.ends_with(".html"))
        {
            EXPECT_TRUE(listed.count(file)) << file << " is not in the project file";
        }
    }
}

TEST(HjaelpBog, GettingStartedWalksFromCompanyToClosedPeriod)
{
    const std::map<std::string, Page> book = ReadBook();
    for (const char* step : {"firma", "medarbejder", "loenperiode", "loenseddel", "indberetning",
                             "bank", "afslut"})
    {
        SCOPED_TRACE(step);
        EXPECT_TRUE(Resolves(book, std::string("kom-godt-i-gang.html#") + step));
    }
}

TEST(HjaelpBog, ScreensOpenTheirOwnPages)
{
    struct Case
    {
        int view;
        const char* page;
    };
    // View 22 opens at an anchor inside a page, and view 6 gets the front page.
    const Case cases[] = {{1, "virksomheder.html"}, {3, "medarbejdere.html"}, {4, "loen.html"},
                          {19, "loenindtastning.html"}, {22, "ferie.html#eferiekort"},
                          {6, "index.html"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.view);
        EXPECT_EQ(hjaelp::PageFor(hjaelp::ViewContext(c.view)), c.page);
    }
    // The contexts the screens are known by.
    EXPECT_EQ(hjaelp::ViewContext(3), 131175);
    // A context cannot be worked out by adding a fixed number to the view: view 19 has a lower
    // context than view 3.
    EXPECT_EQ(hjaelp::ViewContext(19), 98356);
    EXPECT_EQ(hjaelp::PageFor(hjaelp::kDialogBase + 121), "virksomheder.html#firma-oplysninger");
    EXPECT_EQ(hjaelp::PageFor(0), "index.html");
}
