#pragma once

// What the program's module finds in the page by name: the markup that the
// page writer (page/) made when the site was built.
namespace web {

// The main window, painted before the module loads and taken over by it.
inline constexpr const char* MainWindowSelector = "main.form1";
// The templates each information window and notice is made from.
inline constexpr const char* InformationWindowTemplate = "form2-template";
inline constexpr const char* NoticeTemplate = "notice-template";
// The texts that describe the information window and the notice; one of
// each is open at a time.
inline constexpr const char* InformationTextId = "form2-text";
inline constexpr const char* NoticeTextId = "notice-text";
// Where the main window says aloud what changes under the focus.
inline constexpr const char* AnnouncementId = "announcement";
// Every control carries its name from the layout ("Label4", "Button1").
inline constexpr const char* NameAttribute = "data-name";
// What a screen reader says of a control beyond its name and state.
inline constexpr const char* DescriptionAttribute = "aria-description";

} // namespace web
