| Set to 1 by start-up and never cleared; the loader's name rewrite and the sound code read it.
	at	0x47c5a
g_platform_flag:
	.byte	0
