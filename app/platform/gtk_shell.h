// Shared between the GTK files of the platform layer: the main window (null before it exists).
#pragma once

#include <gtk/gtk.h>

GtkWindow* shell_window();
// The drawing area that shows the picture, and the menu bar (null before they exist).
GtkWidget* shell_area();
GtkWidget* shell_menubar();
// Presents the main window when there is one.
void shell_present_window();
