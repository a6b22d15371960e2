#include "cli/cli_format.h"

#include "shell/tarnwick_dlg.h"

std::optional<ECliFormat> ReadCliFormat(const std::string& word) {
    if (word == "text") return ECliFormat::kText;
    if (word == "json") return ECliFormat::kJson;
    if (word == "jsonl") return ECliFormat::kJsonLines;
    if (word == "csv") return ECliFormat::kCsv;
    return std::nullopt;
}

bool HasListOutput(int functionIndex) {
    return CTarnwickDlg::HasList(functionIndex);
}
