// Message boxes: the one way a failure reaches the user. The front end installs
// its box (the GUI a dialog, the CLI a line on stderr); without one the text goes
// to stderr.
#pragma once

#include <string>
#include <string_view>

enum class EMessageIcon { None, Exclamation, Stop, Information };

class IMessageBox {
public:
    virtual void Show(std::string_view text, EMessageIcon icon) = 0;

protected:
    ~IMessageBox() = default;
};

// The text as a box that wraps its lines at its own width shows it: a line end inside a sentence
// (the next line goes on in lower case) is a blank, every other one stays ("\n").
std::string WrappedMessageText(std::string_view text);

// Installs the box used from now on (nullptr: back to stderr).
void SetMessageBox(IMessageBox* box);
void ShowMessageBox(std::string_view text, EMessageIcon icon);
