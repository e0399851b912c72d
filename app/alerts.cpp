// Modal alerts counted in g_pause, so that the frame timer stands still while one is up.
#include "app/alerts.h"

#include "app/platform/platform.h"

int32_t g_pause;

void message(const char* text, int style) {
  g_pause++;
  plat_alert(style, PRODUCT_NAME, text, "OK", nullptr);
  g_pause--;
}

int message_ask(int style, const char* text, const char* button1, const char* button2) {
  g_pause++;
  int answer = plat_alert(style, PRODUCT_NAME, text, button1, button2);
  g_pause--;
  return answer;
}
