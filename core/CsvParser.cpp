/*
 * Cuts a line into fields in one left-to-right pass with a single index. SplitLine wraps that
 * pass, and on a refusal it empties the output and logs the line.
 */
#include "core/CsvParser.h"

#include "engine/log/Log.h"
#include "engine/log/PrintableForLog.h"

#include <string>

namespace {

bool Split(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t i = 0;
    while (true) {
        // Tested before a field is added, so 51 fields pass and the comma that would open a 52nd
        // refuses the line.
        if (static_cast<int>(fields.size()) == CsvParser::kMaxFields) return false;
        std::string& field = fields.emplace_back();
        if (i < line.size() && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field.push_back(line[i]);
                ++i;
            }
            if (!closed) return false;
        }
        // After a closing quote i stands just past it, so "a,b"c,d gives a,bc and d. A trailing
        // comma leaves i at the line's end, which yields one last empty field.
        const std::size_t comma = line.find(',', i);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        field.append(line.substr(i, end - i));
        if (comma == std::string_view::npos) return true;
        i = comma + 1;
    }
}

} // namespace

bool CsvParser::SplitLine(std::string_view line, std::vector<std::string>& fields) {
    if (Split(line, fields)) return true;
    fields.clear();
    engine::LogError("CSV PARSER FAIL " + engine::PrintableForLog(line));
    return false;
}
