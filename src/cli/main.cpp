// tarnwick-cli: runs one Tarnwick function from a parameter string, headless.
#include <sys/prctl.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/descriptor_budget.h"

int main(int argc, char** argv) {
    platform::RaiseDescriptorLimit();
    // The program may hold mail passwords: no core dump and no other process of the user
    // may read its memory.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CCliApp app(std::cout, std::cerr);
    return app.Run(arguments);
}
