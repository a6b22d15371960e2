// CHelpCommands: the Help menu's commands that leave the program: the help pages shipped with
// it (contents, help on help, the problem report, and a page for each function), the product
// homepage and a feedback mail. They are opened by the desktop's handler for their address;
// a help page that is missing or that no handler opens gives "Failed to launch help.", the
// homepage and the mail report nothing.
#pragma once

#include <string>
#include <string_view>

class CSettings;

// Opens an absolute address (file:, https:, mailto:) in the user's program for it.
class IUrlOpener {
public:
    virtual bool Open(const std::string& url) = 0;

protected:
    ~IUrlOpener() = default;
};

class CHelpCommands {
public:
    static constexpr char kFailed[] = "Failed to launch help.";

    // helpFolder: the folder of the help pages, ending with "/".
    CHelpCommands(const CSettings& settings, std::string helpFolder, IUrlOpener& opener);

    void Contents() { OpenPage("index.html"); }
    void HelpOnHelp() { OpenPage("using-help.html"); }
    void ReportProblem() { OpenPage("report-a-problem.html"); }
    // The page of a function (0-8, as the tabs).
    void FunctionHelp(int function);
    void Homepage();
    void Feedback();

    // A file: address of a local path, with the bytes outside the unreserved ones escaped.
    static std::string FileUrl(std::string_view path);
    // The page name of a function's help page ("ping.html", ...).
    static std::string_view FunctionPage(int function);

private:
    void OpenPage(std::string_view page);

    // Not owned: the settings and the URL opener are the caller's (the application object's
    // settings, a process-wide opener) and outlive this short-lived object.
    const CSettings& m_settings;
    std::string m_helpFolder;
    IUrlOpener& m_opener;
};
