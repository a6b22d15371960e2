// tarnwick-cli: runs one Tarnwick function from a parameter string, headless.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/descriptor_budget.h"

int main(int argc, char** argv) {
    platform::RaiseDescriptorLimit();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CCliApp app(std::cout, std::cerr);
    return app.Run(arguments);
}
