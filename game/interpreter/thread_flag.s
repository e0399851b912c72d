| Which path of an instance is running: non-zero for its main thread, zero for a section.
	at	0x47ccf
g_in_main_thread:
	.byte	0
