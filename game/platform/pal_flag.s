| Set by start-up: the display takes its PAL place.
	at	0x47949
g_pal_flag:
	.byte	0
