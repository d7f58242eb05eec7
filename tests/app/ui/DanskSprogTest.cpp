/*
 * Checks how the program chooses Danish for its messages while numbers keep the C format, and that
 * GTK's file chooser follows. Both tests change the environment and the locale of the whole
 * process, so each begins with a guard that puts them back. The chooser's texts are found by
 * walking its GTK widgets recursively, through functions looked up at run time, and sorting them
 * into button texts and other labels.
 */
#include "ui/WxTesting.h"

#include "app/ui/DanskSprog.h"

#include <clocale>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>
#include <wx/filedlg.h>

namespace
{

/// Restores the process's locale categories and LANGUAGE after a test changed them.
class CLocaleGuard
{
public:
    // setlocale with a null pointer only asks for the current name. The answer is copied into a
    // string, because a later setlocale may overwrite the buffer it points to.
    CLocaleGuard()
        : m_messages(std::setlocale(LC_MESSAGES, nullptr)),
          m_numeric(std::setlocale(LC_NUMERIC, nullptr))
    {
        // A variable that is not set is remembered as nullopt, so that the destructor removes it
        // again instead of leaving it set but empty.
        for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            if (const char* value = std::getenv(name))
                m_env.push_back({name, value});
            else
                m_env.push_back({name, std::nullopt});
    }
    ~CLocaleGuard()
    {
        for (const auto& [name, value] : m_env)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        std::setlocale(LC_MESSAGES, m_messages.c_str());
        std::setlocale(LC_NUMERIC, m_numeric.c_str());
    }

private:
    std::string m_messages;
    std::string m_numeric;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_env;
};

// GTK is loaded with wx; its functions are looked up by name, so that the test needs no
// GTK headers.
struct GtkApi
{
    using Walker = void (*)(void* widget, void* data);
    void (*forall)(void*, Walker, void*) = nullptr;
    unsigned long (*containerType)() = nullptr;
    unsigned long (*buttonType)() = nullptr;
    unsigned long (*labelType)() = nullptr;
    const char* (*labelText)(void*) = nullptr;
    int (*isA)(void*, unsigned long) = nullptr;

    GtkApi()
    {
        Load(forall, "gtk_container_forall");
        Load(containerType, "gtk_container_get_type");
        Load(buttonType, "gtk_button_get_type");
        Load(labelType, "gtk_label_get_type");
        Load(labelText, "gtk_label_get_label");
        Load(isA, "g_type_check_instance_is_a");
    }
    template <class F>
    static void Load(F& f, const char* name)
    {
        // dlsym searches the libraries already loaded and gives null for an unknown name.
        // Complete() must therefore hold before any of the pointers is called.
        f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    bool Complete() const
    {
        return forall && containerType && buttonType && labelType && labelText && isA;
    }
};

// GTK passes one data pointer to the callback, so the function table travels together with the
// lists being filled.
struct Texts
{
    const GtkApi* gtk;
    std::vector<std::string> buttons;
    std::vector<std::string> labels;
};

// Calls itself for the children of each container. Buttons are tested first because a GTK button
// is itself a container: treated as one, its text would land among the labels.
void Collect(void* widget, void* data)
{
    auto* texts = static_cast<Texts*>(data);
    const GtkApi& gtk = *texts->gtk;
    if (gtk.isA(widget, gtk.buttonType()))
    {
        // A stock button ("gtk-save") shows its text in a label inside it.
        Texts inside{&gtk, {}, {}};
        // A separate collector catches the labels inside the button, which are then added to the
        // button texts only.
        gtk.forall(widget, &Collect, &inside);
        for (const std::string& label : inside.labels)
            texts->buttons.push_back(label);
        return;
    }
    if (gtk.isA(widget, gtk.labelType()))
        if (const char* label = gtk.labelText(widget))
            texts->labels.push_back(label);
    if (gtk.isA(widget, gtk.containerType()))
        gtk.forall(widget, &Collect, data);
}

bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

TEST(DanskSprog, MessagesFollowTheEnvironmentOrDanishWhileNumbersStayC)
{
    CLocaleGuard guard;
    // These variables outrank LANG when messages are chosen, so they are removed to let LANG alone
    // decide.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    for (const char* lang : {"", "C", "C.UTF-8", "POSIX"})
    {
        SCOPED_TRACE(lang);
        setenv("LANG", lang, 1);
        const std::string messages = UseDanishMessages();
        const char* language = std::getenv("LANGUAGE");
        // Two outcomes count as Danish: a da_DK locale in use, or, failing that, LANGUAGE set to
        // "da" for the translations.
        EXPECT_TRUE(messages.rfind("da_DK", 0) == 0 ||
                    (language && std::string(language) == "da"))
            << messages;
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        // Clears what this round may have set, or the next one could pass on an old "da".
        unsetenv("LANGUAGE");
    }
    // A language the user chose is kept.
    setenv("LANG", "da_DK.UTF-8", 1);
    EXPECT_EQ(UseDanishMessages().rfind("da_DK", 0), 0u);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(DanskSprog, TheFileDialogIsDanishUnderADanishLocale)
{
    CLocaleGuard guard;
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    setenv("LANG", "da_DK.UTF-8", 1);
    // Comes before the dialog is constructed, since the chooser fetches its texts as its widgets
    // are built.
    InstallDanishTexts();
    const GtkApi gtk;
    ASSERT_TRUE(gtk.Complete());
    wxFileDialog dlg(nullptr, wxString::FromUTF8("Gem lønseddel"), wxString(), "x.pdf",
                     "PDF (*.pdf)|*.pdf", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    Texts texts{&gtk, {}, {}};
    // The dialog is never shown: its widgets exist once it is constructed, and the walk starts at
    // its top GTK widget.
    Collect(dlg.GetHandle(), &texts);
    // GTK's own Danish: "_Gem" and "_Annullér".
    EXPECT_TRUE(Contains(texts.buttons, "_Gem")) << ::testing::PrintToString(texts.buttons);
    EXPECT_TRUE(Contains(texts.buttons, "_Annullér")) << ::testing::PrintToString(texts.buttons);
    EXPECT_FALSE(Contains(texts.buttons, "_Cancel"));
    // GTK's own texts inside the chooser come from its Danish translation.
    EXPECT_TRUE(Contains(texts.labels, "_Navn:")) << ::testing::PrintToString(texts.labels);
    EXPECT_FALSE(Contains(texts.labels, "_Name:"));
}
