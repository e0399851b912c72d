| The write pointer into the rectangle list of a double-buffered frame.
	at	0x47cf8
g_rect_list_ptr:
	.long	0
