| The heap, the library bases and the screen that was active at start-up.
	at	0x47928
g_heap_base:
	.long	0
g_heap_size:
	.long	0
g_dos_base:
	.long	0
g_gfx_base:
	.long	0
g_intuition_base:
	.long	0
g_wb_screen:
	.long	0
g_wb_viewport:
	.long	0
