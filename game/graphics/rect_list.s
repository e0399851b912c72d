| The rectangle list of a double-buffered frame: 50 entries of 8 bytes.
	at	0x485f8
g_rect_list:
	.space	400
