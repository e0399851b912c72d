| The game's heap: its base and size.
	at	0x47928
g_heap_base:
	.long	0
g_heap_size:
	.long	0
