// Shared between the GTK files of the platform layer: the main window (null before it exists).
#pragma once

#include <gtk/gtk.h>

GtkWindow* shell_window();
// The drawing area that shows the picture, and the menu bar (null before they exist).
GtkWidget* shell_area();
GtkWidget* shell_menubar();
// The About panel once built (null before the first "About").
GtkWidget* shell_about();
// A new About panel with these texts, hidden (plat_about_run builds the one it shows with it).
struct AboutText;
GtkWidget* shell_about_new(const AboutText& text);
// The application's icon at size x size pixels (a new reference), or null.
GdkPixbuf* shell_icon(int size);
// Presents the main window when there is one.
void shell_present_window();
