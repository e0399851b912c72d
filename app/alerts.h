// Modal alerts: every message reaches the user through one of these, titled with the product name. The
// game is frozen while one is open (g_pause counts them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* PRODUCT_NAME = "Vorkane Noxa 64bit";
constexpr const char* PRODUCT_VERSION = "1.0.0";

// Number of modal alerts and panels open; the frame timer does nothing while it is above 0.
extern int32_t g_pause;

// An alert with the product name as headline, the text as plain text and one "OK" button. style is
// ALERT_WARNING, ALERT_INFO or ALERT_CRITICAL.
void message(const char* text, int style);
// The same with two buttons; answers 0 for the first, anything else otherwise.
int message_ask(int style, const char* text, const char* button1, const char* button2);

// What an alert writes to the standard error stream: each line of its text that is not empty, named by
// the program once ("Vorkane Noxa 64bit: ..."; a line that begins with the name is not named again).
std::string stderr_lines(const char* text);

// Where the register dump of a machine message begins in an alert's text: the offset of the blank line
// before its "PC=$" line when the text ends with the whole dump (the PC and SR line, then the D0-D7 and the
// A0-A7 line), else the text's length. The alert shows the dump apart, in a fixed-width font, each
// register line whole.
size_t register_dump_at(const char* text);
