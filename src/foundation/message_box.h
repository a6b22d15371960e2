// Message boxes: the one way a failure reaches the user. The front end installs
// its box (the GUI a dialog, the CLI a line on stderr); without one the text goes
// to stderr.
#pragma once

#include <string_view>

enum class EMessageIcon { None, Exclamation, Stop, Information };

class IMessageBox {
public:
    virtual void Show(std::string_view text, EMessageIcon icon) = 0;

protected:
    ~IMessageBox() = default;
};

// Installs the box used from now on (nullptr: back to stderr).
void SetMessageBox(IMessageBox* box);
void ShowMessageBox(std::string_view text, EMessageIcon icon);
