| Set by start-up; read by the loader and the sound code.
	at	0x47c5a
g_platform_flag:
	.byte	0
