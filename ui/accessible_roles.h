#pragma once

// The main window presents itself to a screen reader as a window, and an
// announcement as a notification; plain widgets would pass for mere fillers.
void InstallAccessibleRoles();
