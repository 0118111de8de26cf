#pragma once

// What the program's module finds in the page by name: the markup that the
// page writer (page/) made when the site was built.
namespace web {

// The main window, painted before the module loads and taken over by it.
inline constexpr const char* MainWindowSelector = "main.form1";
// The templates each information window and notice is made from.
inline constexpr const char* InformationWindowTemplate = "form2-template";
inline constexpr const char* NoticeTemplate = "notice-template";
// Every control carries its name from the layout ("Label4", "Button1").
inline constexpr const char* NameAttribute = "data-name";

} // namespace web
