#pragma once
// The comma-separated goal databases: records split at line feeds, fields at commas.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class Databasex {
public:
    /// Fields of a goal record; the last takes the rest of the record, commas included.
    static constexpr size_t kFields = 6;

    struct Record {
        /// 1-based line of the text, for log lines.
        int line = 0;
        std::vector<std::string> fields;
    };

    /// The goal records of the text, each with kFields fields, in file order. Header and level-title
    /// rows (first field empty, "ID" or containing "Level") and rows of one field are skipped; a
    /// shorter record is skipped with a log line naming its line.
    static std::vector<Record> Records(std::string_view text);
    /// The decimal integer of a field (blanks around it allowed), or none when the text is not one.
    static std::optional<int> Integer(std::string_view field);
    /// The integer of the record's field, or none with a log line naming the line.
    static std::optional<int> IntegerField(const Record& record, size_t index);
};

}  // namespace cs
