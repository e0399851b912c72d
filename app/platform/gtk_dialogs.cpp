// Alerts, the folder chooser and the About panel as GTK dialogs. Texts go in as plain text, never as
// markup or as a format.
#include <gtk/gtk.h>

#include <cstring>
#include <string>

#include "app/alerts.h"
#include "app/platform/gtk_shell.h"
#include "app/platform/platform.h"

namespace {
constexpr int kFirstButton = 1000;
}

int plat_alert(int style, const char* headline, const char* text, const char* button1, const char* button2) {
  GtkMessageType type = style == ALERT_WARNING ? GTK_MESSAGE_WARNING
                        : style == ALERT_INFO  ? GTK_MESSAGE_INFO
                                               : GTK_MESSAGE_ERROR;
  GtkWidget* d =
      gtk_message_dialog_new(shell_window(), GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", headline);
  gtk_window_set_title(GTK_WINDOW(d), "Vorkane Noxa 64bit");
  // A machine message's register dump goes below the text, apart: in a fixed-width font and never
  // wrapped, so that each register line stays whole.
  const std::string all = text;
  const size_t dump = register_dump_at(text);
  // A path typed on the command line or a machine message may hold bytes that are not UTF-8; the label
  // gets a valid copy (each bad byte shown as a replacement character), still as plain text.
  gchar* shown = g_utf8_make_valid(all.substr(0, dump).c_str(), -1);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(d), "%s", shown);
  g_free(shown);
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(d));
  if (dump < all.size()) {
    gchar* registers = g_utf8_make_valid(all.c_str() + dump + 2, -1);
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_text(GTK_LABEL(label), registers);
    g_free(registers);
    // The block under the text's middle, its lines aligned at the left.
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_LEFT);
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_family_new("monospace"));
    gtk_label_set_attributes(GTK_LABEL(label), attrs);
    pango_attr_list_unref(attrs);
    gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 0);
    gtk_widget_show(label);
  }
  // Every text of the alert can be selected and copied (into a report, say).
  GList* labels = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* l = labels; l; l = l->next)
    if (GTK_IS_LABEL(l->data)) gtk_label_set_selectable(GTK_LABEL(l->data), TRUE);
  g_list_free(labels);
  GtkWidget* b1 = gtk_dialog_add_button(GTK_DIALOG(d), button1, kFirstButton);
  gtk_button_set_use_underline(GTK_BUTTON(b1), FALSE);
  if (button2) {
    GtkWidget* b2 = gtk_dialog_add_button(GTK_DIALOG(d), button2, kFirstButton + 1);
    gtk_button_set_use_underline(GTK_BUTTON(b2), FALSE);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(d), kFirstButton);
  // The first button has the focus (a selectable text that took it would show itself all selected).
  gtk_widget_grab_focus(b1);
  gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
  int r = gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
  if (r == kFirstButton) return 0;
  if (r == kFirstButton + 1) return 1;
  return -1;
}

bool plat_choose_folder(const char* message, const char* confirm, char* out, size_t outsize) {
  out[0] = 0;
  GtkWidget* d =
      gtk_file_chooser_dialog_new(message, shell_window(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "Cancel",
                                  GTK_RESPONSE_CANCEL, confirm, GTK_RESPONSE_ACCEPT, nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(d), FALSE);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(d), TRUE);
  // The home folder to start from (else GTK opens on the list of recent files, empty for folders).
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(d), g_get_home_dir());
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_text(GTK_LABEL(label), message);
  gtk_file_chooser_set_extra_widget(GTK_FILE_CHOOSER(d), label);
  gtk_widget_show(label);
  bool ok = false;
  if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
    char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d));
    if (path && strlen(path) + 1 <= outsize) {
      memcpy(out, path, strlen(path) + 1);
      ok = true;
    }
    g_free(path);
  }
  gtk_widget_destroy(d);
  return ok;
}

namespace {

GtkWidget* g_about;

GtkWidget* plain_label(const char* text, int size, bool bold, int width) {
  GtkWidget* l = gtk_label_new(nullptr);
  gtk_label_set_text(GTK_LABEL(l), text);
  gtk_label_set_xalign(GTK_LABEL(l), 0);
  PangoAttrList* attrs = pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_size_new(size * PANGO_SCALE));
  if (bold) pango_attr_list_insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  gtk_label_set_attributes(GTK_LABEL(l), attrs);
  pango_attr_list_unref(attrs);
  // Exactly the width the panel gives it: a longer text is cut with an ellipsis rather than widening
  // the panel.
  gtk_label_set_ellipsize(GTK_LABEL(l), PANGO_ELLIPSIZE_END);
  gtk_label_set_max_width_chars(GTK_LABEL(l), 1);
  gtk_widget_set_size_request(l, width, -1);
  return l;
}

// Return is the "OK" button's key equivalent wherever the focus is (the text view would keep it).
gboolean about_key(GtkWidget* panel, GdkEventKey* e, gpointer) {
  if (e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter || e->keyval == GDK_KEY_ISO_Enter) {
    gtk_widget_hide(panel);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// The panel: 500 x 420, the icon top left, the name and version, two credit lines, the web address as a
// link (none when the build sets no address: the rest stays as it is), "Licenses:" over a scrolled text,
// and "OK" at the bottom right.
GtkWidget* shell_about_new(const AboutText& t) {
  GtkWidget* panel = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(panel), t.title);
  gtk_window_set_default_size(GTK_WINDOW(panel), 500, 420);
  gtk_window_set_resizable(GTK_WINDOW(panel), FALSE);
  gtk_window_set_modal(GTK_WINDOW(panel), TRUE);
  gtk_window_set_position(GTK_WINDOW(panel), GTK_WIN_POS_CENTER);
  if (shell_window()) gtk_window_set_transient_for(GTK_WINDOW(panel), shell_window());
  gtk_window_set_type_hint(GTK_WINDOW(panel), GDK_WINDOW_TYPE_HINT_DIALOG);
  // Closing the panel hides it (kept for the next time) and ends the modal run like "OK".
  g_signal_connect(panel, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
  g_signal_connect(panel, "key-press-event", G_CALLBACK(about_key), nullptr);

  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, 500, 420);
  GdkPixbuf* pb = shell_icon(64);
  GtkWidget* icon = gtk_image_new_from_pixbuf(pb);
  if (pb) g_object_unref(pb);
  gtk_widget_set_size_request(icon, 64, 64);
  gtk_fixed_put(GTK_FIXED(fixed), icon, 20, 420 - 336 - 64);
  gtk_fixed_put(GTK_FIXED(fixed), plain_label(t.heading, 14, true, 380), 100, 420 - 380 - 20);
  gtk_fixed_put(GTK_FIXED(fixed), plain_label(t.credit1, 12, false, 380), 100, 420 - 360 - 17);
  gtk_fixed_put(GTK_FIXED(fixed), plain_label(t.credit2, 12, false, 380), 100, 420 - 343 - 17);
  if (t.link && t.link[0]) {
    GtkWidget* link = gtk_link_button_new_with_label(t.link, t.link);
    gtk_button_set_relief(GTK_BUTTON(link), GTK_RELIEF_NONE);
    gtk_widget_set_halign(link, GTK_ALIGN_START);
    // The web address in a 12-point font like the credit lines.
    if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(link)); child && GTK_IS_LABEL(child)) {
      PangoAttrList* attrs = pango_attr_list_new();
      pango_attr_list_insert(attrs, pango_attr_size_new(12 * PANGO_SCALE));
      gtk_label_set_attributes(GTK_LABEL(child), attrs);
      pango_attr_list_unref(attrs);
    }
    gtk_fixed_put(GTK_FIXED(fixed), link, 100 - 8, 420 - 322 - 22);
  }
  GtkWidget* lic = plain_label("Licenses:", 12, false, 460);
  gtk_fixed_put(GTK_FIXED(fixed), lic, 20, 420 - 292 - 17);

  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
  gtk_widget_set_size_request(scroll, 460, 230);
  GtkWidget* text = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(text), FALSE);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(text), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text), GTK_WRAP_WORD);
  gtk_text_view_set_left_margin(GTK_TEXT_VIEW(text), 4);
  gtk_text_view_set_right_margin(GTK_TEXT_VIEW(text), 4);
  gtk_text_view_set_top_margin(GTK_TEXT_VIEW(text), 4);
  gtk_text_view_set_bottom_margin(GTK_TEXT_VIEW(text), 4);
  // The licence text in an 11-point font.
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text));
  gtk_text_buffer_set_text(buffer, t.licence, -1);
  GtkTextTag* small = gtk_text_buffer_create_tag(buffer, nullptr, "size-points", 11.0, nullptr);
  GtkTextIter from, to;
  gtk_text_buffer_get_bounds(buffer, &from, &to);
  gtk_text_buffer_apply_tag(buffer, small, &from, &to);
  gtk_container_add(GTK_CONTAINER(scroll), text);
  gtk_fixed_put(GTK_FIXED(fixed), scroll, 20, 420 - 56 - 230);

  GtkWidget* ok = gtk_button_new_with_label("OK");
  gtk_widget_set_size_request(ok, 90, 32);
  gtk_fixed_put(GTK_FIXED(fixed), ok, 390, 420 - 14 - 32);
  g_signal_connect_swapped(ok, "clicked", G_CALLBACK(gtk_widget_hide), panel);
  gtk_widget_set_can_default(ok, TRUE);

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(panel));
  gtk_container_set_border_width(GTK_CONTAINER(content), 0);
  gtk_box_pack_start(GTK_BOX(content), fixed, TRUE, TRUE, 0);
  gtk_widget_show_all(content);
  gtk_widget_grab_default(ok);
  gtk_window_set_default(GTK_WINDOW(panel), ok);
  return panel;
}

GtkWidget* shell_about() { return g_about; }

void plat_about_run(const AboutText& text) {
  if (!g_about) g_about = shell_about_new(text);
  gtk_window_set_position(GTK_WINDOW(g_about), GTK_WIN_POS_CENTER_ON_PARENT);
  // gtk_dialog_run returns when the panel is hidden ("OK", Return, or its close button).
  gtk_dialog_run(GTK_DIALOG(g_about));
  gtk_widget_hide(g_about);
}
