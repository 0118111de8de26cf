#pragma once

// The windows as the page's markup, written when the site is built: the
// main window in its introduction state, painted before the program's
// module has loaded and then taken over by it, and the templates that the
// module makes each information window and notice from. Where each control
// sits is the stylesheet's (layout_css.h); here is what the windows hold.

#include "forms/layout.h"

#include <string>
#include <vector>

namespace page {

// The background picture in one of the sizes the site has.
struct PictureFile {
    std::string name;
    forms::Size size;
};

// `pictures`: every size, the one of the layout (300 x 225) first.
std::string MainWindow(const std::vector<PictureFile>& pictures);
std::string InformationWindowTemplate(const std::vector<PictureFile>& pictures);
std::string NoticeTemplate();

} // namespace page
