// The string table's reader on any bytes: it answers a table or an error naming the file, and never crashes.
#include "host/string_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto table = reef::StringTable::Parse(text, "en.tsv", &error);
    if (table) {
        if (table->size() == 0) {
            std::fprintf(stderr, "an empty table was accepted\n");
            std::abort();
        }
    } else if (error.rfind("en.tsv:", 0) != 0) {
        std::fprintf(stderr, "an error that does not name the file: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
