| The bounds of the game's data heap: start-up sets them, the main file's partition lowers the end.
	at	0x47c40
g_heap_start:
	.long	0
g_heap_end:
	.long	0
