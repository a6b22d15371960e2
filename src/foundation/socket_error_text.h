// The message shown for a failed socket call: a heading line, a line naming the call, its
// error code and the code's explanation, and for a few codes a line with the likely cause.
#pragma once

#include <string>
#include <string_view>

// Lines end with CR LF; the message itself has no line end after its last line.
std::string FormatSocketError(std::string_view functionName, int errorCode);

// The line of that message that names the call, its error code and the explanation ("The
// function 'sendto' returned error 10051 (Network is unreachable)"), for a list cell.
std::string FormatSocketErrorLine(std::string_view functionName, int errorCode);
