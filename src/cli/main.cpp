// tarnwick-cli: runs one Tarnwick function from a parameter string, headless.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CCliApp app(std::cout, std::cerr);
    return app.Run(arguments);
}
