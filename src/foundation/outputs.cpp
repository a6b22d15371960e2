#include "foundation/outputs.h"

#include "foundation/program_trace.h"

void RichEditOut(ITextPane* pane, std::string_view text) {
    WriteTrace("RichEditOut()");
    if (pane) pane->Append(text);
}
