#pragma once

#include "platform.h"

#include <string_view>

struct IAccPropServices;

namespace win {

// What a screen reader says about a standard control beyond its name (its
// caption): the description, given through the system's accessibility
// annotations. Where the system offers no annotations, controls simply keep
// their standard description.
class AccessibleDescriptions {
public:
    AccessibleDescriptions();
    ~AccessibleDescriptions();
    AccessibleDescriptions(const AccessibleDescriptions&) = delete;
    AccessibleDescriptions& operator=(const AccessibleDescriptions&) = delete;

    // The description of `control`; an empty text gives back the standard one.
    void Set(HWND control, std::string_view text);

private:
    IAccPropServices* services_ = nullptr;
};

} // namespace win
