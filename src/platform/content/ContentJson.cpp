/*
 * Turns the text of a content file into a Json document, and reports failures as a ContentError
 * that names the file and the place in it. ReadJsonFile checks the path, reads the bytes and hands
 * them to ParseContentJson, which runs nlohmann's SAX parser over them. PathTrackingSax receives
 * the parser's events, forwards them to the library's DOM builder and keeps a stack of open
 * containers beside it. That stack supplies both the JSON path for errors and the depth limit.
 */
#include "platform/content/ContentJson.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/content/ReadContext.h"

namespace cs {

namespace {

/// Builds the document like nlohmann's own DOM reader, but knows the JSON path of the value being read,
/// refuses nesting beyond kMaxJsonDepth and keeps the first error instead of throwing it.
class PathTrackingSax {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    // The document is filled through this reference, so root must outlive the parser. The false
    // turns off the DOM builder's own exceptions.
    explicit PathTrackingSax(Json& root) : dom_(root, false) {}

    bool null() { return Done(dom_.null()); }
    bool boolean(bool v) { return Done(dom_.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return Done(dom_.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Done(dom_.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const std::string& s) { return Done(dom_.number_float(v, s)); }
    bool string(std::string& v) { return Done(dom_.string(v)); }
    bool binary(Json::binary_t& v) { return Done(dom_.binary(v)); }

    // Open goes first, so a container that is too deep never reaches the DOM builder; returning
    // false stops the parse.
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool key(std::string& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() { return Close(dom_.end_object()); }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_array() { return Close(dom_.end_array()); }

    // Only the first error is kept. Id 406 is nlohmann's number overflow, raised while the frames
    // still point at the number: in {"a": [1, 1e999]} the path is /a/1. Syntax errors are reported
    // at the root, and what() tells their position.
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        if (error_.empty()) {
            if (e.id == 406) {
                path_ = Path();
                error_ = "number '" + token + "' is too large";
            } else {
                path_ = "/";
                error_ = std::string("not valid JSON (") + e.what() + ")";
            }
        }
        return false;
    }

    const std::string& error() const { return error_; }
    const std::string& errorPath() const { return path_; }

private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };

    bool Open(bool array) {
        // With 256 containers open, the next one is refused, which bounds the recursion of code
        // that later walks the document.
        if (frames_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            path_ = Path();
            error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool Close(bool ok) {
        // Pops before Done, because the closed container is itself a value of its parent: in [[1],
        // 2] closing the inner list moves the outer index from 0 to 1.
        frames_.pop_back();
        return Done(ok);
    }
    /// A value ended: the next one in an array has the next index.
    bool Done(bool ok) {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return ok;
    }
    std::string Path() const {
        if (frames_.empty()) return "/";
        std::string p;
        for (const Frame& f : frames_) p += '/' + (f.array ? std::to_string(f.index) : f.key);
        return p;
    }

    Dom dom_;
    std::vector<Frame> frames_;
    std::string error_;
    std::string path_;
};

}  // namespace

Json ParseContentJson(std::string_view text, const std::string& file) {
    Json doc;
    PathTrackingSax sax(doc);
    // The final true is strict mode, which makes anything but whitespace after the document an
    // error.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
    // A callback can stop the parse without any message, hence the fallbacks for an empty error
    // and an empty path.
    if (!ok || !sax.error().empty()) {
        const std::string problem = sax.error().empty() ? std::string("not valid JSON") : sax.error();
        throw ContentError(file + ": " + (sax.errorPath().empty() ? "/" : sax.errorPath()) + ": " + problem);
    }
    return doc;
}

Json ReadJsonFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Any failure to query the path is reported this way, not just a missing file.
    if (ec || !std::filesystem::exists(status)) throw ContentError(path + ": /: no such file");
    if (std::filesystem::is_directory(status)) throw ContentError(path + ": /: is a folder, not a file");
    // Refuses pipes and devices before they are opened, since reading one could block or never
    // end.
    if (!std::filesystem::is_regular_file(status)) throw ContentError(path + ": /: is not a file");
    std::string text;
    std::ifstream in(path, std::ios::binary);
    try {
        if (in) {
            // The file's size in one read, then whatever it may have grown by since its size was taken.
            const std::uintmax_t size = std::filesystem::file_size(path, ec);
            if (!ec && size > 0) {
                text.resize(static_cast<size_t>(size));
                in.read(text.data(), static_cast<std::streamsize>(size));
                // Drops the part that was not filled: if 10 bytes were expected and 7 came, text
                // keeps 7.
                text.resize(static_cast<size_t>(in.gcount()));
                if (in.eof() && !in.bad()) in.clear();  // it shrank: what is there is all there is
            }
            // Also does the whole read when the size is reported as 0 or could not be found out.
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    } catch (const std::ios_base::failure&) {  // libstdc++ throws from a failed read
        // Hands the failure to the test below, which also catches a file that could not be opened.
        in.setstate(std::ios::badbit);
    }
    if (!in) throw ContentError(path + ": /: cannot be read");
    return ParseContentJson(text, path);
}

}  // namespace cs
