#pragma once
// Base of the store's category tabs: a screen with the number of pages of its item list.
#include "ui/UIScreen.h"

namespace cs {

class StoreScreen : public UIScreen {
    CS_COMPONENT(StoreScreen, UIScreen)
public:
    static constexpr int kItemsPerPage = 9;

    /// Pages of the tab's item list at nine a page; set when the tab is shown.
    int pageCount = 0;

    static int PagesFor(size_t items) { return static_cast<int>((items + kItemsPerPage - 1) / kItemsPerPage); }
};

}  // namespace cs
