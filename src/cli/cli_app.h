// CCliApp: the headless front end. It starts the program as the window would
// (settings, migration, program folder, trace), fills the named function's page
// from the settings and then from the parameter string, runs the function as
// if Go had been pressed and returns when the run has ended.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class CTarnwickDlg;

class CCliApp {
public:
    using Installer = std::function<void(CTarnwickDlg&)>;
    // The installer gives the main window its functions (tests give their own); without one
    // it gets every function.
    CCliApp(std::ostream& out, std::ostream& err, Installer install = nullptr);
    // Returns the exit status: 0 success, 1 the run failed, 2 a usage error.
    int Run(const std::vector<std::string>& arguments);

private:
    // Not owned: the caller's streams (standard output and error, or a test's), which outlive the
    // program object.
    std::ostream& m_out;
    std::ostream& m_err;
    Installer m_install;
};
