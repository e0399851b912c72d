// Shared between the GTK files of the platform layer: the main window (null before it exists).
#pragma once

#include <gtk/gtk.h>

GtkWindow* shell_window();
// Presents the main window when there is one.
void shell_present_window();
