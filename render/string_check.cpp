/*
 * Compares the string ids the panels requested with the host's string table and words the ids it
 * lacks as one line.
 */
#include "render/string_check.h"

#include <algorithm>

namespace reef::render {

std::vector<int> MissingStrings(const UIHost& host) {
    std::vector<int> missing;
    for (int id : host.RequestedStrings())
        if (!host.Strings().Find(id)) missing.push_back(id);
    std::sort(missing.begin(), missing.end());
    // unique drops only neighbouring duplicates, so the sort has to come first: 7 5 7 becomes 5 7
    // 7, then 5 7.
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return missing;
}

std::string MissingStringsMessage(const UIHost& host) {
    std::vector<int> missing = MissingStrings(host);
    if (missing.empty()) return {};
    std::string message = "string table lacks " + std::to_string(missing.size()) +
                          (missing.size() == 1 ? " id" : " ids") + " the panels use:";
    for (int id : missing) message += " " + std::to_string(id);
    return message;
}

} // namespace reef::render
