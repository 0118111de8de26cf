#pragma once

// Control identifiers of both windows. The test driver reads the controls by
// them, so they are part of what the program shows to the outside. They stay
// clear of IDOK and IDCANCEL, which the dialog manager sends for Enter and
// Escape.
namespace windows_ids {

enum : int {
    Label1 = 101,
    Label3 = 103,
    Label4 = 104,
    Label6 = 106,
    RadioGroup1 = 110,
    RadioYes = 111,
    RadioNo = 112,
    Button1 = 121,
    Button2 = 122,
    Button3 = 123,

    Form2Label1 = 201,
    Form2Button1 = 221,
};

} // namespace windows_ids
