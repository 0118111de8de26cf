#pragma once

// The main window presents itself to a screen reader as a window; a plain
// top-level widget would pass for a mere filler.
void InstallAccessibleRoles();
