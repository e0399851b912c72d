| The whole screen as a ScreenBox: x1, y1, x2, y2 inclusive. Never written.
	at	0x47c60
g_screen_box:
	.word	0, 0, SCREEN_WIDTH-1, SCREEN_HEIGHT-1
