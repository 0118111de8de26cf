#pragma once

// Which keys press the button that holds the keyboard focus, in every window
// of every front end: Enter as well as Space, as Windows users expect and as
// a browser's button does. No button of the program is a default button, so
// Enter presses nothing while the focus is elsewhere.
namespace forms {

enum class Key { Enter, Space, Other };

constexpr bool PressesFocusedButton(Key key)
{
    return key == Key::Enter || key == Key::Space;
}

} // namespace forms
