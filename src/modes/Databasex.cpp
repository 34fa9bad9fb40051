/*
 * Turns comma-separated text into goal records. Records cuts the text into lines, SplitFields cuts
 * each line into fields, and HeaderRow drops titles and blank lines before the field count is
 * checked, so those rows log no error. Quotes have no special meaning. Integer does the strict
 * number parsing, and IntegerField adds the log line for a failure.
 */
#include "modes/Databasex.h"

#include <charconv>

#include "platform/core/Log.h"

namespace cs {

namespace {
/// At most max fields; the last one keeps the rest of the record.
std::vector<std::string> SplitFields(std::string_view record, size_t max) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Stops one short of max to leave room for the rest: with max 3, "a,b,c,d" gives "a", "b" and
    // "c,d".
    while (fields.size() + 1 < max) {
        const size_t comma = record.find(',', start);
        if (comma == std::string_view::npos) break;
        fields.emplace_back(record.substr(start, comma - start));
        start = comma + 1;
    }
    // Runs even for an empty record, so the result has at least one field and HeaderRow may call
    // front().
    fields.emplace_back(record.substr(start));
    return fields;
}

bool HeaderRow(const std::vector<std::string>& fields) {
    const std::string& first = fields.front();
    return fields.size() <= 1 || first.empty() || first == "ID" || first.find("Level") != std::string::npos;
}
}  // namespace

std::vector<Databasex::Record> Databasex::Records(std::string_view text) {
    std::vector<Record> records;
    int line = 0;
    size_t start = 0;
    // Text that ends in a line feed yields one more, empty record, which HeaderRow skips. The last
    // line sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view record = text.substr(start, end - start);
        ++line;
        start = end + 1;
        std::vector<std::string> fields = SplitFields(record, kFields);
        if (HeaderRow(fields)) continue;
        if (fields.size() < kFields) {
            Log::Error("Error, database line " + std::to_string(line) + " has " + std::to_string(fields.size()) +
                       " of " + std::to_string(kFields) + " fields: " + std::string(record));
            continue;
        }
        records.push_back({line, std::move(fields)});
    }
    return records;
}

std::optional<int> Databasex::Integer(std::string_view field) {
    const size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    field = field.substr(first, field.find_last_not_of(" \t") - first + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must fill the whole field and fit an int: "12a", "1.5" and an overflowing value
    // all give none.
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

std::optional<int> Databasex::IntegerField(const Record& record, size_t index) {
    // The index is 0-based and not checked here, so it must be below the record's field count; the
    // log line shows it 1-based.
    std::optional<int> value = Integer(record.fields[index]);
    if (!value)
        Log::Error("Error, database line " + std::to_string(record.line) + " has no number in field " +
                   std::to_string(index + 1) + ": " + record.fields[index]);
    return value;
}

}  // namespace cs
