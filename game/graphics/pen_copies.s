| The foreground pen the drawing wrappers last gave the graphics library: 1 until a pen is set.
	at	0x47ab2
g_apen:
	.byte	1
