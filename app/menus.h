// The menu bar and its actions: the application menu, the View menu's display settings and the Window
// menu; and the About panel.
#pragma once

#include "app/platform/platform.h"

// The menu table, in order.
const MenuItemSpec* menu_items(int* n);
// Builds the menu bar.
void menus_build();
// What choosing an item does.
void menu_activate(MenuAction action);
// Whether an item carries the check mark.
bool menu_checked(MenuAction action);
// Shows the About panel modally; the game stands still and all input is dropped.
void about_show();
// The About panel's texts.
const AboutText& about_text();
