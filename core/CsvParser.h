#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits one line of the string table into its fields. Fields are separated by commas; a field that
// begins with a double quote runs to the next quote that is not doubled, may hold commas, and reads
// with every doubled quote turned into one. Text after a closing quote, up to the next comma, is kept
// as written. A line is refused (logged "CSV PARSER FAIL " + line) when a quote is never closed or it
// has more than kMaxFields fields. Line feeds are the caller's business: lines never contain one.
class CsvParser {
public:
    static constexpr int kMaxFields = 51;

    // Replaces fields' content; on failure fields holds nothing usable.
    [[nodiscard]] static bool SplitLine(std::string_view line, std::vector<std::string>& fields);
};
