| The graphics and intuition library bases, and the screen that was active at start-up with its ViewPort.
	at	0x47934
g_gfx_base:
	.long	0
g_intuition_base:
	.long	0
g_wb_screen:
	.long	0
g_wb_viewport:
	.long	0
