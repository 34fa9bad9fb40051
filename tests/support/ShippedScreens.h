#pragma once
// Every screen, panel and dialog the shipped scenes hold, read from the content: the owner of each
// button there (its nearest object, itself or above, that carries a game script other than a button),
// with the dialogs the dialog manager makes from its templates. A screen counts as reached once one of
// its buttons takes a click.
#include <map>
#include <string>
#include <vector>

namespace cs::test {

class ShippedScreens {
public:
    struct Screen {
        /// The scene that holds it ("Hangar", "Court Base").
        std::string scene;
        /// Its object path there; a dialog's is its template's name.
        std::string path;
        /// Its buttons' paths.
        std::vector<std::string> buttons;
        /// "scene: path".
        std::string Name() const { return scene + ": " + path; }
    };

    /// Reads "Hangar" and "Court Base" from the shipped content (in a world of its own).
    static const ShippedScreens& Get();

    const std::vector<Screen>& screens() const { return screens_; }
    /// The screen a button shown in that scene belongs to, or null ("(Clone)" suffixes dropped).
    const Screen* Owner(const std::string& scene, const std::string& buttonPath) const;

private:
    std::vector<Screen> screens_;
    /// Scene and button path to the screen's index.
    std::map<std::pair<std::string, std::string>, size_t> byButton_;
};

}  // namespace cs::test
